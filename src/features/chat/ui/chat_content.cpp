#include "features/chat/ui/chat_content.h"

#include "base/formatters.h"
#include "base/translate.h"
#include "controls/layout.h"
#include "features/arena/model/player_arena_data.h"
#include "features/chat/model/chat_manager.h"
#include "features/chat/model/chat_service.h"
#include "features/chat/model/chat_utils.h"
#include "features/chat/model/chats_model.h"
#include "features/chat/ui/chat_popup.h"
#include "features/profile/model/users_manager.h"
#include "game/assets/rsx_game_asset.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/rule_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/user_info.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/text/clip_input.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/text/markup.h"
#include "game/ui/tiles/hero_portrait.h"
#include "game/ui/widgets/clip_button.h"
#include "game/ui/widgets/touch_controllers.h"
#include "platform/application.h"

#include <cmath>

namespace velmora {

using Translate::translate;

namespace {

constexpr double ROW_TEXT_TOP = 34;
constexpr double ROW_PADDING = 10;
constexpr double OWN_ROW_INDENT = 40;
constexpr int CLEAR_INPUT_DELAY_MS = 16;
/// Between a challenge's team and its power, as the layout has it.
constexpr double CHALLENGE_POWER_GAP = 12;

bool isWebLink(const std::string& link) {
    return link.starts_with("http://") || link.starts_with("https://");
}

/// What the four messages about a player's event say.
std::string eventText(const ChatPopupLogValueObject& entry) {
    return Translate::translateArgs(concat("UI_CHAT_EVENT_", toUpper(entry.messageType())),
                                    escapeMarkup(entry.header()));
}

class ChatMessageRowClip : public GuiClipNestedContainer {
public:
    Child<GuiClipScale9Image> bg{this, "bg"};
    Child<ClipLabel> tf_header{this, "tf_header"};
    Child<ClipLabel> tf_badge{this, "tf_badge"};
    Child<ClipLabel> tf_mark{this, "tf_mark"};
    Child<ClipLabel> tf_time{this, "tf_time"};
    Child<ClipLabel> tf_text{this, "tf_text"};
};

class ChatChallengeBlockClip : public GuiClipNestedContainer {
public:
    Child<MiniHeroTeamRenderer> challenge_team{this, "challenge_team", MiniHeroTeamRenderer::atStart()};
    Child<ClipLabel> tf_power{this, "tf_power"};
    Child<ClipButtonLabeled> button_accept{this, "button_accept"};
};

class ChatReplayBlockClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_opponent{this, "tf_opponent"};
    Child<ClipButtonLabeled> button_watch{this, "button_watch"};
};

class ChatLinkBlockClip : public GuiClipNestedContainer {
public:
    Child<ClipButtonLabeled> button_link{this, "button_link"};
};

} // namespace

/// One row of the list: a card with the author, the time and the text, and under it what the message offers.
class ChatListItemRendererController : public ListItemRenderer<ChatLogEntry> {
public:
    Signal<UserInfo&> signal_select;
    Signal<ChatPopupLogValueObject&> signal_challenge;
    Signal<ChatPopupLogValueObject&> signal_replay;
    Signal<ChatPopupLogValueObject&> signal_headerClick;

    explicit ChatListItemRendererController(RsxGameAsset* asset) : _asset(asset) {}

private:
    void initialize() override {
        ListItemRenderer::initialize();
        _row = _asset->create<ChatMessageRowClip>("chat_message_row");
        addChild(_row->graphics());
        TouchClickController::attachTo(*_row->tf_header).onClick.add(this, [this] {
            if (hasData())
                signal_headerClick.dispatch(*data());
        });
        TouchClickController::attachTo(*_row->bg->graphics()).onClick.add(this, [this] {
            if (hasData() && data()->initiator())
                signal_select.dispatch(*data()->initiator());
        });
        _row->tf_text->setWordWrap(true);
        _row->tf_header->setTouchable(true);
    }

