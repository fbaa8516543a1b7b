#include "app/preloader.h"
#include "base/game_timer.h"
#include "base/progress.h"
#include "display/stage.h"
#include "features/clan/model/clan_commands.h"
#include "features/clan/model/clan_icon.h"
#include "features/clan/model/player_clan.h"
#include "features/clan_war/model/clan_war_commands.h"
#include "features/clan_war/model/local_war_description.h"
#include "features/clan_war/model/player_clan_war_data.h"
#include "features/clan_war/ui/leagues.h"
#include "features/clan_war/ui/plan_screen.h"
#include "features/clan_war/ui/preloader_message.h"
#include "features/clan_war/ui/start_screen.h"
#include "features/clan_war/ui/war/battle_result.h"
#include "features/clan_war/ui/war/day_log.h"
#include "features/clan_war/ui/war/plan.h"
#include "features/clan_war/ui/war/presentation.h"
#include "features/clan_war/ui/war/rewards.h"
#include "features/clan_war/ui/war/select.h"
#include "features/clan_war/ui/war/start.h"
#include "features/clan_war/ui/war/tables.h"
#include "features/clan_war/ui/war/war_map.h"
#include "features/clan_war/ui/war_log.h"
#include "features/clan_war/ui/war_screen.h"
#include "game/config/settings.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/player/player.h"
#include "game/player/user_info.h"
#include "game/server/command_manager.h"
#include "game/ui/popups/popup_background.h"
#include "sandbox/clan_war.h"
#include "sandbox/clans.h"
#include "sandbox/global_clan_war.h"
#include "support/client/battle_fixture.h"
#include "support/client/gallery.h"
#include "support/client/time_skips.h"
#include "support/display/stage_fixture.h"

