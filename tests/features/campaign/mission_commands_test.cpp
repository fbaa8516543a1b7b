#include "base/formatters.h"
#include "display/stage.h"
#include "features/battles/model/battle_thread.h"
#include "features/battles/ui/battle_screen.h"
#include "features/campaign/model/mission_commands.h"
#include "features/campaign/model/mission_description.h"
#include "features/campaign/ui/mission_enter.h"
#include "features/campaign/ui/mission_reward.h"
#include "features/campaign/ui/mission_windows.h"
#include "features/campaign/ui/world_map_model.h"
#include "features/campaign/ui/world_map_parts.h"
#include "features/campaign/ui/world_map_view.h"
#include "features/clan/model/own_clan.h"
#include "features/clan/model/player_clan.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/model/unit_description.h"
#include "features/playables/model/playables.h"
#include "features/playables/ui/playable_windows.h"
#include "features/teams/model/team_resolver.h"
#include "features/tower/model/player_tower.h"
#include "game/config/settings.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/level_storage.h"
#include "game/data/rule_storage.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/player/refillables.h"
#include "game/server/command_manager.h"
#include "game/ui/game_view.h"
#include "game/ui/shell/error_screens.h"
#include "game/ui/tiles/hero_portrait.h"
#include "game/ui/tiles/item_tiles.h"
#include "game/ui/view_services.h"
#include "sandbox/economy.h"
#include "sandbox/units.h"
#include "support/client/player_driver.h"

#include <climits>
#include <cmath>
#include <map>
#include <set>

namespace velmora::test {

namespace {

class MissionCommands : public GameTest {
protected:
    static const MissionDescription& mission(int id) { return *DataStorage::mission().getMissionById(id); }
    PlayerMissionData& missions() const { return *player().missions; }
    MissionCommandList& commands() const { return *core().commandManager->mission; }