    void commitData() override {
        const ChatPopupLogValueObject& entry = *data();
        setName(concat("chat_row_", entry.id()));
        ChatMessageRowClip& row = *_row;
        row.tf_header->setText(entry.header());
        row.tf_time->setText(entry.time());
        row.tf_badge->setText(badge(entry));
        row.tf_mark->setText(entry.isVirtualMessage() ? translate("UI_CHAT_PENDING")
                             : entry.isEdited()       ? translate("UI_CHAT_EDITED")
                                                      : "");
        const bool event = ChatLogMessage::isEventType(entry.messageType());
        row.tf_text->setText(event ? eventText(entry) : entry.text());
        row.tf_text->validate();
        double height = ROW_TEXT_TOP + std::max(row.tf_text->textSize().y, 20.0) + ROW_PADDING;
        showBlocks(entry, height);
        row.bg->graphics()->setSize(row.bg->graphics()->width(), height);
        row.graphics()->setX(entry.myMessage() ? OWN_ROW_INDENT : 0);
        row.graphics()->setAlpha(entry.userIsBanned() ? 0.45 : entry.isVirtualMessage() ? 0.6 : 1);
        setSize(OWN_ROW_INDENT + row.bg->graphics()->width(), height);
    }

    static std::string badge(const ChatPopupLogValueObject& entry) {
        if (entry.supportMessage())
            return translate("UI_CHAT_SUPPORT_HEADER");
        if (entry.userIsBanned())
            return translate("UI_CHAT_BANNED");
        if (entry.initiator() && entry.initiator()->isChatModerator())
            return translate("UI_CHAT_MODERATOR");
        return {};
    }

    /// Places the block of a challenge, a replay or a link under the text, and grows the card by it.
    void showBlocks(const ChatPopupLogValueObject& entry, double& height) {
        for (Ref<GuiClipNestedContainer>* block : {&_challenge, &_replay, &_link})
            if (*block)
                (*block)->graphics()->setVisible(false);
        GuiClipNestedContainer* shown = nullptr;
        if (const auto& challenge = entry.message()->challengeData())
            shown = &challengeBlock(entry, *challenge);
        else if (const auto& replay = entry.message()->replayData())
            shown = &replayBlock(*replay);
        else if (!entry.myMessage() && isWebLink(ChatUtils::searchLink(entry.text())))
            shown = &linkBlock();
        if (!shown)
            return;
        shown->graphics()->setVisible(true);
        shown->graphics()->setPosition(14, height - 4);
        height += shown->graphics()->height() + 2;
    }

    /// The row is drawn again at every change of its data or size, so a block is made, and its button tied,
    /// once: a button tied at each drawing would hold ever more listeners and act once for each.
    template <class Clip, class Tie>
    Clip& block(Ref<GuiClipNestedContainer>& slot, const char* clipName, Tie tie) {
        if (!slot) {
            slot = _asset->create<Clip>(clipName);
            _row->container()->addChild(slot->graphics());
            tie(static_cast<Clip&>(*slot));
        }
        return static_cast<Clip&>(*slot);
    }

    GuiClipNestedContainer& challengeBlock(const ChatPopupLogValueObject& entry,
                                           const ChatMessageChallengeData& challenge) {
        auto& clip = block<ChatChallengeBlockClip>(_challenge, "chat_challenge_block", [this](auto& made) {
            made.button_accept->initialize(translate("UI_CHAT_CHALLENGE_ACCEPT"),
                                           {this, [this] {
                                                if (hasData())
                                                    signal_challenge.dispatch(*data());
                                            }});
        });
        MiniHeroTeamRenderer& team = *clip.challenge_team;
        team.setUnitTeam(challenge.enemy()->getTeam(0));
        // The power follows the last portrait, also of a short team.
        clip.tf_power->setX(team.graphics()->x() + team.shownRight() + CHALLENGE_POWER_GAP);
        clip.tf_power->setText(Translate::translateArgs(
            challenge.isTitanBattle() ? "UI_CHAT_CHALLENGE_TITAN_POWER" : "UI_CHAT_CHALLENGE_HERO_POWER",
            NumberUtils::numberToString(challenge.enemy()->power())));
        clip.button_accept->graphics()->setVisible(!entry.myMessage());
        return clip;
    }

    GuiClipNestedContainer& replayBlock(const ChatMessageReplayData& replay) {
        auto& clip = block<ChatReplayBlockClip>(_replay, "chat_replay_block", [this](auto& made) {
            made.button_watch->initialize(translate("UI_CHAT_REPLAY_WATCH"),
                                          {this, [this] {
                                               if (hasData())
                                                   signal_replay.dispatch(*data());
                                           }});
        });
        const std::string opponent =
            replay.enemy() ? replay.enemy()->nickname() : translate("UI_COMMON_USR_NO_NAME");
        clip.tf_opponent->setText(Translate::translateArgs("UI_CHAT_REPLAY_OPPONENT", opponent));
        return clip;
    }

