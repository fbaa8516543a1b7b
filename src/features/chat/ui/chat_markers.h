#pragma once

#include "base/scheduler.h"
#include "features/chat/model/chat_types.h"
#include "game/markers/markers.h"
#include "game/markers/red_markers.h"

namespace velmora {

class ChatModel;
class IToggleElement;
class ClanPrivateInfoValueObject;

/// The unread marker of a chat tab. It goes up at once and down a second after its reason has gone. While
/// disabled (the tab that is shown) it never goes up, but one that was up stays until its reason has gone.
class ChatTabNotifyIconController : public BaseIconNotifyController {
public:
    static constexpr int HIDE_DELAY_MS = 1000;

    ChatTabNotifyIconController() = default;

    /// Before the target.
    void setChatType(const ChatType* chatType) { _chatType = chatType; }
    void setEnabled(bool enabled);
    void dispose() override;

protected:
    void setupTriggers() override;
    void onTrigger() override;
    bool check() override;
    ChatModel& model() const;

private:
    void takeDown();

    const ChatType* _chatType = nullptr;
    bool _enabled = true;
    bool _shown = false;
    Timer _takeDown;
};

/// The clan tab's: also while the clan has news the player has not read.
class ClanChatNotifyIconController : public ChatTabNotifyIconController {
protected:
    void setupTriggers() override;
    bool check() override;

private:
    WeakRef<ClanPrivateInfoValueObject> _clan;
};

/// The VIP tab's: also until the player has opened the tab once the VIP chat's preview or the chat itself
/// became theirs. The requirements are judged once, when the marker is made.
class VipChatTabNotifyIconController : public ChatTabNotifyIconController {
public:
    static constexpr const char* SHOW_PROMO = "show_vip_chat_promo";
    static constexpr const char* SHOW_CHAT = "show_vip_chat";

    VipChatTabNotifyIconController();
    void dispose() override;

protected:
    void setupTriggers() override;
    bool check() override;

private:
    void onSelection(IToggleElement& tab);

    bool _promoMet = false;
    bool _availableMet = false;
};

/// The chat button of the clan's town: the clan's news, the clan channels and the VIP chat's news; the
/// server channel does not count.
class ChatNotifyIconController : public Object {
public:
    ChatNotifyIconController();

    const RedMarkerState& state() const { return _state; }
    void dispose() override;

private:
    void attach();
    void followClan();
    void refresh();

    RedMarkerState _state;
    WeakRef<ClanPrivateInfoValueObject> _clan;
};

} // namespace velmora