    BattleThread& start(int id) {
        commands().missionStart(mission(id), player().heroes->teamGathering->gatherDefaultMissionTeam());
        waitUntil(isBattleShown);
        return *BattleScreen::instance().thread();
    }
    /// Each wave is fought to its end at once, on auto.
    void fightToTheEnd(BattleThread& thread) {
        waitUntil([&] {
            if (!thread.completed())
                thread.fastCompleteBattle();
            return thread.completed();
        });
        settle();
    }
};

TEST_F(MissionCommands, AStartPaysItsTryAndOnlyAWinPaysTheRest) {
    login(Profile::Veteran);
    GamePopupManager::closeAll();
    const int stamina = player().stamina();
    BattleThread& battle = start(1);
    EXPECT_EQ(player().stamina(), stamina - 1);
    fightToTheEnd(battle);
    EXPECT_EQ(player().stamina(), stamina - 6);
    EXPECT_EQ(topWindowName(), "MissionRewardPopup");
    EXPECT_FALSE(isBattleShown());
    expectModelMatchesFreshLogin();
}

// The victory names what each hero truly gained, as the server gives it: a hero at the team's level cap gains
// nothing, and shows no gain.
TEST_F(MissionCommands, AHeroAtTheLevelCapGainsAndShowsNoExperience) {
    loginArranged(Profile::Veteran,
                  [](sandbox::Call& call) { sandbox::addExperience(call, call.player["heroes"][1], 1e9); });
    GamePopupManager::closeAll();
    std::map<int, int> before;
    for (const Ref<PlayerHeroEntry>& hero : player().heroes->getList())
        before[hero->id()] = hero->experience();
    fightToTheEnd(start(1));
    ASSERT_EQ(topWindowName(), "MissionRewardPopup");

    std::multiset<std::string> gains;
    for (const Ref<PlayerHeroEntry>& hero : player().heroes->getList())
        if (const int gained = hero->experience() - before[hero->id()])
            gains.insert(concat("+", gained));
    EXPECT_EQ(player().heroes->getById(1)->experience(), before[1]);
    EXPECT_FALSE(gains.empty()) << "the heroes below the cap gain";
    std::multiset<std::string> shown;
    for (const std::string& text : texts())
        if (text.starts_with("+"))
            shown.insert(text);
    EXPECT_EQ(shown, gains);
    expectModelMatchesFreshLogin();
}

// A late mission's first win brings up to nine items: six pieces of gear, the hero's stones, the gold and the
// team's experience. At every count up to twelve the victory shows them in one row, every tile whole, with as
// much room left of them as right.
TEST_F(MissionCommands, TheVictorysRowStandsWholeInTheMiddleAtEveryCount) {
    login(Profile::Veteran);
    GamePopupManager::closeAll();
    for (int count = 1; count <= 12; ++count) {
        SCOPED_TRACE(concat(count, " items"));
        // The gold, the team's experience and the hero's stones, then pieces of gear.
        Json reward = Json::object({{"gold", 4120},
                                    {"experience", count > 1 ? Json(60) : Json()},
                                    {"fragmentHero", count > 2 ? Json::object({{"11", 5}}) : Json()}});
        Json gear = Json::object();
        for (int n = 0; n < count - 3; ++n)
            gear.set(std::to_string(20 + n), 1);
        if (!gear.empty())
            reward.set("gear", gear);
        auto result = make<MissionBattleResultValueObject>(make<MultiBattleResult>());
        result->result->setVictory(3);
        result->reward = RewardData(reward);
        make<MissionRewardPopupMediator>(player(), result)->open();
        waitUntil([] { return isShown("item_list"); });
        settle();

        DisplayObject& row = element("item_list");
        std::vector<Rect> tiles;
        for (DisplayObject* tile : shownObjects(row))
            if (as<ItemRenderer>(tile))
                tiles.push_back(tile->getBounds(&row));
        ASSERT_EQ(tiles.size(), size_t(count));
        const auto [left, right] = std::ranges::minmax(tiles, {}, &Rect::x);
        EXPECT_GE(left.x, 0);
        EXPECT_LE(right.right(), row.width());
        EXPECT_NEAR(left.x, row.width() - right.right(), 1);
        GamePopupManager::closeAll();
        settle();
    }
}

// A victory that brings a playable shows its icon in the corner over the heroes, clear of them and of the
// band that the rewards stand on.
TEST_F(MissionCommands, TheVictorysPlayableIconStandsClearOfTheHeroesAndTheRewards) {
    login(Profile::Veteran);
    GamePopupManager::closeAll();
    auto result = make<MissionBattleResultValueObject>(make<MultiBattleResult>());
    result->result->setVictory(3);
    result->reward = RewardData(Json::parse(R"({"gold": 1460, "experience": 36})"));
    auto victory = make<MissionRewardPopupMediator>(player(), result);
    victory->setPlayable(core().playable->model().getPlayableByMissionId(5));
    victory->open();
    waitUntil([] { return isShown(PlayableWindows::ICON_TAG); });
    settle();
    // The row fills the band.
    const Rect band = element("item_list").getBounds(&stage());
    const Rect heroes = element("hero_list_container").getBounds(&stage());
    for (const char* part : {PlayableWindows::ICON_TAG, "tf_playable"}) {
        const Rect icon = element(part).getBounds(&stage());
        EXPECT_FALSE(icon.intersects(band)) << part;
        EXPECT_FALSE(icon.intersects(heroes)) << part;
    }
}

// A newcomer who wins each mission of the first two worlds once stands at the level that opens the next world
// when a world's boss falls, whatever quests he leaves uncollected: the wins alone carry him there, and not
// sooner. His heroes are made strong enough by their stars and colour to win at once, from the first level,
// as the team's experience does not depend on them; the later worlds' wins bring them up to the team's
// level.
TEST_F(MissionCommands, EachWorldsWinsBringANewcomerToTheNextWorldsLevel) {
    login();
    const std::vector<int> team = {1, 2, 3, 4};
    arrange([&](sandbox::Call& call) {
        for (int id : team)
            call.player.objectAt("heroes").set(id, sandbox::makeUnit(call, id, 1, 5, 8));
    });
    for (int world : {2, 3}) {
        const int opening = DataStorage::world().getById(world)->teamLevel;
        for (int id = (world - 2) * 10 + 1; id <= (world - 1) * 10; ++id) {
            SCOPED_TRACE(id);
            EXPECT_LT(player().teamLevel(), opening);
            GamePopupManager::closeAll();
            fightToTheEnd(start(id));
            ASSERT_EQ(topWindowName(), "MissionRewardPopup");
        }
        EXPECT_EQ(player().teamLevel(), opening);
        EXPECT_EQ(missions().getNextPlayableMission()->id, unsigned((world - 1) * 10 + 1));
    }
    // The third and fourth worlds' wins carry him on to the levels that their later missions are won at, and
    // each boss ten levels above the world's own.
    const std::map<int, std::vector<int>> expected = {{3, {20, 20, 20, 21, 22, 23, 24, 26, 27, 28}},
                                                      {4, {30, 30, 30, 31, 32, 33, 34, 36, 37, 38}}};
    for (const auto& [world, levels] : expected) {
        std::vector<int> arrivals;
        for (int id = (world - 1) * 10 + 1; id <= world * 10; ++id) {
            SCOPED_TRACE(id);
            arrivals.push_back(player().teamLevel());
            GamePopupManager::closeAll();
            fightToTheEnd(start(id));
            ASSERT_EQ(topWindowName(), "MissionRewardPopup");
        }
        EXPECT_EQ(arrivals, levels) << "world " << world;
        EXPECT_EQ(player().teamLevel(), world * 10) << "world " << world;
        for (int id : team)
            EXPECT_EQ(player().heroes->getById(id)->levelNumber(), player().teamLevel()) << "hero " << id;
    }
    // The tower opened on the way; its climb loads when its window first opens, as a fresh login's does.
    player().tower->initRequest();
    settle();
    expectModelMatchesFreshLogin();
}

// A world's last mission is fought against its boss, whose scripts the server replays to the same end. The
// veteran has the first two worlds open.
TEST_F(MissionCommands, TheBossesOfTheOpenWorldsAreFoughtToAnEndThatTheServerTakes) {
    login(Profile::Veteran);
    for (int id : {10, 20}) {
        SCOPED_TRACE(id);
        GamePopupManager::closeAll();
        fightToTheEnd(start(id));
        EXPECT_THAT(topWindowName(), testing::AnyOf("MissionRewardPopup", "mission_defeat"));
    }
    expectModelMatchesFreshLogin();
}

// The elite missions' bosses lead their last wave: the Forgefather with the dwarves, Hailwing and the Rime
// Shaman with the winter's creeps. The veteran's team beats each of them, and the server takes the win.
TEST_F(MissionCommands, TheVeteranBeatsTheElitesBosses) {
    login(Profile::Veteran);
    for (int id : {17, 24, 27}) {
        SCOPED_TRACE(id);
        GamePopupManager::closeAll();
        fightToTheEnd(start(id));
        EXPECT_EQ(topWindowName(), "MissionRewardPopup");
    }
    expectModelMatchesFreshLogin();
}

// A replay of an earlier world's mission brings the map back on that world, not on the world of the mission
// that comes next.
TEST_F(MissionCommands, AfterAReplayTheMapComesBackOnTheMissionsWorld) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        for (int id = 1; id <= 12; ++id)
            call.player.objectAt("missions").set(id, Json::object({{"id", id}, {"stars", 3}}));
    });
    restart();
    GamePopupManager::closeAll();
    ASSERT_NE(player().missions->getNextPlayableMission()->world, mission(3).world);
    fightToTheEnd(start(3));
    ASSERT_EQ(topWindowName(), "MissionRewardPopup");
    tap("button_finish");
    settle();
    EXPECT_EQ(topWindowName(), WorldMapView::WINDOW_NAME);
    EXPECT_EQ(core().settings->local().get(WorldMapViewMediator::LAST_WORLD_SELECTED).asInt(),
              mission(3).world);
}

