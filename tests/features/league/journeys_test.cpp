// The league arena played by taps, against the sandbox's leagues of rivals.

#include "base/game_timer.h"
#include "base/global.h"
#include "base/translate.h"
#include "battle/core/version.h"
#include "controls/label.h"
#include "display/bitmap.h"
#include "display/render/painter.h"
#include "display/render/renderer.h"
#include "display/screen.h"
#include "display/stage.h"
#include "display/text/text_block.h"
#include "features/battles/ui/battle_screen.h"
#include "features/league/model/league_manager.h"
#include "features/league/ui/league_windows.h"
#include "features/teams/model/teams_manager.h"
#include "game/core/game_core.h"
#include "game/data/mechanic_storage.h"
#include "game/data/reward.h"
#include "game/player/player.h"
#include "game/server/stash.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/screen_data.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/theme/theme.h"
#include "game/ui/tooltips/tooltip_layer.h"
#include "game/ui/widgets/clip_button.h"
#include "game/ui/widgets/popup_clip_base.h"
#include "game/ui/widgets/scrolled_list.h"
#include "league_state.h"
#include "sandbox/call.h"
#include "support/client/battle_fixture.h"
#include "support/client/player_driver.h"
#include "support/display/stage_fixture.h"

#include <GLES3/gl3.h>

namespace velmora::test {
namespace {

class LeagueJourney : public GameTest {
protected:
    ArenaModel& model() const { return core().arena->model(); }

    void openHub() {
        GamePopupManager::closeAll();
        view().navigator->navigateTo("arena_main");
        rest();
        ASSERT_EQ(topWindowName(), "arena_main");
    }

    /// The hub's start button: the enemies to choose from or, without tries, the window that sells them.
    void pressStartInTheHub() {
        openHub();
        tap("start_button");
        rest();
    }

    /// The hub's start button opens `window`, which stays open as the period ends and closes the hub beneath
    /// it, once the notice of the end is dismissed.
    void openFromTheHubAndOutliveThePeriod(const std::string& window) {
        tap("start_button");
        rest();
        ASSERT_EQ(topWindowName(), window);
        Scheduler::instance().skip((model().getTimeLeft() + 1) * 1000);
        rest();
        tap("button_ok");
        rest();
        ASSERT_EQ(topWindowName(), window);
    }

    /// The player at the leagues' level, who has not been shown round the hub yet.
    void reachTheLeaguesUnseen() {
        arrange([](sandbox::Call& call) {
            call.player.set("level", 35);
            call.player.objectAt("settings").set("arenaMainPopup", false);
        });
    }

    /// The presentation shown, its OK leads to the hub, on the qualification of a player new to the leagues.
    void okThePresentationIntoTheQualification() {
        ASSERT_EQ(topWindowName(), "arena_league_presentation");
        tap("button_ok");
        rest();
        EXPECT_EQ(topWindowName(), "arena_main");
        EXPECT_EQ(text("name_tf"), "Qualification");
    }

    /// The hub's tour, page by page, each as soon as its OK shows.
    void clickThroughTheTour() {
        wait(2500);
        tap("button_ok");
        wait(3500);
        tap("button_ok");
        rest();
    }

    void fightToTheEnd() {
        test::fightToTheEnd(*this);
        rest();
    }

    /// Into the first group of a league with instant battles.
    void moveTo(int league) {
        arrange([league](sandbox::Call& call) {
            Json own = call.player["league"];
            Json groups = call.document("league", "groups");
            const std::string from = concat(own["league"].asInt(), '/', own["group"].asInt());
            std::vector<std::string> ids = groups[from].asStrings();
            std::erase(ids, call.userId());
            groups.set(from, ids);
            groups.arrayAt(concat(league, "/1")).push(call.userId());
            own.set("league", league).set("group", 1);
        });
    }

