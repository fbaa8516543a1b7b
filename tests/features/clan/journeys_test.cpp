/*
 * Plays a player's life in clans end to end by tapping the client's windows against a sandbox
 * server: finding, joining, leaving, founding, disbanding, being put out, handing over the lead
 * and running a clan. A test logs in as a newcomer or as the veteran leader, bends the server's
 * record with arrange or onServer where needed, taps through the windows, then reads the screen,
 * the client's model and the requests sent. Many tests end by comparing the model with that of a
 * fresh login, so a change the client made on its own but the server did not shows up. Several
 * count requests by name, so an extra request in a window's flow can fail a test whose screen
 * still looks right.
 */
#include "base/formatters.h"
#include "base/game_timer.h"
#include "clan_fixture.h"
#include "display/sprite.h"
#include "display/stage.h"
#include "features/chests/ui/summoning_circle_mediators.h"
#include "features/clan/model/clan_commands.h"
#include "features/clan/model/player_clan.h"
#include "features/clan/ui/clan_activity_popup.h"
#include "features/clan/ui/clan_create_popup.h"
#include "features/clan/ui/clan_search_popup.h"
#include "features/clan_war/model/player_clan_war_data.h"
#include "features/heroes/model/hero_description.h"
#include "features/home/ui/clan_screen.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/level_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/data/reward.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/player/refillables.h"
#include "game/server/command_manager.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_base.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/shell/error_screens.h"
#include "game/ui/text/clip_input.h"
#include "game/ui/theme/theme.h"
#include "game/ui/tiles/cost_button.h"
#include "sandbox/clans.h"
#include "support/client/player_driver.h"
#include "support/client/time_skips.h"

namespace velmora::test {
namespace {

// The helpers drive the same buttons a player uses and check little on the way, so the tests can
// combine them. Those that join take a search text such as "hearth", not a full title, and the
// tests compare the full title afterwards.
class ClanJourneys : public ClanFixture<GameTest> {
protected:
    void search(const std::string& text) {
        // The field is emptied first, so a second search in one test, "storm" and then "hearth",
        // starts from nothing rather than from the text before it.
        bound<ClipInput>("tf_name_input").setText("");
        type("tf_name_input", text);
        tap("btn_search");
    }

    // The player must be in a clan, since without one the same navigation leads towards the search
    // and has no Settings page to tap.
    void openTheClanSettings() {
        gameNavigator().navigateToClan();
        rest();
        tapText("Settings");
    }

    // Returning from here does not mean the player has joined. After a recent leave the tap on
    // Join ends at clan_enter_cooldown, and the test has to tap button_skip itself.
    void joinByTaps(const std::string& title) {
        gameNavigator().navigateToClan();
        rest();
        // The clan war's presentation greets a player without a clan once, and leads on to the search.
        if (topWindowName().starts_with("guild_war_presentation")) {
            tap("button_ok");
            rest();
        }
        search(title);
        tap("button_join");
    }

    /// Leaves the clan through its settings and the warning's OK.
    void leaveByTaps() {
        // The player has to be a plain member or an officer: for a leader the same button brings
        // up a refusal, and its OK leaves him in the clan.
        openTheClanSettings();
        tap("button_leave");
        tap("button_ok");
    }