// A world's part is wider than a 4:3 screen: the map that comes back on the world of a replay brings the
// mission fought into view as a map opened on that mission does, though it stands at the world's edge as a
// boss does.
TEST_F(MissionCommands, AfterAReplayAtAWorldsEdgeTheMissionIsInView) {
    login(Profile::Veteran);
    GamePopupManager::closeAll();
    resizeScreen(1136, 852);
    const MissionDescription* boss = nullptr;
    for (const MissionDescription* each : DataStorage::mission().getByWorld(3))
        if (!each->isHeroic)
            boss = each;
    ASSERT_TRUE(missions().getByDesc(boss) && missions().getByDesc(boss)->stars() > 0) << "a replay";
    // Once the map has loaded its parts and come to its place; no button is no place.
    const auto buttonX = [this, boss] {
        wait(3000);
        const DisplayObject* button =
            view().graphicsLinker->getItem(concat(WorldMapMissionButton::LINK_ALIAS, boss->id));
        return button ? button->localToGlobal({}).x : NAN;
    };
    fightToTheEnd(start(boss->id));
    tap("button_finish");
    settle();
    ASSERT_EQ(topWindowName(), WorldMapView::WINDOW_NAME);
    const double back = buttonX();

    GamePopupManager::closeAll();
    WorldMapView::openMission(*boss);
    EXPECT_NEAR(back, buttonX(), 1);
}