    int64_t secondsToNextDay() const { return 86400 - serverNow() % 86400; }
};

// Below the league's level its key shows the level it needs, in a window that is not told of the click that
// asked for it.
TEST_F(LeagueJourney, BelowTheLevelTheKeyShowsTheLevelWithoutTheClicksContext) {
    login(Profile::New);
    view().navigator->navigateTo("arena_main", Stash::click("arena", PopupStashEventParams("global")));
    ASSERT_EQ(topWindowName(), "MechanicNotEnoughLevelPopup");
    EXPECT_EQ(topWindow()->stashSourceClick.buttonName(), "");
}

TEST_F(LeagueJourney, ThePresentationLeadsANewcomerToTheHubAndItsJudge) {
    login();
    server().options().leagueTour = true;
    reachTheLeaguesUnseen();
    GamePopupManager::closeAll();
    view().navigator->navigateTo("arena_league_presentation");
    rest();
    okThePresentationIntoTheQualification();
    // The judge speaks where the tour has its OK and page dots, so he waits until it is done.
    ASSERT_TRUE(isShown("button_ok"));
    EXPECT_FALSE(showsText("3 more fights today"));
    clickThroughTheTour();
    // Then he tells a newcomer what the qualification asks.
    EXPECT_TRUE(showsText("3 more fights today"));
    EXPECT_TRUE(showsText("a day pays 40 000 gold"));
    // Its first flag is a day without a fight, which keeps him in the qualification.
    EXPECT_TRUE(showsText("No fight yet"));
    EXPECT_FALSE(showsText("Fewer than 0 fights"));
    expectModelMatchesFreshLogin();
}

// A day of the qualification without its fights keeps the newcomer there, and the judge goes on speaking to
// him as to one who has never been in the leagues. Only one who passed it, and fell back, is welcomed back.
TEST_F(LeagueJourney, TheJudgeWelcomesBackOnlyOneWhoPassedTheQualificationBefore) {
    login();
    reachTheLeaguesUnseen();
    openHub();
    clickThroughTheTour();
    const auto endTheDay = [&](int fights) {
        arrange([fights](sandbox::Call& call) { call.player["league"].set("fights", fights); });
        Scheduler::instance().skip((GameTimer::ONE_DAY - serverNow() % GameTimer::ONE_DAY + 200) * 1000);
        model().getReady();
        settle();
        openHub();
    };
    endTheDay(0);
    EXPECT_EQ(text("name_tf"), "Qualification");
    EXPECT_TRUE(showsText("3 more fights today"));
    EXPECT_FALSE(showsText("Back in the Qualification?"));

    endTheDay(3);
    ASSERT_NE(text("name_tf"), "Qualification");
    endTheDay(0);
    ASSERT_EQ(text("name_tf"), "Qualification");
    EXPECT_TRUE(showsText("Back in the Qualification?"));
    expectLeagueMatchesFreshLogin(*this);
}

// The start-up dialog greets a player of the leagues' level who has never fought in them, as no other way
// does.
TEST_F(LeagueJourney, AVeteranWhoNeverFoughtInTheLeaguesIsGreetedByTheirPresentation) {
    server().options().leagueTour = true;
    server().options().leaguesUnplayed = true;
    login(Profile::Veteran);
    rest();
    okThePresentationIntoTheQualification();
}

// The presentation shares its group of start-up dialogs with the start-up pack's offer, which comes again
// every day: the presentation, which greets once, goes first, and the offer, not shown, comes at the next
// login.
TEST_F(LeagueJourney, ThePresentationGoesBeforeTheOfferOfItsGroupWhichComesAtTheNextLogin) {
    server().options().timedPacks = true;
    server().options().leagueTour = true;
    server().options().leaguesUnplayed = true;
    login(Profile::Veteran);
    rest();
    EXPECT_EQ(topWindowName(), "arena_league_presentation");
    GamePopupManager::closeAll();
    restart();
    rest();
    EXPECT_EQ(topWindowName(), "bundle:1");
}

// A rule that names a tutorial chain greets the newcomer once that chain is through; no running chain of
// that name counts as through.
TEST_F(LeagueJourney, APresentationWaitingOnATutorialChainGreetsOnceItIsThrough) {
    server().content().addSplit(
        Json::parse(R"({"rule": {"arenaLeague": {"presentationCheckTutorChain": "leaguesIntroduced"}}})"));
    login();
    reachTheLeaguesUnseen();
    rest();
    ASSERT_EQ(core().arena->lib().presentationCheckTutorChain, "leaguesIntroduced");
    EXPECT_TRUE(StartupDialogController_ArenaLeaguesPresentation(Json()).isReadyToShow());
}

TEST_F(LeagueJourney, TheVeteranIsShownRoundTheLeaguesAndOpensTheirWindows) {
    server().options().leagueTour = true;
    login(Profile::Veteran);
    rest();
    // He knows the leagues: no presentation, but the hub's tour the first time.
    EXPECT_NE(topWindowName(), "arena_league_presentation");
    openHub();
    EXPECT_EQ(text("name_tf"), "Silver League");
    EXPECT_TRUE(isShown("button_ok"));
    clickThroughTheTour();
    EXPECT_FALSE(isShown("button_ok"));
    EXPECT_TRUE(isShown("button_info"));
    ASSERT_FALSE(network().calls("settingsSet").empty());
    EXPECT_TRUE(network().calls("settingsSet").back()["arenaMainPopup"].asBool());

    for (const auto& [button, window] :
         {std::pair("defence_button", "arenaDefense"), std::pair("table_button", "arenaLeagueTopPopup"),
          std::pair("rules_button", "ArenaLeaguesRulesWindow"),
          std::pair("shop_button", "store:arenaLeague")}) {
        tap(button);
        rest();
        EXPECT_EQ(topWindowName(), window);
        pressBack();
        rest();
        EXPECT_EQ(topWindowName(), "arena_main");
    }
    // The shop is the league's own, not the general shop's first tab.
    EXPECT_TRUE(std::ranges::any_of(network().calls("shopGet"),
                                    [](const Json& call) { return call["shopId"].asInt() == 20; }));
    expectModelMatchesFreshLogin();
}

// The hub's band, corner buttons and strip of flags keep to the screen's edges as the window is resized.
TEST_F(LeagueJourney, TheHubsFrameAndFlagsFollowAResize) {
    login(Profile::Veteran);
    rest();
    openHub();
    const Rect close = element("button_close").getBounds(nullptr);
    const Rect flags = element("flags_container").getBounds(nullptr);
    for (const auto [width, height] : {std::pair{2560, 1080}, std::pair{1024, 768}}) {
        SCOPED_TRACE(concat(width, "x", height));
        resizeScreen(width, height);
        const double screen = stage().stageWidth();
        const Rect band = element("header_bg").getBounds(nullptr);
        EXPECT_LE(band.x, 1);
        EXPECT_GE(band.right(), screen - 1);
        const Rect corner = element("button_close").getBounds(nullptr);
        EXPECT_GT(corner.right(), screen - 100);
        EXPECT_LE(corner.right(), screen);
        EXPECT_LE(corner.y, 20);
        EXPECT_GT(element("arrow_right").getBounds(nullptr).right(), screen - 120);
        const Rect strip = element("flags_container").getBounds(nullptr);
        EXPECT_LE(strip.x, 1);
        EXPECT_GE(strip.right(), screen - 1);
    }
    resizeScreen(1136, 640);
    EXPECT_NEAR(element("button_close").getBounds(nullptr).x, close.x, 1) << "back where it stood";
    EXPECT_NEAR(element("flags_container").getBounds(nullptr).width, flags.width, 1);
    EXPECT_EQ(text("name_tf"), "Silver League") << "the strip keeps the league in view";
    tap("button_close");
    EXPECT_NE(topWindowName(), "arena_main");
}

// The points beside the portrait stand on the league's own stretch of the bar, clear of the portrait, early
// in the day as well as late.
TEST_F(LeagueJourney, TheBarsPointsStandBesideThePortraitWithinTheLeague) {
    login(Profile::Veteran);
    for (const auto [points, fights] : {std::pair{40, 1}, std::pair{250, 4}}) {
        SCOPED_TRACE(points);
        arrange([points, fights](sandbox::Call& call) {
            call.player["league"].set("points", points).set("fights", fights);
        });
        openHub();
        EXPECT_EQ(text("progress/tf_points"), concat(points, " / 300"));
        const Rect start = element("progress/delim_left").getBounds(nullptr);
        const Rect portrait = element("progress/portrait").getBounds(nullptr);
        for (const char* part : {"progress/tf_points", "progress/helmet_icon"}) {
            const Rect shown = element(part).getBounds(nullptr);
            EXPECT_GE(shown.x, start.x) << part;
            EXPECT_TRUE(shown.right() <= portrait.x || shown.x >= portrait.right()) << part;
        }
    }
}

// The top league has a flag for each rewarded place, five in all: the one at the top of it opens on his own
// flag, the bar reaching it, and the strip pages on to its last flag and no further.
TEST_F(LeagueJourney, TheTopLeaguesLastFlagsComeIntoViewWithTheBarUnderThem) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        Json groups = call.document("league", "groups");
        std::vector<std::string> ids = groups["5/1"].asStrings();
        ids.push_back(call.userId());
        groups.set("5/1", ids);
        call.player["league"].set("league", 5).set("group", 1).set("points", 99999).set("fights", 4);
    });
    openHub();
    ASSERT_EQ(model().getPlace(), 1);
    const auto placeLabel = [](const std::string& words) -> DisplayObject* {
        for (DisplayObject* object : shownObjects(stage()))
            if (const auto* label = as<Label>(object); label && label->text() == words)
                return object;
        return nullptr;
    };
    const double screen = stage().stageWidth();
    const Rect strip = element("flags_container").getBounds(nullptr);
    for (const char* flag : {"Place 1", "Place 2"}) {
        SCOPED_TRACE(flag);
        DisplayObject* label = placeLabel(flag);
        ASSERT_NE(label, nullptr);
        const Rect shown = label->getBounds(nullptr);
        EXPECT_GE(shown.x, strip.x + screen / 10) << "clear of the faded side";
        EXPECT_LE(shown.right(), screen - screen / 10) << "clear of the faded side";
    }
    const Rect top = placeLabel("Place 1")->getBounds(nullptr);
    const Rect portrait = element("progress/portrait").getBounds(nullptr);
    EXPECT_GT(portrait.right(), top.x) << "the bar's fill reaches his flag";
    EXPECT_GE(element("progress/bg").getBounds(nullptr).right(), top.right()) << "the bar runs over his flag";
    EXPECT_GE(element("progress/delim_right").getBounds(nullptr).x, top.right());
    EXPECT_FALSE(isShown("arrow_right")) << "the last page";
}

