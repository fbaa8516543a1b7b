/*
 * Builds the chat button from its clip, ties it to the chat's notification state and puts it in
 * its corner. A click hands the navigator the stash source given at construction and the
 * background held at that moment. Disposal undoes the tie between button and marker before either
 * goes.
 */
#include "features/chat/ui/clan_screen_chat_menu.h"

#include "base/logger.h"
#include "base/translate.h"
#include "features/chat/ui/chat_markers.h"
#include "features/chat/ui/chat_popup.h"
#include "features/home/ui/town_buttons.h"
#include "game/assets/asset_storage.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/assets/rsx_game_asset.h"
#include "game/server/stash.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/screen_data.h"

namespace velmora {

class ClanScreenChatMenuClip : public GuiClipNestedContainer {
public:
    Child<HomeScreenGuiClipButton> btn_chat{this, "btn_chat"};
};

ClanScreenChatMenu::ClanScreenChatMenu(PopupStashEventParams source) : _source(std::move(source)) {
    RsxGameAsset* asset = AssetStorage::rsx().getByName(ASSET);
    // The asset has to be loaded before the menu is constructed, as the clip is created from it at
    // once.
    ensure(asset, "the chat menu's asset is missing");
    _clip = asset->create<ClanScreenChatMenuClip>(CLIP);
    addChild(_clip->graphics());
    _clip->btn_chat->setLabel(Translate::translate("UI_MAINMENU_CHAT"));
    _clip->btn_chat->signal_click.add(this, &ClanScreenChatMenu::open);
    _marker = make<ChatNotifyIconController>();
    _clip->btn_chat->setRedMarkerState(&_marker->state());
    place();
    screenData().resize.add(this, &ClanScreenChatMenu::place);
}

void ClanScreenChatMenu::place() {
    const FullScreenPopupParams screen;
    const Rect bounds = _clip->graphics()->localBounds();
    // The clip's drawing need not start at its own origin, so its bounds are taken off. With
    // `uiLeft` 0 and `bounds.x` -10 the sprite goes to x = 16, and the visible edge lands at 6,
    // the margin.
    setPosition(screen.uiLeft() - bounds.x + MARGIN, screen.uiBottom() - bounds.bottom() - MARGIN);
}

// Defined here because the header only declares the clip and marker classes, while this file has
// them complete.
ClanScreenChatMenu::~ClanScreenChatMenu() = default;

void ClanScreenChatMenu::setPopupBgData(PopupBgData bgData) {
    _bgData = std::move(bgData);
}

void ClanScreenChatMenu::open() {
    view().navigator->navigateTo(ChatPopup::WINDOW_NAME, Stash::click("chat", _source),
                                 ChatPopupData{chat_type::CLAN, _bgData});
}

void ClanScreenChatMenu::dispose() {
    if (_clip) {
        // The button holds a pointer to state inside `_marker`, so it must let go before the
        // marker is disposed.
        _clip->btn_chat->setRedMarkerState(nullptr);
        _clip->dispose();
    }
    if (_marker)
        _marker->dispose();
    Sprite::dispose();
}

} // namespace velmora
