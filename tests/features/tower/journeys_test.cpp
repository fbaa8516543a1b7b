// The tower climbed by taps, from the town's building, against the sandbox.

#include "base/game_timer.h"
#include "features/battles/model/battle_storages.h"
#include "features/battles/model/battle_thread.h"
#include "features/battles/ui/battle_screen.h"
#include "features/battles/ui/hud/battle_gui_mediator.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/teams/model/team_resolver.h"
#include "features/teams/ui/gather_mediator.h"
#include "features/tower/model/player_tower.h"
#include "features/tower/model/tower_commands.h"
#include "features/tower/ui/battle_floor.h"
#include "features/tower/ui/buff_floor.h"
#include "features/tower/ui/skip_windows.h"
#include "features/tower/ui/tower_heroes.h"
#include "features/tower/ui/tower_screen_mediator.h"
#include "game/assets/asset_storage.h"
#include "game/assets/hero_assets.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/server/command_manager.h"
#include "game/server/rpc/rpc_client.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/widgets/clip_button.h"
#include "sandbox/economy.h"
#include "sandbox/tower.h"
#include "sandbox/units.h"
#include "support/client/player_driver.h"
#include "support/client/time_skips.h"

namespace velmora::test {
namespace {

class TowerJourney : public GameTest {
protected:
    /// The notice of a battle that the turn of the day has overtaken.
    static constexpr std::string_view BATTLE_GONE =
        "The tower renewed itself at the turn of the day before the battle ended. The battle does not count.";
    /// The notice of a skip that the turn of the day has overtaken.
    static constexpr std::string_view SKIP_GONE = "The floor was not skipped: a new day's climb has begun.";

    TowerJourney() { BattleGuiMediator::enableTestSpeedUp().setValue(true); }

    PlayerTowerData& tower() const { return *player().tower; }
    int skulls() const { return player().inventory->getItemCount(tower().skullCoin()); }
    /// The screen's mediator, also while a window stands over it.
    TowerScreenMediator* screen() const { return _screen; }

