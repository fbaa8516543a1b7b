// The clan dungeon by taps, from the clan's town, against the sandbox.

#include "features/battles/model/battle_thread.h"
#include "features/battles/ui/hud/battle_gui_mediator.h"
#include "features/clan/model/own_clan.h"
#include "features/clan/model/player_clan.h"
#include "features/dungeon/model/player_dungeon.h"
#include "features/dungeon/ui/dungeon_battle_floor.h"
#include "features/dungeon/ui/dungeon_screen.h"
#include "features/dungeon/ui/titanite_progress_bar.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/quests/ui/reward_popup.h"
#include "features/titans/model/player_titan_data.h"
#include "game/data/mechanic_storage.h"
#include "game/player/player.h"
#include "game/server/stash.h"
#include "game/tutorial/actions.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/widgets/clip_button.h"
#include "sandbox/registry.h"
#include "support/client/player_driver.h"
#include "support/client/time_skips.h"

namespace velmora::test {
namespace {

/// An enemy team that any party beats: one unit at the first level.
Json weakEnemy(int unitId) {
    // The outer array lists the floor's enemy teams and the inner one the units of a team, so this
    // makes a floor with a single team of a single unit. Such a floor has just the card enemy$0.
    return Json::array(
        {Json::array({Json::object({{"id", unitId}, {"level", 1}, {"star", 1}, {"color", 1}})})});
}

// Journeys go through the real windows: openDungeon() walks in from the town, winOnScreen() plays
// out a battle begun with button_start, and expectDungeonMatchesFreshLogin() compares the end
// state with what the server gives. Tests set up the player before they open the dungeon, since
// the screen shows what was loaded then.
class DungeonJourneys : public GameTest {
protected:
    DungeonJourneys() { BattleGuiMediator::enableTestSpeedUp().setValue(true); }

    // Looked up through player() at each call and not kept, so a helper that runs on after a new
    // login does not hold on to an earlier model.
    PlayerDungeonData& dungeon() const { return *player().dungeon; }
    int clanTitanite() const { return player().clan->clan()->dungeonActivityPoints.value(); }
    /// Where the rows stand across.
    static double shownScroll() {
        // The scroll position is a static property shared by the floor groups, so it can be read
        // without the screen's mediator.
        return DungeonFloorGroupValueObject::property_horizontalScrollPosition().value();
    }

