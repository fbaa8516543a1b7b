#include "features/community/ui/community_windows.h"

#include "base/translate.h"
#include "features/community/ui/drop_chances_popup.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_list.h"

namespace velmora {

void registerCommunityWindows(KeyNavigator& keys) {
    keys.registerExecutor(DropChancesPopup::WINDOW_NAME, DropChancesPopup::getExecutor());
    keys.registerExecutor("friends", [](const Navigation&) {
        // Under the button's name, as the other messages of the home menu's places stand.
        PopupList::instance().message(Translate::translate("UI_FRIENDS_NEED_SOCIAL_NETWORK"),
                                      Translate::translate("UI_MAINMENU_FRIENDS"));
    });
}

} // namespace velmora
