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

// The heroes that no expedition holds, the five strongest picked.
GALLERY(expeditions, team_gather) {
    tap("button_expeditions");
    tap("btn_desk");
    tap("expedition$2/button_action");
}

} // namespace
} // namespace velmora::test
