/*
 * Fills four chat tabs: server, training, clan and announcements. The overrides of setNode,
 * update, addListeners and removeListeners run the parent's step first and then add their own.
 * update() brings the controls in line with the player, clan and chat models, and the listeners
 * keep them so while they are attached. The clan tab builds on the training tab, so challenges and
 * replays work there too. A challenge goes through a chain of popups whose signals lead back here,
 * ending either in the send window or in a call to the battles service.
 */
#include "features/chat/ui/chat_tabs.h"

#include "base/formatters.h"
#include "base/game_timer.h"
#include "base/translate.h"
#include "controls/layout.h"
#include "features/battles/model/battles_manager.h"
#include "features/battles/ui/hud/hud_elements.h"
#include "features/chat/model/chat_manager.h"
#include "features/chat/model/chat_service.h"
#include "features/chat/model/chat_utils.h"
#include "features/chat/model/chats_model.h"
#include "features/chat/ui/chat_challenge.h"
#include "features/chat/ui/chat_popup.h"
#include "features/clan/model/clan_commands.h"
#include "features/clan/model/clan_rules.h"
#include "features/clan/model/own_clan.h"
#include "features/clan/model/player_clan.h"
#include "features/community/ui/link_panel.h"
#include "features/dungeon/ui/dungeon_team_lists.h"
#include "features/titans/model/player_titan_data.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/level_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/data/rule_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/user_info.h"
#include "game/server/account/account_manager.h"
#include "game/server/account/accounts_model.h"
#include "game/server/command_manager.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup.h"
#include "game/ui/text/clip_input.h"
#include "game/ui/text/markup.h"