namespace velmora::test {
namespace {

/// The tutorials seen, so that the screens show themselves.
void seeTheTutorials(sandbox::Call& call) {
    for (const char* kind : {"clanWarStartScreen", "clanWarPlanScreen", "clanWarAttackScreen"})
        call.player.objectAt("settings").set(kind, true);
}

void atWar(sandbox::Call& call) {
    seeTheTutorials(call);
    sandbox::clanWarStartNow(call);
    sandbox::clanWarRivalAttacks(call);
}

// Each tutor over its screen, whose parts its frames ring, as a player sees it the first time.
GALLERY(clan_war, start_screen_tutor) {
    showTimeMs = 5000;
    make<ClanWarStartScreenMediator>(player())->open();
}

ARRANGED_GALLERY(clan_war, war_map_tutor) {
    showTimeMs = 4000;
    arrange([](sandbox::Call& call) {
        atWar(call);
        call.player.objectAt("settings").remove("clanWarAttackScreen");
    });
    complete(player().clan->clanWarData->action_getStatus());
    make<ClanWarScreenMediator>(player())->open();
}

GALLERY(clan_war, plan_tutor) {
    showTimeMs = 4000;
    openPopup<clan_war::ClanWarPlanScreen>({}, clan_war::ClanWarType::LOCAL);
}

const ClanWarFortificationDescription& fortification(int id) {
    return *DataStorage::clanWar().getFortificationById(id);
}

ARRANGED_GALLERY(clan_war, start_screen) {
    arrange(seeTheTutorials);
    make<ClanWarStartScreenMediator>(player())->open();
}

// The rules stand on the war's own backdrop.
ARRANGED_GALLERY(clan_war, start_screen_rules) {
    arrange(seeTheTutorials);
    make<ClanWarStartScreenMediator>(player())->open();
    tap("button_rules");
}

// A clan of one cannot fill the fortifications that a rival is drawn for, and the screen says so.
ARRANGED_GALLERY(clan_war, start_screen_clan_of_one) {
    arrange(seeTheTutorials);
    complete(core().commandManager->clan->clanDisband());
    complete(core().commandManager->clan->clanCreate("Lone Wolf", "", 15, ClanIconValueObject::random()));
    make<ClanWarStartScreenMediator>(player())->open();
}

ARRANGED_GALLERY(clan_war, start_screen_at_war) {
    arrange(atWar);
    make<ClanWarStartScreenMediator>(player())->open();
}

// A champion named after the war began watches it, and the tries line says why.
GALLERY(clan_war, start_screen_named_at_war) {
    complete(player().clan->clanWarData->action_clanWarEnableWarrior({}, {player().id()}));
    arrange(atWar);
    complete(player().clan->clanWarData->action_getStatus());
    complete(player().clan->clanWarData->action_clanWarEnableWarrior({player().id()}, {}));
    make<ClanWarStartScreenMediator>(player())->open();
}

// The hero defence team, gathered from the start screen.
ARRANGED_GALLERY(clan_war, defence_gather) {
    arrange(seeTheTutorials);
    make<ClanWarStartScreenMediator>(player())->open();
    tap("hero_team/button_gather");
}

// The titan defence team, beside the hero one to compare.
ARRANGED_GALLERY(clan_war, defence_gather_titans) {
    arrange(seeTheTutorials);
    make<ClanWarStartScreenMediator>(player())->open();
    tap("titan_team/button_gather");
}

ARRANGED_GALLERY(clan_war, plan) {
    arrange(seeTheTutorials);
    openPopup<clan_war::ClanWarPlanScreen>({}, clan_war::ClanWarType::LOCAL);
}

GALLERY(clan_war, building_plan) {
    make<ClanWarBuildingPlanPopupMediator>(fortification(3),
                                           player().clan->clanWarData->getSlots(fortification(3)))
        ->open();
}

// A fortification of four slots scrolls, and its rows make room for the list's bar. The sample data gives
// each fortification three, so the barracks get a fourth here, in the sandbox's data as in the client's.
ARRANGED_GALLERY(clan_war, building_plan_four_slots) {
    server().content().addSplit(Json::parse(
        R"({"clanWar": {"fortificationSlot": {"19": {"id": 19, "fortificationId": 3, "type": "hero"}}}})"));
    arrange([](sandbox::Call&) {});
    make<ClanWarBuildingPlanPopupMediator>(fortification(3),
                                           player().clan->clanWarData->getSlots(fortification(3)))
        ->open();
}

// Over the plan, from its Champions button.
ARRANGED_GALLERY(clan_war, champions) {
    arrange(seeTheTutorials);
    openPopup<clan_war::ClanWarPlanScreen>({}, clan_war::ClanWarType::LOCAL);
    tap("button_champions");
}

// Over the plan, from a free slot of a fortification's plan, as the leader chooses who defends it.
ARRANGED_GALLERY(clan_war, choose_defender) {
    arrange(seeTheTutorials);
    openPopup<clan_war::ClanWarPlanScreen>({}, clan_war::ClanWarType::LOCAL);
    tap("map/building$2/button");
    tap("row$2/button_choose");
}

ARRANGED_GALLERY(clan_war, war_map) {
    arrange(atWar);
    complete(player().clan->clanWarData->action_getStatus());
    make<ClanWarScreenMediator>(player())->open();
}

ARRANGED_GALLERY(clan_war, attack) {
    arrange(atWar);
    complete(player().clan->clanWarData->action_getStatus());
    const PlayerClanWarCurrentInfo& war = *player().clan->clanWarData->currentWar();
    make<ClanWarAttackPopupMediator>(player(), fortification(2),
                                     war.getEnemySlotsByFortification(fortification(2)))
        ->open();
}

// Its defended slots are the server's to fight, so the window offers no button and says who fights them.
ARRANGED_GALLERY(clan_war, attack_defended) {
    arrange(atWar);
    complete(player().clan->clanWarData->action_getStatus());
    const PlayerClanWarCurrentInfo& war = *player().clan->clanWarData->currentWar();
    make<ClanWarAttackPopupMediator>(player(), fortification(1),
                                     war.getEnemySlotsByFortification(fortification(1)))
        ->open();
}

ARRANGED_GALLERY(clan_war, defence) {
    arrange(atWar);
    complete(player().clan->clanWarData->action_getStatus());
    const PlayerClanWarCurrentInfo& war = *player().clan->clanWarData->currentWar();
    make<ClanWarDefensePopupMediator>(player(), fortification(1),
                                      war.getOurSlotsByFortification(fortification(1)))
        ->open();
}

// Over the war map, from the clan's own banner, as a player opens it.
ARRANGED_GALLERY(clan_war, members) {
    arrange(atWar);
    complete(player().clan->clanWarData->action_getStatus());
    make<ClanWarScreenMediator>(player())->open();
    tap("vs_header/defender_info/button_list");
}

// The player's own row adds "(you)" to the name, which then ends in an ellipsis.
ARRANGED_GALLERY(clan_war, members_longest_names) {
    allowTruncation("tf_name");
    arrange([](sandbox::Call& call) {
        atWar(call);
        longestNames(call);
    });
    complete(player().clan->clanWarData->action_getStatus());
    make<ActiveClanWarMembersPopupMediator>(player().clan->clanWarData->currentWar()->participant_us())
        ->open();
}

// The enemy's title stands between the two sides' buttons, and a long one ends in an ellipsis.
ARRANGED_GALLERY(clan_war, season_log_longest_names) {
    allowTruncation("tf_enemy");
    arrange([](sandbox::Call& call) {
        atWar(call);
        longestNames(call);
    });
    complete(player().clan->clanWarData->action_getStatus());
    auto history = complete(clanWarCommands().clanWarGetAvailableHistory());
    make<ClanWarLogPopupMediator>(player(), history->logs(), history->lastSeasonResult())->open();
}

ARRANGED_GALLERY(clan_war, leagues_longest_names) {
    arrange(longestNames);
    make<ClanWarLeaguesPopupMediator>(player())->open();
}

GALLERY(clan_war, season_log) {
    auto history = complete(clanWarCommands().clanWarGetAvailableHistory());
    make<ClanWarLogPopupMediator>(player(), history->logs(), history->lastSeasonResult())->open();
}

GALLERY(clan_war, day_log) {
    auto history = complete(clanWarCommands().clanWarGetAvailableHistory());
    const auto item = make<ClanWarLogItem>(player(), history->logs().front());
    auto day =
        complete(clanWarCommands().clanWarGetDayHistory(item->dayVo(), item->attacker(), item->defender()));
    make<ClanWarLogBattlePopupMediator>(player(), day->log(),
                                        clan_war::clanWarBackground(clan_war::ClanWarType::LOCAL))
        ->open();
}

// The war under way heads the log, with the members buttons of both sides, above the past wars.
ARRANGED_GALLERY(clan_war, season_log_at_war) {
    arrange(atWar);
    complete(player().clan->clanWarData->action_getStatus());
    auto history = complete(clanWarCommands().clanWarGetAvailableHistory());
    make<ClanWarLogPopupMediator>(player(), history->logs(), history->lastSeasonResult())->open();
}

ARRANGED_GALLERY(clan_war, day_log_at_war) {
    arrange(atWar);
    complete(player().clan->clanWarData->action_getStatus());
    // The enemy's empty fortification taken: a row for its slots, and one for its capture.
    complete(player().clan->clanWarData->action_takeEmptySlots());
    PlayerClanWarCurrentInfo& war = *player().clan->clanWarData->currentWar();
    auto day = complete(
        clanWarCommands().clanWarGetDayHistory(war.day(), &war.participant_us(), &war.participant_them()));
    make<ClanWarLogBattlePopupMediator>(player(), day->log())->open();
}

GALLERY(clan_war, leagues) {
    make<ClanWarLeaguesPopupMediator>(player())->open();
}

/// Static data with a fourth league, and a third division in every league: the windows make room for both.
void fourLeaguesOfThreeDivisions() {
    Json leagues = Json::array();
    for (int id = 1; id <= 4; ++id) {
        Json divisions = Json::object();
        const char* places[] = {"1-3", "4-8", "9-16"};
        for (int division = 1; division <= 3; ++division)
            divisions.set(toText(division),
                          Json::object({{"places", places[division - 1]},
                                        {"reward", Json::object({{"gold", (5 - id) * 10000 * (4 - division)},
                                                                 {"starmoney", (5 - id) * 20}})}}));
        leagues.push(Json::object({{"id", id},
                                   {"divisionSize", 16},
                                   {"frameId", id},
                                   {"promoCount", 4 - id},
                                   {"maxChampions", 8 - id},
                                   {"maxAttackAttempts", 50 - 10 * id},
                                   {"divisions", divisions}}));
    }
    DataStorage::clanWar().init(Json::object({{"league", leagues}}));
}

GALLERY(clan_war, leagues_four) {
    fourLeaguesOfThreeDivisions();
    make<ClanWarLeaguesPopupMediator>(player())->open();
    settle();
    EXPECT_GE(element("tf_league_text").getBounds(&stage()).y,
              element("league$3").getBounds(&stage()).bottom())
        << "the clan's place stands below the last league";
}

GALLERY(clan_war, league_rewards_four) {
    fourLeaguesOfThreeDivisions();
    openPopup<ClanWarRewardsPopup>({});
}

GALLERY(clan_war, leagues_and_rewards) {
    make<ClanWarLeaguesAndRewardsPopupMediator>(player())->open();
}

GALLERY(clan_war, league_rewards) {
    openPopup<ClanWarRewardsPopup>({});
}

} // namespace
} // namespace velmora::test

