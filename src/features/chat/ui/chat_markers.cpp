/*
 * Decides when the unread markers of the chat tabs and of the chat button are lit. A tab marker
 * subscribes to its reasons in setupTriggers, and when one of them changes, check() says whether a
 * reason still stands and onTrigger puts the icon up or starts the delay before it comes down. The
 * clan and VIP markers add their own reasons in front of the base check. The button's controller
 * has no icon of its own: it gathers the same kinds of news into one on/off state, and waits for
 * the player's data before it subscribes.
 */
#include "features/chat/ui/chat_markers.h"

#include "features/chat/model/chat_manager.h"
#include "features/chat/model/chats_model.h"
#include "features/clan/model/own_clan.h"
#include "features/clan/model/player_clan.h"
#include "game/config/settings.h"
#include "game/core/game_core.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/ui/widgets/tabs.h"

namespace velmora {

namespace {

bool localFlag(const char* key) {
    return core().settings->local().get(key).asBool();
}

ChatsModel& chats() {
    return core().chat->model();
}

} // namespace

ChatModel& ChatTabNotifyIconController::model() const {
    return chats().getModel(_chatType);
}

void ChatTabNotifyIconController::setupTriggers() {
    watch(model().signal_unreadMessage());
}

bool ChatTabNotifyIconController::check() {
    return model().haveNewMessage();
}

// The flag is stored before the refresh, so the check that follows already works with the new
// value. ChatPopup switches off the marker of the tab in view and switches on the rest.
void ChatTabNotifyIconController::setEnabled(bool enabled) {
    _enabled = enabled;
    refresh();
}

// A pending take-down is cancelled first, whatever comes next. Say the reason goes at 0 ms and the
// timer starts, then a new message comes at 400 ms: the timer stops, _shown is still true, and the
// icon stays up without being set again. Without the stop it would vanish at 1000 ms with a
// message unread.
void ChatTabNotifyIconController::onTrigger() {
    _takeDown.stop();
    if (!check()) {
        // Nothing to take down if the icon never went up. A further trigger without a reason
        // starts the full delay again.
        if (_shown)
            _takeDown.start(HIDE_DELAY_MS, {this, &ChatTabNotifyIconController::takeDown});
    } else if (_enabled && !_shown) {
        setupIcon(NEW_ICON);
        _shown = true;
    }
}

// Clearing _shown lets the next unread message put the icon up again.
void ChatTabNotifyIconController::takeDown() {
    _shown = false;
    setupIcon(EMPTY_ICON);
}

void ChatTabNotifyIconController::dispose() {
    _takeDown.stop();
    // Without a chat type there is no model to look up, and setupTriggers cannot have subscribed
    // to one.
    if (_chatType)
        model().signal_unreadMessage().removeAll(this);
    BaseIconNotifyController::dispose();
}

void ClanChatNotifyIconController::setupTriggers() {
    ChatTabNotifyIconController::setupTriggers();
    // The clan is remembered so that its signal is tied to the clan found at binding. A player
    // without a clan leaves it null, and the channel's unread messages are then the one reason
    // left.
    _clan = GameModel::player().clan->clan();
    if (_clan)
        _clan->signal_hasUnreadNews.add(this, [this](bool) { refresh(); });
}

// The news are those of the clan the player is in now; only the one he was in when bound is followed.
bool ClanChatNotifyIconController::check() {
    const ClanPrivateInfoValueObject* clan = GameModel::player().clan->clan();
    return (clan && clan->hasUnreadNews()) || ChatTabNotifyIconController::check();
}

VipChatTabNotifyIconController::VipChatTabNotifyIconController()
    : _promoMet(chatRequirementsMet(core().chat->lib().promoRequirements.get())),
      _availableMet(chatRequirementsMet(core().chat->lib().availableRequirements.get())) {}

void VipChatTabNotifyIconController::setupTriggers() {
    GameModel::player().signal_update.vip_level.add(this, [this] { refresh(); });
    // The tab's selection matters only while one of the two flags is still unset; with both set,
    // onSelection would have nothing left to record. A target that is not a PopupSideTab is passed
    // over.
    if (!localFlag(SHOW_PROMO) || !localFlag(SHOW_CHAT))
        if (auto* tab = dynamic_cast<PopupSideTab*>(_target.get()))
            tab->signal_updateSelectedState.add(this, &VipChatTabNotifyIconController::onSelection);
    ChatTabNotifyIconController::setupTriggers();
}

// Each first-visit reason needs both its requirement met and its flag unset. With the preview met
// and seen, and the chat itself met but not yet opened, the second pair alone lights the marker.
bool VipChatTabNotifyIconController::check() {
    return (_promoMet && !localFlag(SHOW_PROMO)) || (_availableMet && !localFlag(SHOW_CHAT)) ||
           ChatTabNotifyIconController::check();
}

// Records just what the player could have seen. If only the preview's requirements are met,
// SHOW_PROMO is set and SHOW_CHAT stays unset, so a marker made after the chat itself opens up can
// light once more. The refresh then drops the reasons just settled.
void VipChatTabNotifyIconController::onSelection(IToggleElement& tab) {
    if (!tab.isSelected())
        return;
    if (_promoMet)
        core().settings->local().setValue(SHOW_PROMO, true);
    if (_availableMet)
        core().settings->local().setValue(SHOW_CHAT, true);
    refresh();
}

void VipChatTabNotifyIconController::dispose() {
    GameModel::player().signal_update.vip_level.removeAll(this);
    if (auto* tab = dynamic_cast<PopupSideTab*>(_target.get()))
        tab->signal_updateSelectedState.removeAll(this);
    ChatTabNotifyIconController::dispose();
}

// Covers both orders of start-up: if the player is already inited, the direct call attaches now;
// if not, that call returns early and initSignal brings attach back later.
ChatNotifyIconController::ChatNotifyIconController() {
    GameModel::player().signal_update.initSignal.add(this, &ChatNotifyIconController::attach);
    attach();
}

void ChatNotifyIconController::attach() {
    Player& player = GameModel::player();
    if (!player.isInited())
        return;
    chats().signal_unreadMessage().add(this, &ChatNotifyIconController::refresh);
    chats().getModel(chat_type::VIP).signal_statusChanged().add(this, &ChatNotifyIconController::refresh);
    player.signal_update.vip_level.add(this, &ChatNotifyIconController::refresh);
    player.clan->signal_clanUpdate.add(this, &ChatNotifyIconController::followClan);
    followClan();
    refresh();
}

// The old clan's handler is removed before the reference is replaced; afterwards there would be no
// way to reach it, and news of a clan the player has left would still trigger refresh.
void ChatNotifyIconController::followClan() {
    if (_clan)
        _clan->signal_hasUnreadNews.removeAll(this);
    _clan = GameModel::player().clan->clan();
    if (_clan)
        _clan->signal_hasUnreadNews.add(this, [this](bool) { refresh(); });
}

// Works out the whole state afresh from the models, so it does not matter which signal called it.
// Unlike the VIP tab's marker, it also asks for the matching VIP status: with status AVAILABLE, an
// unseen preview alone does not light the button.
void ChatNotifyIconController::refresh() {
    const ChatModel& vip = chats().getModel(chat_type::VIP);
    const ChatLib& lib = core().chat->lib();
    const bool vipNews =
        (chatRequirementsMet(lib.promoRequirements.get()) && vip.status() == chat_status::PROMO &&
         !localFlag(VipChatTabNotifyIconController::SHOW_PROMO)) ||
        (chatRequirementsMet(lib.availableRequirements.get()) && vip.status() == chat_status::AVAILABLE &&
         !localFlag(VipChatTabNotifyIconController::SHOW_CHAT)) ||
        vip.haveNewMessage();
    const bool clanNews =
        GameModel::player().clan->clan() && GameModel::player().clan->clan()->hasUnreadNews();
    _state.setValue(clanNews || chats().getModel(chat_type::CLAN).haveNewMessage() ||
                    chats().getModel(chat_type::ANNOUNCEMENT).haveNewMessage() ||
                    chats().getModel(chat_type::TRAINING).haveNewMessage() || vipNews);
}

// Undoes attach and followClan. The state is switched off after the signals are removed, so none
// of them can switch it on again.
void ChatNotifyIconController::dispose() {
    Player& player = GameModel::player();
    player.signal_update.initSignal.removeAll(this);
    chats().signal_unreadMessage().removeAll(this);
    chats().getModel(chat_type::VIP).signal_statusChanged().removeAll(this);
    player.signal_update.vip_level.removeAll(this);
    player.clan->signal_clanUpdate.removeAll(this);
    if (_clan)
        _clan->signal_hasUnreadNews.removeAll(this);
    _state.setValue(false);
    Object::dispose();
}

} // namespace velmora