// The server keeps nothing of a battle that it refuses, so neither stars, nor the next mission, nor the win
// cost may stay with the client.
TEST_F(MissionCommands, ARejectedBattleCountsForNothing) {
    login(Profile::Veteran);
    GamePopupManager::closeAll();
    const MissionDescription* next = missions().getNextPlayableMission();
    start(next->id);
    const int stamina = player().stamina();
    closeBattleScreen();
    auto claimed = make<MultiBattleResult>();
    claimed->setVictory(3);
    complete(commands().missionEnd(claimed));

    EXPECT_EQ(missions().getByDesc(next), nullptr);
    EXPECT_EQ(missions().getNextPlayableMission(), next);
    EXPECT_EQ(player().stamina(), stamina);
    EXPECT_EQ(topWindowName(), "message_popup");
    EXPECT_THAT(takeErrors(), testing::Each("PVE:InvalidMission"));
    expectModelMatchesFreshLogin();
}

TEST_F(MissionCommands, ARaidCostsEveryRunAndRaidTicketsBelowVip) {
    login();
    const MissionDescription& first = mission(1);
    const ResourceListData tenRuns = CommandMissionRaid::raidCost(first, 10, player());
    EXPECT_EQ(tenRuns.stamina, 60);
    EXPECT_EQ(tenRuns.inventoryCollection.toArray().at(0)->amount(), 10);
    EXPECT_EQ(CommandMissionRaid::raidCost(first, 0, player()).stamina, 6);

    arrange([](sandbox::Call& call) { call.player.set("vipPoints", 10); });
    const ResourceListData withVip = CommandMissionRaid::raidCost(mission(1), 3, player());
    EXPECT_EQ(withVip.stamina, 18);
    EXPECT_TRUE(withVip.inventoryCollection.toArray().empty());
}