    void openTower() {
        GamePopupManager::closeAll();
        rest();
        tap("button_tower");
        waitUntil([] { return topWindowName() == "tower"; });
        _screen = as<TowerScreenMediator>(topWindow()->popupMediator());
        rest();
        // The team walks in.
        wait(3000);
    }
    /// The current floor's main button.
    void tapCurrentFloor() { tap(concat("floor_", tower().floor().value(), "/button")); }
    /// The veteran's window that sells the skip of his first floors.
    void openBuySkip() {
        login(Profile::Veteran);
        openTower();
        tapCurrentFloor();
        tap("button_buy_skip");
        ASSERT_EQ(topWindowName(), "towerBuySkip");
    }
    /// The phone sleeps until an hour after the turn of the day.
    void sleepPastTheTurnOfTheDay() {
        sleepFor((GameTimer::instance().nextDayTimestamp() - serverNow() + 3600) * 1000);
    }
    /// The floor's figures, which walk where the team goes.
    bool showsFigureOf(int heroId) const {
        const PlayerHeroEntry* hero = player().heroes->getById(heroId);
        const HeroRsxAsset* asset = AssetStorage::hero().getByHeroAndSkin(heroId, hero->currentSkin());
        const auto& figures = screen()->screenHero()->towerScreenHero().figures();
        return std::ranges::any_of(figures, [&](const auto& figure) { return figure->isSameAsset(asset); });
    }
    static void wound(sandbox::Call& call, int hero, int hp, bool dead = false) {
        call.player["tower"].objectAt("heroes").set(
            hero, Json::object({{"hp", hp}, {"maxHp", 5000}, {"energy", 0}, {"isDead", dead}}));
    }
    /// Plays the battle that is starting on auto, until the battle screen has gone.
    void fight() {
        waitUntil(isBattleShown);
        rest();
        tap("button_auto");
        waitUntil([] { return !isBattleShown(); }, 900000);
        rest();
    }

private:
    WeakRef<TowerScreenMediator> _screen;
};

TEST_F(TowerJourney, TheVeteranWinsTheFirstFloorOnAutoAndWalksUp) {
    login(Profile::Veteran);
    openTower();
    ASSERT_EQ(tower().floor().value(), 1);
    EXPECT_FALSE(screen()->screenHero()->towerScreenHero().figures().empty());
    tapCurrentFloor();
    ASSERT_EQ(topWindowName(), TowerWindowKeys::BATTLE_FLOOR);
    tap("enemy$0/button_fight");
    EXPECT_EQ(topWindowName(), "tower_team_gather");
    tap("button_start");
    fight();
    ASSERT_EQ(topWindowName(), TowerWindowKeys::VICTORY);
    wait(2000);
    // Each star is worth five points; how many the battle won depends on the sandbox's random sequence.
    const int stars = network().calls("towerEndBattle")[0]["result"]["stars"].asInt();
    EXPECT_EQ(text(concat("tf_star_points$", stars - 1)), "5 points");
    EXPECT_EQ(text("tf_points_total"), concat(5 * stars, " points"));
    tap("button_ok");
    EXPECT_EQ(topWindowName(), "tower");
    wait(6000);
    EXPECT_EQ(tower().floor().value(), 2);
    EXPECT_EQ(text("tf_points"), std::to_string(serverPlayer()["tower"]["points"].asInt()));
    EXPECT_EQ(text("tf_points"), std::to_string(5 * stars));
    expectModelMatchesFreshLogin();
}

TEST_F(TowerJourney, ALostHardBattleKeepsTheFloorAndTheFallenStayOut) {
    login(Profile::Veteran);
    // The team has barely survived the day so far.
    arrange([](sandbox::Call& call) {
        for (int hero = 1; hero <= 5; ++hero)
            wound(call, hero, 1);
    });
    openTower();
    const std::vector<int> team = {1, 2, 3, 4, 5};
    for (int hero : team)
        EXPECT_TRUE(showsFigureOf(hero)) << hero;
    tapCurrentFloor();
    tap("enemy$1/button_fight");
    tap("button_start");
    fight();
    ASSERT_EQ(topWindowName(), "mission_defeat");
    tap("button_close");
    EXPECT_EQ(topWindowName(), "tower");
    wait(1000);
    for (int hero : team)
        EXPECT_FALSE(showsFigureOf(hero)) << hero;

    tapCurrentFloor();
    tap("enemy$0/button_fight");
    EXPECT_EQ(topWindowName(), TowerWindowKeys::BATTLE_FLOOR) << "the normal enemy is out of reach";
    tap("enemy$1/button_fight");
    ASSERT_EQ(topWindowName(), "tower_team_gather");
    auto* gathering = as<TeamGatherPopupMediator>(topWindow()->popupMediator());
    ASSERT_TRUE(gathering);
    // The fallen come last in the grid, each with its reason, and picking one does nothing.
    for (const Ref<TeamGatherTile>& tile : gathering->heroList->items()) {
        if (tile->isEmpty() || !contains(team, tile->desc()->id))
            continue;
        ASSERT_TRUE(tile->blockReason());
        EXPECT_EQ(tile->blockReason()->text, "Fallen today");
        gathering->action_pick(*tile);
    }
    for (const UnitDescription* unit : gathering->descriptionList())
        EXPECT_FALSE(contains(team, unit->id)) << "a fallen hero is picked: " << unit->id;
    expectModelMatchesFreshLogin();
}

// A hero of the saved team has fallen: the screen walks the four who stand, and the next floor's team takes
// the strongest hero still standing in the fallen one's place.
TEST_F(TowerJourney, AFallenHerosPlaceInTheSavedTeamGoesToTheStrongestStanding) {
    login(Profile::Veteran);
    const std::vector<int> saved = {1, 2, 3, 4, 5};
    arrange([&](sandbox::Call& call) {
        sandbox::saveTeam(call, "tower", saved);
        wound(call, 3, 0, true);
    });
    openTower();
    EXPECT_FALSE(showsFigureOf(3));
    EXPECT_EQ(screen()->screenHero()->towerScreenHero().figures().size(), 4u);
    tapCurrentFloor();
    tap("enemy$0/button_fight");
    ASSERT_EQ(topWindowName(), "tower_team_gather");
    const auto* gathering = as<TeamGatherPopupMediator>(topWindow()->popupMediator());
    ASSERT_TRUE(gathering);
    const UnitList candidates = player().heroes->teamGathering->getTowerHeroesDescriptions();
    const auto newcomer = std::ranges::find_if(
        candidates, [&](const UnitDescription* unit) { return !contains(saved, unit->id); });
    ASSERT_NE(newcomer, candidates.end());
    std::vector<int> team;
    for (const UnitDescription* unit : gathering->descriptionList())
        team.push_back(unit->id);
    std::ranges::sort(team);
    std::vector<int> expected = {1, 2, 4, 5, (*newcomer)->id};
    std::ranges::sort(expected);
    EXPECT_EQ(team, expected);
}

// The floor's own state and the rule's last skippable floor decide the skips, whatever the climb says.
TEST_F(TowerJourney, TheBattleFloorOffersOnlyTheSkipsThatItsStateAndTheRuleAllow) {
    struct Case {
        int floor;
        int state;
        int yesterdayBest;
        bool canSkip;
        bool mayBuySkip;
    };
    login(Profile::Veteran);
    // The sample rule lets skips be bought up to floor 14; floors 14 and 16 are battles.
    for (const Case& floor : {Case{3, 0, 20, true, false}, Case{3, 2, 20, false, false},
                              Case{14, 0, 0, false, true}, Case{16, 0, 0, false, false}}) {
        SCOPED_TRACE(concat("floor ", floor.floor, " in state ", floor.state));
        arrange([&](sandbox::Call& call) {
            sandbox::enterTowerFloor(call, floor.floor);
            call.player["tower"].set("yesterdayBest", floor.yesterdayBest);
            call.player["tower"]["floor"].set("state", floor.state);
        });
        auto* battle = as<PlayerTowerBattleFloor>(tower().currentFloor());
        ASSERT_TRUE(battle);
        const auto window = make<TowerBattleFloorPopupMediator>(player(), *battle);
        EXPECT_EQ(window->floorLabel(), concat("Floor ", floor.floor));
        EXPECT_EQ(window->completed(), floor.state == 2);
        EXPECT_EQ(window->canSkip(), floor.canSkip);
        EXPECT_EQ(tower().mayBuySkip(), floor.yesterdayBest < 14);
        EXPECT_EQ(window->mayBuySkip(), floor.mayBuySkip);
    }
}

// The bars carry the day's battles: a hero who has not fought is whole and without energy.
TEST_F(TowerJourney, TheTeamGatheringsBarsShowTheHealthAndEnergyCarriedOver) {
    login(Profile::Veteran);
    arrange([](sandbox::Call& call) {
        call.player["tower"].objectAt("heroes").set(
            1, Json::object({{"hp", 2000}, {"maxHp", 5000}, {"energy", 500}, {"isDead", false}}));
        wound(call, 2, 0, true);
    });
    openTower();
    tapCurrentFloor();
    tap("enemy$0/button_fight");
    ASSERT_EQ(topWindowName(), "tower_team_gather");
    const auto* gathering = as<TeamGatherPopupMediator>(topWindow()->popupMediator());
    ASSERT_TRUE(gathering);
    const double maxEnergy = DataStorage::battleConfig().pve()->defaultMaxEnergy;
    for (const Ref<TeamGatherTile>& tile : gathering->heroList->items()) {
        if (tile->isEmpty())
            continue;
        const auto* hero = as<TowerTeamGatherHeroValueObject>(tile.get());
        ASSERT_TRUE(hero);
        SCOPED_TRACE(concat("hero ", hero->desc()->id));
        switch (hero->desc()->id) {
        case 1:
            EXPECT_DOUBLE_EQ(hero->relativeHp(), 0.4);
            EXPECT_DOUBLE_EQ(hero->relativeEnergy(), 500 / maxEnergy);
            EXPECT_TRUE(hero->isAvailable());
            break;
        case 2:
            EXPECT_TRUE(hero->isDead());
            EXPECT_FALSE(hero->isAvailable());
            break;
        default:
            EXPECT_EQ(hero->relativeHp(), 1);
            EXPECT_EQ(hero->relativeEnergy(), 0);
            EXPECT_TRUE(hero->isAvailable());
        }
    }
}

// Bought for skulls, and the health buff only for the wounded; a price beyond the skulls left turns to the
// warning colour.
TEST_F(TowerJourney, BuffsAreBoughtForSkullsAndTheHealthBuffOnlyForTheWounded) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        sandbox::enterTowerFloor(call, 2);
        wound(call, 1, 2000);
        wound(call, 2, 0, true);
    });
    openTower();
    tapCurrentFloor();
    ASSERT_EQ(topWindowName(), TowerWindowKeys::BUFF_FLOOR);
    const int before = skulls();
    const auto lastPriceColor = [] { return bound<ClipLabel>("buff$2/button_buy/tf_item_cost").textColor(); };
    const Color plain = lastPriceColor();
    tap("buff$0/button_buy");
    EXPECT_EQ(skulls(), before - 6);
    ASSERT_EQ(screen()->buffList().size(), 1u);
    EXPECT_EQ(screen()->buffList()[0].value, "+10%");

    tap("buff$1/button_buy");
    ASSERT_EQ(topWindowName(), "towerBuffSelectHero");
    auto* selection = as<TowerBuffSelectHeroPopupMediator>(topWindow()->popupMediator());
    ASSERT_TRUE(selection);
    for (const auto& hero : selection->heroes())
        EXPECT_EQ(hero->isAvailable(), hero->id() == 1) << hero->id();
    tap("unit_1");
    // OK clicked twice before the answer, and again while the bar fills: the buff is bought once.
    const size_t sent = network().calls("towerBuyBuff").size();
    selection->action_confirm();
    selection->action_confirm();
    rest();
    tap("button_ok");
    EXPECT_EQ(network().calls("towerBuyBuff").size(), sent + 1);
    EXPECT_EQ(skulls(), before - 9);
    EXPECT_EQ(tower().heroes().getHeroState(1)->hp, 4000);
    wait(1000);
    EXPECT_EQ(topWindowName(), "towerBuffSelectHero") << "the bar is still filling";
    wait(1000);
    ASSERT_EQ(topWindowName(), TowerWindowKeys::BUFF_FLOOR);
    ASSERT_LT(skulls(), 5);
    EXPECT_NE(lastPriceColor(), plain) << "5 skulls, and fewer left";
    tap("button_close");
    tap("floor_2/button_arrow");
    wait(6000);
    EXPECT_EQ(tower().floor().value(), 3);
    expectModelMatchesFreshLogin();
}