    // Can be called again in the middle of a test: it first closes whatever windows are open, so
    // that the taps reach the town's own buttons. It waits for the dungeon's window by name, so it
    // suits only a player who is let in.
    void openDungeon() {
        GamePopupManager::closeAll();
        rest();
        tap("btn_clan");
        tap("button_dungeon");
        waitUntil([] { return topWindowName() == DungeonScreenMediator::WINDOW_NAME; });
        rest();
    }
    /// The veteran's party on floor 20, whose weak battle opens the lever beside it.
    void standByTheLever() {
        // The states are emptied so that no wound or fallen unit from the veteran's earlier floors
        // weakens the team that is picked for this battle.
        loginArranged(Profile::Veteran, [](sandbox::Call& call) {
            call.player["dungeon"]
                .set("floorNumber", 20)
                .set("maxFloorReached", 20)
                .set("enemies", weakEnemy(4020))
                .set("states", Json::object());
        });
        openDungeon();
    }
    /// Plays the battle that is starting on auto, until the victory window stands over it and is confirmed,
    /// by its button or by the back key.
    void winOnScreen(bool byBack = false) {
        waitUntil(isBattleShown);
        rest();
        tap("button_auto");
        // The wait ends on either outcome, the victory button showing or the battle being gone.
        // The assertion below then tells them apart, where waiting for the button alone would run
        // to the time limit if the battle closed by itself.
        waitUntil([] { return !isBattleShown() || isShown("button_ok"); }, 900000);
        rest();
        // A failed ASSERT leaves this helper but not the test that called it, so the caller's own
        // checks still run afterwards.
        ASSERT_TRUE(isBattleShown()) << "the victory window stands over the battle";
        EXPECT_TRUE(showsText("Victory"));
        expectRewardCentred();
        if (byBack)
            pressKey(Key::Back);
        else
            tap("button_ok");
        rest();
        EXPECT_FALSE(isBattleShown()) << "the battle screen closes with the window";
        EXPECT_EQ(topWindowName(), DungeonScreenMediator::WINDOW_NAME);
    }
    /// The reward's tiles, however few, stand in the middle of the window, under its centred text.
    static void expectRewardCentred() {
        // Everything is measured in the text's own space, where its middle is half its width.
        // Tiles that reach from 60 to 240 have their middle at 150, which fits a text 300 wide,
        // give or take 1.
        const DisplayObject& text = element("tf_text");
        // The bounds start inside out, so with no tile found left stays above right and the
        // assertion after the loop fails, instead of a meaningless middle being compared.
        double left = INFINITY;
        double right = -INFINITY;
        // Tiles are looked up as reward_item$0, reward_item$1 and so on, and the first number that
        // is not found ends the search.
        for (int n = 0; const DisplayObject* tile = find(concat("reward_item$", n)); ++n) {
            left = std::min(left, tile->getBounds(&text).x);
            right = std::max(right, tile->getBounds(&text).right());
        }
        ASSERT_LT(left, right) << "a tile is shown";
        EXPECT_NEAR((left + right) / 2, text.getBounds(&text).width / 2, 1);
    }
    /// What the player sees of the dungeon, units' health included.
    Json dungeonSeen() const {
        // A unit without a state is left out, so a state that appears or vanishes between two
        // snapshots counts as a difference, just as changed health does.
        Json units = Json::object();
        for (const auto& hero : player().heroes->getList())
            if (const TowerHeroState* state = dungeon().teamState_heroes->getHeroState(hero->id()))
                units.set(concat("hero ", hero->id()),
                          Json::object({{"hp", state->hp}, {"dead", state->isDead}}));
        for (const auto& titan : player().titans->getList())
            if (const TowerHeroState* state = dungeon().teamState_titans->getHeroState(titan->id()))
                units.set(concat("titan ", titan->id()),
                          Json::object({{"hp", state->hp}, {"dead", state->isDead}}));
        return Json::object({{"floor", dungeon().floor().value()},
                             {"respawn", dungeon().respawnFloor().value()},
                             {"maxReached", dungeon().maxFloorReached().value()},
                             {"units", units},
                             {"titanite", clanTitanite()}});
    }
    /// The model, the dungeon's state included, is what a fresh login finds.
    void expectDungeonMatchesFreshLogin() {
        GamePopupManager::closeAll();
        // The snapshot must come before the fresh login, which it is meant to be compared with.
        // The dungeon is then requested separately, as its state is not taken from the login
        // alone.
        const Json played = dungeonSeen();
        expectModelMatchesFreshLogin();
        dungeon().initRequest();
        settle();
        // Comparing the dumped text makes a failure print both states in full, so the field that
        // differs can be read off.
        EXPECT_EQ(played.dump(1), dungeonSeen().dump(1));
    }
};

TEST_F(DungeonJourneys, GoingToTheDungeonOpensItAfterItsClickAndWhileItIsOpenBringsItOverTheWindowsAboveIt) {
    login(Profile::Veteran);
    openDungeon();
    // Stash events are gathered and sent periodically, so the test waits a little over one period
    // before it looks for them among the calls.
    wait(StashEventAggregator::PERIOD_MS + 100);
    // Collects the button named by each "open" event of the dungeon's window. Matching a list of
    // exactly one entry checks two things: that the window was reported open once, and that the
    // click on clan_dungeon came before it.
    std::vector<std::string> ledBy;
    for (const Json& call : network().calls("stashClient"))
        for (const Json& event : call["data"].items())
            if (const Json params = event["params"];
                params["windowName"].asString() == DungeonScreenMediator::WINDOW_NAME &&
                params["actionType"].asString() == "open")
                ledBy.push_back(params["prevButtonName"].asString());
    EXPECT_EQ(ledBy, std::vector<std::string>{"clan_dungeon"});
    // The mediator's address is kept to tell the same screen brought back to the top from a second
    // one with the same window name.
    PopupMediator* screen = topWindow()->popupMediator();
    PopupList::instance().message("Over the dungeon");
    rest();
    ASSERT_NE(topWindow()->popupMediator(), screen);

    gameNavigator().navigateToMechanic(MechanicStorage::CLAN_DUNGEON);
    rest();

    EXPECT_EQ(topWindow()->popupMediator(), screen);
    EXPECT_EQ(DungeonScreenMediator::current(), screen);
}

TEST_F(DungeonJourneys, TheVeteranWinsHisFloorAndWalksOnWithHisWounds) {
    loginArranged(Profile::Veteran,
                  [](sandbox::Call& call) { call.player["dungeon"].set("enemies", weakEnemy(4)); });
    openDungeon();
    // The cast yields null if the window does not offer a tutorial node, and the assertion stops
    // the test before the pointer is used.
    const auto* presenter = dynamic_cast<const ITutorialNodePresenter*>(topWindow());
    ASSERT_TRUE(presenter);
    EXPECT_EQ(presenter->tutorialNode(), TutorialNodes::CLAN_DUNGEON) << "the tutorial finds the screen";
    PopupMediator* screen = topWindow()->popupMediator();
    EXPECT_EQ(DungeonScreenMediator::current(), screen);
    DungeonScreenMediator::navigate({});
    rest();
    EXPECT_EQ(topWindow()->popupMediator(), screen) << "an open dungeon is not opened twice";
    EXPECT_EQ(text("floor_number"), "13") << "the view stands on the party's room";
    auto* mediator = DungeonScreenMediator::current();
    DungeonScreenFloorTransitionController& view = *mediator->transitionController();
    // Columns count from zero along a row that starts at floor 11, so floor 13 stands at column 2
    // and, after the win, floor 14 at column 3.
    EXPECT_EQ(shownScroll(), view.columnPosition(2));
    const int titanite = clanTitanite();
    // Departures are counted, not just noted, so a party that set off twice for one victory would
    // fail the check for 1.
    int walks = 0;
    mediator->state.signal_startHeroTravel.add(mediator, [&walks] { ++walks; });

    tap("battle_display_container/button");
    ASSERT_EQ(topWindowName(), DungeonBattleFloorPopupMediator::WINDOW_NAME);
    EXPECT_TRUE(showsText("Floor 13"));
    tap("enemy$0/button_fight");
    ASSERT_EQ(topWindowName(), "dungeon_team_gather");
    auto* gathering = as<TeamGatherPopupMediator>(topWindow()->popupMediator());
    ASSERT_TRUE(gathering);
    for (const Ref<TeamGatherTile>& tile : gathering->heroList->items())
        if (!tile->isEmpty() && tile->desc()->id == 3) {
            // The pick is then made by a direct call on the greyed tile. The loop below checks
            // that the mediator itself refuses it, whatever the tile's look.
            ASSERT_TRUE(tile->blockReason()) << "the fallen hero is greyed";
            gathering->action_pick(*tile);
        }
    for (const UnitDescription* unit : gathering->descriptionList())
        EXPECT_NE(unit->id, 3) << "a fallen hero is picked";
    tap("button_start");
    winOnScreen();
    EXPECT_EQ(topWindowName(), DungeonScreenMediator::WINDOW_NAME);
    EXPECT_EQ(dungeon().floor().value(), 14);
    EXPECT_EQ(walks, 1) << "the party sets off";
    EXPECT_EQ(view.prevFloor()->number, 13);
    // The model moves to floor 14 at once, but the view gets there by an animation, so the scroll
    // is read only after it has had time to end.
    wait(3000);
    EXPECT_EQ(shownScroll(), view.columnPosition(3)) << "the view follows the party over the bridge";
    EXPECT_EQ(mediator->findFloorValueObject(13)->state_battle.value(),
              DungeonFloorBattleState::BATTLE_FINISHED);
    EXPECT_TRUE(mediator->findFloorValueObject(14)->property_isCurrent.value());
    EXPECT_GT(clanTitanite(), titanite) << "the titanite bar rises";
    EXPECT_EQ(bound<TitaniteProgressBarClip>("progress_titanite").value(), clanTitanite());
    // Teams are numbered from one in the request, so the card enemy$0 is sent as team 1.
    const Json sent = network().calls("dungeonStartBattle").at(0);
    EXPECT_EQ(sent["teamNum"].asInt(), 1);
    expectDungeonMatchesFreshLogin();
}

TEST_F(DungeonJourneys, AWonLeverIsPulledForTheRewardAndANewRespawnRow) {
    standByTheLever();
    EXPECT_FALSE(bound<ClipButton>("save_display_button/button").isEnabled())
        << "the lever waits for the floor's battle";
    tap("battle_display_container/button");
    tap("enemy$0/button_fight");
    ASSERT_EQ(topWindowName(), "dungeon_team_gather");
    tap("button_start");
    winOnScreen();
    // An ordinary win moves the party on, as from 13 to 14. Here the floor must stay at 20 until
    // the lever is pulled, and the save state is what enables the button.
    EXPECT_EQ(dungeon().floor().value(), 20) << "the party stays by the lever";
    EXPECT_EQ(dungeon().currentFloor()->state_save.value(), DungeonFloorSaveState::CAN_SAVE);
    ASSERT_TRUE(bound<ClipButton>("save_display_button/button").isEnabled());

    const int gold = player().gold();
    tap("save_display_button/button");
    EXPECT_NE(topWindowName(), "dungeon_save_reward") << "the save animation plays first";
    wait(1600);
    rest();
    ASSERT_EQ(topWindowName(), "dungeon_save_reward");
    EXPECT_TRUE(showsText("floor 11"));
    EXPECT_EQ(text("tf_label_reward"), "Your reward:");
    tap("button_ok");
    EXPECT_EQ(topWindowName(), DungeonScreenMediator::WINDOW_NAME);
    EXPECT_EQ(dungeon().floor().value(), 22) << "the party walks through the gate of floor 21 to its battle";
    // Saving on floor 20 makes floor 11 the respawn floor: the start of the row that the lever
    // closes, not of the one that the party enters next.
    EXPECT_EQ(dungeon().respawnFloor().value(), 11);
    EXPECT_GT(player().gold(), gold);
    EXPECT_EQ(dungeon().findNextNotCapturedSaveLeverFloor(), 30);
    DungeonScreenFloorTransitionController& view = *DungeonScreenMediator::current()->transitionController();
    // The walk is looked at twice. The first wait stops while the party is at the gate, column 0
    // of the new row; the second lets it reach floor 22, at column 1. One long wait would miss the
    // entry.
    wait(2600);
    EXPECT_EQ(shownScroll(), 0) << "the party comes back in at the start of the new row, by its gate";
    wait(2400);
    EXPECT_EQ(shownScroll(), view.columnPosition(1));
    tap("battle_display_container/button");
    EXPECT_EQ(topWindowName(), DungeonBattleFloorPopupMediator::WINDOW_NAME) << "its room holds a battle";
    expectDungeonMatchesFreshLogin();
}

// The save has happened on the server once its reward shows, so a reward window closed by the back key takes
// the party on as its button does, where the screen and the model stayed on the floor before the save.
TEST_F(DungeonJourneys, ASaveRewardClosedByTheBackKeyTakesThePartyOnAsItsButtonDoes) {
    standByTheLever();
    tap("battle_display_container/button");
    tap("enemy$0/button_fight");
    tap("button_start");
    winOnScreen();
    tap("save_display_button/button");
    wait(1600);
    rest();
    ASSERT_EQ(topWindowName(), "dungeon_save_reward");
    pressBack();
    EXPECT_EQ(topWindowName(), DungeonScreenMediator::WINDOW_NAME);
    // The same floor and respawn floor as after button_ok: 20 is left behind, and the party passes
    // the gate at 21 to stand on 22.
    EXPECT_EQ(dungeon().floor().value(), 22);
    EXPECT_EQ(dungeon().respawnFloor().value(), 11);
    expectDungeonMatchesFreshLogin();
}

TEST_F(DungeonJourneys, BackOverTheVictoryLeavesTheBattleAsItsButtonDoes) {
    loginArranged(Profile::Veteran,
                  [](sandbox::Call& call) { call.player["dungeon"].set("enemies", weakEnemy(4)); });
    openDungeon();
    tap("battle_display_container/button");
    tap("enemy$0/button_fight");
    tap("button_start");
    // The checks are in winOnScreen() itself: after the back key the battle must be gone and the
    // dungeon's screen on top.
    winOnScreen(true);
}

TEST_F(DungeonJourneys, AnAutomaticBattleWaitsForItsVipLevelAndThenEndsWithoutWindows) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        // Ten points leave the player short of VIP 2, and the hundred set further down are enough,
        // so the same taps are tried on both sides of the limit.
        call.player.set("vipPoints", 10);
        call.player["dungeon"].set("enemies", weakEnemy(4));
    });
    openDungeon();
    tap("battle_display_container/button");
    tap("enemy$0/button_fight");
    tap("button_auto");
    EXPECT_TRUE(showsText("auto-fight opens at VIP 2"));
    EXPECT_TRUE(network().calls("dungeonStartBattle").empty()) << "nothing is sent";

    arrange([](sandbox::Call& call) { call.player.set("vipPoints", 100); });
    // The refused attempt left its windows open. Going in again through the town closes them and
    // starts from a clean screen.
    openDungeon();
    tap("battle_display_container/button");
    tap("enemy$0/button_fight");
    tap("button_auto");
    rest();
    EXPECT_EQ(topWindowName(), DungeonScreenMediator::WINDOW_NAME) << "no window follows";
    // The battle's end must be marked as automatic in what is sent; the missing windows alone
    // would not show how the battle was reported.
    EXPECT_TRUE(network().calls("dungeonEndBattle").at(0)["autoBattle"].asBool());
    EXPECT_EQ(dungeon().floor().value(), 14);
    expectDungeonMatchesFreshLogin();
}