// The rules end with the prizes of every league: the list scrolls down to the last of them.
TEST_F(LeagueJourney, TheRulesScrollDownToTheirLastPrize) {
    login(Profile::Veteran);
    openHub();
    tap("rules_button");
    rest();
    const DisplayObject& area = element("list_clip");
    Scroller& list = *bound<GameScrolledContainerClip>("list_clip").scrollContainer;
    list.setVerticalScrollPosition(list.maxVerticalScrollPosition());
    rest();
    const Rect shown = area.getBounds(nullptr);
    const Rect last = element("tf_rewards_title#5").getBounds(nullptr);
    EXPECT_EQ(text("tf_rewards_title#5"), "Places of the Champions");
    EXPECT_LE(last.bottom(), shown.bottom());
    // The blocks stand one under the other: the last row of a day's rewards, the qualification's, stays
    // above the title of the places' rewards.
    double dayRowBottom = 0;
    for (int row = 0; isShown(concat("tf_place#", row)); ++row)
        if (text(concat("tf_place#", row)) == "Qualification")
            dayRowBottom = element(concat("tf_place#", row)).getBounds(nullptr).bottom();
    EXPECT_GT(dayRowBottom, 0);
    EXPECT_LE(dayRowBottom, last.y);
}

TEST_F(LeagueJourney, AFightEndsOnItsHonestResultAndTheModelFollowsTheServer) {
    login(Profile::Veteran);
    pressStartInTheHub();
    ASSERT_EQ(topWindowName(), "arena_league_select_enemy");
    tap("btn_attack");
    fightToTheEnd();
    ASSERT_EQ(topWindowName(), "arenaLeagueResult");
    const bool won = model().points() > 140;
    EXPECT_EQ(text("tf_header"), won ? "Victory!" : "Defeat");
    EXPECT_EQ(model().battlesPassed(), 5);
    EXPECT_EQ(model().tries(), 5);
    EXPECT_EQ(network().calls("arenaLeagueEndBattle").size(), 1u);
    EXPECT_EQ(network().calls("arenaLeagueFindEnemies").size(), 2u);
    tap("button_ok");
    expectModelMatchesFreshLogin();
}

// The result's header is a ribbon across the top of its frame, as on the other battles' results, and not a
// band inside it that the close button overhangs.
TEST_F(LeagueJourney, TheResultsHeaderStandsOnTheTopOfItsFrame) {
    login(Profile::Veteran);
    pressStartInTheHub();
    tap("btn_attack");
    fightToTheEnd();
    ASSERT_EQ(topWindowName(), "arenaLeagueResult");
    const Rect frame = element("dialog_frame").getBounds(nullptr);
    const Rect header = element("tf_header").getBounds(nullptr);
    EXPECT_LT(header.y, frame.y);
    EXPECT_GT(header.bottom(), frame.y);
}

// Leaving a league battle lets the team fight the rest of it unseen, so the pause window offers to finish it,
// and the result is the battle's own, a victory as readily as a defeat.
TEST_F(LeagueJourney, ThePauseWindowOffersToFinishTheBattleThatLeavingFightsOut) {
    login(Profile::Veteran);
    pressStartInTheHub();
    tap("btn_attack");
    waitUntil(isBattleShown);
    tap("button_pause");
    rest();
    EXPECT_EQ(text("tf_notice"), "If you finish now, your team fights the rest on its own.");
    tapText("Finish");
    waitUntil([] { return !isBattleShown(); });
    rest();
    ASSERT_EQ(topWindowName(), "arenaLeagueResult");
    EXPECT_EQ(text("tf_header"), model().points() > 140 ? "Victory!" : "Defeat");
    EXPECT_EQ(network().calls("arenaLeagueEndBattle").size(), 1u);
}

// The team set up by the button beside the enemies is the client's until an attack names it: the server
// keeps the team of each attack, and a restart before one brings back the server's.
TEST_F(LeagueJourney, ATeamSetUpBesideTheEnemiesReachesTheServerWithTheNextAttack) {
    login(Profile::Veteran);
    const auto serverTeam = [this] { return serverPlayer()["teams"]["arena_league"].asInts(); };
    const auto leagueTeam = [] {
        return TeamsUtils::toIds(core().teams->model.getTeam(MechanicId::valueOf("arena_league")));
    };
    const auto setUpWithoutTheFirst = [&] {
        tap("btn_select_team");
        rest();
        // A tap on a hero of the team takes him out of it.
        tap(concat("unit_", leagueTeam()[0]));
        tap("button_start");
        rest();
        ASSERT_EQ(topWindowName(), "arena_league_select_enemy");
    };
    const std::vector<int> before = serverTeam();
    pressStartInTheHub();
    setUpWithoutTheFirst();
    const std::vector<int> picked = leagueTeam();
    ASSERT_EQ(picked.size(), before.size() - 1);
    EXPECT_EQ(serverTeam(), before);
    tap("btn_attack");
    fightToTheEnd();
    EXPECT_EQ(serverTeam(), picked);
    tap("button_ok");
    expectModelMatchesFreshLogin();

    pressStartInTheHub();
    setUpWithoutTheFirst();
    EXPECT_EQ(serverTeam(), picked);
    expectModelMatchesFreshLogin();
}