// One hero at full health, one fallen, the rest never fought: none of them may take the health buff.
TEST_F(TowerJourney, TheHealthBuffFindsNoHeroWhenNoneIsWounded) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        sandbox::enterTowerFloor(call, 2);
        wound(call, 1, 5000);
        wound(call, 2, 0, true);
    });
    openTower();
    tapCurrentFloor();
    tap("buff$1/button_buy");
    ASSERT_EQ(topWindowName(), "towerBuffSelectHero");
    auto* selection = as<TowerBuffSelectHeroPopupMediator>(topWindow()->popupMediator());
    ASSERT_TRUE(selection);
    const size_t sent = network().calls("towerBuyBuff").size();
    EXPECT_FALSE(bound<ClipButton>("button_ok").isEnabled());
    for (const auto& hero : selection->heroes()) {
        EXPECT_FALSE(hero->isAvailable()) << hero->id();
        selection->action_select(*hero);
        EXPECT_FALSE(bound<ClipButton>("button_ok").isEnabled()) << hero->id();
    }
    EXPECT_EQ(network().calls("towerBuyBuff").size(), sent);
    EXPECT_EQ(topWindowName(), "towerBuffSelectHero");
}

TEST_F(TowerJourney, ChestsOpenAtRisingPricesAndTheThirdWaitsForItsVipLevel) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        sandbox::enterTowerFloor(call, 5);
        call.player.set("vipPoints", 100);
    });
    openTower();
    tapCurrentFloor();
    ASSERT_EQ(topWindowName(), TowerWindowKeys::CHEST_FLOOR);
    const int gems = player().starmoney();
    tap("chest$0");
    EXPECT_EQ(player().starmoney(), gems);
    tap("chest$1");
    EXPECT_EQ(player().starmoney(), gems - 20);
    // The locked third chest is sent all the same: the server refuses it, and the player is told why.
    const size_t opened = network().calls("towerOpenChest").size();
    tap("chest$2");
    rest();
    EXPECT_EQ(network().calls("towerOpenChest").size(), opened + 1) << "the server decides";
    EXPECT_TRUE(showsText("The third chest opens at VIP 3. Nothing was spent."));
    EXPECT_EQ(player().starmoney(), gems - 20) << "a refused chest costs nothing";
    EXPECT_EQ(as<PlayerTowerChestFloor>(tower().currentFloor())->chestsOpened(), 2);
    tap("button_ok");
    EXPECT_EQ(topWindowName(), TowerWindowKeys::CHEST_FLOOR) << "the window stays open";
    GamePopupManager::closeAll();
    openTower();
    tap("floor_5/button_arrow");
    wait(6000);
    EXPECT_EQ(tower().floor().value(), 6);
    EXPECT_EQ(tower().rewardsList().size(), 2u);
    expectModelMatchesFreshLogin();
}

