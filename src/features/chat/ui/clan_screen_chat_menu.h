#pragma once

#include "display/sprite.h"
#include "game/server/stash_params.h"
#include "game/ui/popups/popup_base.h"

#include <optional>

namespace velmora {

class ChatNotifyIconController;

/// The chat button of the clan's full-screen windows, at the lower left of their UI area, there again after
/// every resize, with the chat's red dot. It opens the chat on the clan's channel, over the background last
/// given. Its clip is in `ASSET`, which the window loads with its own.
class ClanScreenChatMenu : public Sprite {
public:
    static constexpr const char* ASSET = "gui_buttons.rsx";
    static constexpr const char* CLIP = "chat_button_block";
    /// From the corner of the UI area.
    static constexpr double MARGIN = 6;

    explicit ClanScreenChatMenu(PopupStashEventParams source);
    ~ClanScreenChatMenu() override;

    void setPopupBgData(PopupBgData bgData);
    void dispose() override;

private:
    void place();
    void open();

    PopupStashEventParams _source;
    std::optional<PopupBgData> _bgData;
    Ref<class ClanScreenChatMenuClip> _clip;
    Ref<ChatNotifyIconController> _marker;
};

} // namespace velmora