    /// Joins a sample clan, puts the player out of it on the server, and sees that he is told and out.
    void expectPutOutOfOpenHearth(void (*putOut)(sandbox::Call&, Json clan)) {
        // putOut is a plain function pointer, so the lambdas passed in cannot capture; whatever
        // they need comes from the call and from the clan's record.
        loginPastTheClanLevel();
        complete(core().commandManager->clan->clanJoin(clanId("Open Hearth")));
        gameNavigator().navigateToClan();
        rest();
        ASSERT_EQ(topWindowName(), "clan_info");
        // The windows of the clan's other buildings, whose requests a player in no clan is refused, go too.
        make<SummoningCirclePopUpMediator>(player())->open();
        make<ClanActivityRewardPopupMediator>(player())->open();
        make<ClanItemForActivityPopupMediator>(player())->open();
        rest();

        // The change is made on the server behind the client's back, so the client can learn of it
        // only from what the server sends, which the rest below gives time to arrive.
        onServer([&](sandbox::Call& call) { putOut(call, sandbox::ownClan(call)); });
        rest();
        EXPECT_TRUE(showsText("you were dismissed, or the clan was disbanded"));
        EXPECT_TRUE(showsText("A free warrior may join"))
            << "a desktop knows no gender, so the text needs none";
        tap("button_ok");
        // A single OK has to leave nothing open: neither clan_info nor one of the three windows
        // opened over it may stay behind the message.
        EXPECT_EQ(topWindow(), nullptr);
        EXPECT_EQ(membership().clan(), nullptr);
        // The counter reads 0 after a leave of one's own choice too, as the test of the
        // handed-over lead checks, so both ways out end in the same state here.
        EXPECT_EQ(cooldown().value(), 0);
        expectModelMatchesFreshLogin();
    }