TEST_F(TowerJourney, TheChestsGoldBonusIsNamedAsThePlayersOwnOnceHisVipLevelHasIt) {
    login(Profile::Veteran);
    for (const auto& [vipPoints, shown] :
         {std::pair{100, "+50% gold from VIP 5"}, std::pair{2000, "+50% gold: your VIP bonus"}}) {
        arrange([vipPoints](sandbox::Call& call) {
            sandbox::enterTowerFloor(call, 5);
            call.player.set("vipPoints", vipPoints);
        });
        openTower();
        tapCurrentFloor();
        ASSERT_EQ(topWindowName(), TowerWindowKeys::CHEST_FLOOR);
        EXPECT_EQ(text("tf_gold_bonus"), shown) << vipPoints << " VIP points";
    }
}

TEST_F(TowerJourney, FloorsAreSkippedFreeBoughtAndAllAtOnce) {
    login(Profile::Veteran);
    arrange([](sandbox::Call& call) { call.player["tower"].set("yesterdayBest", 1); });
    openTower();
    tapCurrentFloor();
    ASSERT_EQ(topWindowName(), TowerWindowKeys::SKIP_FLOOR);
    EXPECT_TRUE(showsText("The skip brings up to 15 points and 6 skulls."));
    tap("button_main");
    EXPECT_EQ(tower().points().value(), 15);
    EXPECT_EQ(tower().floor().value(), 2);

    tapCurrentFloor();
    tap("button_close");
    tap("floor_2/button_arrow");
    wait(6000);
    ASSERT_EQ(tower().floor().value(), 3);
    tapCurrentFloor();
    tap("button_buy_skip");
    ASSERT_EQ(topWindowName(), "towerBuySkip");
    const int gems = player().starmoney();
    // Floors 3 to 14 hold eight battles, at 10 gems each.
    tap("button_cost");
    EXPECT_EQ(player().starmoney(), gems - 80);
    EXPECT_EQ(tower().floor().value(), 4);
    EXPECT_TRUE(tower().skipBought());
    wait(6000);
    tapCurrentFloor();
    EXPECT_EQ(topWindowName(), TowerWindowKeys::SKIP_FLOOR) << "the bought skip reaches floor 14";

    arrange([](sandbox::Call& call) { call.player["tower"].set("completedYesterday", true); });
    openTower();
    tapCurrentFloor();
    ASSERT_EQ(topWindowName(), TowerWindowKeys::FULL_SKIP);
    tap("button_cost");
    wait(8000);
    EXPECT_EQ(tower().floor().value(), 50);
    // The team has come up all the way with the list, past the rows that it dropped on the way.
    EXPECT_TRUE(element("floor_50").contains(screen()->screenHero()->towerScreenHero().graphics()));
    EXPECT_EQ(player().starmoney(), gems - 280);
    EXPECT_TRUE(isShown("complete_panel_full_skip") || isShown("crowns_complete_panel"));
    tap(isShown("crowns_complete_panel") ? "crowns_complete_panel/button_browse"
                                         : "complete_panel_full_skip/button_browse");
    EXPECT_EQ(topWindowName(), "tower_complete_reward");
    EXPECT_GE(tower().rewardsList().size(), 15u);
    expectModelMatchesFreshLogin();
}

