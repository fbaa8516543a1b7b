#include "features/chat/ui/chat_challenge.h"

#include "base/collections.h"
#include "base/translate.h"
#include "features/arena/model/player_arena_data.h"
#include "features/chat/model/chat_manager.h"
#include "features/chat/model/chat_service.h"
#include "features/dungeon/ui/dungeon_team_lists.h"
#include "features/heroes/model/hero_description.h"
#include "features/titans/model/titan_description.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/data/rule_storage.h"
#include "game/player/game_model.h"
#include "game/server/stash.h"
#include "game/ui/popups/popup.h"
#include "game/ui/text/clip_input.h"

namespace velmora {

using Translate::translate;

namespace {

class ChallengeTypeClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_header{this, "tf_header"};
    Child<ClipButtonLabeled> button_hero{this, "button_hero"};
    Child<ClipButtonLabeled> button_titan{this, "button_titan"};
};

UnitList titanUnits() {
    UnitList units;
    for (const TitanDescription* titan : DataStorage::hero().getPlayableTitans())
        units.push_back(titan);
    return units;
}

} // namespace

class SendChallengePopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_title{this, "tf_title"};
    Child<ClipInput> tf_message_input{this, "tf_message_input"};
    Child<ClipButtonLabeled> action_btn{this, "action_btn"};
};

std::vector<int> unitIdsOf(const TeamGatherPopupMediator& gather) {
    return mapped(gather.descriptionList(), [](const UnitDescription* unit) { return unit->id; });
}

void ChatChallengeTypeSelectPopup::load() {
    auto clip = setupClip<ChallengeTypeClip>("dialog_chat_challenge_select_type");
    clip->tf_header->setText(translate("UI_DIALOG_CHAT_CHALLENGE_SELECT_TYPE_HEADER"));
    clip->button_hero->initialize(translate("UI_DIALOG_CHAT_CHALLENGE_TYPE_HERO"),
                                  {this, [this] { choose(false); }});
    clip->button_titan->initialize(translate("UI_DIALOG_CHAT_CHALLENGE_TYPE_TITAN"),
                                   {this, [this] { choose(true); }});
}

void ChatChallengeTypeSelectPopup::choose(bool titans) {
    const Ref<ChatChallengeTypeSelectPopup> self(this);
    signal_battleType.dispatch(titans);
    close();
}

ChatChallengeDefenceTeamGatherPopupMediator::ChatChallengeDefenceTeamGatherPopupMediator(bool isTitanTeam)
    : _isTitanTeam(isTitanTeam) {
    startButtonLabel = translate("UI_DIALOG_GRAND_GATHER_NEXT");
}

UnitList ChatChallengeDefenceTeamGatherPopupMediator::getAllHeroes() const {
    return _isTitanTeam ? titanUnits() : TeamGatherPopupMediator::getAllHeroes();
}

TeamGatherTiles ChatChallengeDefenceTeamGatherPopupMediator::createHeroList() {
    return createOwnedHeroList();
}

Ref<TeamGatherTile> ChatChallengeDefenceTeamGatherPopupMediator::createTile(Ref<UnitEntryValueObject> unit) {
    return _isTitanTeam ? TeamGatherPopupMediator::createTile(std::move(unit))
                        : createDungeonHeroTile(this, std::move(unit), player);
}

BlockReason ChatChallengeDefenceTeamGatherPopupMediator::isHeroUnavailable(const TeamGatherTile& tile) const {
    return _isTitanTeam ? BlockReason() : dungeonHeroBlockReason(tile, player);
}

void ChatChallengeDefenceTeamGatherPopupMediator::action_pick(TeamGatherTile& tile,
                                                              double animationDuration) {
    if (tile.isEmpty() || (tile.blockReason() && !tile.selected()))
        return;
    TeamGatherPopupMediator::action_pick(tile, animationDuration);
}

void ChatChallengeDefenceTeamGatherPopupMediator::action_complete() {
    if (isEmptyTeam())
        return;
    stashClick("go");
    TeamGatherPopupMediator::action_complete();
}

ChatChallengeAttackTeamGatherPopupMediator::ChatChallengeAttackTeamGatherPopupMediator(
    bool isTitanBattle, Ref<PlayerArenaEnemy> enemy, Ref<UserInfo> enemyUser)
    : SingleTeamGatherWithEnemyPopupMediator(MechanicStorage::CHAT),
      _isTitanBattle(isTitanBattle),
      _enemy(std::move(enemy)),
      _enemyUser(std::move(enemyUser)) {}

std::vector<Ref<UnitEntryValueObject>> ChatChallengeAttackTeamGatherPopupMediator::enemyTeam() const {
    return _enemy->getTeam(0);
}

int ChatChallengeAttackTeamGatherPopupMediator::enemyTeamPower() const {
    return _enemy->power();
}

UnitList ChatChallengeAttackTeamGatherPopupMediator::getAllHeroes() const {
    return _isTitanBattle ? titanUnits() : TeamGatherPopupMediator::getAllHeroes();
}

TeamGatherTiles ChatChallengeAttackTeamGatherPopupMediator::createHeroList() {
    return createOwnedHeroList();
}

void ChatChallengeAttackTeamGatherPopupMediator::action_complete() {
    // Unlike the other gatherings by mechanic, the team is not saved.
    if (isEmptyTeam())
        return;
    stashClick("go");
    TeamGatherPopupMediator::action_complete();
}

NavigateExecutor SendChallengePopup::getExecutor() {
    return [](const Navigation& request) {
        const auto* data = request.required<ChallengePopupData>("whom to challenge");
        if (!data)
            return;
        auto popup = make<SendChallengePopup>(*data);
        popup->stashSourceClick = request.source;
        popup->open();
        Stash::click("send_challenge", popup->stashParams());
    };
}

SendChallengePopup::SendChallengePopup(ChallengePopupData data)
    : AsyncPopupBase("dialog_chats.rsx", nullptr, true, WINDOW_NAME), _data(std::move(data)) {}

void SendChallengePopup::onAssetLoaded() {
    _clip = setupClip<SendChallengePopupClip>("dialog_send_challenge");
    _clip->tf_title->setText(translate("UI_POPUP_CHALLENGE_COMMENT"));
    _clip->tf_message_input->setPrompt(translate("UI_DIALOG_CHAT_INPUT_MESSAGE_PROMPT"));
    _clip->tf_message_input->setPromptShowDelay(0.3);
    _clip->tf_message_input->setMaxChars(static_cast<int>(DataStorage::rule().chatRule->maxMessageLength));
    _clip->action_btn->initialize(translate("UI_POPUP_CHALLENGE_ACTION"), {this, &SendChallengePopup::send});
}

void SendChallengePopup::send() {
    core().chat->service().sendChallenge(chat_type::TRAINING, _data.unitsIds, _clip->tf_message_input->text(),
                                         _data.isTitanBattle);
    close();
}

} // namespace velmora