namespace velmora::test {
namespace {

clan_war::ClanWarModel& globalWar() {
    return core().clanWar->getModel(clan_war::ClanWarType::GLOBAL);
}

/// The player's clan in the war between servers, with the war under way as the client has it.
clan_war::ClanWarCurrentWar& joinTheWarUnderWay(TestClient& client) {
    client.arrange(sandbox::globalClanWarJoin);
    clan_war::ClanWarCurrentWar& war = globalWar().getCurrentWar();
    client.settle();
    return war;
}

/// The player's clan in the war between servers, with the defence planned for the next war.
void joinThePlanOfTheNextWar(TestClient& client) {
    client.arrange(sandbox::globalClanWarJoin);
    globalWar().getNextWarDefence();
    client.settle();
}

} // namespace

// Over the war map, from the enemy's banner.
GALLERY(clan_war, global_members) {
    joinTheWarUnderWay(*this);
    openPopup<clan_war::ClanWarScreen>({}, clan_war::ClanWarType::GLOBAL);
    tap("vs_header/attacker_info/button_list");
}

// Over the plan, from the player's panel.
GALLERY(clan_war, global_champions) {
    joinThePlanOfTheNextWar(*this);
    openPopup<clan_war::ClanWarPlanScreen>({}, clan_war::ClanWarType::GLOBAL);
    tap("button_champions");
}

} // namespace velmora::test

