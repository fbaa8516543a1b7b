/*
 * Runs the chat window: picks the channels to offer, builds a page and a marker for each tab, and
 * feeds the shown channel's messages into one shared list. Once the asset is loaded, onAssetLoaded
 * subscribes to the models, adds the tabs and settles on a first one; from then on onSelectedTab
 * follows tab and clan changes. writeInChatLog fills the list from the model's log, the newest
 * part at once and the rest one message a frame, while onChatMessage adds what arrives live. Both
 * paths keep virtual messages at the end of the list, counted in _virtualCount, and hold the real
 * ones to MAX_MESSAGES.
 */
#include "features/chat/ui/chat_popup.h"

#include "controls/layout.h"
#include "features/chat/ui/chat_black_list.h"

#include "base/game_timer.h"
#include "base/translate.h"
#include "features/chat/model/chat_manager.h"
#include "features/chat/model/chat_service.h"
#include "features/chat/model/chat_utils.h"
#include "features/chat/model/chats_model.h"
#include "features/chat/ui/chat_challenge.h"
#include "features/chat/ui/chat_markers.h"
#include "features/chat/ui/chat_tabs.h"
#include "features/chat/ui/chat_vip.h"
#include "features/clan/model/player_clan.h"
#include "game/config/settings.h"
#include "game/core/game_core.h"
#include "game/data/mechanic_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/requirements/requirements.h"
#include "game/server/stash.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/message_popups.h"
#include "game/ui/popups/popup.h"
#include "game/ui/widgets/tabs.h"

