#include "support/client/gallery.h"

namespace velmora::test {
namespace {

GALLERY(ratings, power) {
    tap("button_rating");
    settle();
}

GALLERY(ratings, clans) {
    tap("button_rating");
    tapText("Clans");
    settle();
}

} // namespace
} // namespace velmora::test