namespace velmora::test {

GALLERY(clan_war, global_war_map) {
    joinTheWarUnderWay(*this);
    openPopup<clan_war::ClanWarScreen>({}, clan_war::ClanWarType::GLOBAL);
}

GALLERY(clan_war, global_attack) {
    joinTheWarUnderWay(*this);
    make<clan_war::ClanWarFortificationPopupMediator>(clan_war::ClanWarType::GLOBAL,
                                                      clan_war::ClanWarFortificationId::valueOf(1), true)
        ->open();
}

namespace {

/// The war joined, and an attack has beaten the first of each enemy slot's two teams.
void joinWithFirstTeamsBeaten(sandbox::Call& call) {
    sandbox::globalClanWarJoin(call);
    const std::string ours = sandbox::ownClan(call)["id"].asString();
    for (const JsonMember& side : sandbox::globalClanWarOf(call)["sides"].members())
        if (side.key != ours)
            for (const JsonMember& slot : side.value["slots"].members())
                if (slot.value["teams"].size() == 2) {
                    Json entry = slot.value;
                    entry["beaten"].set(0, true);
                    entry.set("pointsFarmed", entry["totalPoints"].asInt() / 2);
                }
}

/// The enemy's first fortification, with a button to attack each slot.
void openEnemyBridge() {
    make<clan_war::ClanWarFortificationPopupMediator>(clan_war::ClanWarType::GLOBAL,
                                                      clan_war::ClanWarFortificationId::valueOf(1), true)
        ->open();
}

} // namespace

// The first team of each slot beaten: its row fades it.
ARRANGED_GALLERY(clan_war, global_attack_team_beaten) {
    arrange(joinWithFirstTeamsBeaten);
    core().clanWar->getModel(clan_war::ClanWarType::GLOBAL).getCurrentWar();
    settle();
    openEnemyBridge();
}

// The next attack's gathering: nothing stands against the first team, and the label says so.
ARRANGED_GALLERY(clan_war, global_attack_gather_team_beaten) {
    arrange(joinWithFirstTeamsBeaten);
    core().clanWar->getModel(clan_war::ClanWarType::GLOBAL).getCurrentWar();
    settle();
    openEnemyBridge();
    tap("row$0/button_attack");
}

// A titan slot's gathering, under the defender's titans.
GALLERY(clan_war, global_attack_gather_titans) {
    joinTheWarUnderWay(*this);
    make<clan_war::ClanWarFortificationPopupMediator>(clan_war::ClanWarType::GLOBAL,
                                                      clan_war::ClanWarFortificationId::valueOf(2), true)
        ->open();
    rest();
    tap("row$0/button_attack");
}

GALLERY(clan_war, global_defence) {
    joinTheWarUnderWay(*this);
    onServer(sandbox::globalClanWarRivalAttacks);
    settle();
    make<clan_war::ClanWarFortificationPopupMediator>(clan_war::ClanWarType::GLOBAL,
                                                      clan_war::ClanWarFortificationId::valueOf(1), false)
        ->open();
}

} // namespace velmora::test