// The purchase of the skip goes through, but the skip that the window sends after it does not come: the floor
// offers the skip bought, as a fresh login does, and not the purchase again, which the server would refuse.
TEST_F(TowerJourney, AFloorWhoseSkipDidNotFollowThePurchaseOffersTheSkipBought) {
    login(Profile::Veteran);
    openTower();
    core().commandManager->tower->towerBuySkipFloor(
        make<TowerBuySkipFloorPopupMediator>(player())->skipCost());
    settle();
    ASSERT_TRUE(tower().skipBought());
    EXPECT_FALSE(tower().mayBuySkip());
    tapCurrentFloor();
    EXPECT_EQ(topWindowName(), TowerWindowKeys::SKIP_FLOOR);
    expectModelMatchesFreshLogin();
}

// The full skip, which yesterday's whole climb allowed, reaches the server only after the turn of the day,
// when it no longer may: a notice, nothing paid, and the new day's climb.
TEST_F(TowerJourney, AFullSkipOvertakenByTheTurnOfTheDayIsANoticeAndCostsNothing) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        sandbox::enterTowerFloor(call, 1);
        call.player["tower"].set("completedYesterday", true);
    });
    openTower();
    tapCurrentFloor();
    ASSERT_EQ(topWindowName(), TowerWindowKeys::FULL_SKIP);
    const int gems = player().starmoney();
    network().inject("towerFullSkip", Fault::Delay);
    StageDriver::tap(find("button_cost"));
    sleepPastTheTurnOfTheDay();
    settle();

    EXPECT_TRUE(showsText("The tower was not skipped: a new day's climb has begun."));
    EXPECT_EQ(tower().floor().value(), 1);
    EXPECT_EQ(serverPlayer()["starMoney"].asInt(), gems);
    EXPECT_EQ(player().starmoney(), gems);
    EXPECT_TRUE(takeErrors().empty());
    expectModelMatchesFreshLogin();
}