    GuiClipNestedContainer& linkBlock() {
        return block<ChatLinkBlockClip>(_link, "chat_link_block", [this](auto& made) {
            made.button_link->initialize(translate("UI_CHAT_OPEN_LINK"), {this, [this] { openLink(); }});
        });
    }

    // Opened only on the player's own tap, and only a web page: the link of the text shown now.
    void openLink() {
        if (!hasData())
            return;
        if (const std::string link = ChatUtils::searchLink(data()->text()); isWebLink(link))
            Application::instance().openUrl(link);
    }

    RsxGameAsset* _asset;
    Ref<ChatMessageRowClip> _row;
    Ref<GuiClipNestedContainer> _challenge;
    Ref<GuiClipNestedContainer> _replay;
    Ref<GuiClipNestedContainer> _link;
};

ChatPopupLogValueObject::ChatPopupLogValueObject(Ref<ChatLogMessage> message)
    : _message(std::move(message)), _time(chat_dates::messageTime(_message->ctime())) {
    if (_message->supportMember())
        _header = _message->supportMember()->nickname;
    else if (_message->initiator() && !_message->initiator()->nickname().empty())
        _header = _message->initiator()->nickname();
    else
        _header = translate("UI_COMMON_USR_NO_NAME");
}

bool ChatPopupLogValueObject::myMessage() const {
    return _message->userId() == GameModel::player().id();
}

bool ChatPopupLogValueObject::playerIsModerator() const {
    return GameModel::player().isChatModerator();
}

void ChatListClip::setNode(const Node& node) {
    GameScrolledListClip::setNode(node);
    list->setRecycling(false);
    // Older messages come in above one per frame, and the oldest go as new ones come: a player reading
    // back keeps his place.
    list->setKeepsRowsInView(true);
    list->setLayout(Layout::vertical(15)
                        .aligned(HAlign::Left, VAlign::Bottom)
                        .padded({.top = 10, .right = 10, .bottom = 10, .left = 20}));
    list->setItemRendererFactory(
        [this]() -> Ref<ItemRenderer> { return make<ChatListItemRendererController>(_asset.get()); });
    list->signal_rendererAdd.add(this, &ChatListClip::onRendererAdd);
    list->signal_rendererRemove.add(this, &ChatListClip::onRendererRemove);
}

void ChatListClip::onRendererAdd(ItemRenderer& renderer) {
    auto& row = static_cast<ChatListItemRendererController&>(renderer);
    row.signal_select.add(this, [this](UserInfo& user) { signal_select.dispatch(user); });
    row.signal_challenge.add(this,
                             [this](ChatPopupLogValueObject& entry) { signal_challenge.dispatch(entry); });
    row.signal_replay.add(this, [this](ChatPopupLogValueObject& entry) { signal_replay.dispatch(entry); });
    row.signal_headerClick.add(
        this, [this](ChatPopupLogValueObject& entry) { signal_headerClick.dispatch(entry); });
}

void ChatListClip::onRendererRemove(ItemRenderer& renderer) {
    auto& row = static_cast<ChatListItemRendererController&>(renderer);
    for (SignalBase* signal : std::initializer_list<SignalBase*>{&row.signal_select, &row.signal_challenge,
                                                                 &row.signal_replay, &row.signal_headerClick})
        signal->removeAll(this);
}

void ChatListClip::dispose() {
    if (list) {
        list->signal_rendererAdd.removeAll(this);
        list->signal_rendererRemove.removeAll(this);
    }
    for (SignalBase* signal : std::initializer_list<SignalBase*>{&signal_select, &signal_challenge,
                                                                 &signal_replay, &signal_headerClick})
        signal->clear();
    GameScrolledListClip::dispose();
}

ChatContentBase::ChatContentBase(const ChatType* chatType, bool withModel) : _chatType(chatType) {
    if (withModel)
        _chatModel = &core().chat->model().getModel(chatType);
}

void ChatContentBase::setNode(const Node& node) {
    TabContentClip::setNode(node);
    tf_message_input->setMaxChars(static_cast<int>(DataStorage::rule().chatRule->maxMessageLength));
    tf_message_input->setPromptShowDelay(0.3);
    tf_message_input->setMinTouchSize(message_bg->graphics()->width(), message_bg->graphics()->height());
    button_send->setLabel(translate("UI_POPUP_CHAT_SEND"));
    if (title_tf)
        title_tf->setWordWrap(true);
}