TEST_F(DungeonJourneys, TheDungeonQuestIsCollectedFromTheScreenAndTheNextOneTakesItsPlace) {
    login(Profile::Veteran);
    openDungeon();
    // Progress is capped at the quest's goal: the veteran stands on floor 13, which reads 10/10
    // here and 13/20 for the next quest.
    EXPECT_EQ(text("tf_quest"), "Reach floor 10 of the clan dungeon (10/10)");
    const int gems = player().starmoney();
    tap("button_finish");
    EXPECT_EQ(player().starmoney(), gems + 30);
    GamePopupManager::closeAll();
    openDungeon();
    EXPECT_EQ(text("tf_quest"), "Reach floor 20 of the clan dungeon (13/20)");
    EXPECT_FALSE(isShown("button_finish")) << "a quest in progress cannot be collected";
    expectModelMatchesFreshLogin();
}

// Two taps that land in one frame, before the collection has left and locked the screen, collect the quest
// once, where the second was refused onto the error screen.
TEST_F(DungeonJourneys, TheDungeonQuestTappedTwiceInOneFrameIsCollectedOnce) {
    login(Profile::Veteran);
    openDungeon();
    const int gems = player().starmoney();
    // Three separate signs are checked after the double tap: one request sent, 30 gems gained and
    // not 60, and no error raised by a second collection.
    tapTwiceInOneFrame("button_finish");
    EXPECT_EQ(network().calls("questFarm").size(), 1u);
    EXPECT_EQ(player().starmoney(), gems + 30);
    EXPECT_TRUE(takeErrors().empty());
    expectModelMatchesFreshLogin();
}

