#include "game/ui/popups/popup_list.h"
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

// A window that asks for one rating alone, as the clan raid does for its own.
GALLERY(ratings, single) {
    PopupList::instance().dialog_rating({}, {"power"}, {});
    settle();
}

} // namespace
} // namespace velmora::test