TEST_F(TowerJourney, TheDayChangeStartsAFreshClimbWithoutSkulls) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        sandbox::enterTowerFloor(call, 4);
        call.player["tower"].set("points", 40);
    });
    openTower();
    ASSERT_GT(skulls(), 0);
    turnTheDay(*this);
    wait(6000);
    EXPECT_EQ(tower().floor().value(), 1);
    EXPECT_EQ(text("tf_points"), "0");
    EXPECT_EQ(skulls(), 0);
    EXPECT_EQ(tower().maySkipUpToFloor().value(), 0) << "no battle floor was won yesterday";
    expectModelMatchesFreshLogin();
}

// Skull coins are the day's, whether or not the player has a climb in the tower.
TEST_F(TowerJourney, SkullsGoWithTheDayEvenWithoutAClimb) {
    login();
    const int skull = tower().skullCoin()->id;
    arrange([skull](sandbox::Call& call) {
        call.player.remove("tower");
        sandbox::grant(call, sandbox::resource("coin", skull, 9));
    });
    ASSERT_EQ(skulls(), 9);
    turnTheDay(*this);
    EXPECT_EQ(skulls(), 0);
    expectModelMatchesFreshLogin();
}

// The phone sleeps through the turn of the day in the middle of a battle: the server has renewed the climb
// by the time the battle ends, and the new day's tower stands as the server has it.
TEST_F(TowerJourney, ABattleOvertakenByTheTurnOfTheDayDoesNotCountAndShowsTheNewDaysTower) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) { call.player["tower"].set("points", 40); });
    openTower();
    tapCurrentFloor();
    tap("enemy$1/button_fight");
    tap("button_start");
    waitUntil(isBattleShown);
    rest();
    sleepPastTheTurnOfTheDay();
    // The battle waits, paused, for the player who has come back.
    rest();
    tap("button_continue");
    rest();
    fight();

    EXPECT_TRUE(showsText(BATTLE_GONE));
    EXPECT_FALSE(isBattleShown());
    tap("button_ok");
    EXPECT_EQ(topWindowName(), "tower");
    EXPECT_EQ(tower().floor().value(), 1);
    EXPECT_EQ(serverPlayer()["tower"]["floor"]["state"].asInt(), 0) << "the new day's floor is not fought";
    EXPECT_EQ(text("tf_points"), "0");
    expectModelMatchesFreshLogin();
}

// The end is sent in time but lost on its way; its retry goes after the phone has slept past the turn of the
// day, and the server, which has renewed the climb, refuses it.
TEST_F(TowerJourney, ABattleEndRefusedAfterTheTurnOfTheDayDoesNotCount) {
    login(Profile::Veteran);
    openTower();
    tapCurrentFloor();
    tap("enemy$0/button_fight");
    tap("button_start");
    network().inject("towerEndBattle", Fault::DropRequest);
    waitUntil(isBattleShown);
    rest();
    tap("button_auto");
    waitUntil([this] { return !network().calls("towerEndBattle").empty(); }, 900000);
    sleepPastTheTurnOfTheDay();
    settle();

    EXPECT_TRUE(showsText(BATTLE_GONE));
    EXPECT_FALSE(isBattleShown());
    EXPECT_EQ(serverPlayer()["tower"]["floor"]["state"].asInt(), 0);
    expectModelMatchesFreshLogin();
}