// Each run brings the team as much experience as the energy it costs: the mission's own came with its first
// win.
TEST_F(MissionCommands, ARaidListsEachRunAndTakesThemAll) {
    login(Profile::Veteran);
    const int stamina = player().stamina();
    const IntProperty& clanActivity = player().clan->clan()->activityPoints;
    const int activity = clanActivity.value();
    const Ref<CommandMissionRaid> raid = complete(commands().missionRaid(mission(18), 3));
    ASSERT_EQ(raid->rewardList().size(), 3u);
    for (const RewardData& run : raid->rewardList())
        EXPECT_EQ(run.experience, 6);
    EXPECT_EQ(player().stamina(), stamina - 18);
    EXPECT_EQ(network().calls("playable_getAvailable").size(), 2u);
    // The energy spent counts for the clan, as the raid's own row says.
    EXPECT_EQ(raid->raidReward().clanActivity, 18);
    settle();
    EXPECT_EQ(clanActivity.value(), activity + 18);
    expectModelMatchesFreshLogin();
}

// Beside the ten runs, a smaller largest raid would read as a second, cheaper ten: it stands in their place.
TEST_F(MissionCommands, TheMissionWindowOffersTheLargestRaidInPlaceOfTenRunsItCannotPay) {
    login(Profile::Veteran);
    const Ref<MissionEnterPopupMediator> window = make<MissionEnterPopupMediator>(player(), mission(9));
    window->open();
    const int cost = window->staminaCost().stamina;
    PlayerRefillableData& refillables = *player().refillable;
    std::set<double> gaps, rightEnds;
    struct Case {
        int stamina;
        const char* multi;
        const char* most;
    };
    for (const Case& c : {Case{12 * cost, "Raid ×10", "Raid ×12"}, Case{10 * cost, "Raid ×10", nullptr},
                          Case{9 * cost + cost - 1, nullptr, "Raid ×9"}, Case{2 * cost, nullptr, "Raid ×2"},
                          Case{cost, "Raid ×10", nullptr}, Case{cost - 1, "Raid ×10", nullptr}}) {
        ASSERT_GE(refillables.stamina()->value(), c.stamina);
        refillables.spend(refillables.stamina(), refillables.stamina()->value() - c.stamina);
        rest();
        EXPECT_TRUE(isShown("button_raid")) << c.stamina;
        EXPECT_EQ(isShown("button_raid_multi") ? text("button_raid_multi") : "", c.multi ? c.multi : "")
            << c.stamina;
        EXPECT_EQ(isShown("button_raid_max") ? text("button_raid_max") : "", c.most ? c.most : "")
            << c.stamina;
        // The raids shown close up beside the start, with no gap where one stands hidden.
        const double once = element("button_raid").getBounds(nullptr).right();
        const Rect next = element(c.multi ? "button_raid_multi" : "button_raid_max").getBounds(nullptr);
        const Rect last = element(c.most ? "button_raid_max" : "button_raid_multi").getBounds(nullptr);
        gaps.insert(next.x - once);
        rightEnds.insert(last.right());
    }
    EXPECT_NEAR(*gaps.begin(), *gaps.rbegin(), 0.5);
    EXPECT_GT(*gaps.begin(), 0);
    EXPECT_NEAR(*rightEnds.begin(), *rightEnds.rbegin(), 0.5);
}

// Ten runs that the energy cannot pay send nothing: the button leads to more energy.
TEST_F(MissionCommands, TenRunsThatTheEnergyCannotPayLeadToMoreEnergy) {
    login(Profile::Veteran);
    ASSERT_GE(player().vipLevel()->level, DataStorage::rule().vipRule->missionMultiRaid);
    make<MissionEnterPopupMediator>(player(), mission(9))->open();
    rest();
    PlayerRefillableData& refillables = *player().refillable;
    refillables.spend(refillables.stamina(), refillables.stamina()->value() - 1);
    rest();
    const size_t sent = network().calls("missionRaid").size();
    tap("button_raid_multi");
    EXPECT_EQ(network().calls("missionRaid").size(), sent);
    EXPECT_EQ(topWindowName(), "stamina");
}