TEST_F(LeagueJourney, TheAttackStandsInTheMiddleAloneAndBesideTheInstantBattleWhereTheLeagueHasIt) {
    login(Profile::Veteran);
    const auto centreOf = [](const Rect& r) { return r.x + r.width / 2; };
    const auto bounds = [](std::string_view name) { return element(name).getBounds(nullptr); };
    for (const bool instant : {false, true}) {
        SCOPED_TRACE(instant ? "with instant battles" : "without");
        if (instant)
            moveTo(4);
        pressStartInTheHub();
        ASSERT_EQ(topWindowName(), "arena_league_select_enemy");
        ASSERT_EQ(isShown("btn_instant_attack"), instant);
        const Rect row = bounds("horizontal_layout");
        const Rect attack = bounds("btn_attack");
        if (!instant) {
            EXPECT_NEAR(centreOf(attack), centreOf(row), 1);
            continue;
        }
        const Rect quick = bounds("btn_instant_attack");
        EXPECT_NEAR(attack.x - quick.right(), 10, 1) << "the instant battle first, then the attack";
        EXPECT_NEAR((quick.x + attack.right()) / 2, centreOf(row), 1);
    }
}

// Two taps before the start's answer, as when the game stutters: one battle each, one try spent, no error.
TEST_F(LeagueJourney, AnAttackTappedTwiceInOneFrameFightsOneBattle) {
    login(Profile::Veteran);
    moveTo(4);
    for (const char* button : {"btn_instant_attack", "btn_attack"}) {
        SCOPED_TRACE(button);
        pressStartInTheHub();
        ASSERT_EQ(topWindowName(), "arena_league_select_enemy");
        const int tries = model().tries();
        tapTwiceInOneFrame(button);
        rest();
        if (isBattleShown())
            fightToTheEnd();
        EXPECT_EQ(topWindowName(), "arenaLeagueResult");
        EXPECT_EQ(serverPlayer()["league"]["tries"].asInt(), tries - 1);
        EXPECT_EQ(model().tries(), tries - 1);
        GamePopupManager::closeAll();
        rest();
    }
    EXPECT_EQ(network().calls("arenaLeagueInstantBattle").size(), 1u);
    EXPECT_EQ(network().calls("arenaLeagueAttack").size(), 1u);
    EXPECT_EQ(network().calls("arenaLeagueEndBattle").size(), 1u);
    expectLeagueMatchesFreshLogin(*this);
}

TEST_F(LeagueJourney, AGroupWithoutOpponentsOffersEmptySlotsThatCannotBeAttacked) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        call.document("league", "groups").set("3/2", std::vector{call.userId()});
    });
    pressStartInTheHub();
    ASSERT_EQ(topWindowName(), "arena_league_select_enemy");
    EXPECT_TRUE(showsText("Nobody to fight here"));
    // The first card, which is selected, is an empty slot: there is nobody to attack.
    EXPECT_FALSE(bound<ClipButton>("btn_attack").isEnabled());
    EXPECT_TRUE(network().calls("arenaLeagueAttack").empty());
    expectModelMatchesFreshLogin();
}

TEST_F(LeagueJourney, WithNoTriesFiveAreBoughtAndOnceSpentNoFightIsOffered) {
    login(Profile::Veteran);
    moveTo(4);
    arrange([](sandbox::Call& call) { call.player["league"].set("tries", 0); });
    pressStartInTheHub();
    ASSERT_EQ(topWindowName(), "arena_buy_tries");
    // What the window offers for its price is what the purchase brings and takes.
    EXPECT_TRUE(showsText("Buy 5 more league fights for today?"));
    EXPECT_EQ(text("button_buy/tf_item_cost"), "100");
    const int starmoney = player().starmoney();
    tap("button_buy");
    rest();
    ASSERT_EQ(topWindowName(), "arena_league_select_enemy");
    EXPECT_EQ(player().starmoney(), starmoney - 100);
    EXPECT_EQ(model().tries(), 5);
    EXPECT_TRUE(model().bought());
    tap("btn_instant_attack");
    rest();
    ASSERT_EQ(topWindowName(), "arenaLeagueResult");
    EXPECT_EQ(model().tries(), 4);
    expectModelMatchesFreshLogin();

    arrange([](sandbox::Call& call) { call.player["league"].set("tries", 0); });
    openHub();
    EXPECT_FALSE(isShown("start_button"));
    EXPECT_TRUE(isShown("not_enoght_tf"));
    expectModelMatchesFreshLogin();
}

// The tries window stands on the league's own backdrop, as the hub's other windows do, and its close, the
// back key and the enemies that a purchase opens all lead back to the hub.
TEST_F(LeagueJourney, TheTriesWindowStandsOnTheLeaguesBackdropAndLeadsBackToTheHub) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) { call.player["league"].set("tries", 0); });
    openHub();
    // The window's backdrop, once its drawing is in; null for the town.
    const auto backdrop = [] {
        const auto* bg = as<Sprite>(topWindow()->bg());
        return bg && bg->stage() && bg->numChildren() > 0 ? bg->getChildAt(0) : nullptr;
    };
    const auto openTheTries = [this] {
        tap("start_button");
        rest();
        return topWindowName() == "arena_buy_tries";
    };
    ASSERT_TRUE(openTheTries());
    EXPECT_NE(backdrop(), nullptr) << "the tries window stands on the town";
    tap("button_close");
    rest();
    EXPECT_EQ(topWindowName(), "arena_main") << "closed";

    ASSERT_TRUE(openTheTries());
    pressBack();
    rest();
    EXPECT_EQ(topWindowName(), "arena_main") << "the back key";

    ASSERT_TRUE(openTheTries());
    tap("button_buy");
    rest();
    ASSERT_EQ(topWindowName(), "arena_league_select_enemy");
    EXPECT_NE(backdrop(), nullptr);
    pressBack();
    rest();
    EXPECT_EQ(topWindowName(), "arena_main") << "bought";
}

// Gems bought in the bank over the tries window, as over the refills' windows, make its price payable.
TEST_F(LeagueJourney, TheTriesPriceBeyondThePlayersGemsTakesTheWarningColourUntilHeHasThem) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        call.player["league"].set("tries", 0);
        call.player.set("starMoney", 20);
    });
    pressStartInTheHub();
    ASSERT_EQ(topWindowName(), "arena_buy_tries");
    const auto dear = [] {
        return bound<ClipLabel>("button_buy/tf_item_cost").textColor() == VelmoraAssetFontColors::TOO_DEAR;
    };
    EXPECT_TRUE(dear());
    const Json gems = Json::parse(R"({"starmoney": 1000})");
    player().takeReward(RewardData(gems));
    EXPECT_FALSE(dear()) << "once paid for";
    player().spendCost(ResourceListData(gems));
    EXPECT_TRUE(dear()) << "once spent elsewhere";
}