namespace velmora {

using Translate::translate;

class ChatPopupClip : public PopupClipBase {
public:
    Child<TabsClip> tabs{this, "tabs"};
    Child<SpecialClipLabel> beta_panel{this, "beta_panel"};
    Child<ClipButtonLabeled> button_hidden_players{this, "button_hidden_players"};
};

namespace {

// The clip is looked up by the channel's entry name plus "_chatContent", so the asset must hold a
// clip of that name. VIP is the fall-through: a new channel without a branch of its own would get
// the VIP page.
Ref<ChatTabContentClip> createContent(RsxGameAsset& asset, const ChatType* chatType) {
    const std::string clipName = chatType->entry() + "_chatContent";
    if (chatType == chat_type::SERVER)
        return asset.create<ChatContentServer>(clipName);
    if (chatType == chat_type::CLAN)
        return asset.create<ChatContentClan>(clipName);
    if (chatType == chat_type::ANNOUNCEMENT)
        return asset.create<ChatContentAnnouncement>(clipName);
    if (chatType == chat_type::TRAINING)
        return asset.create<ChatContentTraining>(clipName);
    return asset.create<ChatContentVipStates>(clipName);
}

Ref<ChatTabNotifyIconController> createMarker(const ChatType* chatType) {
    if (chatType == chat_type::CLAN)
        return make<ClanChatNotifyIconController>();
    if (chatType == chat_type::VIP)
        return make<VipChatTabNotifyIconController>();
    return make<ChatTabNotifyIconController>();
}

ChatsModel& chats() {
    return core().chat->model();
}

} // namespace

// A channel fixed at registration wins over the request's data. Without one, the request may carry
// a ChatPopupData with the wanted tab; if it carries none, the popup gets no data and chooses the
// tab itself.
NavigateExecutor ChatPopup::getExecutor(const ChatType* chatType) {
    return [chatType](const Navigation& request) {
        std::optional<ChatPopupData> data;
        if (chatType)
            data = ChatPopupData{chatType, {}};
        else if (const auto* given = request.dataAs<ChatPopupData>())
            data = *given;
        auto popup = make<ChatPopup>(data);
        popup->stashSourceClick = request.source;
        popup->open();
        Stash::click("clan_chat", popup->stashParams());
    };
}

// VIP is left out of the tab list because whether it may be shown depends on its status, which
// onAssetLoaded judges. Its log is asked for here, before the asset is loaded, since an unread
// message there is one of the things that make the tab available.
ChatPopup::ChatPopup(std::optional<ChatPopupData> data)
    : AsyncPopupBase("dialog_chats.rsx", nullptr, true, WINDOW_NAME), _data(std::move(data)) {
    _tabs = {chat_type::SERVER, chat_type::CLAN, chat_type::ANNOUNCEMENT, chat_type::TRAINING};
    core().chat->service().updateLogWithCheck(chat_type::VIP);
    if (_data) {
        _selectedTab = _data->selectedTab;
        if (_data->bgData)
            setBgData(*_data->bgData);
    }
}

bool ChatPopup::isClanRoom(const ChatType* chatType) {
    return chatType == chat_type::CLAN || chatType == chat_type::ANNOUNCEMENT ||
           chatType == chat_type::TRAINING;
}

bool ChatPopup::inClan() const {
    return GameModel::player().clan->clan() != nullptr;
}

// The order matters throughout: the VIP tab is settled before the first tab is chosen, and the
// tabs exist before one of them is selected.
void ChatPopup::onAssetLoaded() {
    _clip = setupClip<ChatPopupClip>("dialog_chats");
    // Either the VIP tab is available now, or a change of status may add it later. The handler is
    // in place before the status is requested below, so the answer cannot slip past it.
    if (checkVipTabAvailable())
        _tabs.push_back(chat_type::VIP);
    else
        chats().getModel(chat_type::VIP).signal_statusChanged().add(this, &ChatPopup::onStatusChanged);
    core().chat->service().chatGetStatus(chat_type::VIP);
    chats().getModel(chat_type::SERVER).signal_banUser().add(this, &ChatPopup::onBanAnotherUser);
    chats().signal_chatMessage().add(this, &ChatPopup::onChatMessage);
    chats().signal_updateChatLog().add(this, &ChatPopup::onUpdateChatLog);
    // Joining or leaving a clan runs the same check as a change of tab, so a player who leaves the
    // clan with a clan room open is moved out of it.
    GameModel::player().clan->signal_clanUpdate.add(this, &ChatPopup::onSelectedTab);
    _clip->setTitle(translate("UI_POPUP_CHAT_LIST_TITLE"));
    _clip->beta_panel->setText(translate("UI_POPUP_CHAT_VIP_BETA"));
    _clip->beta_panel->setVisible(false);
    _clip->button_hidden_players->initialize(translate("UI_CHAT_BLACK_LIST"),
                                             {this, [this] {
                                                  make<BlackListPopUpMediator>(GameModel::player())
                                                      ->open(Stash::click("black_list", stashParams()));
                                              }});
    _clip->tabs->setTabsLayout(Layout::vertical(2));
    chooseFirstTab();
    const ChatType* wanted = _selectedTab;
    onTabsUpdate();
    // The wanted tab may not exist, for example when the VIP chat is asked for but not available.
    // The lookup then gives null and getValidTab falls back to the first tab that is not a clan
    // room.
    const auto found = wanted ? _tabsData.find(wanted) : _tabsData.end();
    ITabData* valid = getValidTab(found == _tabsData.end() ? nullptr : found->second.get());
    if (valid != _clip->tabs->currentTab())
        _clip->tabs->selectTab(valid);
    // Connected only after the first selection, then called once by hand. Connected earlier, it
    // would also react to selections made while the tabs are being set up.
    _clip->tabs->selectedSignal.add(this, &ChatPopup::onSelectedTab);
    onSelectedTab();
}

// Order of preference: the tab the window was opened for, the clan chat for a clan member, the tab
// saved last time, the first in the list. A clan member thus starts in the clan chat even if
// another tab was saved.
void ChatPopup::chooseFirstTab() {
    if (_selectedTab)
        return;
    if (inClan()) {
        _selectedTab = chat_type::CLAN;
        return;
    }
    const ChatType* saved = ChatType::getItem(core().settings->local().get(SETTINGS_SELECTED_TAB).asString());
    // A saved channel counts only if it is offered now. A saved VIP tab that is not available at
    // the moment gives way to the first tab, the server channel.
    _selectedTab = saved && std::ranges::find(_tabs, saved) != _tabs.end() ? saved : _tabs.front();
}

// An unread message is enough whatever the status. OFF still shows the tab; PROMO does so only
// while the preview's requirements are met.
bool ChatPopup::checkVipTabAvailable() const {
    const ChatModel& vip = chats().getModel(chat_type::VIP);
    const ChatStatus* status = vip.status();
    return vip.haveNewMessage() || status == chat_status::AVAILABLE || status == chat_status::OFF ||
           (status == chat_status::PROMO && chatRequirementsMet(core().chat->lib().promoRequirements.get()));
}

// The status can change many times, so the list is searched first: a second VIP entry must not get
// in. Once added, the tab stays until the window closes, even if the status turns back.
void ChatPopup::onStatusChanged() {
    if (std::ranges::find(_tabs, chat_type::VIP) != _tabs.end() || !checkVipTabAvailable())
        return;
    _tabs.push_back(chat_type::VIP);
    onTabsUpdate();
}

// Can be run again at any time: channels that already have tab data are skipped, so a late VIP tab
// is added without touching the others.
void ChatPopup::onTabsUpdate() {
    for (const ChatType* chatType : _tabs)
        if (!_tabsData.contains(chatType))
            addTab(chatType);
}

// The page gets its asset, params and popup before it goes to the tabs, because adding a tab may
// already show its page.
void ChatPopup::addTab(const ChatType* chatType) {
    auto tab = make<DefaultTabData>(translate(concat("UI_POPUP_CHAT_", toUpper(chatType->entry()), "_TAB")),
                                    chatType);
    _tabsData[chatType] = tab;
    RsxGameAsset& art = *asset();
    Ref<ChatTabContentClip> content = createContent(art, chatType);
    content->setAsset(&art);
    content->setStashParams(stashParams());
    content->setPopup(this);
    TabsClip& tabs = *_clip->tabs;
    // The VIP tab has its own button art, so a factory is set for this one call and cleared right
    // after. Left in place, it would give the VIP button to tabs added later.
    if (chatType == chat_type::VIP) {
        tabs.tabFactory = [&art] {
            return Ref<IToggleLabeledElement>(art.create<PopupSideTab>("dialog_side_tab_vip"));
        };
        tabs.addTab(tab, content);
        tabs.tabFactory = nullptr;
    } else {
        tabs.addTab(tab, content);
    }
    Ref<ChatTabNotifyIconController> marker = createMarker(chatType);
    // The marker finds its model by this type when it sets up its triggers, so the type has to
    // come before the target.
    marker->setChatType(chatType);
    marker->setTarget(dynamic_cast<PopupSideTab*>(tabs.getTabButton(tab.get())));
    _notifyControllers[chatType] = marker;
}

// Gives back the tab itself if the player may see it, otherwise the first tab that is not a clan
// room. For a player without a clan, CLAN leads to SERVER, the first one added. If no such tab
// exists the argument comes back unchanged, and that may be null.
ITabData* ChatPopup::getValidTab(ITabData* tab) const {
    const auto channelOf = [](const ITabData* data) { return std::any_cast<const ChatType*>(data->data()); };
    if (tab && !(isClanRoom(channelOf(tab)) && !inClan()))
        return tab;
    for (const Ref<ITabData>& candidate : _clip->tabs->getTabs())
        if (!isClanRoom(channelOf(candidate.get())))
            return candidate.get();
    return tab;
}

void ChatPopup::onSelectedTab() {
    ITabData* current = _clip->tabs->currentTab();
    if (!current)
        return;
    const auto* chatType = std::any_cast<const ChatType*>(current->data());
    // The early return keeps a refused clan room from being saved as the last tab, from becoming
    // _selectedTab and from having its marker disabled.
    if (isClanRoom(chatType) && !inClan()) {
        showClanLockMessage();
        _clip->tabs->selectTab(getValidTab(current));
        return;
    }
    _clip->setTitle(current->label());
    _selectedTab = chatType;
    core().settings->local().setValue(SETTINGS_SELECTED_TAB, chatType->entry());
    Stash::click("chat_tab_" + chatType->entry(), stashParams());
    // The shown tab's marker is disabled and the others are enabled, so the tab just left can
    // light up again.
    for (const auto& [type, marker] : _notifyControllers)
        marker->setEnabled(type != chatType);
}

// If the mechanic is missing or its requirements are not met, the player goes straight to the clan
// navigation without a message. Otherwise a message explains the lock, and its OK button leads to
// the same place.
void ChatPopup::showClanLockMessage() {
    const MechanicDescription* mechanic = MechanicStorage::CHAT;
    const bool open = mechanic && core().requirements->isMet(*mechanic->requirements);
    if (!open) {
        gameNavigator().navigateToClan(stashParams());
        return;
    }
    auto message = openPopup<MessageWideButtonPopup>({}, translate("UI_CHAT_CLAN_LOCK_MESSAGE"),
                                                     translate("UI_CHAT_CLAN_LOCK_HEADER"), true,
                                                     translate("UI_CHAT_CLAN_LOCK_BUTTON"));
    message->signal_ok.add(this,
                           [](MessagePopup& popup) { gameNavigator().navigateToClan(popup.stashParams()); });
}

// Rebuilds the list from the model's log. A filling still under way is stopped first, since it
// would go on with an index into the log being replaced. For a log of 50 with MIN_MESSAGES at,
// say, 20, _currentIndex becomes 30: messages 30 to 49 are shown at once, and 29 down to 0 follow
// frame by frame.
void ChatPopup::writeInChatLog(const ChatType* chatType) {
    stopFilling();
    const ChatModel& model = chats().getModel(chatType);
    _log = model.log();
    _virtualCount = model.virtualCount();
    // Cuts from the front, so the newest messages are the ones kept. _log is the popup's own list;
    // the model's log keeps its length.
    if (_log.size() > MAX_MESSAGES)
        _log.erase(_log.begin(), _log.end() - MAX_MESSAGES);
    // Goes back from the end past the virtual messages to the newest real one, and marks that as
    // read. The search covers messages hidden by the black list too, so those do not leave the
    // channel unread.
    for (auto message = _log.rbegin(); message != _log.rend(); ++message) {
        if (!(*message)->isVirtualMessage()) {
            chats().getModel(chatType).setLastReadMessageId((*message)->id());
            break;
        }
    }
    const int count = static_cast<int>(_log.size());
    _currentIndex = count > MIN_MESSAGES ? count - MIN_MESSAGES : 0;
    std::vector<ChatLogEntry> entries;
    for (int n = _currentIndex; n < count; ++n)
        if (!hidden(*_log[static_cast<size_t>(n)]))
            entries.push_back(entryOf(_log[static_cast<size_t>(n)]));
    _chatLog->setItems(std::move(entries));
    if (_currentIndex > 0) {
        // _filling is true exactly while addOlderMessage is on the frame timer; stopFilling relies
        // on that to remove it once.
        _filling = true;
        GameTimer::instance().oneFrameTimer.add(this, &ChatPopup::addOlderMessage);
    }
}

void ChatPopup::stopFilling() {
    if (!_filling)
        return;
    _filling = false;
    GameTimer::instance().oneFrameTimer.remove(this, &ChatPopup::addOlderMessage);
}

// Walks backwards through _log and inserts at the top, which keeps the list in order from oldest
// to newest. A hidden message uses up its frame without adding a row. The filling ends in the same
// frame that index 0 is reached.
void ChatPopup::addOlderMessage() {
    if (_currentIndex > 0) {
        --_currentIndex;
        const Ref<ChatLogMessage>& message = _log[static_cast<size_t>(_currentIndex)];
        if (!hidden(*message))
            _chatLog->addItemAt(entryOf(message), 0);
    }
    if (_currentIndex == 0)
        stopFilling();
}

// Tested when a message is about to become a row. Rows already in the list are not looked at again
// until the log is rewritten.
bool ChatPopup::hidden(const ChatLogMessage& message) const {
    return core().chat->utils().inBlackList(message.initiator().get());
}

ChatLogEntry ChatPopup::entryOf(const Ref<ChatLogMessage>& message) const {
    return make<ChatPopupLogValueObject>(message);
}

// Takes one of three ways: a virtual message goes to the very end, an edited one replaces its row,
// and a new real one goes in just before the virtual ones. Messages of other channels and of
// black-listed players are dropped first.
void ChatPopup::onChatMessage(ChatLogMessage& message) {
    if (message.chatType() != _selectedTab || hidden(message))
        return;
    // The signal gives a plain reference; the Ref shares ownership, so the row can keep the
    // message after the signal has returned.
    const Ref<ChatLogMessage> held(&message);
    if (message.isVirtualMessage()) {
        _chatLog->addItem(entryOf(held));
        ++_virtualCount;
        return;
    }
    // Searched from the end, as recent messages are the likelier ones to be edited. If no row has
    // the id, nothing is added, and the read mark is not moved.
    if (message.isEdited()) {
        for (int n = _chatLog->length() - 1; n >= 0; --n) {
            if (_chatLog->getItemAt(n)->id() == message.id()) {
                _chatLog->setItemAt(entryOf(held), n);
                return;
            }
        }
        return;
    }
    // With 12 rows of which 2 are virtual, the message goes in at index 10, after the real ones
    // and ahead of the virtual ones.
    _chatLog->addItemAt(entryOf(held), _chatLog->length() - _virtualCount);
    chats().getModel(_selectedTab).setLastReadMessageId(message.id());
    // The player's own message has come back as a real one, so the virtual row with the same text
    // has done its job. Just one is removed per message: of two virtual rows with equal text, the
    // later goes and the count drops from 2 to 1. The loop must end there, because entry refers to
    // the row just removed.
    if (_virtualCount > 0 && message.userId() == GameModel::player().id()) {
        for (int n = _chatLog->length() - 1; n >= 0; --n) {
            const ChatLogEntry& entry = _chatLog->getItemAt(n);
            if (entry->isVirtualMessage() && entry->text() == message.text()) {
                _chatLog->removeItemAt(n);
                --_virtualCount;
                break;
            }
        }
    }
    keepNewestShown();
}

// A window left open shows the newest messages, as one opened now does: a busy channel, or a server that
// never stops sending, would otherwise grow the list and its rows without end.
void ChatPopup::keepNewestShown() {
    // Virtual rows do not count towards the limit. With a limit of, say, 100, a list of 103 rows
    // with 2 virtual ones has 101 real ones, so one row goes. Index 0 is the oldest real message,
    // as the virtual ones sit at the end.
    if (_chatLog->length() - _virtualCount <= MAX_MESSAGES)
        return;
    // Otherwise the filling would go on putting older messages in at the top, where the loop below
    // takes them away.
    stopFilling();
    while (_chatLog->length() - _virtualCount > MAX_MESSAGES)
        _chatLog->removeItemAt(0);
}

// The list holds one channel at a time, so a new log for another one is ignored here.
void ChatPopup::onUpdateChatLog(const ChatType* chatType) {
    if (chatType == _selectedTab)
        writeInChatLog(chatType);
}

// Neither argument is used: the banned player may have several rows, and they read the ban from
// their message, so the whole list is updated.
void ChatPopup::onBanAnotherUser(const std::string&, double) {
    _chatLog->updateAll();
}

// A page may call this while the window has no clip yet; the call then does nothing.
void ChatPopup::setBetaPanelVisible(bool visible) {
    if (_clip)
        _clip->beta_panel->setVisible(visible);
}

// The frame timer and the model signals outlive the window, so they are released first. The
// markers go before the tabs are destroyed, because the VIP marker still reaches for its tab
// button to unsubscribe. The clip is null if the window closes before its asset has loaded.
void ChatPopup::dispose() {
    stopFilling();
    ChatsModel& model = chats();
    model.getModel(chat_type::VIP).signal_statusChanged().removeAll(this);
    model.getModel(chat_type::SERVER).signal_banUser().removeAll(this);
    model.signal_chatMessage().removeAll(this);
    model.signal_updateChatLog().removeAll(this);
    GameModel::player().clan->signal_clanUpdate.removeAll(this);
    for (auto& [type, marker] : _notifyControllers)
        marker->dispose();
    _notifyControllers.clear();
    if (_clip)
        _clip->tabs->destroy();
    AsyncPopupBase::dispose();
}

// The first name leaves the channel to the request's data or the popup's own choice; the VIP and
// announcement names open the same window on a fixed channel.
void registerChatWindows(KeyNavigator& keys) {
    keys.registerExecutor(ChatPopup::WINDOW_NAME, ChatPopup::getExecutor());
    keys.registerExecutor(ChatPopup::WINDOW_NAME_VIP, ChatPopup::getExecutor(chat_type::VIP));
    keys.registerExecutor(ChatPopup::WINDOW_NAME_ANNOUNCEMENT,
                          ChatPopup::getExecutor(chat_type::ANNOUNCEMENT));
    keys.registerExecutor(SendChallengePopup::WINDOW_NAME, SendChallengePopup::getExecutor());
    keys.registerExecutor(VipChatRatePopup::WINDOW_NAME, VipChatRatePopup::getExecutor());
}

} // namespace velmora