namespace velmora::test {

/// An attack on a two-team slot after its first battle, against a champion of another server.
namespace {

clan_war::ClanWarCurrentBattle& fightFirstBattle(TestClient& client, bool won) {
    const Json fought = foughtRecord(client, "globalClanWar", "global_clan_pvp",
                                     unitsAt(won ? 60 : 30, {1, 2, 3, 4, 5}), unitsAt(40, {6, 7, 8, 9, 10}));
    clan_war::ClanWarCurrentBattle& battle =
        core().clanWar->getModel(clan_war::ClanWarType::GLOBAL).briefInfo->currentBattle();
    battle.setDefender(make<UserInfo>(Json::parse(R"({"id": "960001", "name": "Isolde", "level": 64,
        "serverId": 7, "clanId": 9601, "clanTitle": "Ashen Vale",
        "clanIcon": {"flagColor1": 5, "flagColor2": 1, "flagShape": 3, "iconColor": 0, "iconShape": 12}})")));
    battle.setPrevBattles(Json::array({fought}));
    return battle;
}

clan_war::ClanWarCurrentBattle& lostFirstBattle(TestClient& client) {
    return fightFirstBattle(client, false);
}

/// The second battle still to fight, for a few minutes more.
void awaitTheSecond(clan_war::ClanWarCurrentBattle& battle) {
    battle.setBattleConfig(battle.prevBattles().front()->rawBattle().clone());
    battle.setEndTime(static_cast<double>(serverNow()) + 240);
}

} // namespace

ARRANGED_GALLERY(clan_war, global_battle_result) {
    arrange(sandbox::globalClanWarJoin);
    clan_war::ClanWarCurrentBattle& battle = lostFirstBattle(*this);
    awaitTheSecond(battle);
    battle.setPoints(clan_war::ClanWarSlotId::valueOf(1), 0, 0, 40, 90);
    openPopup<clan_war::ClanWarBattleResultPopup>({}, clan_war::ClanWarType::GLOBAL);
}

// The first battle won: the row says so, and the attacker's team stands as the battle left it.
ARRANGED_GALLERY(clan_war, global_battle_result_won) {
    arrange(sandbox::globalClanWarJoin);
    clan_war::ClanWarCurrentBattle& battle = fightFirstBattle(*this, true);
    awaitTheSecond(battle);
    battle.setPoints(clan_war::ClanWarSlotId::valueOf(1), 0, 0, 40, 90);
    openPopup<clan_war::ClanWarBattleResultPopup>({}, clan_war::ClanWarType::GLOBAL);
}

ARRANGED_GALLERY(clan_war, global_battle_result_over) {
    arrange(sandbox::globalClanWarJoin);
    // Given up after the first battle: what the slot and its fortification gave.
    lostFirstBattle(*this).setPoints(clan_war::ClanWarSlotId::valueOf(1), 20, 15, 60, 90);
    openPopup<clan_war::ClanWarBattleResultPopup>({}, clan_war::ClanWarType::GLOBAL);
}

} // namespace velmora::test

namespace velmora::test {

GALLERY(clan_war, global_select) {
    joinTheWarUnderWay(*this);
    make<clan_war::ClanWarsSelectPopupMediator>()->open();
}

} // namespace velmora::test

namespace velmora::test {

GALLERY(clan_war, global_start) {
    joinTheWarUnderWay(*this);
    make<clan_war::ClanWarStartScreenMediator>(clan_war::ClanWarType::GLOBAL)->open();
}

GALLERY(clan_war, global_plan) {
    joinThePlanOfTheNextWar(*this);
    openPopup<clan_war::ClanWarPlanScreen>({}, clan_war::ClanWarType::GLOBAL);
}

GALLERY(clan_war, global_select_defenders) {
    joinThePlanOfTheNextWar(*this);
    openPopup<clan_war::ClanWarPlanScreen>({}, clan_war::ClanWarType::GLOBAL);
    rest();
    tap("button_apply");
}

// The titan defence of the war between servers, a team for each that a titan slot holds.
GALLERY(clan_war, global_defence_gather_titans) {
    joinTheWarUnderWay(*this);
    make<clan_war::ClanWarStartScreenMediator>(clan_war::ClanWarType::GLOBAL)->open();
    rest();
    tap("middle/titan_team/button_gather");
}

GALLERY(clan_war, global_building_plan) {
    joinThePlanOfTheNextWar(*this);
    make<clan_war::ClanWarBuildingPlanPopupMediator>(clan_war::ClanWarType::GLOBAL,
                                                     clan_war::ClanWarFortificationId::valueOf(1))
        ->open();
}

// A hero slot of the war between servers holds two teams, and its row shows both.
GALLERY(clan_war, global_building_plan_two_teams) {
    joinThePlanOfTheNextWar(*this);
    make<clan_war::ClanWarBuildingPlanPopupMediator>(clan_war::ClanWarType::GLOBAL,
                                                     clan_war::ClanWarFortificationId::valueOf(1))
        ->open();
    rest();
    tapText("Place my team");
    rest();
}

} // namespace velmora::test

namespace velmora::test {

ARRANGED_GALLERY(clan_war, global_rewards) {
    arrange(sandbox::globalClanWarJoin);
    core().clanWar->getModel(clan_war::ClanWarType::GLOBAL).getTourneyDayInfo();
    settle();
    make<clan_war::ClanWarRewardPopupMediator>(clan_war::ClanWarType::GLOBAL)->open();
}

} // namespace velmora::test

namespace velmora::test {

ARRANGED_GALLERY(clan_war, global_table) {
    arrange(sandbox::globalClanWarJoin);
    make<clan_war::ClanWarTablePopupMediator>(clan_war::ClanWarType::GLOBAL)->open();
    settle();
}

ARRANGED_GALLERY(clan_war, global_log) {
    arrange(sandbox::globalClanWarJoin);
    make<clan_war::ClanWarLogPopupMediator>(clan_war::ClanWarType::GLOBAL)->open();
    settle();
}

// After the day's war has ended, the next day is under way with its war still to come.
ARRANGED_GALLERY(clan_war, global_log_war_to_come) {
    arrange(sandbox::globalClanWarJoin);
    skipToServerTime(core().clanWar->getModel(clan_war::ClanWarType::GLOBAL).briefInfo->nearestWarEndTime() +
                     60);
    settle();
    make<clan_war::ClanWarLogPopupMediator>(clan_war::ClanWarType::GLOBAL)->open();
    settle();
}

ARRANGED_GALLERY(clan_war, global_day_log) {
    arrange([](sandbox::Call& call) {
        sandbox::globalClanWarJoin(call);
        sandbox::globalClanWarRivalAttacks(call);
    });
    clan_war::ClanWarModel& model = core().clanWar->getModel(clan_war::ClanWarType::GLOBAL);
    model.getHistory();
    settle();
    const auto window = make<clan_war::ClanWarDayLogPopupMediator>(
        clan_war::ClanWarType::GLOBAL, clan_war::clanWarBackground(clan_war::ClanWarType::GLOBAL, true));
    window->open();
    window->setDay(model.history->currentDay(), clan_war::ClanWarDayLogPopupMediator::TAB_THEIRS);
    settle();
}

} // namespace velmora::test

namespace velmora::test {

GALLERY(clan_war, presentation) {
    make<clan_war::ClanWarStagesPresentationPopupMediator>(clan_war::ClanWarPresentationData{true, false})
        ->open();
}

GALLERY(clan_war, presentation_war) {
    make<clan_war::ClanWarStagesPresentationPopupMediator>(clan_war::ClanWarPresentationData{false, true})
        ->open();
}

} // namespace velmora::test

namespace velmora::test {

/// The preloader of the next start, with the banner of the last tourney's winner over it.
GALLERY(clan_war, preloader_winner) {
    core().settings->local().setValue(ClanWarPreloaderMessageController::CLAN_WAR_MESSAGE_SHOW, true, true);
    server().registry().on("galleryLastWinner", [](sandbox::Call& call) {
        call.extras().set(ClanWarPreloaderMessage::EXTRA_KEY, sandbox::lastGlobalWarWinner(call));
        return Json::object();
    });
    const auto preloader = make<MobilePreloaderView>(make<ProgressPack>());
    StageDriver::stage().addChild(preloader);
    rest();
    core().commandManager->request("galleryLastWinner");
    settle();
}

} // namespace velmora::test
