#include "base/translate.h"
#include "controls/scroller.h"
#include "display/sprite.h"
#include "features/arena/model/arena_commands.h"
#include "features/arena/ui/arena_log.h"
#include "features/arena/ui/arena_popup_mediator.h"
#include "features/arena/ui/arena_refills.h"
#include "features/arena/ui/arena_rules.h"
#include "features/arena/ui/arena_team_gather.h"
#include "features/arena/ui/arena_victory.h"
#include "features/arena/ui/grand_battle.h"
#include "features/arena/ui/grand_popup_mediator.h"
#include "features/battles/model/multi_battle_result.h"
#include "features/campaign/ui/defeat.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/teams/model/team_resolver.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/mechanic_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/view_services.h"
#include "sandbox/call.h"
#include "sandbox/economy.h"
#include "support/client/battle_fixture.h"
#include "support/client/gallery.h"

#include <limits>

namespace velmora::test {
namespace {

Player& veteran() {
    return GameModel::player();
}

void openArena() {
    make<ArenaPopupMediator>(veteran())->open();
}

/// A rival of the veteran's, as the server offers one.
Ref<PlayerArenaEnemy> rival(TestClient& client) {
    client.complete(sendCommand<CommandArenaFindEnemies>());
    return veteran().arena->getEnemies()->front();
}

/// The grand arena's log of the veteran's attacks and defences.
std::vector<Ref<GrandBattleResult>> grandLog(TestClient& client) {
    std::vector<Ref<GrandBattleResult>> entries;
    const auto logs = make<CommandGrandGetLogs>();
    logs->signal_resultLogs.add(nullptr,
                                [&](const std::vector<Ref<GrandBattleResult>>& got) { entries = got; });
    executeRPCCommand(logs);
    client.complete(logs);
    return entries;
}

/// A grand attack of the veteran's against a rival, as the log tells it, from its battle `index` on. The
/// log's battles were really fought and went either way; `won` marks them as the client's replays of a won
/// attack do, for the windows that follow only a won battle.
Ref<GrandBattleResultValueObject> grandAttack(TestClient& client, size_t entry, int index, bool won = false) {
    const std::vector<Ref<GrandBattleResult>> entries = grandLog(client);
    if (won)
        for (const Ref<ArenaBattleResultValueObject>& battle : entries.at(entry)->battles())
            battle->win = true;
    return make<GrandBattleResultValueObject>(veteran(), entries.at(entry), index);
}

} // namespace

GALLERY(arena, classic) {
    openArena();
}

GALLERY(arena, classic_wait) {
    complete(sendCommand<CommandArenaBuyBattles>());
    const Ref<PlayerArenaEnemy> enemy = rival(*this);
    complete(
        sendCommand<CommandArenaAttack>(enemy, veteran().heroes->teamGathering->gatherDefaultArenaTeam()));
    openArena();
}

GALLERY(arena, tries_refill) {
    make<ArenaBattlesRefillPopupMediator>()->open();
}

// What a click on a price he cannot pay in the arena's shop tells a newcomer.
GALLERY(arena, coin_not_enough) {
    PopupList::instance().dialog_not_enough_resource(DataStorage::coin().getByIdent("arena"),
                                                     Translate::translate("LIB_COIN_NOT_ENOUGH_TITLE_1"), {});
}

GALLERY(arena, cooldown_alert) {
    complete(sendCommand<CommandArenaBuyBattles>());
    const Ref<PlayerArenaEnemy> enemy = rival(*this);
    complete(
        sendCommand<CommandArenaAttack>(enemy, veteran().heroes->teamGathering->gatherDefaultArenaTeam()));
    make<ArenaCooldownAlertPopupMediator>()->open();
}

GALLERY(arena, defence_picker) {
    make<ArenaDefenderTeamGatherPopupMediator>(veteran().arena->getValidDefenders(veteran()))->open();
}

GALLERY(arena, attack_picker) {
    make<ArenaAttackTeamGatherPopupMediator>(rival(*this))->open();
}

GALLERY(arena, victory) {
    auto result = make<ArenaBattleResultValueObject>();
    result->oldPlace = 120;
    result->newPlace = 35;
    result->reward.emplace(Json::parse(R"({"gold": 2000, "coin": {"1": 30}})"));
    result->result = make<MultiBattleResult>();
    for (const UnitDescription* unit : veteran().heroes->teamGathering->gatherDefaultArenaTeam())
        result->result->attackers.push_back(UnitEntryValueObject::create(unit));
    result->result->setVictory(3);
    view().navigator->navigateTo("arenaVictoryPopup", {}, result);
}

// Won against the first rival, as a player wins it: the row of heroes stands as the gathering showed
// them.
GALLERY(arena, victory_played) {
    showTimeMs = 1500;
    complete(sendCommand<CommandArenaBuyBattles>());
    openArena();
    rest();
    tap("player_1/button_attack");
    rest();
    if (isShown("button_start"))
        tap("button_start");
    fightToTheEnd(*this);
    waitUntil([] { return topWindowName() == ArenaVictoryPopup::WINDOW_NAME; });
}

// A battle that leaves the daily reward as it was: the window is shorter by that block.
GALLERY(arena, victory_same_reward) {
    auto result = make<ArenaBattleResultValueObject>();
    result->oldPlace = 40;
    result->newPlace = 37;
    result->reward.emplace(Json::parse(R"({"coin": {"1": 30}})"));
    result->result = make<MultiBattleResult>();
    for (const UnitDescription* unit : veteran().heroes->teamGathering->gatherDefaultArenaTeam())
        result->result->attackers.push_back(UnitEntryValueObject::create(unit));
    result->result->setVictory(3);
    view().navigator->navigateTo("arenaVictoryPopup", {}, result);
}

GALLERY(arena, log) {
    openArena();
    tap("btn_logs");
}

// A newcomer's first visit.
ARRANGED_GALLERY(arena, log_empty) {
    arrange([](sandbox::Call& call) {
        Json arena = call.player.objectAt("arena");
        arena.remove("log");
    });
    openArena();
    tap("btn_logs");
}

GALLERY(arena, rules) {
    openArena();
    tap("btn_rules");
}

/// Scrolls the open rules to their last row of rewards by place.
void scrollRulesToTheEnd(PlayerDriver& driver) {
    driver.rest();
    const auto& list = dynamic_cast<const Sprite&>(PlayerDriver::element("list_container"));
    for (const Ref<DisplayObject>& child : list.children())
        if (auto* scroller = dynamic_cast<ScrollContainer*>(child.get()))
            scroller->scrollToPosition(UNSET, std::numeric_limits<double>::max());
    driver.rest();
}

// The last row's places are the widest of the list.
GALLERY(arena, rules_last_places) {
    openArena();
    tap("btn_rules");
    scrollRulesToTheEnd(*this);
}

GALLERY(arena, grand) {
    make<GrandPopupMediator>(veteran())->open();
}

ARRANGED_GALLERY(arena, grand_wait) {
    arrange([](sandbox::Call& call) { sandbox::Refillable(call, "grand_arena_cooldown").spend(1); });
    make<GrandPopupMediator>(veteran())->open();
}

// A newcomer has set no defence, so he stands nowhere on the grand ladder yet.
ARRANGED_GALLERY(arena, grand_newcomer) {
    arrange([](sandbox::Call& call) {
        call.player.remove("grand");
        Json ladder = call.document("arena", "ladder");
        std::vector<std::string> ranks = ladder["grand"].asStrings();
        std::erase(ranks, call.userId());
        ladder.set("grand", ranks);
    });
    make<GrandPopupMediator>(veteran())->open();
}

GALLERY(arena, grand_select_enemy) {
    make<GrandPopupMediator>(veteran())->open();
    tap("button_start");
}

GALLERY(arena, grand_hidden_teams_hint) {
    make<GrandPopupMediator>(veteran())->open();
    tap("button_start");
    rest();
    // The best of the three hides teams.
    press(centerOf(&element("enemy$0/tf_nickname")));
}

GALLERY(arena, grand_attack_picker) {
    complete(sendCommand<CommandGrandFindEnemies>());
    make<GrandAttackTeamGatherPopupMediator>(veteran().grand->getEnemies()->front())->open();
}

GALLERY(arena, grand_defence_picker) {
    make<GrandDefendersTeamGatherPopupMedaitor>(veteran().grand->getDefenders())->open();
}

GALLERY(arena, grand_log) {
    make<GrandPopupMediator>(veteran())->open();
    tap("button_logs");
}

// A player new to the grand arena: no series fought or defended yet.
ARRANGED_GALLERY(arena, grand_log_empty) {
    arrange([](sandbox::Call& call) { call.player.objectAt("grand").remove("log"); });
    make<GrandPopupMediator>(veteran())->open();
    tap("button_logs");
}

GALLERY(arena, grand_log_three_battles) {
    make<GrandPopupMediator>(veteran())->open();
    tap("button_logs");
    tap("button_open#3");
}

GALLERY(arena, grand_log_two_battles) {
    make<GrandPopupMediator>(veteran())->open();
    tap("button_logs");
    tap("button_open#1");
}

GALLERY(arena, grand_rules) {
    make<GrandPopupMediator>(veteran())->open();
    tap("button_rules");
}

GALLERY(arena, grand_rules_last_places) {
    make<GrandPopupMediator>(veteran())->open();
    tap("button_rules");
    scrollRulesToTheEnd(*this);
}

GALLERY(arena, grand_score) {
    openGrandBattleScore(grandAttack(*this, 3, 0));
}

GALLERY(arena, grand_score_won) {
    openGrandBattleScore(grandAttack(*this, 1, 0, true));
}

GALLERY(arena, grand_final_two_battles) {
    openGrandBattleFinal(grandAttack(*this, 1, 1, true));
}

// Short teams: the attackers' stands towards the enemy, the defenders' in the middle, each with its verdict.
GALLERY(arena, grand_final_short_teams) {
    const auto attack = grandAttack(*this, 1, 1, true);
    for (int index = 0; index < attack->battleCount(); ++index) {
        MultiBattleResult& result = *attack->getBattleAt(index).result;
        result.attackers.resize(2);
        result.defenders.resize(3);
    }
    openGrandBattleFinal(attack);
}

GALLERY(arena, grand_final) {
    openGrandBattleFinal(grandAttack(*this, 4, 2, true));
}

// An attack whose last battle was lost, as its sequence opens the defeat: the cards name the veteran's heroes
// of that battle, and the bar offers the arena's community page.
GALLERY(arena, grand_defeat) {
    for (const Ref<GrandBattleResult>& attack : grandLog(*this))
        if (!attack->isDefensiveBattle()) {
            const Ref<ArenaBattleResultValueObject> last = attack->battles().back();
            last->win = false;
            make<MissionDefeatPopupMediator>(veteran(), last, MechanicStorage::GRAND)->open();
            return;
        }
    ADD_FAILURE() << "the log has no attack of the veteran's";
}

GALLERY(arena, log_entry) {
    complete(sendCommand<CommandArenaGetLog>());
    const auto log = complete(sendCommand<CommandArenaGetLog>());
    ArenaLogPopupMediator::showEntry(ArenaLogEntryVOProxy::create(log->resultLog().at(1), veteran()));
}

GALLERY(arena, grand_cooldown_alert) {
    complete(sendCommand<CommandGrandFindEnemies>());
    complete(sendCommand<CommandGrandAttack>(veteran().grand->getEnemies()->front(),
                                             veteran().grand->getDefenders()));
    make<GrandCooldownAlertPopupMediator>()->open();
}

GALLERY(arena, grand_refill) {
    make<GrandBattlesRefillPopupMediator>()->open();
}

} // namespace velmora::test