/// The veteran, and the veteran back after a month away with his welcome-back offers.
class DungeonAcrossTheDay : public DungeonJourneys, public testing::WithParamInterface<bool> {
protected:
    // Set in the constructor, so the server already knows which kind of veteran it serves when the
    // test logs in.
    DungeonAcrossTheDay() { server().options().returning = GetParam(); }
};

// The day's turn gives the player his quests anew while he stands in the dungeon; the one collected after it
// is paid once, and its reward window closes back onto the dungeon.
TEST_P(DungeonAcrossTheDay, TheDungeonQuestCollectedAfterTheDaysTurnLeavesThePlayerInTheDungeon) {
    login(Profile::Veteran);
    openDungeon();
    turnTheDay(*this);
    // The day's turn must not put a window over the dungeon or close it, for the returning veteran
    // with his offers as well; otherwise the taps below would miss.
    ASSERT_EQ(topWindowName(), DungeonScreenMediator::WINDOW_NAME);
    EXPECT_EQ(text("tf_quest"), "Reach floor 10 of the clan dungeon (10/10)");
    const int gems = player().starmoney();
    tap("button_finish");
    rest();
    EXPECT_EQ(player().starmoney(), gems + 30);
    EXPECT_EQ(topWindowName(), RewardPopup::WINDOW_NAME);
    tap("button_ok");
    rest();
    EXPECT_EQ(topWindowName(), DungeonScreenMediator::WINDOW_NAME);
    EXPECT_EQ(text("tf_quest"), "Reach floor 20 of the clan dungeon (13/20)");
    EXPECT_EQ(network().calls("questFarm").size(), 1u);
}