TEST_F(MissionCommands, TheMissionWindowOffersOnlyRaidsThatTheTriesCanPay) {
    login(Profile::Veteran);
    make<MissionEnterPopupMediator>(player(), mission(9))->open();
    rest();
    EXPECT_EQ(text("button_raid_multi"), "Raid ×10");
    GamePopupManager::closeAll();

    // An elite mission has three tries a day: ten runs could never be paid, however many were bought back.
    const int gems = player().starmoney();
    make<MissionEnterPopupMediator>(player(), mission(27))->open();
    rest();
    EXPECT_FALSE(isShown("button_raid_multi"));
    EXPECT_EQ(text("button_raid_max"), "Raid ×3");
    tap("button_raid_max");
    EXPECT_EQ(missions().eliteMissionGetById(27)->eliteTries->value(), 0);
    EXPECT_EQ(player().starmoney(), gems);
    expectModelMatchesFreshLogin();
}

// The largest stock of energy raids as many times as one call takes.
TEST_F(MissionCommands, TheLargestRaidOfTheLargestStockOfEnergyRunsAsManyTimesAsOneCallTakes) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        sandbox::Refillable stamina(call, "stamina");
        stamina.add(INT_MAX - stamina.value());
    });
    const Ref<MissionEnterPopupMediator> window = make<MissionEnterPopupMediator>(player(), mission(9));
    window->open();
    rest();
    tap("button_raid_max");
    settle();

    EXPECT_EQ(network().calls("missionRaid").back()["times"].asInt(), MAX_DRAWS_AT_ONCE);
    EXPECT_NE(topWindow<RaidMultiRewardGroupedPopup>(), nullptr);
    expectModelMatchesFreshLogin();
}

// Should the server still refuse what the window offered, the player is told, and neither the energy nor a
// reward moves.
TEST_F(MissionCommands, ARaidThatTheServerRefusesIsToldAndTakesNothing) {
    login(Profile::Veteran);
    GamePopupManager::closeAll();
    const int stamina = player().stamina();
    const int gold = player().gold();
    make<MissionEnterPopupMediator>(player(), mission(9))->open();
    rest();
    network().fail("missionRaid", "NotEnough", "not enough stamina");
    tap("button_raid_max");
    settle();

    EXPECT_THAT(takeErrors(), testing::ElementsAre(testing::HasSubstr("NotEnough")));
    EXPECT_TRUE(std::ranges::any_of(shownObjects(stage()),
                                    [](DisplayObject* shown) { return as<AlertScreen>(shown); }));
    EXPECT_EQ(player().stamina(), stamina);
    EXPECT_EQ(player().gold(), gold);
    expectModelMatchesFreshLogin();
}

TEST_F(MissionCommands, TheMissionWindowShowsEveryKindOfEnemy) {
    login(Profile::Veteran);
    for (int id : {29, 30}) {
        make<MissionEnterPopupMediator>(player(), mission(id))->open();
        rest();
        std::set<int> kinds, shown;
        for (const auto& wave : mission(id).waves)
            for (const auto& enemy : wave.enemyDisplayedList)
                kinds.insert(enemy->unit()->id);
        std::vector<int> powers;
        for (int slot = 0; isShown(concat("enemy$", slot)); ++slot) {
            const UnitEntryValueObject& unit = *bound<HeroPortrait>(concat("enemy$", slot)).data();
            shown.insert(unit.unit()->id);
            powers.push_back(unit.getPower());
        }
        EXPECT_EQ(shown, kinds) << id;
        EXPECT_TRUE(std::ranges::is_sorted(powers, std::greater{})) << id;
        GamePopupManager::closeAll();
    }
}