/// Notes the names by which windows ask an event for the finds that it hides in them.
class PlacementNames : public Object, public IWindowController {
public:
    explicit PlacementNames(std::vector<std::string>& names) : _names(names) {}

    std::vector<Ref<RequestableAsset>> init(const std::string& windowName) override {
        _names.push_back(windowName);
        return {};
    }
    void start(RewardAnimations*) override {}
    void reset() override {}
    void dispose() override {}

private:
    std::vector<std::string>& _names;
};

TEST_F(LeagueJourney, TheTriesWindowTakesFindsUnderItsOwnNameAndCountsUnderItsStatisticsName) {
    login(Profile::Veteran);
    moveTo(4);
    arrange([](sandbox::Call& call) { call.player["league"].set("tries", 0); });
    openHub();
    std::vector<std::string> names;
    auto& factory = global<WindowControllerFactory>().make;
    const auto eventsOwn = std::exchange(factory, [&names] { return make<PlacementNames>(names); });
    tap("start_button");
    rest();
    factory = eventsOwn;
    ASSERT_EQ(topWindowName(), "arena_buy_tries");
    EXPECT_EQ(names, std::vector<std::string>{"arenaLeagueBuyTriesPopup"});
}

TEST_F(LeagueJourney, TomorrowsDefenceIsSetOnceAndStandsWhenTheDayEnds) {
    login(Profile::Veteran);
    openHub();
    tap("defence_button");
    rest();
    tap("btn_select_team");
    rest();
    tap("member_1");
    tap("button_start");
    rest();
    EXPECT_EQ(network().calls("arenaLeagueSetDefence").size(), 1u);
    const size_t chosen = model().newDefence().size();
    EXPECT_EQ(chosen, 4u);
    // The same heroes again send nothing.
    tap("btn_select_team");
    rest();
    tap("button_start");
    rest();
    EXPECT_EQ(network().calls("arenaLeagueSetDefence").size(), 1u);
    GamePopupManager::closeAll();

    Scheduler::instance().skip((secondsToNextDay() + 60) * 1000);
    model().getReady();
    settle();
    EXPECT_EQ(model().defence().size(), chosen);
    openHub();
    tap("log_button");
    rest();
    ASSERT_EQ(topWindowName(), "arenaLeagueLogPopup");
    EXPECT_TRUE(showsText("Points of the day:"));
    expectLeagueMatchesFreshLogin(*this);
}

// The client may end while one of the league's pickers is open: the picker goes with it, and so do its tiles
// and their heroes.
TEST_F(LeagueJourney, APickerOpenWhenTheClientEndsGoesWithIt) {
    for (const char* window : {"defence_button", "start_button"}) {
        login(Profile::Veteran);
        openHub();
        tap(window);
        rest();
        tap("btn_select_team");
        rest();
        ASSERT_TRUE(isShown("button_start")) << window;
        quit();
        for (const auto& [type, count] : Object::liveObjects())
            EXPECT_EQ(count, 0) << type << " outlives the client, from " << window;
    }
}

TEST_F(LeagueJourney, TheTablesOpenOnHisGroupAndTheLogReplaysABattle) {
    login(Profile::Veteran);
    openHub();
    tap("table_button");
    rest();
    ASSERT_EQ(topWindowName(), "arenaLeagueTopPopup");
    EXPECT_TRUE(showsText("Silver League"));
    EXPECT_FALSE(showsText("Qualification"));
    EXPECT_EQ(network().calls("arenaLeagueGetGroup").size(), 1u);
    EXPECT_EQ(network().calls("arenaLeagueGetGroup")[0]["groupNum"].asInt(), 2);
    tap("button_old");
    rest();
    EXPECT_EQ(network().calls("arenaLeagueGetGroup").back()["dayName"].asString(), "yesterday");
    pressBack();
    rest();

    tap("log_button");
    rest();
    ASSERT_EQ(topWindowName(), "arenaLeagueLogPopup");
    const GameScrolledList& rows = *bound<GameScrolledListClip>("list_clip").list;
    EXPECT_GT(rows.maxVerticalScrollPosition(), 0);
    EXPECT_EQ(rows.verticalScrollPosition(), rows.maxVerticalScrollPosition())
        << "it opens on today's battles";
    tap("btn_camera");
    fightToTheEnd();
    EXPECT_FALSE(isBattleShown());
    EXPECT_EQ(network().calls("battleGetReplay").size(), 1u);
    tap("btn_info");
    rest();
    EXPECT_EQ(topWindowName(), "BattleStatisticsPopup");
    expectModelMatchesFreshLogin();
}

// A fight leaves the log that the client holds stale: opened after it, the log shows that copy at once and
// the server's, with the fight, once it comes. Both stand at its foot, on today's battles.
TEST_F(LeagueJourney, TheLogOpenedAfterAFightStaysOnTodaysBattlesWhenItsNewCopyComes) {
    login(Profile::Veteran);
    openHub();
    tap("log_button");
    rest();
    ASSERT_EQ(topWindowName(), "arenaLeagueLogPopup");
    pressStartInTheHub();
    tap("btn_attack");
    fightToTheEnd();
    tap("button_ok");
    rest();

    openHub();
    tap("log_button");
    rest();
    ASSERT_EQ(topWindowName(), "arenaLeagueLogPopup");
    ASSERT_EQ(network().calls("arenaLeagueGetUserHistory").size(), 2u);
    const GameScrolledList& rows = *bound<GameScrolledListClip>("list_clip").list;
    EXPECT_GT(rows.maxVerticalScrollPosition(), 0);
    EXPECT_EQ(rows.verticalScrollPosition(), rows.maxVerticalScrollPosition())
        << "it stays on today's battles";
}

// Each client fetches the league again within two minutes of a day's start; a log opened before it fetches
// fills once its answer comes, rather than spinning on.
TEST_F(LeagueJourney, TheLogOpenedAsADayBeginsFillsWithTheDaysGoneBy) {
    login(Profile::Veteran);
    Scheduler::instance().skip((secondsToNextDay() + 1) * 1000);
    rest();
    view().navigator->navigateTo(std::string(ArenaLeagueLogPopup::WINDOW_NAME));
    wait(180000);
    settle();
    ASSERT_EQ(topWindowName(), "arenaLeagueLogPopup");
    EXPECT_TRUE(showsText("Points of the day:")) << "the day that closed";
}