// Runs the test for false and for true, and the generator names the two runs, so a failure shows
// "Veteran" or "Returning" instead of a bare index.
INSTANTIATE_TEST_SUITE_P(, DungeonAcrossTheDay, testing::Bool(),
                         [](const auto& info) { return info.param ? "Returning" : "Veteran"; });

// The day's turn starts the player's own titanite afresh beside the clan's while he stands in the dungeon.
TEST_F(DungeonJourneys, TheDaysTurnStartsThePlayersOwnTitaniteAfreshInTheOpenDungeon) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        call.player.objectAt("clanStat")
            .set("day", call.gameDayStart(call.now))
            .set("todayDungeonActivity", 30);
    });
    openDungeon();
    EXPECT_EQ(text("tf_titanite_yours"), "Yours today: 30");
    turnTheDay(*this);
    ASSERT_EQ(topWindowName(), DungeonScreenMediator::WINDOW_NAME);
    // The model is asserted before the text, so a failure tells whether the count was not reset or
    // the open screen did not follow it.
    ASSERT_EQ(player().clan->clan()->stat.todayDungeonActivity.value(), 0);
    EXPECT_EQ(text("tf_titanite_yours"), "Yours today: 0");
}

TEST_F(DungeonJourneys, ADungeonNotOpenToThePlayerClosesWithAMessage) {
    login(Profile::Veteran);
    // With no experience, or the next experience gained would lift the level back past the dungeon's.
    arrange([](sandbox::Call& call) { call.player.set("level", 19).set("experience", 0); });
    // The screen is opened directly, past the town's button, so that it is the screen itself that
    // has to deal with the refusal and close.
    make<DungeonScreenMediator>(player())->open();
    rest();
    EXPECT_FALSE(player().dungeon->initialized());
    EXPECT_NE(topWindowName(), DungeonScreenMediator::WINDOW_NAME) << "no loader waits for ever";
    EXPECT_TRUE(showsText("not open to you yet"));
}