// The team window before a mission speaks of the same enemies as the mission's window, and its power is
// theirs: the last wave alone was once shown there as the enemy team.
// The team window of a mission shows the enemies of its mission window, and starts the battle with
// "To battle!", as the team windows of the tower, the dungeon and the arena do.
TEST_F(MissionCommands, TheTeamWindowShowsTheEnemiesOfTheMissionWindow) {
    login(Profile::Veteran);
    using Shown = std::multiset<std::pair<int, int>>;
    const auto shownIn = [](const std::string& slots, const std::string& portrait = {}) {
        Shown shown;
        for (int slot = 0; isShown(concat(slots, slot)); ++slot) {
            const UnitEntryValueObject& unit = *bound<HeroPortrait>(concat(slots, slot, portrait)).data();
            shown.emplace(unit.unit()->id, unit.getPower());
        }
        return shown;
    };
    for (int id : {29, 30, 10}) {
        make<MissionEnterPopupMediator>(player(), mission(id))->open();
        rest();
        const Shown listed = shownIn("enemy$");
        GamePopupManager::closeAll();

        make<MissionGatherPopupMediator>(player(), mission(id))->open();
        rest();
        EXPECT_EQ(shownIn("enemy_team_list/hero$", "/portrait"), listed) << id;
        int power = 0;
        for (const auto& [unit, unitPower] : listed)
            power += unitPower;
        EXPECT_EQ(text("tf_enemy_power"), NumberUtils::numberToString(power)) << id;
        EXPECT_TRUE(showsText("To battle!")) << id;
        EXPECT_GT(listed.size(), mission(id).waves.back().enemyDisplayedList.size()) << id;
        GamePopupManager::closeAll();
    }
}

// No window of ours sells raid tickets yet; the purchase itself pays the rule's price and takes what the
// server grants, and a player who cannot pay sends nothing.
TEST_F(MissionCommands, BuyingRaidTicketsPaysTheRulesPriceAndTakesTheAnswer) {
    login(Profile::Veteran);
    GamePopupManager::closeAll();
    // A restart reads the static data anew.
    const auto ticketCount = [this] {
        return player().inventory->getItemCount(
            DataStorage::consumable().getItemsByType(ConsumableDescriptionStorage::RAID_TICKET).front());
    };
    const int tickets = ticketCount();
    const int gems = player().starmoney();
    complete(commands().buyRaidTickets());
    EXPECT_EQ(player().starmoney(), gems - 30);
    EXPECT_EQ(ticketCount(), tickets + 10);
    expectModelMatchesFreshLogin();

    arrange([](sandbox::Call& call) { call.player.set("starMoney", 29); });
    GamePopupManager::closeAll();
    const size_t sent = network().calls("missionBuyRaidTickets").size();
    commands().buyRaidTickets();
    settle();
    EXPECT_EQ(network().calls("missionBuyRaidTickets").size(), sent);
    EXPECT_EQ(player().starmoney(), 29);
    EXPECT_EQ(ticketCount(), tickets + 10);
    GamePopupManager::closeAll();
}

TEST_F(MissionCommands, EliteTriesAreCheckedBeforeAnythingIsSent) {
    login(Profile::Veteran);
    const MissionDescription& elite = mission(27);
    PlayerEliteMissionEntry& entry = *missions().eliteMissionGetById(elite.id);
    complete(commands().missionRaid(elite, 3));
    EXPECT_EQ(entry.eliteTries->value(), 0);

    commands().missionRaid(elite, 1);
    settle();
    EXPECT_EQ(network().calls("missionRaid").size(), 1u);

    // Tries are bought back only while some are spent, and only as often as the day allows.
    const int gems = player().starmoney();
    complete(commands().missionBuyEliteTries(entry));
    EXPECT_EQ(entry.eliteTries->value(), 3);
    commands().missionBuyEliteTries(entry);
    settle();
    EXPECT_EQ(network().calls("missionBuyTries").size(), 1u);
    EXPECT_EQ(player().starmoney(), gems - 20);
    while (entry.canRefill()) {
        complete(commands().missionRaid(elite, 1));
        complete(commands().missionBuyEliteTries(entry));
    }
    complete(commands().missionRaid(elite, 1));
    commands().missionBuyEliteTries(entry);
    settle();
    EXPECT_EQ(network().calls("missionBuyTries").size(),
              static_cast<size_t>(entry.eliteTries->refillCount()));
    takeErrors();
    expectModelMatchesFreshLogin();
}

} // namespace
// The tour keeps the window of the first mission under its battle, so the window must follow the progress
// that the battle brings: the stars and raids of a first win, and an elite mission's tries.
TEST_F(MissionCommands, AnOpenMissionWindowShowsTheWinThatComesWhileItIsOpen) {
    login();
    struct Case {
        int mission;
        std::string tries;
    };
    for (const Case& fought : {Case{1, ""}, Case{4, "Tries today: 2/3"}}) {
        make<MissionEnterPopupMediator>(player(), mission(fought.mission))->open();
        rest();
        EXPECT_FALSE(isShown("star$0"));
        EXPECT_FALSE(isShown("button_raid"));

        missions().updateMissionProgress(mission(fought.mission),
                                         Json::object({{"win", true}, {"stars", 3}}));
        rest();
        for (int n = 0; n < 3; ++n)
            EXPECT_TRUE(isShown(concat("star$", n))) << fought.mission << " star " << n;
        EXPECT_TRUE(isShown("button_raid")) << fought.mission;
        EXPECT_EQ(isShown("tf_tries") ? text("tf_tries") : "", fought.tries) << fought.mission;
        GamePopupManager::closeAll();
    }
}