// A skip bought just before the phone sleeps through the turn of the day, paid for once and told plainly. A
// purchase that reached the server in time but whose answer is late bought yesterday's skip, which the new
// climb leaves behind; one that reached it only after the turn bought the new day's, which the climb offers.
// Either way the skip that would follow comes after the turn and is not sent.
class BoughtSkipOvertaken : public TowerJourney, public testing::WithParamInterface<bool> {};

TEST_P(BoughtSkipOvertaken, IsPaidForOnceAndANotice) {
    const bool reachedTheServerInTime = GetParam();
    openBuySkip();
    const int gems = player().starmoney();
    network().inject("towerBuySkip", Fault::Delay);
    StageDriver::tap(find("button_cost"));
    if (reachedTheServerInTime)
        wait(100);
    ASSERT_EQ(serverPlayer()["tower"]["skipBought"].asBool(), reachedTheServerInTime);
    sleepPastTheTurnOfTheDay();
    settle();

    EXPECT_TRUE(showsText(SKIP_GONE));
    EXPECT_TRUE(network().calls("towerSkipFloor").empty());
    EXPECT_EQ(tower().floor().value(), 1);
    EXPECT_EQ(tower().skipBought(), !reachedTheServerInTime);
    // Floors 1 to 14 hold nine battles, at 10 gems each: the purchase is paid for once.
    EXPECT_EQ(serverPlayer()["starMoney"].asInt(), gems - 90);
    EXPECT_EQ(player().starmoney(), gems - 90);
    expectModelMatchesFreshLogin();
}

INSTANTIATE_TEST_SUITE_P(AnswerOrRequestLate, BoughtSkipOvertaken, testing::Bool());

// The purchase waits in the queue behind a call lost on its way, and the phone sleeps past the turn of the
// day before that call's retry: the purchase is not sent when the queue at last goes, and nothing is paid.
TEST_F(TowerJourney, ASkipPurchaseThatWaitedAcrossTheTurnOfTheDayIsNotSent) {
    openBuySkip();
    const int gems = player().starmoney();
    network().inject("stashClient", Fault::DropRequest);
    sendCommand("stashClient");
    wait(RpcClient::BATCH_WINDOW_MS + 1);
    StageDriver::tap(find("button_cost"));
    sleepPastTheTurnOfTheDay();
    settle();

    EXPECT_TRUE(showsText(SKIP_GONE));
    EXPECT_TRUE(network().calls("towerBuySkip").empty());
    EXPECT_TRUE(network().calls("towerSkipFloor").empty());
    EXPECT_EQ(serverPlayer()["starMoney"].asInt(), gems);
    EXPECT_EQ(player().starmoney(), gems);
    EXPECT_EQ(tower().floor().value(), 1);
    expectModelMatchesFreshLogin();
}

// The phone sleeps across the turn of the day with a battle floor open: on waking the new day's climb comes
// in, and yesterday's floor is no longer offered for a fight.
TEST_F(TowerJourney, TheTurnOfTheDayTakesAwayTheOpenFloorAndItsTeamPicker) {
    login(Profile::Veteran);
    openTower();
    tapCurrentFloor();
    tap("enemy$0/button_fight");
    ASSERT_EQ(topWindowName(), "tower_team_gather");
    sleepFor((GameTimer::instance().nextDayTimestamp() - serverNow() + 3600) * 1000);
    rest();

    EXPECT_EQ(topWindowName(), "tower");
    EXPECT_EQ(tower().floor().value(), 1);
    expectModelMatchesFreshLogin();
}

// A start made just before the turn of the day is for yesterday's floor; one that comes after the turn, as
// this one lost on the way does, is told plainly, and no battle begins.
TEST_F(TowerJourney, AStartOvertakenByTheTurnOfTheDayIsToldPlainly) {
    login(Profile::Veteran);
    // Yesterday's enemy was chosen, so the window offers a bare start.
    arrange([](sandbox::Call& call) { call.player["tower"]["floor"].set("state", 1).set("difficulty", 1); });
    openTower();
    tapCurrentFloor();
    tap("enemy$0/button_fight");
    skipToServerTime(GameTimer::instance().nextDayTimestamp() - 1);
    // Lost on the way: the client asks again only after the turn of the day.
    network().inject("towerStartBattle", Fault::DropRequest);
    tap("button_start");
    settle();

    EXPECT_TRUE(showsText("The battle did not begin: a new day's climb has begun."));
    EXPECT_FALSE(isBattleShown());
    tap("button_ok");
    EXPECT_EQ(topWindowName(), "tower");
    EXPECT_EQ(serverPlayer()["tower"]["floor"]["state"].asInt(), 0) << "the new day's floor is not fought";
    expectModelMatchesFreshLogin();
}