// The gate's room holds no battle: a party that never went in finds its first one on the floor above.
TEST_F(DungeonJourneys, ANewPartyFindsItsFirstBattleAboveTheGate) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) { call.player.remove("dungeon"); });
    openDungeon();
    // Floor 1 is the gate of the first row, as 21 is of a later one, so a party without any
    // dungeon record starts at floor 2.
    EXPECT_EQ(dungeon().floor().value(), 2);
    tap("battle_display_container/button");
    tap("enemy$0/button_fight");
    EXPECT_EQ(topWindowName(), "dungeon_team_gather");
}

TEST_F(DungeonJourneys, AFewTitansKeepThePlayerOut) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        Json titans = call.player.objectAt("titans");
        // The ids are copied out before anything is removed, so the loop does not walk a list that
        // it is changing. It starts at 1 and so leaves the player a single titan.
        const std::vector<std::string> ids = titans.keys();
        for (size_t n = 1; n < ids.size(); ++n)
            titans.remove(ids[n]);
    });
    // The taps are written out because openDungeon() would wait for a window that is not going to
    // open here.
    tap("btn_clan");
    tap("button_dungeon");
    EXPECT_TRUE(showsText("titans to fight here"));
    EXPECT_NE(topWindowName(), DungeonScreenMediator::WINDOW_NAME);
}

// A game that stutters lets two taps land on the start before it has left and locked the screen: one battle
// starts, and it is the one that ends.
TEST_F(DungeonJourneys, AStartTappedTwiceInOneFrameStartsOneBattle) {
    loginArranged(Profile::Veteran,
                  [](sandbox::Call& call) { call.player["dungeon"].set("enemies", weakEnemy(4)); });
    openDungeon();
    tap("battle_display_container/button");
    tap("enemy$0/button_fight");
    tapTwiceInOneFrame("button_start");
    EXPECT_EQ(network().calls("dungeonStartBattle").size(), 1u);
    winOnScreen();
    // The end is counted as well as the start: a second battle could otherwise show itself only
    // when the first one is over.
    EXPECT_EQ(network().calls("dungeonEndBattle").size(), 1u);
    expectModelMatchesFreshLogin();
}

} // namespace
} // namespace velmora::test