// A battle that this client's engine ends the other way, as one fought under newer rules may be, has no
// statistics of its own to show: its row's button shows both teams and says why.
TEST_F(LeagueJourney, ALogBattleThatTheClientsEngineDoesNotFollowShowsItsTeams) {
    login(Profile::Veteran);
    server().registry().afterCall([](sandbox::Call& call) {
        if (call.name != "arenaLeagueGetUserHistory")
            return;
        for (Json replay : call.response["replays"].items())
            replay["result"]
                .set("win", !replay["result"]["win"].asBool())
                .set("serverVersion", battle::Version::last + 1);
    });
    openHub();
    tap("log_button");
    rest();
    tap("btn_info");
    rest();
    EXPECT_EQ(topWindowName(), "message_popup");
    EXPECT_TRUE(showsText(Translate::translate("UI_ARENA_INCORRECT_VERSION_HIGH")));
    pressBack();
    rest();
    EXPECT_NE(topWindowName(), "BattleStatisticsPopup");
    EXPECT_TRUE(isShown("player_2/hero$1"));
}

TEST_F(LeagueJourney, ASecondClickOnAReplayWhileItIsAskedForStartsNothingMore) {
    login(Profile::Veteran);
    openHub();
    tap("log_button");
    rest();
    const Ref<ClipButton> camera(as<ClipButton>(element("btn_camera").companion()));
    camera->signal_click.dispatch();
    camera->signal_click.dispatch();
    fightToTheEnd();
    EXPECT_EQ(network().calls("battleGetReplay").size(), 1u);
    EXPECT_FALSE(isBattleShown());
}

TEST_F(LeagueJourney, ALogBattleWhoseReplayIsGoneSaysSo) {
    login(Profile::Veteran);
    server().registry().on("battleGetReplay", [](sandbox::Call&) { return Json(); });
    openHub();
    tap("log_button");
    rest();
    tap("btn_camera");
    rest();
    EXPECT_FALSE(isBattleShown());
    EXPECT_TRUE(showsText("can no longer be watched"));
}

// A rival's defence, held under the finger at the table's right edge, opens leftwards and stays on the
// screen.
TEST_F(LeagueJourney, ARivalsDefenceHintStandsWholeOnTheScreen) {
    login(Profile::Veteran);
    openHub();
    tap("table_button");
    rest();
    const Point finger = centerOf(&element("btn_info"));
    press(finger);
    rest();
    const Sprite& layer = *TooltipLayerMediator::instance().tooltipLayer();
    ASSERT_GT(layer.numChildren(), 0);
    const Rect hint = layer.getChildAt(0)->getBounds(&stage());
    EXPECT_GE(hint.x, 0);
    EXPECT_LE(hint.right(), stage().stageWidth() + 0.5);
    EXPECT_LE(hint.right(), finger.x) << "the hint stands beside the finger, not under it";
    release(finger);
}

// The page that a table opens on is told, unless it is the first page of the first table: the veteran's own
// group opens, and again when he turns to yesterday's table.
TEST_F(LeagueJourney, TheTablesTellEachGroupThatTheyOpenOn) {
    login(Profile::Veteran);
    openHub();
    const auto groupsTold = [this] {
        wait(StashEventAggregator::PERIOD_MS + 100);
        std::vector<std::string> groups;
        for (const Json& call : network().calls("stashClient"))
            for (const Json& event : call["data"].items())
                if (event["params"]["buttonName"].asString() == "onGroupChange")
                    groups.push_back(event["params"]["group"].asString());
        return groups;
    };
    tap("table_button");
    rest();
    ASSERT_EQ(model().groupNum(), 2);
    EXPECT_EQ(groupsTold(), std::vector<std::string>{"2"});
    tap("button_old");
    rest();
    EXPECT_EQ(groupsTold(), (std::vector<std::string>{"2", "2"}));
}

// The selected league's name starts where the other tabs' names do, beside its emblem.
TEST_F(LeagueJourney, TheTablesTabsWriteTheirNamesInOneColumn) {
    login(Profile::Veteran);
    openHub();
    tap("table_button");
    rest();
    const auto nameStarts = [] {
        std::set<int> starts;
        for (DisplayObject* object : shownObjects(stage()))
            if (auto* name = dynamic_cast<TextBlock*>(object);
                name && (name->text().ends_with(" League") || name->text() == "Champions"))
                starts.insert(int(std::lround(name->localToGlobal(name->caretPosition(0)).x)));
        return starts;
    };
    EXPECT_EQ(nameStarts().size(), 1u);
    tapText("Gold League");
    rest();
    EXPECT_EQ(nameStarts().size(), 1u);
}

TEST_F(LeagueJourney, ThePeriodEndsTheHubAndTheNextStartOpensItAgain) {
    login(Profile::Veteran);
    openHub();
    Scheduler::instance().skip((model().getTimeLeft() + 1) * 1000);
    rest();
    EXPECT_TRUE(showsText("Today's league fights are over. The results are being counted."));
    GamePopupManager::closeAll();
    view().navigator->navigateTo("arena_main");
    rest();
    ASSERT_EQ(topWindowName(), "ArenaLockedWindow");
    Scheduler::instance().skip((model().getTimeToStart() + 1) * 1000);
    // The refetch waits at most the controller's spread of two minutes.
    wait(ArenaController::VALIDATE_MODEL_MAX_TIME);
    settle();
    rest();
    EXPECT_EQ(topWindowName(), "arena_main");
    EXPECT_TRUE(model().getIsActive());
    expectLeagueMatchesFreshLogin(*this);
}

// The enemies' window stays open over the period's end, which closes the hub beneath it: an attack from it is
// told that the day's fights are over, sends nothing and spends no try, and the window can still be left.
TEST_F(LeagueJourney, AnAttackFromTheEnemiesWindowAfterThePeriodIsToldItIsOverAndSendsNothing) {
    login(Profile::Veteran);
    moveTo(4);
    for (const char* button : {"btn_attack", "btn_instant_attack"}) {
        SCOPED_TRACE(button);
        openHub();
        const int tries = model().tries();
        openFromTheHubAndOutliveThePeriod("arena_league_select_enemy");
        tap(button);
        rest();
        EXPECT_EQ(topWindowName(), "message_popup");
        EXPECT_TRUE(showsText("Today's league fights are over. The results are being counted."));
        EXPECT_FALSE(isBattleShown());
        EXPECT_EQ(network().calls("arenaLeagueAttack").size() +
                      network().calls("arenaLeagueInstantBattle").size(),
                  0u);
        EXPECT_EQ(serverPlayer()["league"]["tries"].asInt(), tries);
        tap("button_ok");
        rest();
        tap("button_close");
        rest();
        // The next period, for the second button.
        Scheduler::instance().skip((model().getTimeToStart() + 1) * 1000);
        wait(ArenaController::VALIDATE_MODEL_MAX_TIME);
        settle();
    }
    expectLeagueMatchesFreshLogin(*this);
}