// What a day's climb passed is the next day's free skip; a skip bought is for its own day only.
TEST_F(TowerJourney, TheNextDaySkipsUpToTheBestFloorPassedAndMayBuyAgain) {
    login(Profile::Veteran);
    arrange([](sandbox::Call& call) { call.player["tower"].set("best", 6).set("skipBought", true); });
    openTower();
    ASSERT_EQ(tower().maySkipUpToFloor().value(), 14);
    turnTheDay(*this);
    EXPECT_EQ(tower().maySkipUpToFloor().value(), 6);
    EXPECT_FALSE(tower().skipBought());
    EXPECT_TRUE(tower().mayBuySkip());
    expectModelMatchesFreshLogin();
}

// Going on by chests alone skips the battle floors on the way, and those are the next day's free skips too.
TEST_F(TowerJourney, BattleFloorsPassedByChestsAreTheNextDaysFreeSkips) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        sandbox::enterTowerFloor(call, 1);
        call.player["tower"].set("completedYesterday", true);
    });
    openTower();
    tapCurrentFloor();
    ASSERT_EQ(topWindowName(), TowerWindowKeys::FULL_SKIP);
    tap("button_second");
    wait(6000);
    ASSERT_EQ(tower().floor().value(), 5);
    turnTheDay(*this);
    EXPECT_EQ(tower().maySkipUpToFloor().value(), 4) << "floors 2 to 4 were passed on the way to the chests";
    expectModelMatchesFreshLogin();
}

// The skip window stays open over the day's turn. A client that has seen the new climb sends no skip; one
// whose skip meets a climb that it has not seen yet tells the player so and shows the climb as it is.
TEST_F(TowerJourney, YesterdaysSkipIsNotSentAndItsRefusalIsANotice) {
    login(Profile::Veteran);
    arrange([](sandbox::Call& call) { call.player["tower"].set("yesterdayBest", 1); });
    openTower();
    tapCurrentFloor();
    ASSERT_EQ(topWindowName(), TowerWindowKeys::SKIP_FLOOR);
    turnTheDay(*this);
    ASSERT_EQ(tower().maySkipUpToFloor().value(), 0);
    ASSERT_EQ(topWindowName(), TowerWindowKeys::SKIP_FLOOR);
    tap("button_main");
    settle();
    EXPECT_TRUE(network().calls("towerSkipFloor").empty());

    arrange([](sandbox::Call& call) { call.player["tower"].set("yesterdayBest", 1); });
    openTower();
    tapCurrentFloor();
    ASSERT_EQ(topWindowName(), TowerWindowKeys::SKIP_FLOOR);
    onServer([](sandbox::Call& call) { call.player["tower"].set("yesterdayBest", 0); });
    tap("button_main");
    settle();
    ASSERT_EQ(network().calls("towerSkipFloor").size(), 1u);
    EXPECT_TRUE(showsText(SKIP_GONE));
    EXPECT_EQ(tower().maySkipUpToFloor().value(), 0);
    EXPECT_EQ(tower().floor().value(), 1);
    expectModelMatchesFreshLogin();
}

// A game that stutters lets two taps land on a chest before its opening has left and locked the screen.
TEST_F(TowerJourney, AChestTappedTwiceInOneFrameIsOpenedAndPaidOnce) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) { sandbox::enterTowerFloor(call, 5); });
    openTower();
    tapCurrentFloor();
    const int gems = player().starmoney();
    tapTwiceInOneFrame("chest$0");
    EXPECT_EQ(network().calls("towerOpenChest").size(), 1u);
    tapTwiceInOneFrame("chest$1");
    EXPECT_EQ(network().calls("towerOpenChest").size(), 2u);
    EXPECT_EQ(player().starmoney(), gems - 20) << "the second chest's price, once";
    EXPECT_EQ(topWindowName(), TowerWindowKeys::CHEST_FLOOR);
    EXPECT_EQ(as<PlayerTowerChestFloor>(tower().currentFloor())->chestsOpened(), 2);
    expectModelMatchesFreshLogin();
}

} // namespace
} // namespace velmora::test
