/*
 * Opens the drop chances popup three ways: by taps through the chest window, and by navigating to
 * its window name with and without a page as the third argument.
 */
#include "features/community/model/community.h"
#include "features/community/ui/drop_chances_popup.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "support/client/gallery.h"

namespace velmora::test {
namespace {

GALLERY(community, drop_chances) {
    tap("button_chest");
    tap("button_chances");
}

GALLERY(community, drop_chances_of_a_page) {
    view().navigator->navigateTo(DropChancesPopup::WINDOW_NAME, {}, CommunityPage::OUTLAND_SECRETS_PAGE);
}

GALLERY(community, drop_chances_without_page) {
    view().navigator->navigateTo(DropChancesPopup::WINDOW_NAME, {});
}

} // namespace
} // namespace velmora::test