namespace velmora {

using Translate::translate;
using Translate::translateArgs;

namespace {

constexpr uint32_t NEAR_WHITE = ColorUtils::rgbToHex(253, 253, 250);
constexpr uint32_t BEIGE = ColorUtils::rgbToHex(252, 229, 183);

// Looked up anew on each call, since the role can change while a tab lives. The result may be
// null, which the callers test before they read a permission.
const ClanRole* role() {
    return GameModel::player().clan->playerRole();
}

/// The level that a mechanic needs, or 0 when the static data lacks it.
int teamLevelOf(const MechanicDescription* mechanic) {
    // With 0 the level checks in this file pass, so a missing mechanic does not lock the player
    // out.
    return mechanic ? mechanic->teamLevel : 0;
}

} // namespace

// The server tab.

ChatContentServer::ChatContentServer() : ChatContentBase(chat_type::SERVER, true) {
    // Paired with chatUnSubscribe() in destroy(), not with the listeners, so the subscription
    // lasts as long as this object does.
    core().chat->service().chatSubscribe();
}

void ChatContentServer::destroy() {
    core().chat->service().chatUnSubscribe();
    ChatContentBase::destroy();
}

void ChatContentServer::update() {
    ChatContentBase::update();
    if (title_tf) {
        const int server = GameModel::player().serverId();
        const std::string name = concat(server, " ", translate(concat("LIB_SERVER_NAME_", server)));
        title_tf->setText(ColorUtils::hexToRGBFormat(NEAR_WHITE) +
                          translateArgs("UI_POPUP_CHAT_SERVER_WELCOME", ColorUtils::colored(name, BEIGE)));
    }
    // Called here as well as from the signal, so that the input has its right state before any
    // change of the ban is reported.
    onBanUntilChange();
    showLinks();
}

void ChatContentServer::showLinks() {
    if (!link_layout)
        return;
    // The controller is made once, on the first update that has a layout, and reused later. The
    // stash parameters and the page are set again on each update.
    if (!_links)
        _links = make<LinkPanelController>(*link_layout);
    _links->setStashParams(_stashParams);
    const CommunityPage* page = CommunityPage::SERVER_CHAT_PAGE;
    const bool available = core().community->getAvailable(page);
    // A null page stands for no links, and the same flag then folds their band away.
    _links->setPage(available ? page : nullptr);
    foldLinks(!available);
}

// Without links their band would stand empty under the welcome, so the list takes its room.
void ChatContentServer::foldLinks(bool fold) {
    // A positive _linksRise means that the band is folded now, so a repeated call with the same
    // wish changes nothing. This relies on the links standing above the list, which makes the rise
    // positive.
    if (fold == (_linksRise > 0))
        return;
    DisplayObject* list = chat_list_message->graphics();
    // With the list at y 120, 300 high, and the links at y 80, folding gives a rise of 40: the
    // list moves to 80 and grows to 340. Unfolding takes the stored value as -40, which brings
    // back 120 and 300.
    const double rise = fold ? list->y() - link_layout->graphics()->y() : -_linksRise;
    _linksRise = fold ? rise : 0;
    list->setY(list->y() - rise);
    chat_list_message->setHeight(list->height() + rise);
}

void ChatContentServer::addListeners() {
    ChatContentBase::addListeners();
    // The lambda drops the signal's number, as the handler reads the ban from the model. It is
    // registered under this, so removeAll(this) finds it again.
    _chatModel->signal_banUntilChange().add(this, [this](double) { onBanUntilChange(); });
}

void ChatContentServer::removeListeners() {
    ChatContentBase::removeListeners();
    _chatModel->signal_banUntilChange().removeAll(this);
}

void ChatContentServer::onBanUntilChange() {
    const ChatUtils& utils = core().chat->utils();
    const int level = teamLevelOf(MechanicStorage::CHAT);
    // The ban is tested before the level, so a banned player who is also below the level is told
    // when the ban ends.
    if (utils.isBanned(*_chatModel)) {
        // The clock is in milliseconds and the ban time is added as seconds still to run. At
        // 1,700,000,000,000 ms with 3600 left, the end is 1,700,003,600. Without a ban time the
        // end shown is the present moment.
        const int64_t end = Scheduler::instance().unixTimeMs() / 1000 +
                            static_cast<int64_t>(utils.getBanTime(*_chatModel).value_or(0));
        setPrompt(
            translateArgs("UI_DIALOG_CHAT_INPUT_MESSAGE_PROMPT_BANNED", DateFormatter::DDMMYYYY_HHMMSS(end)));
        // Prompt and input state are set together in all three branches, so neither keeps a value
        // from an earlier state.
        setInputEnabled(false);
    } else if (GameModel::player().teamLevel() >= level) {
        setPrompt(translate("UI_DIALOG_CHAT_INPUT_MESSAGE_PROMPT"));
        setInputEnabled(true);
    } else {
        setPrompt(translateArgs("UI_MECHANIC_NAVIGATOR_TEAM_LEVEL_REQUIRED", level));
        setInputEnabled(false);
    }
}

// The training tab.

ChatContentTraining::ChatContentTraining(const ChatType* chatType) : ChatContentBase(chatType) {}

void ChatContentTraining::setNode(const Node& node) {
    ChatContentBase::setNode(node);
    // The clan tab runs this method too, with its own channel, and must not get the training
    // description.
    if (title_tf && _chatType == chat_type::TRAINING)
        title_tf->setText(translate("UI_POPUP_CHAT_TRAINING_DESCRIPTION"));
}

void ChatContentTraining::update() {
    ChatContentBase::update();
    setPrompt(translate("UI_DIALOG_CHAT_INPUT_MESSAGE_PROMPT"));
}

void ChatContentTraining::addListeners() {
    ChatContentBase::addListeners();
    chat_list_message->signal_challenge.add(this, &ChatContentTraining::onAcceptChallenge);
    chat_list_message->signal_replay.add(this, &ChatContentTraining::onReplay);
    // The button is an optional child, so a clip without it still gets the list's signals.
    // removeListeners() makes the same test.
    if (btn_challenge)
        btn_challenge->signal_click.add(this, &ChatContentTraining::onChallengeClick);
}

void ChatContentTraining::removeListeners() {
    ChatContentBase::removeListeners();
    chat_list_message->signal_challenge.removeAll(this);
    chat_list_message->signal_replay.removeAll(this);
    if (btn_challenge)
        btn_challenge->signal_click.removeAll(this);
}

void ChatContentTraining::onChallengeClick() {
    // This popup asks just for the kind of battle. The answer comes back through signal_battleType
    // to onBattleType().
    auto select = openPopup<ChatChallengeTypeSelectPopup>(PopupList::clickFrom(_stashParams, "challenge"));
    select->signal_battleType.add(this, &ChatContentTraining::onBattleType);
}

void ChatContentTraining::onBattleType(bool titans) {
    // Tested before the team popup opens, since a player with no titans would have nothing to pick
    // there.
    if (titans && GameModel::player().titans->getAmount() == 0) {
        PopupList::instance().message(translate("UI_DIALOG_CHAT_NOT_ENOUGH_TITANS"));
        return;
    }
    // Captures titans by value, because the heroes' branch hands the lambda on to be run once the
    // dungeon states are known, which may be after this method has returned.
    const auto open = [this, titans] {
        auto gather = make<ChatChallengeDefenceTeamGatherPopupMediator>(titans);
        // The signal passes just the mediator, so the lambda carries the battle type along to
        // onDefenceGathered().
        gather->signal_teamGatherComplete.addOnce(
            this, [this, titans](TeamGatherPopupMediator& done) { onDefenceGathered(done, titans); });
        gather->open(_stashParams);
    };
    // The heroes that fell in the clan dungeon stay out of the challenge.
    if (titans)
        open();
    else
        whenDungeonStatesKnown(GameModel::player(), {this, open});
}

void ChatContentTraining::onDefenceGathered(TeamGatherPopupMediator& gather, bool titans) {
    // Keeps the mediator alive to the end of the method, as close() may release the last other
    // reference to it. onAttackGathered() does the same.
    const Ref<TeamGatherPopupMediator> held(&gather);
    // The unit ids are read from the gather popup before it is closed.
    view().navigator->navigateTo(SendChallengePopup::WINDOW_NAME, _stashParams,
                                 ChallengePopupData{unitIdsOf(gather), titans});
    gather.close();
}

void ChatContentTraining::onAcceptChallenge(ChatPopupLogValueObject& entry) {
    const auto& challenge = entry.message()->challengeData();
    // An entry whose message carries no challenge is ignored.
    if (!challenge)
        return;
    // As a challenge of titans is not offered without one, so it is not taken up with none to pick.
    if (challenge->isTitanBattle() && GameModel::player().titans->getAmount() == 0) {
        PopupList::instance().message(translate("UI_DIALOG_CHAT_NO_TITANS_TO_ACCEPT"));
        return;
    }
    // These three fields carry the chosen challenge over to onAttackGathered(), which is given
    // nothing but the mediator. Accepting another challenge overwrites them, so they describe the
    // latest one.
    _challengeAcceptMessageID = entry.id();
    _acceptTitanBattle = challenge->isTitanBattle();
    _challenger = entry.initiator();
    auto gather = make<ChatChallengeAttackTeamGatherPopupMediator>(challenge->isTitanBattle(),
                                                                   challenge->enemy(), _challenger);
    gather->signal_teamGatherComplete.addOnce(this, &ChatContentTraining::onAttackGathered);
    gather->open(_stashParams);
}

void ChatContentTraining::onAttackGathered(TeamGatherPopupMediator& gather) {
    const Ref<TeamGatherPopupMediator> held(&gather);
    // The team is taken out before the popup closes. The checks come after that, so when one fails
    // the picked team is dropped and the player has to start again from the chat entry.
    const UnitList team = gather.descriptionList();
    gather.close();
    const MechanicDescription* challenge = MechanicStorage::CHALLENGE;
    const int level = teamLevelOf(challenge);
    if (GameModel::player().teamLevel() < level) {
        PopupList::instance().message(translateArgs("UI_MECHANIC_NAVIGATOR_TEAM_LEVEL_REQUIRED", level));
        return;
    }
    if (challenge && challenge->minHeroLevel > 1) {
        PopupList::instance().message(
            translateArgs("UI_DIALOG_TEAM_GATHER_LEVEL_NEEDED", challenge->minHeroLevel));
        return;
    }
    // Taking up a challenge is held to the chat's message timeout as well. When the check fails,
    // nothing is sent to the battles service.
    if (!core().chat->utils().checkMessageTimeout())
        return;
    core().battles->service().acceptChallenge(_challengeAcceptMessageID, team, _acceptTitanBattle,
                                              GameModel::player().getUserInfo(), _challenger);
}

void ChatContentTraining::onReplay(ChatPopupLogValueObject& entry) {
    core().battles->service().replay(entry.message()->data()["replayId"].asString());
}

// The clan tab.

void ChatContentClanNewsClip::showEditButton(bool shown) {
    DisplayObject& button = *button_edit_news->graphics();
    button.setVisible(shown);
    // The layout is changed as a local copy and takes effect through setLayout(). The left padding
    // equals what stands to the right of the header: a button 30 wide with the gap of 6 gives 36.
    // With the button hidden there is nothing to balance, so it is 0.
    Layout layout = layout_header->layout();
    layout.padding.left = shown ? button.width() + HEADER_GAP : 0;
    layout_header->setLayout(layout);
}

ChatContentClan::ChatContentClan() : ChatContentTraining(chat_type::CLAN) {
    // The model is null for a player without a clan and is held weakly, hence the tests before its
    // use. It must be set before readRights(), which depends on it.
    _clanModel = GameModel::player().clan->clan();
    readRights();
}

void ChatContentClan::readRights() {
    // False without a clan, without a role, or when the role lacks the right to edit the clan's
    // settings, which is the right that governs the news.
    _canEditNews = _clanModel && role() && role()->permission_edit_settings;
}

void ChatContentClan::setNode(const Node& node) {
    ChatContentTraining::setNode(node);
    if (title_tf)
        title_tf->setVisible(false);
    ChatContentClanNewsClip& news = *clan_news;
    news.tf_clan_news->setWordWrap(true);
    news.tf_clan_news_header->setText(translate("UI_POPUP_CHAT_CLAN_NEWS_TITLE"));
    news.input_text_clip->button_save->setLabel(translate("UI_POPUP_CHAT_CLAN_NEWS_SAVE"));
    // A role without the edit button is told who may change the news, as the clan's own pages tell it.
    news.tf_news_rights->setText(translate("UI_POPUP_CHAT_CLAN_NEWS_LEADER_ONLY"));
    news.tf_news_rights->setVisible(!_canEditNews);
}

// A role given or taken while the tab is open: the editor goes with the right, and the note comes instead.
void ChatContentClan::onRoleUpdate() {
    readRights();
    clan_news->tf_news_rights->setVisible(!_canEditNews);
    // The editor stays open just when it was open already and the right remains, so gaining the
    // right does not open it. The call is made in either case, because it also shows or hides the
    // edit button.
    showEditor(_canEditNews && clan_news->input_text_clip->graphics()->visible());
}

std::string ChatContentClan::newsText() const {
    // The default text is for the label. The input gets the model's own news, so the default can't
    // be saved as the clan's.
    const std::string news = _clanModel ? _clanModel->news() : std::string();
    return news.empty() ? translate("UI_POPUP_CHAT_CLAN_NEWS_DEFAULT") : news;
}

void ChatContentClan::update() {
    ChatContentTraining::update();
    // Without a clan the whole news block is hidden, and the rest of the update, which reads the
    // model, is skipped.
    clan_news->graphics()->setVisible(_clanModel != nullptr);
    if (!_clanModel)
        return;
    // The editor holds the news itself: the text shown for none is not the clan's to keep. It takes no more
    // than the clan keeps, so that a long paste is cut as it goes in rather than refused with the rest.
    const int longest = DataStorage::rule().clanRule->maxDescriptionLength;
    newsInput().setMaxChars(longest);
    // The stored news is cut to the same limit as typing: with a limit of 200, a text of 250
    // characters enters the editor as its first 200.
    newsInput().setText(cutToCharacters(_clanModel->news(), longest));
    clan_news->tf_clan_news->setText(newsText());
    // The role may have changed while another tab was shown.
    readRights();
    clan_news->tf_news_rights->setVisible(!_canEditNews);
    // The tab starts with the editor closed. This has to follow readRights(), as showEditor() uses
    // the right to decide on the edit button.
    showEditor(false);
    // The news is on show by now, so it counts as read.
    _clanModel->saveLastReadClanNewsHash();
}

void ChatContentClan::addListeners() {
    ChatContentTraining::addListeners();
    if (!_clanModel)
        return;
    _clanModel->signal_newsUpdated.add(this, &ChatContentClan::onNewsUpdate);
    GameModel::player().clan->signal_roleUpdate.add(this, &ChatContentClan::onRoleUpdate);
    clan_news->button_edit_news->signal_click.add(this, &ChatContentClan::onEditNewsBtnClick);
    clan_news->input_text_clip->button_save->signal_click.add(this, &ChatContentClan::onSaveNewsBtnClick);
    // Enter in the input saves just as the button does.
    newsInput().signal_enter.add(this, &ChatContentClan::onSaveNewsBtnClick);
}

void ChatContentClan::removeListeners() {
    ChatContentTraining::removeListeners();
    // The weakly held model may be gone by the time the listeners are removed, so it is tested
    // again.
    if (_clanModel)
        _clanModel->signal_newsUpdated.removeAll(this);
    GameModel::player().clan->signal_roleUpdate.removeAll(this);
    clan_news->button_edit_news->signal_click.removeAll(this);
    clan_news->input_text_clip->button_save->signal_click.removeAll(this);
    newsInput().signal_enter.removeAll(this);
}

// Runs on the model's own signal, so the model is used without a test. The new text is marked as
// read at once because the tab is listening and shows it.
void ChatContentClan::onNewsUpdate() {
    newsInput().setText(_clanModel->news());
    clan_news->tf_clan_news->setText(newsText());
    _clanModel->saveLastReadClanNewsHash();
}

// The editor and the news with its header take turns: one is visible while the other is hidden.
// The right is checked here for the edit button alone, so a caller that passes true must have
// checked it first.
void ChatContentClan::showEditor(bool editing) {
    clan_news->input_text_clip->graphics()->setVisible(editing);
    clan_news->tf_clan_news->setVisible(!editing);
    clan_news->tf_clan_news_header->setVisible(!editing);
    clan_news->showEditButton(!editing && _canEditNews);
}

void ChatContentClan::onEditNewsBtnClick() {
    if (!_canEditNews)
        return;
    showEditor(true);
    // Focus comes after showEditor(true), when the input is visible.
    newsInput().setFocus();
}

void ChatContentClan::onSaveNewsBtnClick() {
    // An emptied text clears the news.
    const std::string text = newsInput().text();
    showEditor(false);
    // An unchanged text sends nothing. The label is not touched here: it keeps the old news until
    // the model reports the change and onNewsUpdate() runs.
    if (_canEditNews && _clanModel && text != _clanModel->news())
        core().commandManager->clan->clanUpdate({}, text);
}

// The announcement tab.

ChatContentAnnouncement::ChatContentAnnouncement() : ChatContentBase(chat_type::ANNOUNCEMENT, true) {
    _clanModel = GameModel::player().clan->clan();
    readRights();
}

void ChatContentAnnouncement::readRights() {
    // Follows the same pattern as the clan tab's rights, but with the separate permission for
    // announcements, so a role may hold one and lack the other.
    _canMakeAnnouncement = _clanModel && role() && role()->permission_announcement;
}

int ChatContentAnnouncement::memberCountMax() {
    const ClanLevel* first = DataStorage::level().getClanLevel(1);
    // Gives 0 when the static data has no first clan level. The result is the total in the
    // subscriber line.
    return first ? first->maxPlayersCount : 0;
}

void ChatContentAnnouncement::setNode(const Node& node) {
    ChatContentBase::setNode(node);
    if (title_tf)
        title_tf->setText(translate("UI_POPUP_CHAT_NOTIFICATION_DESC"));
    push_setting->initialize(translate("UI_POPUP_CHAT_NOTIFICATION_SUBSCRIBE"), {}, true);
    push_setting->signal_click.add(this, &ChatContentAnnouncement::onSubScribe);
    updateSubscribedCount();
}

void ChatContentAnnouncement::updateSubscribedCount() {
    // Set silently because this shows the state in the model and is not a choice by the player.
    push_setting->setIsSelectedSilently(
        _chatModel->isUserSubscribed(core().account->model().currentUserId()));
    count_tf->setText(
        ColorUtils::hexToRGBFormat(BEIGE) +
        translateArgs("UI_POPUP_CHAT_NOTIFICATION_INFO",
                      ColorUtils::colored(toText(_chatModel->getSubscribedUsersCount()), NEAR_WHITE),
                      memberCountMax()));
}

void ChatContentAnnouncement::onSubScribe() {
    // The wish is the opposite of the model's state, not of the toggle's: a subscribed player gets
    // false, the toggle goes off and false is sent. The subscriber count follows later, when the
    // model signals the change.
    const bool subscribe = !_chatModel->isUserSubscribed(core().account->model().currentUserId());
    push_setting->setIsSelectedSilently(subscribe);
    core().chat->service().guildMasterChatSubscribe(chat_type::ANNOUNCEMENT, subscribe);
}

void ChatContentAnnouncement::update() {
    ChatContentBase::update();
    if (!_clanModel)
        return;
    readRights();
    setPrompt(translate("UI_DIALOG_CHAT_INPUT_MESSAGE_PROMPT"));
    // The casts give the list's elements one common type, which the loop needs to deduce its list.
    // Writers see these controls, and the others see the subscription toggle in their place.
    for (DisplayObject* writing :
         {static_cast<DisplayObject*>(count_tf.get()), static_cast<DisplayObject*>(tf_message_input.get()),
          static_cast<DisplayObject*>(message_bg->graphics()), button_send->graphics()})
        writing->setVisible(_canMakeAnnouncement);
    push_setting->graphics()->setVisible(!_canMakeAnnouncement);
    // An announcer who loses the right while the tab is open may type no more into the hidden input.
    setInputEnabled(_canMakeAnnouncement);
    updateSubscribedCount();
}

void ChatContentAnnouncement::addListeners() {
    ChatContentBase::addListeners();
    _chatModel->subscribedUsersUpdate().add(this, &ChatContentAnnouncement::updateSubscribedCount);
    // A changed role reruns the whole update, which reads the right again and switches between the
    // writing controls and the toggle.
    GameModel::player().clan->signal_roleUpdate.add(this, [this] { update(); });
}

void ChatContentAnnouncement::removeListeners() {
    ChatContentBase::removeListeners();
    _chatModel->subscribedUsersUpdate().removeAll(this);
    GameModel::player().clan->signal_roleUpdate.removeAll(this);
}

} // namespace velmora