// The tries window, too, outlives the hub at the period's end: its purchase is told that the fights are over
// and charges nothing.
TEST_F(LeagueJourney, TriesBoughtFromTheirWindowAfterThePeriodAreToldItIsOverAndCostNothing) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) { call.player["league"].set("tries", 0); });
    openHub();
    openFromTheHubAndOutliveThePeriod("arena_buy_tries");
    const int starmoney = serverPlayer()["starMoney"].asInt();
    tap("button_buy");
    rest();
    EXPECT_TRUE(
        showsText("Today's league fights ended before your purchase reached them. Nothing was bought."));
    EXPECT_TRUE(network().calls("arenaLeagueBuyTries").empty());
    EXPECT_EQ(serverPlayer()["starMoney"].asInt(), starmoney);
    expectLeagueMatchesFreshLogin(*this);
}

// Between two periods the window's close button keeps to the corner when the window is resized, where it
// stands when the window opens at that size; it stayed where it had opened.
TEST_F(LeagueJourney, TheLockedHubsCloseButtonFollowsAResize) {
    login(Profile::Veteran);
    openHub();
    Scheduler::instance().skip((model().getTimeLeft() + 1) * 1000);
    rest();
    const auto openLocked = [this] {
        GamePopupManager::closeAll();
        view().navigator->navigateTo("arena_main");
        rest();
        ASSERT_EQ(topWindowName(), "ArenaLockedWindow");
    };
    for (const auto [width, height] : {std::pair{2560, 1080}, std::pair{800, 1200}, std::pair{1366, 768}}) {
        SCOPED_TRACE(concat(width, "x", height));
        resizeScreen(width, height);
        openLocked();
        const Rect opened = element("button_close").getBounds(nullptr);
        resizeScreen(1136, 640);
        openLocked();
        resizeScreen(width, height);
        const Rect resized = element("button_close").getBounds(nullptr);
        EXPECT_NEAR(resized.x, opened.x, 1);
        EXPECT_NEAR(resized.y, opened.y, 1);
    }
}

// A server whose answer names a start already past must not be asked every second while the window waits.
TEST_F(LeagueJourney, TheLockedHubAsksOnceForAStartThatThePastAnswerKeepsPast) {
    login(Profile::Veteran);
    bool pastStarts = false;
    server().registry().afterCall([&](sandbox::Call& call) {
        if (pastStarts && call.name == "arenaLeagueGetInfo")
            call.response.set("nextStartTime", call.now - 60).set("nextEndTime", call.now - 30);
    });
    openHub();
    Scheduler::instance().skip((model().getTimeLeft() + 1) * 1000);
    rest();
    GamePopupManager::closeAll();
    pastStarts = true;
    Scheduler::instance().skip((model().getTimeToStart() + 1) * 1000);
    wait(ArenaController::VALIDATE_MODEL_MAX_TIME);
    settle();
    view().navigator->navigateTo("arena_main");
    rest();
    ASSERT_EQ(topWindowName(), "ArenaLockedWindow");
    const size_t asked = network().calls("arenaLeagueGetInfo").size();

    wait(30'000);
    settle();
    EXPECT_LE(network().calls("arenaLeagueGetInfo").size(), asked + 1);
}

// Both clocks fold whole days into their hours: the hub's counts to the day's results, the locked window's to
// the next start, and to nothing below zero.
TEST_F(LeagueJourney, TheHubCountsDownToTheResultsAndTheLockedWindowToTheNextStart) {
    int64_t startIn = 0;
    int64_t endIn = 90061;
    server().registry().afterCall([&](sandbox::Call& call) {
        if (call.name == "arenaLeagueGetInfo")
            call.response.set("nextStartTime", call.now + startIn).set("nextEndTime", call.now + endIn);
    });
    login(Profile::Veteran);
    openHub();
    EXPECT_EQ(text("timer_tf"), "Results in 25:01:01");
    wait(1000);
    EXPECT_EQ(text("timer_tf"), "Results in 25:01:00");

    GamePopupManager::closeAll();
    startIn = 93784;
    endIn = startIn + 3600;
    // The model asks again, as its own timers have it do at a period's turn.
    model().invalidate.dispatch();
    model().getReady();
    settle();
    view().navigator->navigateTo("arena_main");
    rest();
    ASSERT_EQ(topWindowName(), "ArenaLockedWindow");
    EXPECT_EQ(text("content/tf_timer"), "26:03:04");
    wait(1300);
    EXPECT_EQ(text("content/tf_timer"), "26:03:02") << "fractions of a second are dropped";

    // A start that the server names past while the leagues stay shut is due, not overdue.
    GamePopupManager::closeAll();
    startIn = -60;
    endIn = -30;
    model().invalidate.dispatch();
    model().getReady();
    settle();
    view().navigator->navigateTo("arena_main");
    rest();
    ASSERT_EQ(topWindowName(), "ArenaLockedWindow");
    EXPECT_EQ(text("content/tf_timer"), "00:00:00");
}

} // namespace
} // namespace velmora::test