void ChatContentBase::setAsset(RsxGameAsset* asset) {
    _asset = asset;
    chat_list_message->setAsset(asset);
}

void ChatContentBase::show(ITabData&) {
    update();
    chat_list_message->list->validate();
    if (_popup)
        _popup->setBetaPanelVisible(_betaVisible);
}

void ChatContentBase::hide() {
    removeListeners();
    chat_list_message->list->setVerticalScrollPosition(0);
    chat_list_message->list->setDataProvider(nullptr);
}

void ChatContentBase::destroy() {
    removeListeners();
    chat_list_message->dispose();
}

void ChatContentBase::update() {
    if (!_popup)
        return;
    _popup->writeInChatLog(_chatType);
    removeListeners();
    // The list hears of a new message before this content does, which scrolls to it: a scroll that laid
    // the rows out before the list had made room for the message showed the row before it twice.
    chat_list_message->list->setDataProvider(_popup->chatLog());
    addListeners();
    scrollToLast();
}

void ChatContentBase::addListeners() {
    chat_list_message->signal_select.add(this, &ChatContentBase::showUserInfo);
    chat_list_message->signal_headerClick.add(this, &ChatContentBase::onHeaderClick);
    tf_message_input->signal_enter.add(this, &ChatContentBase::handler_sendClick);
    button_send->signal_click.add(this, &ChatContentBase::handler_sendClick);
    if (_popup) {
        _popup->chatLog()->signal_addItem.add(this, [this](int) { scrollToMaxPosition(); });
        _popup->chatLog()->signal_updateItem.add(this, [this](int) { scrollToMaxPosition(); });
    }
    ChatsModel& chats = core().chat->model();
    chats.signal_blackListUpdate().add(this, &ChatContentBase::update);
    chats.signal_updateChatLog().add(this, &ChatContentBase::onLogChanged);
    chats.getModel(_chatType).signal_closeChat().add(this, &ChatContentBase::onCloseChat);
}

void ChatContentBase::removeListeners() {
    chat_list_message->signal_select.removeAll(this);
    chat_list_message->signal_headerClick.removeAll(this);
    tf_message_input->signal_enter.removeAll(this);
    button_send->signal_click.removeAll(this);
    if (_popup) {
        _popup->chatLog()->signal_addItem.removeAll(this);
        _popup->chatLog()->signal_updateItem.removeAll(this);
    }
    ChatsModel& chats = core().chat->model();
    chats.signal_blackListUpdate().removeAll(this);
    chats.signal_updateChatLog().removeAll(this);
    chats.getModel(_chatType).signal_closeChat().removeAll(this);
}

void ChatContentBase::onLogChanged(const ChatType* chatType) {
    if (chatType == _chatType)
        update();
}

void ChatContentBase::onHeaderClick(ChatPopupLogValueObject& entry) {
    if (entry.initiator())
        showUserInfo(*entry.initiator());
}

void ChatContentBase::showUserInfo(UserInfo& user) {
    core().users->util().showUserInfo(Ref<UserInfo>(&user), _chatType == chat_type::SERVER,
                                      "chat_message_info", _stashParams);
}

void ChatContentBase::scrollToMaxPosition() {
    GameScrolledList& list = *chat_list_message->list;
    if (_popup && _popup->chatLog()->length() > 0 &&
        std::round(list.verticalScrollPosition()) == std::round(list.maxVerticalScrollPosition()))
        scrollToLast();
}

void ChatContentBase::scrollToLast() {
    if (!_popup || _popup->chatLog()->length() == 0)
        return;
    chat_list_message->list->scrollToDisplayIndex(_popup->chatLog()->length() - 1);
}

void ChatContentBase::setInputEnabled(bool enabled) {
    tf_message_input->setEditable(enabled);
    tf_message_input->setEnabled(enabled);
    button_send->setEnabled(enabled);
}

void ChatContentBase::setPrompt(const std::string& text) {
    tf_message_input->setPrompt(text);
}

bool ChatContentBase::isValidText() const {
    return tf_message_input->text().find_first_not_of(' ') != std::string::npos;
}

void ChatContentBase::handler_sendClick() {
    if (isValidText() && !core().chat->service().action_send(tf_message_input->text(), _chatType))
        return;
    _clearInput.start(CLEAR_INPUT_DELAY_MS, {this, &ChatContentBase::clearInput});
}

void ChatContentBase::clearInput() {
    tf_message_input->setText({});
}

} // namespace velmora
