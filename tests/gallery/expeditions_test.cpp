#include "support/client/gallery.h"

namespace velmora::test {
namespace {

GALLERY(expeditions, zeppelin) {
    tap("button_expeditions");
}

GALLERY(expeditions, map) {
    tap("button_expeditions");
    tap("btn_desk");
}

} // namespace
} // namespace velmora::test