    // The delegate is given to the search and not to the profile, yet the join is tapped in the
    // profile. A caller that sees its delegate run, or the town open, thereby knows that the
    // profile passes on what the search was opened with.
    void joinFromAProfile(const Delegate<>& launchAfterJoin) {
        loginPastTheClanLevel();
        make<ClanSearchPopupMediator>(player(), launchAfterJoin)->open();
        rest();
        search("hearth");
        tap("button_profile");
        // A failed assertion here returns from this helper alone; the calling test still runs its
        // own checks, which then fail as well.
        ASSERT_EQ(topWindowName(), "clan_public_info");
        tap("button_join");
        EXPECT_EQ(membership().clan()->title(), "Open Hearth");
        EXPECT_NE(topWindowName(), "clan_info");
    }
};

TEST_F(ClanJourneys, ANewPlayerFindsAClanAndJoinsIt) {
    loginPastTheClanLevel();
    tap("button_clan");
    EXPECT_EQ(topWindowName(), "clan_search_popup");
    EXPECT_TRUE(showsText("Recommended clans"));
    EXPECT_TRUE(showsText("Open Hearth"));
    // This clan asks for a higher team level than the newcomer has, as its profile says below. The
    // recommendations leave it out, while a search by title still finds it.
    EXPECT_FALSE(showsText("Stormcallers"));

    search("storm");
    EXPECT_TRUE(showsText("Search results"));
    EXPECT_TRUE(showsText("Stormcallers"));
    EXPECT_FALSE(showsText("Open Hearth"));
    tap("button_profile");
    EXPECT_TRUE(showsText("We climb the dungeon every evening."));
    EXPECT_TRUE(showsText("Your team level is too low for this clan."));
    EXPECT_FALSE(bound<ClipButton>("button_join").isEnabled());
    tap("button_close");

    search("hearth");
    tap("button_join");
    EXPECT_NE(topWindow<ClanScreen>(), nullptr);
    EXPECT_EQ(membership().clan()->title(), "Open Hearth");
    EXPECT_EQ(membership().playerRole()->code, ClanRole::CODE_MEMBER);
    // The join ends in the clan's town, and the list of members is in the window that this
    // navigation opens.
    gameNavigator().navigateToClan();
    rest();
    tapText("Members");
    EXPECT_TRUE(showsText(player().nickname() + " (you)")) << "he finds himself among the members";
    expectModelMatchesFreshLogin();
}

// A join from a clan's profile goes where one from the list goes: on to what the search was opened for, or
// else into the clan's town.
TEST_F(ClanJourneys, AJoinFromAProfileLeadsIntoTheClansTown) {
    // An empty delegate stands for a search opened for its own sake, so the join falls back to the
    // clan's town.
    joinFromAProfile({});
    EXPECT_NE(topWindow<ClanScreen>(), nullptr);
}

TEST_F(ClanJourneys, AJoinFromAProfileGoesOnToWhatTheSearchWasOpenedFor) {
    bool wentOn = false;
    joinFromAProfile({nullptr, [&] { wentOn = true; }});
    EXPECT_TRUE(wentOn);
    EXPECT_EQ(topWindow<ClanScreen>(), nullptr);
}

// On a slow network the back key pressed under a join from a profile waits with it, and the answer goes on
// as from the open profile.
TEST_F(ClanJourneys, TheBackKeyUnderAJoinFromAProfileWaitsAndTheJoinLeadsIntoTheClansTown) {
    loginPastTheClanLevel();
    make<ClanSearchPopupMediator>(player(), Delegate<>{})->open();
    rest();
    search("hearth");
    tap("button_profile");
    // The fault is set before the tap so that it catches the very request the tap sends.
    network().inject("clanJoin", Fault::Delay);
    tap(&element("button_join"));
    // No rest may come between the tap and this key: it would let the answer in, and Back would no
    // longer be pressed under a pending join.
    pressKey(Key::Back);
    wait(500);
    ASSERT_EQ(topWindowName(), "clan_public_info");
    ASSERT_EQ(membership().clan(), nullptr) << "the answer is still on its way";
    rest();
    EXPECT_EQ(membership().clan()->title(), "Open Hearth");
    EXPECT_NE(topWindow<ClanScreen>(), nullptr);
}

TEST_F(ClanJourneys, AfterLeavingTheWaitIsSkippedAndTheJoinGoesOn) {
    loginPastTheClanLevel();
    joinByTaps("hearth");
    openTheClanSettings();
    tap("button_leave");
    EXPECT_EQ(text("tf_header"), "Leave the clan");
    tap("button_ok");
    EXPECT_EQ(membership().clan(), nullptr);
    EXPECT_NE(topWindowName(), "clan_info");

    // Read after the leave and before the second join, so the difference at the end is the price
    // of the skip alone.
    const int starmoney = player().starmoney();
    joinByTaps("pines");
    EXPECT_EQ(topWindowName(), "clan_enter_cooldown");
    EXPECT_EQ(text("tf_timer"), "08:00:00");
    EXPECT_EQ(text("button_skip"), "100");
    tap("button_skip");
    // One call is the join of the first clan, the other the join that follows the skip. The
    // attempt that was stopped by the wait sent none, or there would be three.
    EXPECT_EQ(network().calls("clanJoin").size(), 2u);
    EXPECT_EQ(membership().clan()->title(), "Silver Pines");
    EXPECT_EQ(player().starmoney(), starmoney - 100);
    EXPECT_NE(topWindow<ClanScreen>(), nullptr);
    expectModelMatchesFreshLogin();
}

// Two taps on Join that land in one frame, before the join has left and locked the screen, join once, where
// the server refused the second and failed the first with it onto the error screen.
TEST_F(ClanJourneys, AJoinTappedTwiceInOneFrameJoinsOnce) {
    loginPastTheClanLevel();
    // These are the steps of joinByTaps written out, because that helper ends with a single tap on
    // Join and this test needs the two taps as the first ones.
    gameNavigator().navigateToClan();
    rest();
    if (topWindowName().starts_with("guild_war_presentation")) {
        tap("button_ok");
        rest();
    }
    search("hearth");
    tapTwiceInOneFrame("button_join");
    EXPECT_EQ(network().calls("clanJoin").size(), 1u);
    EXPECT_TRUE(takeErrors().empty());
    // An assertion rather than an expectation, since the next line follows the pointer.
    ASSERT_NE(membership().clan(), nullptr);
    EXPECT_EQ(membership().clan()->title(), "Open Hearth");
    expectModelMatchesFreshLogin();
}

// Two taps that land in one frame, before the skip has left and locked the screen, pay for it once.
TEST_F(ClanJourneys, ASkipTappedTwiceInOneFrameIsPaidOnceAndTheJoinGoesOn) {
    loginPastTheClanLevel();
    joinByTaps("hearth");
    leaveByTaps();
    const int starmoney = player().starmoney();
    joinByTaps("pines");
    ASSERT_EQ(topWindowName(), "clan_enter_cooldown");
    tapTwiceInOneFrame("button_skip");
    EXPECT_EQ(network().calls("refillableSkipClanCooldown").size(), 1u);
    // The first clan's join and one more after the skip: the doubled tap must double neither the
    // payment nor the join that it sets going.
    EXPECT_EQ(network().calls("clanJoin").size(), 2u);
    EXPECT_EQ(membership().clan()->title(), "Silver Pines");
    EXPECT_EQ(player().starmoney(), starmoney - 100);
    EXPECT_TRUE(takeErrors().empty());
    expectModelMatchesFreshLogin();
}

TEST_F(ClanJourneys, ASkipOfTheWaitBeyondThePlayersGemsTakesTheWarningColourUntilHeHasThem) {
    loginPastTheClanLevel();
    joinByTaps("hearth");
    leaveByTaps();
    // The skip costs 100, so 50 gems leave the player short of it.
    arrange([](sandbox::Call& call) { call.player.set("starMoney", 50); });
    joinByTaps("pines");
    ASSERT_EQ(topWindowName(), "clan_enter_cooldown");
    // The colour is read from the button at each call, so the second check sees what the open
    // window shows then and not a value kept from the first.
    const auto dear = [] {
        return bound<CostButton>("button_skip").tf_item_cost->textColor() == VelmoraAssetFontColors::TOO_DEAR;
    };
    EXPECT_TRUE(dear());
    // The reward goes into the client's model alone, 50 + 1000 gems, and the server knows nothing
    // of it. That is why this test does not end with a comparison to a fresh login.
    player().takeReward(RewardData(Json::parse(R"({"starmoney": 1000})")));
    EXPECT_FALSE(dear()) << "once paid for";
}

// The day's cap on hand-ins is the player's: one who has reached it, leaves and joins another clan the same
// day finds nothing left to hand in there.
TEST_F(ClanJourneys, TheDaysHandInsGoAlongIntoTheNextClan) {
    loginPastTheClanLevel();
    joinByTaps("hearth");
    // Five items are in stock, but the day's count is set to 4 below the cap, so the cap runs out
    // before the items do.
    arrange([](sandbox::Call& call) {
        call.player["inventory"].objectAt("consumable").set("6", 5);
        call.player.objectAt("clanStat")
            .set("todayItemsActivity", call.rule("clan")["itemsActivityDailyCap"].asInt() - 4);
    });
    const auto openItems = [this] {
        gameNavigator().navigateToClan();
        rest();
        tap("button_activity");
        tap("button_items");
    };
    openItems();
    EXPECT_TRUE(showsText("Left today: 4"));
    // One item uses up the whole remainder: in the veteran's test two of them bring 8 points, so
    // one brings the 4 that are left.
    tap("row$0/button_plus");
    tap("button_give");

    GamePopupManager::closeAll();
    leaveByTaps();
    joinByTaps("pines");
    tap("button_skip");
    ASSERT_EQ(membership().clan()->title(), "Silver Pines");
    openItems();
    EXPECT_TRUE(showsText("Left today: 0"));
    // Items of the five are still in stock, so it is the day's cap, carried over from the former
    // clan, that disables the buttons.
    EXPECT_FALSE(bound<ClipButton>("row$0/button_plus").isEnabled());
    EXPECT_FALSE(bound<ClipButton>("button_give").isEnabled());
    EXPECT_EQ(network().calls("clanItemsForActivity").size(), 1u);
    expectModelMatchesFreshLogin();
}

TEST_F(ClanJourneys, AFounderPicksAFreeTitleAFlagAndALevel) {
    loginPastTheClanLevel();
    const int starmoney = player().starmoney();
    tap("button_clan");
    tap("button_create");
    // The refusal comes from the server, for the count of clanCreate calls further down includes
    // this attempt. Nothing may be charged for it.
    type("input_title", "Open Hearth");
    tap("button_create");
    EXPECT_TRUE(showsText("This title is already taken"));
    EXPECT_EQ(player().starmoney(), starmoney);
    tap("button_ok");

    tap("button_flag");
    // The flag is looked up and measured in the stage's coordinates at each call, so the height is
    // the one seen on the screen, with scaling included, even if the picture was replaced.
    const auto flagHeight = [] {
        return dynamic_cast<Sprite&>(element("flag")).getChildAt(0)->getBounds(&stage()).height;
    };
    const double firstHeight = flagHeight();
    tap("button_right$0");
    EXPECT_NEAR(flagHeight(), firstHeight, 1) << "each new flag keeps the size";
    tap("button_right$3");
    // The number has to be read before Apply, while the flag's window is still showing it.
    const std::string flagShown = text("tf_position$0");
    tap("button_apply");
    tap("button_plus");
    bound<ClipInput>("input_title").setText("");
    type("input_title", "Night Owls");
    // Clicked twice before the answer, the clan is founded once and no taken title is heard of.
    auto& founding = dynamic_cast<ClanCreatePopupMediator&>(*topWindow()->popupMediator());
    founding.action_create("Night Owls", {});
    founding.action_create("Night Owls", {});
    rest();
    EXPECT_EQ(network().calls("clanCreate").size(), 2u) << "the taken title's and this one";
    EXPECT_FALSE(showsText("This title is already taken"));

    EXPECT_NE(topWindow<ClanScreen>(), nullptr);
    EXPECT_EQ(membership().playerRole()->code, ClanRole::CODE_LEADER);
    EXPECT_EQ(membership().clan()->minLevel(), MechanicStorage::CLAN->teamLevel + 10);
    // The window counts flags from 1 and the model from 0, so a flag shown as 3 is stored as shape
    // 2.
    EXPECT_EQ(membership().clan()->icon().flagShape + 1, std::stoi(flagShown));
    // The price of founding is the cost of clan level 1. Taken from the balance at the start, it
    // also proves that neither the refused title nor the second click was charged.
    EXPECT_EQ(player().starmoney(), starmoney - DataStorage::level().getClanLevel(1)->levelUpCost.starmoney);
    expectModelMatchesFreshLogin();
}

TEST_F(ClanJourneys, ALeaderWhoDisbandsIsBackInTownAndFoundsAClanOfOne) {
    login(Profile::Veteran);
    tap("button_clan");
    ASSERT_NE(topWindow<ClanScreen>(), nullptr);
    openTheClanSettings();
    tap("button_disband");
    tap("button_ok");
    EXPECT_EQ(membership().clan(), nullptr);
    EXPECT_EQ(topWindow(), nullptr) << "the clan's town has nothing left for him";

    tap("button_clan");
    // The greeting may stand before the search for a player now without a clan, so it is dismissed
    // if it shows and the test goes on either way.
    if (topWindowName().starts_with("guild_war_presentation"))
        tap("button_ok");
    tap("button_create");
    type("input_title", "Lone Wolf");
    tap("button_create");
    EXPECT_NE(topWindow<ClanScreen>(), nullptr);
    EXPECT_EQ(membership().clan()->membersCount(), 1);
    EXPECT_EQ(membership().playerRole()->code, ClanRole::CODE_LEADER);
    gameNavigator().navigateToClan();
    rest();
    tapText("Members");
    EXPECT_TRUE(showsText("You are the clan's only member. Players of team level 15 and above"));
    tapText("Settings");
    tap("button_title");
    EXPECT_TRUE(showsText("This is your clan's title already."));
    // The unchanged title is answered by the client itself, without a request to the server.
    EXPECT_TRUE(network().calls("clanUpdateTitle").empty());
    tap("button_ok");
    expectModelMatchesFreshLogin();
}

// The client knows one push for a member put out of his clan, the leader's dismissal, which is also how he
// hears that the clan was disbanded; its text tells both.
TEST_F(ClanJourneys, ADismissedMemberIsToldAndTheClansWindowsClose) {
    // The member put out is the caller himself, and the one who dismisses him is the clan's owner,
    // as the last argument says.
    expectPutOutOfOpenHearth([](sandbox::Call& call, Json clan) {
        sandbox::dismissFromClan(call, clan, call.userId(), clan["ownerId"].asString());
    });
}

TEST_F(ClanJourneys, AMemberOfADisbandedClanIsToldAndTheClansWindowsClose) {
    expectPutOutOfOpenHearth(
        [](sandbox::Call& call, Json clan) { sandbox::disbandClan(call, clan, clan["ownerId"].asString()); });
}

// A leader cannot leave his clan; he hands the lead to another member, stays on as an officer, and may then
// go.
TEST_F(ClanJourneys, ALeaderHandsOverTheLeadAndMayThenLeave) {
    login(Profile::Veteran);
    openTheClanSettings();
    tap("button_leave");
    EXPECT_TRUE(showsText("A leader cannot leave. Hand the lead to another member on the Members page"));
    tap("button_ok");
    EXPECT_NE(membership().clan(), nullptr);
    tapText("Members");
    // The most active member, the warlord, stands first.
    tap("button_role");
    tapText("Leader");
    EXPECT_TRUE(showsText("Hand the lead of the clan to Ironward? Your own role becomes Officer"));
    EXPECT_EQ(text("tf_header"), "Hand over the lead");
    tap("button_ok");
    rest();
    const ClanPrivateInfoValueObject& clan = *membership().clan();
    // Yields 0 when no member has that name. It walks the list again at each call.
    const auto roleOf = [&](std::string_view name) {
        for (const auto& member : clan.members())
            if (member->nickname() == name)
                return member->clanRoleDesc()->code;
        return 0;
    };
    EXPECT_EQ(roleOf("Ironward"), ClanRole::CODE_LEADER);
    EXPECT_EQ(roleOf("Stormwarden"), ClanRole::CODE_OFFICER);
    // The member list and the player's own role are read separately, so both have to have followed
    // the change.
    EXPECT_EQ(membership().playerRole()->code, ClanRole::CODE_OFFICER);
    EXPECT_EQ(topWindowName(), "clan_info");
    EXPECT_EQ(find("button_role"), nullptr) << "an officer gives no roles";
    EXPECT_NE(find("button_dismiss"), nullptr) << "but dismisses members";
    expectModelMatchesFreshLogin();

    leaveByTaps();
    rest();
    EXPECT_EQ(membership().clan(), nullptr);
    EXPECT_EQ(cooldown().value(), 0);
    EXPECT_EQ(topWindow(), nullptr);
    expectModelMatchesFreshLogin();
}

TEST_F(ClanJourneys, AVeteranLeaderHandsInItemsAndRunsTheClan) {
    login(Profile::Veteran);
    // The rune window leads to the clan's activity while there is nothing to enchant with.
    arrange([](sandbox::Call& call) { call.player["inventory"].remove("consumable"); });
    PopupList::instance().dialog_runes(DataStorage::hero().getHeroById(1));
    rest();
    tap("button_go");
    EXPECT_EQ(topWindowName(), "clan_activity");
    EXPECT_TRUE(showsText(NumberUtils::numberToString(10000) + " points"));
    EXPECT_TRUE(showsText("Rewards reset in"));
    // Kept as the base for the hand-in below, since the sample clan's points are not fixed in this
    // test.
    const int activity = membership().clan()->activityPoints.value();
    EXPECT_TRUE(showsText(NumberUtils::numberToString(activity)));

    arrange([](sandbox::Call& call) { call.player["inventory"].objectAt("consumable").set("6", 5); });
    const int gold = player().gold();
    gameNavigator().navigateToClan();
    rest();
    tap("button_activity");
    tap("button_items");
    tap("row$0/button_plus");
    tap("row$0/button_plus");
    tap("button_give");
    // Two taps on plus hand in two items at once: 4 points and 400 gold for each make 8 points
    // gained and 800 gold paid.
    EXPECT_EQ(membership().clan()->activityPoints.value(), activity + 8);
    EXPECT_EQ(player().gold(), gold - 800);
    EXPECT_TRUE(showsText(NumberUtils::numberToString(activity + 8)));

    GamePopupManager::closeAll();
    gameNavigator().navigateToClan();
    rest();
    // Counts afresh from the current member list at each call, so it can be compared before and
    // after the promotion.
    auto officers = [this] {
        return std::ranges::count_if(membership().clan()->members(), [](const auto& member) {
            return member->clanRoleDesc()->code == ClanRole::CODE_OFFICER;
        });
    };
    const auto officersBefore = officers();
    tapText("Members");
    tap("button_role");
    tapText("Officer");
    tapText("Settings");
    bound<ClipInput>("input_description").setText("");
    type("input_description", "Lanterns up!");
    tap("button_save");
    EXPECT_TRUE(showsText("The clan's description and minimum team level are saved."));
    EXPECT_EQ(membership().clan()->description(), "Lanterns up!");
    EXPECT_EQ(officers(), officersBefore + 1);
    expectModelMatchesFreshLogin();
}

// A newcomer raised to every building's level who joins one of the server's own clans finds its town alive at
// the war's hour: its clanmates talk in its chat, its war runs against a rival, and every window opens on
// what it has.
TEST_F(ClanJourneys, ANewcomerWhoJoinsTheServersOwnClanFindsItsTownAliveAtTheWarsHour) {
    loginPastTheClanLevel();
    // The level is raised before joining, so that buildings closed to a low team level do not keep
    // windows shut in the round below.
    arrange([](sandbox::Call& call) { call.player.set("level", 60); });
    joinByTaps("pines");
    ASSERT_EQ(membership().clan()->title(), "Silver Pines");
    PlayerClanWarData& war = *player().clan->clanWarData;
    // The war's time is in seconds and the wait in milliseconds, with one second added to land
    // past the start: a war an hour away gives 3600 * 1000 + 1000 = 3601000. The value is widened
    // first so that the product does not overflow an int.
    waitLong(*this, (int64_t{war.time_nextWar()} - serverNow()) * 1000 + 1000);
    // The status is asked for explicitly, and the check below reads what the answer brought.
    complete(war.action_getStatus());
    ASSERT_TRUE(war.hasActiveWar());

    view().navigator->navigateTo(std::string("clanWarsSelectPopup"));
    rest();
    EXPECT_TRUE(showsText("Red Talon")) << topWindowName();
    GamePopupManager::closeAll();
    view().navigator->navigateTo(std::string("chats"));
    rest();
    tapText("Clan");
    EXPECT_TRUE(showsText("Dungeon run at eight, bring titans.")) << topWindowName();
    GamePopupManager::closeAll();
    rest();
    for (const WindowKey& key : view().navigator->keys()) {
        // Names the window's key in a failure, which would otherwise not tell which round of the
        // loop it came from.
        SCOPED_TRACE(key.toString());
        view().navigator->navigateTo(key);
        rest();
        // A window may refuse to open without the data it needs, and that one message is accepted;
        // any other error fails the test.
        for (const std::string& error : takeErrors())
            EXPECT_EQ(error, "KeyNavigator:: window refused its data");
        // The whole stage is searched and not just the top window, since an alert screen need not
        // be one of the popups.
        EXPECT_FALSE(std::ranges::any_of(
            shownObjects(stage()), [](DisplayObject* shown) { return as<AlertScreen>(shown) != nullptr; }));
        // Back is tried at most three times, so a window that does not close on it cannot hold the
        // loop forever; closeAll then clears what is left before the next key.
        for (int press = 0; press < 3 && topWindow(); ++press)
            pressBack();
        GamePopupManager::closeAll();
        rest();
    }
}

} // namespace
} // namespace velmora::test