namespace velmora::test {
namespace {

class LeagueHubOpening : public GameTest {
protected:
    ArenaModel& model() const { return core().arena->model(); }
};

TEST_F(LeagueHubOpening, AHubWaitingForTheModelBuildsAfterAResetAndBelowTheLevelNamesTheLeaguesLevel) {
    login(Profile::Veteran);
    GamePopupManager::closeAll();
    // A period starts just as the hub opens on a model that is not ready.
    model().invalidate.dispatch();
    view().navigator->navigateTo("arena_main");
    model().invalidate.dispatch();
    rest();
    EXPECT_EQ(topWindowName(), "arena_main");
    EXPECT_TRUE(isShown("start_button"));
    GamePopupManager::closeAll();

    arrange([](sandbox::Call& call) { call.player.set("level", 20); });
    GamePopupManager::closeAll();
    view().navigator->navigateTo("arena_main");
    rest();
    EXPECT_NE(topWindowName(), "arena_main");
    EXPECT_TRUE(showsText("35"));
}

TEST_F(LeagueJourney, TheToursPagesFrameTheButtonsTheySpeakOfAndItsOkLeavesTheFightClear) {
    server().options().leagueTour = true;
    login(Profile::Veteran);
    rest();
    openHub();
    wait(2500);
    for (const auto& [panel, button] :
         {std::pair{"shop_panel", "shop_button"}, {"defense_panel", "defence_button"}})
        EXPECT_NEAR(element(panel).getBounds(nullptr).center().x,
                    element(button).getBounds(nullptr).center().x, 4)
            << panel;
    tap("button_ok");
    wait(3500);

    const Rect fight = element("start_button").getBounds(nullptr);
    EXPECT_TRUE(element("start_panel").getBounds(nullptr).contains(fight.center()));
    EXPECT_FALSE(element("button_ok").getBounds(nullptr).intersects(fight));
    // Nothing of the page covers the tour's own controls or leaves the screen.
    for (const char* panel : {"flag_panel", "start_panel"}) {
        const Rect bounds = element(panel).getBounds(nullptr);
        EXPECT_LE(bounds.right(), ScreenData::baseWidth) << panel;
        for (const char* control : {"button_ok", "layout_tabs"})
            EXPECT_FALSE(bounds.intersects(element(control).getBounds(nullptr)))
                << panel << " over " << control;
    }
}

// Resized while it is open, the tour's panels stay over the buttons that they speak of, on either page, as
// the header and the fight move with the screen's edges.
TEST_F(LeagueJourney, TheToursPanelsFollowTheirButtonsThroughAResize) {
    server().options().leagueTour = true;
    login(Profile::Veteran);
    rest();
    openHub();
    wait(2500);
    const auto sizes = {std::pair{2560, 1080}, std::pair{800, 1200}, std::pair{1366, 768}};
    const auto expectOver = [](const char* panel, const char* button) {
        EXPECT_TRUE(element(panel).getBounds(nullptr).contains(element(button).getBounds(nullptr).center()))
            << panel << " misses " << button;
    };
    for (const auto [width, height] : sizes) {
        SCOPED_TRACE(concat(width, "x", height));
        resizeScreen(width, height);
        rest();
        expectOver("shop_panel", "shop_button");
        expectOver("defense_panel", "defence_button");
    }
    tap("button_ok");
    wait(3500);
    for (const auto [width, height] : sizes) {
        SCOPED_TRACE(concat("the second page at ", width, "x", height));
        resizeScreen(width, height);
        rest();
        expectOver("start_panel", "start_button");
    }
}

// The countdown goes on under the tour, and the window, which draws again only what changed, shows each
// second of it as a whole drawing of the hub does.
TEST_F(LeagueJourney, TheHubsCountdownRunsOnUnderItsTour) {
    server().options().leagueTour = true;
    server().registry().afterCall([](sandbox::Call& call) {
        if (call.name == "arenaLeagueGetInfo")
            call.response.set("nextEndTime", call.now + 3600);
    });
    login(Profile::Veteran);
    rest();
    openHub();
    ASSERT_TRUE(isShown("button_ok"));
    EXPECT_EQ(text("timer_tf"), "Results in 01:00:00");

    offscreenWindow();
    int secondsLeft = 59;
    for (const WindowPicture picture : {WindowPicture::Kept, WindowPicture::Lost}) {
        Renderer renderer;
        Painter painter;
        stage().signal_beforeRender.dispatch();
        renderer.drawToWindow(painter.paint(stage()), stage().color(), false, picture);
        wait(1000);
        EXPECT_EQ(text("timer_tf"), concat("Results in 00:59:", secondsLeft--));
        stage().signal_beforeRender.dispatch();
        const DrawList& next = painter.paint(stage());
        renderer.drawToWindow(next, stage().color(), false, picture);
        std::vector<std::uint8_t> shown(std::size_t(4) * next.width * next.height);
        glReadPixels(0, 0, next.width, next.height, GL_RGBA, GL_UNSIGNED_BYTE, shown.data());
        const Ref<Bitmap> whole = drawStageToBitmap(stage());
        const Rect timer = element("timer_tf").getBounds(nullptr);
        const Matrix toPixels = stage().viewportMatrix();
        const Point from = toPixels.transform({timer.x, timer.y});
        const Point to = toPixels.transform({timer.right(), timer.bottom()});
        int wrong = 0;
        for (int y = std::max(0, int(from.y)); y < std::min(next.height, int(to.y)); ++y)
            for (int x = std::max(0, int(from.x)); x < std::min(next.width, int(to.x)); ++x) {
                const std::uint8_t* rgba = &shown[std::size_t(4) * ((next.height - 1 - y) * next.width + x)];
                const std::uint32_t window =
                    std::uint32_t(rgba[0]) << 16 | std::uint32_t(rgba[1]) << 8 | rgba[2];
                wrong += window != (whole->pixel(x, y) & 0xFFFFFF);
            }
        EXPECT_EQ(wrong, 0) << "the window stands at " << text("timer_tf");
    }
}

// The choice of an opponent stands in the middle of the room under its bar, at 16:9 as on a taller 4:3
// screen.
TEST_F(LeagueJourney, TheOpponentsChoiceStandsInTheMiddleOfTheScreenUnderItsBar) {
    login(Profile::Veteran);
    pressStartInTheHub();
    ASSERT_EQ(topWindowName(), "arena_league_select_enemy");
    for (const auto [width, height] : {std::pair{1136, 640}, std::pair{1024, 768}}) {
        SCOPED_TRACE(concat(width, "x", height));
        resizeScreen(width, height);
        const double above =
            element("atack_bg").getBounds(nullptr).y - element("header_bg").getBounds(nullptr).bottom();
        const double below = stage().stageHeight() - element("btn_attack").getBounds(nullptr).bottom();
        EXPECT_GT(above, 20);
        EXPECT_NEAR(above, below, 0.2 * below);
    }
    resizeScreen(1136, 640);
}

// A taller screen takes the header to its top, and the panels over it follow: the row of pages must show them
// there rather than cut them at the base screen's edge.
TEST_F(LeagueJourney, OnATallerScreenTheToursPanelsShowWholeOverTheHeader) {
    server().options().leagueTour = true;
    login(Profile::Veteran);
    resizeScreen(1136, 852);
    rest();
    openHub();
    wait(2500);
    for (const auto& [panel, button] :
         {std::pair{"shop_panel", "shop_button"}, {"defense_panel", "defence_button"}}) {
        const DisplayObject& shown = element(panel);
        const Rect bounds = shown.getBounds(nullptr);
        EXPECT_TRUE(bounds.contains(element(button).getBounds(nullptr).center())) << panel;
        for (const Sprite* parent = shown.parent(); parent; parent = parent->parent()) {
            if (!parent->clipRect())
                continue;
            const Rect& clip = *parent->clipRect();
            const Point from = parent->localToGlobal({clip.x, clip.y});
            const Point to = parent->localToGlobal({clip.right(), clip.bottom()});
            EXPECT_TRUE(from.x <= bounds.x + 1 && from.y <= bounds.y + 1 && bounds.right() <= to.x + 1 &&
                        bounds.bottom() <= to.y + 1)
                << panel << " is cut";
        }
    }
}

} // namespace

} // namespace velmora::test