// A game that stutters lets two taps land on a raid before it has left and locked the screen: on the mission
// window and then on the reward window's raid again, each raid is sent, paid and shown once.
TEST_F(MissionCommands, ARaidTappedTwiceInOneFrameRaidsOnce) {
    login(Profile::Veteran);
    GamePopupManager::closeAll();
    const int stamina = player().stamina();
    make<MissionEnterPopupMediator>(player(), mission(9))->open();
    rest();
    const int cost = CommandMissionRaid::raidCost(mission(9), 1, player()).stamina;
    tapTwiceInOneFrame("button_raid");
    EXPECT_EQ(network().calls("missionRaid").size(), 1u);
    EXPECT_EQ(player().stamina(), stamina - cost);
    ASSERT_NE(topWindow<RaidMultiRewardGroupedPopup>(), nullptr);
    tapTwiceInOneFrame("button_raid");
    EXPECT_EQ(network().calls("missionRaid").size(), 2u);
    EXPECT_EQ(player().stamina(), stamina - 2 * cost);
    GamePopupManager::closeAll();

    make<MissionEnterPopupMediator>(player(), mission(27))->open();
    rest();
    const int tries = missions().eliteMissionGetById(27)->eliteTries->value();
    tapTwiceInOneFrame("button_raid");
    EXPECT_EQ(missions().eliteMissionGetById(27)->eliteTries->value(), tries - 1);
    EXPECT_EQ(network().calls("missionRaid").size(), 3u);
    expectModelMatchesFreshLogin();
}

// One purchase gives the tries back: a second, sent before its answer, would be told they are back already.
TEST_F(MissionCommands, AnEliteTriesRefillTappedTwiceInOneFrameIsBoughtOnce) {
    login(Profile::Veteran);
    PlayerEliteMissionEntry& entry = *missions().eliteMissionGetById(27);
    complete(commands().missionRaid(mission(27), 3));
    GamePopupManager::closeAll();
    const int gems = player().starmoney();
    const int price = entry.eliteTries->refillCost().starmoney;
    make<MissionEnterPopupMediator>(player(), mission(27))->open();
    rest();
    tap("button_tries_refill");
    ASSERT_EQ(topWindowName(), "elite_tries");
    tapTwiceInOneFrame("button_buy");
    EXPECT_EQ(network().calls("missionBuyTries").size(), 1u);
    EXPECT_EQ(topWindowName(), "mission_enter") << "no tries back already";
    EXPECT_EQ(entry.eliteTries->value(), 3);
    EXPECT_EQ(player().starmoney(), gems - price);
    expectModelMatchesFreshLogin();
}

} // namespace velmora::test
