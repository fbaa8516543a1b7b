#include "base/formatters.h"
#include "base/game_timer.h"
#include "base/strings.h"
#include "clip/model/clip_asset.h"
#include "display/stage.h"
#include "display/text/text_block.h"
#include "features/clan/model/clan_commands.h"
#include "features/clan/model/clan_rules.h"
#include "features/clan/model/own_clan.h"
#include "features/clan/model/player_clan.h"
#include "features/clan/ui/clan_activity_popup.h"
#include "features/clan/ui/clan_flag.h"
#include "features/clan/ui/clan_info_popup.h"
#include "features/clan/ui/clan_search_popup.h"
#include "features/mail/model/player_mail.h"
#include "features/profile/model/users_manager.h"
#include "features/social/model/player_friends.h"
#include "game/assets/disabled_color_filter.h"
#include "game/assets/popup_theme.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/assets/typed_assets.h"
#include "game/config/game_context.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/rule_storage.h"
#include "game/device/platform_facade.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/server/command_manager.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/popup_base.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/shell/error_controller.h"
#include "game/ui/text/clip_input.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/widgets/clip_button.h"
#include "game/ui/widgets/popup_clip_base.h"
#include "game/ui/widgets/scrolled_list.h"
#include "sandbox/clans.h"
#include "support/client/player_driver.h"
#include "support/client/time_skips.h"

#include <set>

namespace velmora::test {
namespace {

class ClanWindows : public GameTest {
protected:
    void openTheClanInfo() {
        make<ClanInfoPopupMediator>(player())->open();
        rest();
    }

    /// The clan's window on one of its pages: "Members" or "Settings".
    void openTheClanPage(std::string_view page) {
        openTheClanInfo();
        tapText(page);
    }

    /// The public profile of the player's own clan, on its full record as the server sends it.
    void openTheClansProfile() {
        const int id = player().clan->clan()->id();
        make<ClanPublicInfoPopupMediator>(
            complete(core().commandManager->clan->clanGetInfo(id))->clanValueObject(), player())
            ->open();
        rest();
    }
};

// The purchase only marks the points for the window's life: each press tells the window again, and nothing is
// sent or spent.
TEST_F(ClanWindows, PaidActivityPointsShowTheirPriceButAreNeverBought) {
    login(Profile::Veteran);
    make<ClanActivityRewardPopupMediator>(player())->open();
    rest();
    EXPECT_FALSE(bound<ClipButton>("button_buy_points").isEnabled());
    EXPECT_TRUE(showsText("Not for sale"));
    auto& activity = dynamic_cast<ClanActivityRewardPopupMediator&>(*topWindow()->popupMediator());
    std::vector<std::string> heard;
    activity.signal_paidPointsUpdate.add(this, [&] { heard.push_back("paid"); });
    activity.signal_updatePoints.add(this, [&] { heard.push_back("points"); });
    const int starmoney = player().starmoney();
    const size_t calls = network().callNames().size();
    activity.action_purchasePoints();
    activity.action_purchasePoints();
    rest();
    EXPECT_EQ(network().callNames().size(), calls);
    EXPECT_TRUE(activity.paidPointsPurchased());
    EXPECT_EQ(heard, (std::vector<std::string>{"paid", "points", "paid", "points"}));
    EXPECT_TRUE(showsText("Noted; nothing spent"));
    EXPECT_EQ(player().starmoney(), starmoney);
    expectModelMatchesFreshLogin();

    make<ClanActivityRewardPopupMediator>(player())->open();
    rest();
    EXPECT_FALSE(
        dynamic_cast<ClanActivityRewardPopupMediator&>(*topWindow()->popupMediator()).paidPointsPurchased())
        << "a new window starts unmarked";
}

TEST_F(ClanWindows, AClanOnlyWindowClosesOnlyWhenTheClanIsGone) {
    login(Profile::Veteran);
    openTheClanInfo();
    player().clan->signal_clanUpdate.dispatch();
    EXPECT_EQ(topWindowName(), "clan_info");
    complete(core().commandManager->clan->clanDisband());
    EXPECT_EQ(topWindow(), nullptr);
}

// The sandbox's characters were last seen some hours ago; a client whose clock runs a second off the server's
// reads the same hours, rather than one fewer at every other poll.
TEST_F(ClanWindows, ACharactersHoursAwayReadTheSameWhicheverWayTheClientsClockIsOff) {
    login(Profile::Veteran);
    for (const int off : {-1, 1}) {
        GameTimer& clock = GameTimer::instance();
        clock.adjustServerTime((clock.currentServerTimeFrac() + off) * 1000, 0);
        openTheClanPage("Members");
        EXPECT_TRUE(showsText("Seen 3 h ago")) << "Thornmane, with the clock " << off << " s off";
        EXPECT_TRUE(showsText("Seen 9 h ago")) << "Ashsong, with the clock " << off << " s off";
        topWindow()->close();
        rest();
    }
}

// Behind an error screen the members' window asks no more who is online; the reload's window asks again, and
// a poll that crosses the player's leaving finds no one.
TEST_F(ClanWindows, WhoIsOnlineIsAskedOfAClanOnlyWhileTheGameGoesOn) {
    login(Profile::Veteran);
    openTheClanInfo();
    const auto asked = [this] { return network().calls("clanGetOnline").size(); };
    const size_t before = asked();
    ASSERT_GT(before, 0u);

    network().inject("getTime", Fault::Untrusted);
    core().commandManager->request("getTime");
    waitUntil([] { return ErrorController::instance().screen() != nullptr; });
    takeErrors();
    wait(3 * ClanOnlineUpdateManager::PERIOD_MS);
    EXPECT_EQ(asked(), before);

    ErrorController::instance().restartGame();
    waitUntil([] { return !ErrorController::instance().screen(); });
    settle();
    openTheClanInfo();
    EXPECT_EQ(asked(), before + 1);

    onServer([](sandbox::Call& call) { call.player.set("clanId", Json()); });
    wait(ClanOnlineUpdateManager::PERIOD_MS);
    settle();
    EXPECT_EQ(asked(), before + 2);
    EXPECT_THAT(takeErrors(), testing::IsEmpty());
}

TEST_F(ClanWindows, AClanByItsIdIsThePlayersOwnOrAnothersPublicCard) {
    login(Profile::Veteran);
    int own = 0;
    int other = 0;
    onServer([&](sandbox::Call& call) {
        own = sandbox::ownClan(call)["id"].asInt();
        other = sandbox::clanTitled(call, "Open Hearth")["id"].asInt();
    });
    ASSERT_NE(own, other);
    const std::pair<int, const char*> cases[] = {
        {-1, "clan_info"}, {own, "clan_info"}, {other, "clan_public_info"}};
    for (const auto& [id, window] : cases) {
        gameNavigator().navigateToClanById(id);
        rest();
        EXPECT_EQ(topWindowName(), window) << id;
        GamePopupManager::closeAll();
        rest();
    }

    complete(core().commandManager->clan->clanDisband());
    gameNavigator().navigateToClanById();
    rest();
    EXPECT_EQ(topWindow(), nullptr) << "a player without a clan has none of his own to show";
}

// Without rune stones the list's place says so, and where they come from.
TEST_F(ClanWindows, HandingInWithoutRuneStonesSaysWhereTheyComeFrom) {
    login(Profile::Veteran);
    make<ClanItemForActivityPopupMediator>(player())->open();
    rest();
    EXPECT_FALSE(isShown("tf_none_hint")) << "a member with stones sees them listed";

    arrange([](sandbox::Call& call) {
        for (const char* stone : {"5", "6", "7"})
            call.player.objectAt("inventory").objectAt("consumable").remove(stone);
    });
    make<ClanItemForActivityPopupMediator>(player())->open();
    rest();
    EXPECT_TRUE(showsText("You have no runestones."));
    EXPECT_TRUE(showsText("Runestones come from the clan's activity rewards"));
    const double listTop = element("tf_text").getBounds(nullptr).bottom();
    const double listBottom = element("tf_points").getBounds(nullptr).y;
    EXPECT_LT(element("tf_none").getBounds(nullptr).y, (listTop + listBottom) / 2)
        << "the words stand at the foot of the empty list";
    EXPECT_FALSE(bound<ClipButton>("button_give").isEnabled());
}

// A plus that could add no stone, at what the player owns or at the day's cap, looked as if it could, and a
// click on it did nothing: it is dimmed, as is the minus of a stone not chosen.
TEST_F(ClanWindows, TheHandInsStepsAreDimmedWhereTheyCanChangeNothing) {
    login(Profile::Veteran);
    const int cap = DataStorage::rule().clanRule->itemsActivityDailyCap;
    arrange([cap](sandbox::Call& call) {
        call.player["inventory"].objectAt("consumable").set("6", 1);
        call.player.objectAt("clanStat").set("todayItemsActivity", cap - 10);
    });
    make<ClanItemForActivityPopupMediator>(player())->open();
    rest();
    const auto enabled = [](std::string_view path) { return bound<ClipButton>(path).isEnabled(); };
    ASSERT_EQ(text("row$1/tf_name"), "Runestone");
    ASSERT_EQ(text("row$2/tf_name"), "Great Runestone");
    EXPECT_FALSE(enabled("row$1/button_minus"));
    EXPECT_TRUE(enabled("row$1/button_plus"));
    EXPECT_FALSE(enabled("row$2/button_plus")) << "a Great Runestone's 20 points pass the 10 left today";

    tap("row$1/button_plus");
    EXPECT_EQ(text("row$1/tf_amount"), "1");
    EXPECT_TRUE(enabled("row$1/button_minus"));
    EXPECT_FALSE(enabled("row$1/button_plus")) << "the player's only Runestone is chosen";
}

/// A social network that has told its friend lists.
class FriendlyFacade : public PlatformFacade {
public:
    using PlatformFacade::setFriends;
};

// The search lists no clans of friends: the panel under their header says why, as the case is.
TEST_F(ClanWindows, TheFriendsPanelSaysWhyItShowsNoClan) {
    login();
    make<ClanSearchPopupMediator>(player())->open();
    rest();
    EXPECT_EQ(text("tf_list_friends_empty"),
              "Friends come from a social network, and this game is not connected to one.");
    // Each panel stands a gap below its header, and the two headers are written alike.
    EXPECT_NEAR(element("tf_list_header_2").getBounds(nullptr).bottom(),
                element("tf_list_header_1").getBounds(nullptr).bottom(), 0.5)
        << "the friends' header, and the panel under it, stand level with the clans' beside them";

    const auto facade = make<FriendlyFacade>();
    facade->setFriends(PlatformFacade::Users{{.id = "A"}, {.id = "B"}}, PlatformFacade::Users{});
    core().context->platformFacade = facade;
    const auto friendIn = [](const char* id, int clanId) {
        return std::pair{
            Json::object({{"id", id}, {"currentUserId", std::string("u") + id}}),
            Json::object({{"id", std::string("u") + id}, {"accountId", id}, {"clanId", clanId}})};
    };
    const struct {
        std::vector<std::pair<Json, Json>> friends;
        std::string note;
    } cases[] = {
        {{}, "None of your friends plays yet."},
        {{friendIn("1", 0)}, "None of your friends is in a clan yet."},
        {{friendIn("1", 7), friendIn("2", 0), friendIn("3", 9)}, "Friends in a clan: 2"},
    };
    for (const auto& [friends, note] : cases) {
        Json answer = Json::object({{"accounts", Json::array()}, {"users", Json::array()}});
        for (const auto& [account, user] : friends) {
            answer["accounts"].push(account);
            answer["users"].push(user);
        }
        player().friends = make<PlayerFriendData>();
        player().friends->init(answer, *facade);
        EXPECT_EQ(make<ClanSearchPopupMediator>(player())->friendsNote(), note);
    }
}

// The recommended clans stand clear of their list's frame, above the first and below the last, by at least
// the gap between two of them, as the rows of the mail and of the barred players do.
TEST_F(ClanWindows, TheRecommendedClansStandClearOfTheirFrame) {
    login(Profile::Veteran);
    make<ClanSearchPopupMediator>(player())->open();
    rest();
    GameScrolledList& clans = *bound<GameScrolledListClip>("clan_list_search").list;
    ASSERT_GT(clans.dataProvider()->length(), 1);
    const Rect frame = element("clan_list_search/list_backdrop").getBounds(&stage());
    const auto row = [&](int index) { return clans.rendererAt(index)->getBounds(&stage()); };
    const double gap = row(1).y - row(0).bottom();
    EXPECT_GE(row(0).y - frame.y, gap);
    clans.setVerticalScrollPosition(clans.maxVerticalScrollPosition());
    rest();
    EXPECT_GE(frame.bottom() - row(clans.dataProvider()->length() - 1).bottom(), gap);
}

constexpr std::string_view LEADER_ONLY = "Only the leader may change the clan's title, flag and settings.";

// Opens the own clan's settings and types into its title; true when the title took what was typed.
bool typesIntoTheClansSettings(PlayerDriver& driver) {
    make<ClanInfoPopupMediator>(GameModel::player())->open();
    driver.rest();
    driver.tapText("Settings");
    const std::string title = PlayerDriver::bound<ClipInput>("input_title").text();
    driver.type("input_title", "x");
    return PlayerDriver::bound<ClipInput>("input_title").text() != title;
}

// Whether the settings' title and description are drawn on greyed boxes, as a field not to be typed into is.
bool theSettingsLookReadOnly() {
    const auto greyed = [](const char* name) {
        const DisplayObject* box = PlayerDriver::bound<ClipInput>(name).box();
        return box && as<DisabledColorFilter>(box->filter());
    };
    const bool title = greyed("input_title");
    EXPECT_EQ(greyed("input_description"), title);
    return title;
}

// The settings are the leader's alone: a member may not type into them, they look so, and the page says so.
TEST_F(ClanWindows, AMemberIsToldThatOnlyTheLeaderChangesTheSettings) {
    loginArranged(Profile::New, [](sandbox::Call& call) {
        call.player.set("level", 20);
        sandbox::enrol(sandbox::clanTitled(call, "Open Hearth"), call.player, ClanRole::CODE_MEMBER);
    });
    EXPECT_FALSE(typesIntoTheClansSettings(*this));
    EXPECT_TRUE(theSettingsLookReadOnly());
    EXPECT_TRUE(showsText(LEADER_ONLY));
}

TEST_F(ClanWindows, TheLeaderEditsTheSettingsUntold) {
    login(Profile::Veteran);
    EXPECT_TRUE(typesIntoTheClansSettings(*this));
    EXPECT_FALSE(theSettingsLookReadOnly());
    EXPECT_FALSE(showsText(LEADER_ONLY));
}

// The members page says under the list what the player's role may not do to the others, so that rows without
// buttons are not a puzzle.
TEST_F(ClanWindows, TheMembersPageSaysWhatThePlayersRoleMayNotDo) {
    const struct {
        int role;
        const char* says;
        bool roleButtons, dismissButtons;
    } cases[] = {
        {ClanRole::CODE_LEADER, "Click a name to see the member's card.", true, true},
        {ClanRole::CODE_WARLORD, "may dismiss and bar the members below it, but gives no roles.", false,
         true},
        {ClanRole::CODE_OFFICER, "may dismiss and bar the members below it, but gives no roles.", false,
         true},
        {ClanRole::CODE_MEMBER, "may not give roles to the others, dismiss or bar them.", false, false},
    };
    login(Profile::Veteran);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.role);
        arrange([&c](sandbox::Call& call) { call.player.set("clanRole", c.role); });
        openTheClanPage("Members");
        EXPECT_TRUE(showsText(c.says));
        EXPECT_EQ(find("button_role") != nullptr, c.roleButtons);
        EXPECT_EQ(find("button_dismiss") != nullptr, c.dismissButtons);
        GamePopupManager::closeAll();
        rest();
    }
}

// A plain member's rows have no buttons, and their columns stood where the leader's do, before an empty
// right half of the row: they spread over the buttons' room instead, until a role gives him someone to
// manage.
TEST_F(ClanWindows, APlainMembersRowsSpreadTheirColumnsOverTheButtonsRoom) {
    login(Profile::Veteran);
    openTheClanPage("Members");
    const double buttonsStart = find("button_role")->getBounds(nullptr).x;
    GamePopupManager::closeAll();
    rest();

    arrange([](sandbox::Call& call) { call.player.set("clanRole", ClanRole::CODE_MEMBER); });
    openTheClanPage("Members");
    EXPECT_EQ(find("button_role"), nullptr);
    EXPECT_GT(find("tf_activity")->getBounds(nullptr).right(), buttonsStart);

    // Made an officer with the page open, he finds the buttons for the members below him.
    takeClanRole(ClanRole::CODE_OFFICER);
    rest();
    EXPECT_NE(find("button_dismiss"), nullptr);
    EXPECT_LT(find("tf_activity")->getBounds(nullptr).right(), buttonsStart);
}

// A clanmate back in the game a few minutes ago read "Seen within the h...": the longest of the last-seen
// texts ran past its column in a plain member's rows. It reads whole there and in the leader's.
TEST_F(ClanWindows, AClanmateSeenWithinTheHourReadsSoWhole) {
    login(Profile::Veteran);
    arrange([](sandbox::Call& call) {
        const std::vector<std::string> members = sandbox::ownClan(call)["members"].asStrings();
        const auto other = std::ranges::find_if(members, [&](const auto& id) { return id != call.userId(); });
        Json user = call.user(*other);
        user.remove("hoursAway");
        user.set("lastLoginTime", call.now - sandbox::HOUR / 6);
    });
    for (const int role : {ClanRole::CODE_LEADER, ClanRole::CODE_MEMBER}) {
        SCOPED_TRACE(role);
        arrange([role](sandbox::Call& call) { call.player.set("clanRole", role); });
        openTheClanPage("Members");
        int seen = 0;
        for (DisplayObject* object : shownObjects(*topWindow())) {
            const auto* label = dynamic_cast<ClipLabel*>(object);
            if (!label || label->name() != "tf_last_seen" || label->text() != "Seen within the hour")
                continue;
            ++seen;
            EXPECT_FALSE(label->isTruncated());
        }
        EXPECT_EQ(seen, 1);
        GamePopupManager::closeAll();
        rest();
    }
}

// The clan's gifts are the leader's to send; a member is told that they wait and who sends them.
TEST_F(ClanWindows, TheClansGiftsAreSentByTheLeaderAndAwaitedByAMember) {
    constexpr const char* WAITING = "Gifts waiting: 2. The leader sends them to the most active members.";
    login(Profile::Veteran);
    openTheClanInfo();
    EXPECT_TRUE(showsText("Send gifts (2)"));
    EXPECT_FALSE(showsText(WAITING));

    arrange([](sandbox::Call& call) { call.player.set("clanRole", ClanRole::CODE_MEMBER); });
    openTheClanInfo();
    EXPECT_FALSE(showsText("Send gifts (2)"));
    EXPECT_TRUE(showsText(WAITING));
}

// The leader is told whom the gifts reached: the members that the request named, and nobody else.
TEST_F(ClanWindows, SentGiftsNameTheirReceivers) {
    login(Profile::Veteran);
    openTheClanInfo();
    tap("button_gifts");
    ASSERT_EQ(topWindowName(), "message_popup");
    const std::vector<std::string> receivers = network().calls("clanSendGifts").front()["ids"].asStrings();
    ASSERT_EQ(receivers.size(), 2u);
    const std::string told = text("tf_message");
    for (const Ref<ClanMemberValueObject>& member : player().clan->clan()->members())
        EXPECT_EQ(told.find(member->nickname()) != std::string::npos, contains(receivers, member->id()))
            << member->nickname() << " in: " << told;
}

// A game that stutters lets two taps land in one frame, before the first request has left or locked the
// screen: the day's gifts are sent once, and a hand-in of one stone of many is handed in and paid once.
TEST_F(ClanWindows, GiftsAndAHandInTappedTwiceInOneFrameGoOnce) {
    login(Profile::Veteran);
    openTheClanInfo();
    tapTwiceInOneFrame("button_gifts");
    EXPECT_EQ(network().calls("clanSendGifts").size(), 1u);
    EXPECT_TRUE(takeErrors().empty());

    GamePopupManager::closeAll();
    arrange([](sandbox::Call& call) { call.player["inventory"].objectAt("consumable").set("6", 5); });
    const int gold = player().gold();
    const auto handIn = make<ClanItemForActivityPopupMediator>(player());
    handIn->open();
    rest();
    tap("row$0/button_plus");
    const int cost = handIn->goldCost();
    tapTwiceInOneFrame("button_give");
    EXPECT_EQ(network().calls("clanItemsForActivity").size(), 1u);
    EXPECT_EQ(player().gold(), gold - cost);
    EXPECT_TRUE(takeErrors().empty());
    expectModelMatchesFreshLogin();
}

// Others' points reach the server and not this client: the window opens on the server's count of the day's
// activity and of each member's, where it would keep what the login had seen.
TEST_F(ClanWindows, TheClansWindowOpensOnTheServersCountOfActivity) {
    login(Profile::Veteran);
    int points = 0;
    onServer([&](sandbox::Call& call) {
        Json clan = sandbox::ownClan(call);
        points = clan["activityPoints"].asInt() + 150;
        clan.set("activityPoints", points);
        for (const std::string& id : clan["members"].asStrings())
            if (id != call.player["id"].asString())
                call.document("user", id).objectAt("clanStat").set("activitySum", 7777);
    });
    openTheClanInfo();
    EXPECT_TRUE(showsText("Activity today: " + NumberUtils::numberToString(points)));
    for (const Ref<ClanMemberValueObject>& member : player().clan->clan()->members())
        if (member->id() != player().id())
            EXPECT_EQ(member->activitySum(), 7777 + member->todayActivity()) << member->id();
}

// The veteran's clan has barred a former member: the settings count him, and the leader lifts the bar.
// The barred list names whom the clan has barred; the leader lifts one bar at a time, and a member only reads
// it.
TEST_F(ClanWindows, TheLeaderLiftsTheBarOnAFormerMemberByName) {
    login(Profile::Veteran);
    openTheClanPage("Members");
    tap("button_bar");
    tap("button_ok");
    rest();
    tapText("Settings");
    EXPECT_TRUE(showsText("Barred players: 2"));
    tap("button_lift");
    rest();
    ASSERT_EQ(topWindowName(), "clan_black_list");
    EXPECT_TRUE(showsText("Slyfen"));
    EXPECT_TRUE(showsText("Ironward")) << "the member just barred";

    // The bar of longest standing comes first.
    tap("button_lift");
    rest();
    EXPECT_EQ(player().clan->clan()->blackList.userIds().size(), 1u);
    EXPECT_FALSE(showsText("Slyfen"));
    EXPECT_TRUE(showsText("Ironward"));
    expectModelMatchesFreshLogin();

    arrange([](sandbox::Call& call) { call.player.set("clanRole", ClanRole::CODE_MEMBER); });
    make<ClanBlackListPopupMediator>(player())->open();
    rest();
    EXPECT_TRUE(showsText("Ironward"));
    EXPECT_EQ(find("button_lift"), nullptr);
    EXPECT_TRUE(showsText("Your role in the clan may read this list but not lift a bar."));
    const double readOnlyHeight = topWindow()->height();
    const double underWords = readOnlyHeight - find("tf_rights")->getBounds(topWindow()).bottom();

    arrange([](sandbox::Call& call) {
        sandbox::ownClan(call).set("blackList", Json::array());
        call.player.set("clanRole", ClanRole::CODE_LEADER);
    });
    make<ClanBlackListPopupMediator>(player())->open();
    rest();
    EXPECT_TRUE(showsText("No one is barred from the clan."));
    EXPECT_FALSE(showsText("Your role in the clan may read this list but not lift a bar."));
    EXPECT_LT(topWindow()->height(), readOnlyHeight);
    EXPECT_NEAR(topWindow()->height() - find("barred")->getBounds(topWindow()).bottom(), underWords, 1)
        << "no empty band is kept for the words";
}

// A clan bars a few players at most, and the list stood as a tall box with a row or two at its top: it is as
// tall as its rows, and the window shortens by a row as a bar is lifted.
TEST_F(ClanWindows, TheBarredListIsAsTallAsItsRows) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        Json clan = sandbox::ownClan(call);
        clan.arrayAt("blackList").push(clan["members"][1]);
    });
    make<ClanBlackListPopupMediator>(player())->open();
    rest();
    const double twoRows = topWindow()->height();
    tap("button_lift");
    rest();
    ASSERT_EQ(player().clan->clan()->blackList.userIds().size(), 1u);
    EXPECT_LT(topWindow()->height(), twoRows);
    const double underTheRow =
        find("barred")->getBounds(nullptr).bottom() - find("button_lift")->getBounds(nullptr).bottom();
    EXPECT_LT(underTheRow, 30) << "the list's foot stands close under its one row";
}

// Two taps on a bar that land in one frame, before the lift has left and locked the screen, lift it once.
TEST_F(ClanWindows, ALiftTappedTwiceInOneFrameIsSentOnce) {
    login(Profile::Veteran);
    make<ClanBlackListPopupMediator>(player())->open();
    rest();
    const size_t barred = player().clan->clan()->blackList.userIds().size();
    ASSERT_GE(barred, 1u);
    tapTwiceInOneFrame("button_lift");
    EXPECT_EQ(network().calls("clanRemoveFromBlackList").size(), 1u);
    EXPECT_EQ(player().clan->clan()->blackList.userIds().size(), barred - 1);
    expectModelMatchesFreshLogin();
}

// An officer who loses the right to lift a bar while the list is open is left no button that the sandbox
// would refuse, and is told why; one given it back finds the buttons again.
TEST_F(ClanWindows, TheBarredListFollowsARoleChangedWhileItIsOpen) {
    loginArranged(Profile::Veteran,
                  [](sandbox::Call& call) { call.player.set("clanRole", ClanRole::CODE_OFFICER); });
    make<ClanBlackListPopupMediator>(player())->open();
    rest();
    ASSERT_NE(find("button_lift"), nullptr);
    takeClanRole(ClanRole::CODE_MEMBER);
    rest();
    EXPECT_EQ(find("button_lift"), nullptr);
    EXPECT_TRUE(showsText("Your role in the clan may read this list but not lift a bar."));
    takeClanRole(ClanRole::CODE_OFFICER);
    rest();
    EXPECT_NE(find("button_lift"), nullptr);
    EXPECT_FALSE(showsText("Your role in the clan may read this list but not lift a bar."));
}

// A member who leaves the clan while the leader is deciding about him takes the role picker with him, and the
// questions of dismissing him or handing him the lead then send nothing that the sandbox would refuse; a bar
// still bars him. A question answered by a role that has meanwhile lost its right sends nothing either, and
// says why.
TEST_F(ClanWindows, WhatIsAskedAboutAMemberWhoLeavesMeanwhileSendsNothingForHim) {
    login(Profile::Veteran);
    openTheClanPage("Members");
    const auto leaves = [this](std::string_view name) {
        onServer([name](sandbox::Call& call) {
            const Json clan = sandbox::ownClan(call);
            for (const std::string& id : clan["members"].asStrings())
                if (call.user(id)["name"] == name)
                    sandbox::dismissFromClan(call, clan, id, id);
        });
        rest();
    };
    // The first row is the most active member's, the warlord's.
    tap("button_role");
    ASSERT_EQ(topWindowName(), "clan_change_role");
    leaves("Ironward");
    EXPECT_NE(topWindowName(), "clan_change_role");

    // The member whom the open question names.
    const auto asked = [this] {
        for (const auto& member : player().clan->clan()->members())
            if (member->id() != player().id() &&
                text("tf_message").find(member->nickname()) != std::string::npos)
                return member->nickname();
        return std::string();
    };
    const struct {
        const char* button;
        const char* call;
    } questions[] = {{"button_role", "clanChangeRole"}, {"button_dismiss", "clanDismissMember"}};
    for (const auto& [button, call] : questions) {
        tap(button);
        if (std::string_view(button) == "button_role")
            tapText("Leader");
        const std::string name = asked();
        ASSERT_FALSE(name.empty()) << button;
        leaves(name);
        tap("button_ok");
        rest();
        EXPECT_TRUE(network().calls(call).empty()) << button;
        EXPECT_TRUE(takeErrors().empty()) << button;
    }
    EXPECT_EQ(player().clan->playerRole()->code, ClanRole::CODE_LEADER);

    tap("button_bar");
    const std::string name = asked();
    const std::string barred = [&] {
        for (const auto& member : player().clan->clan()->members())
            if (member->nickname() == name)
                return member->id();
        return std::string();
    }();
    leaves(name);
    tap("button_ok");
    rest();
    EXPECT_TRUE(contains(player().clan->clan()->blackList.userIds(), barred));
    EXPECT_TRUE(network().calls("clanDismissMember").empty());
    EXPECT_TRUE(takeErrors().empty());

    // Nor is anything sent by a role that has lost the right while the question stood.
    takeClanRole(ClanRole::CODE_WARLORD);
    rest();
    tap("button_bar");
    takeClanRole(ClanRole::CODE_MEMBER);
    rest();
    tap("button_ok");
    rest();
    EXPECT_EQ(network().calls("clanAddToBlackList").size(), 1u);
    EXPECT_TRUE(network().calls("clanDismissMember").empty());
    EXPECT_TRUE(showsText("Your role in the clan no longer allows this."));
    EXPECT_TRUE(takeErrors().empty());
}

// A member goes only once the leader has said yes to a question that names him and what is done to him.
TEST_F(ClanWindows, TheLeaderIsAskedByNameBeforeAMemberIsDismissedOrBarred) {
    login(Profile::Veteran);
    openTheClanPage("Members");
    const struct {
        const char* button;
        const char* question;
        bool barred;
    } cases[] = {
        {"button_dismiss", " from the clan?", false},
        {"button_bar", " from the clan and bar them from joining it again?", true},
    };
    for (const auto& [button, question, barred] : cases) {
        ClanPrivateInfoValueObject& clan = *player().clan->clan();
        std::set<std::string> before;
        for (const auto& member : clan.members())
            before.insert(member->nickname());
        const size_t bars = clan.blackList.userIds().size();
        tap(button);
        const std::string asked = text("tf_message");
        tap("button_ok");
        for (const auto& member : clan.members())
            before.erase(member->nickname());
        ASSERT_EQ(before.size(), 1u) << button;
        EXPECT_EQ(asked, "Dismiss " + *before.begin() + question);
        EXPECT_EQ(clan.blackList.userIds().size(), bars + (barred ? 1 : 0)) << button;
    }
    expectModelMatchesFreshLogin();
}

// A member's name opens their card, which tells them from the others; the buttons of the row keep their own.
TEST_F(ClanWindows, AMembersNameOpensTheirCard) {
    login(Profile::Veteran);
    openTheClanPage("Members");
    const std::string name = text("tf_name");
    tap("button_role");
    EXPECT_EQ(topWindowName(), "clan_change_role");
    pressBack();

    tap("tf_name");
    ASSERT_EQ(topWindowName(), "chat_user_info");
    EXPECT_EQ(text("tf_nickname"), name);
    EXPECT_EQ(text("tf_clan"), "Clan: " + player().clan->clan()->title());
    pressBack();
    EXPECT_EQ(topWindowName(), "clan_info");
}

// The player's own row follows his rename, avatar and border while the members page is open, and is so when
// the window is opened next; the others learn it from the server.
TEST_F(ClanWindows, ThePlayersOwnRowFollowsHisRenameAvatarAndBorder) {
    login(Profile::Veteran);
    auto window = make<ClanInfoPopupMediator>(player());
    window->open();
    rest();
    int redrawn = 0;
    window->signal_membersUpdate.add(this, [&redrawn] { ++redrawn; });
    UserService& users = core().users->service();
    complete(users.setName("Dawnkeeper"));
    complete(users.setAvatar(5));
    complete(users.setBorder(1));
    EXPECT_EQ(redrawn, 3);
    const ClanMemberValueObject& self = *player().clan->clan()->getMemberById(player().id());
    EXPECT_EQ(self.nickname(), "Dawnkeeper");
    EXPECT_EQ(self.avatarId(), 5);
    EXPECT_EQ(self.borderId(), 1);
    GamePopupManager::closeAll();
    rest();
    // The rename is the server's too: the client started anew finds it among the clan's members.
    restart();
    EXPECT_EQ(player().clan->clan()->getMemberById(player().id())->nickname(), "Dawnkeeper");
}

// The role names stand from the highest role down, and each field renames the role that it shows.
TEST_F(ClanWindows, TheRoleNamesStandByRankAndRenameTheirOwnRole) {
    login(Profile::Veteran);
    openTheClanPage("Settings");
    const auto fields = [] {
        std::vector<std::string> names;
        for (int index = 0; index < 4; ++index)
            names.push_back(bound<ClipInput>(concat("input_role$", index)).text());
        return names;
    };
    ASSERT_EQ(fields(), (std::vector<std::string>{"Leader", "Warlord", "Officer", "Member"}));

    const int starmoney = player().starmoney();
    tap("input_role$1");
    pressKey(Key::End);
    typeText(" Marshal");
    tap("button_role_names");
    EXPECT_TRUE(showsText("The roles' new names are saved."));
    EXPECT_EQ(player().starmoney(), starmoney - DataStorage::rule().clanRule->changeRoleNamesCost.starmoney);
    const auto roleName = [this](int code) {
        return player().clan->clan()->roleNames().getRoleString(DataStorage::clanRole().getByCode(code));
    };
    EXPECT_EQ(roleName(ClanRole::CODE_WARLORD), "Warlord Marshal");
    EXPECT_EQ(roleName(ClanRole::CODE_OFFICER), "Officer");
    EXPECT_EQ(roleName(ClanRole::CODE_LEADER), "Leader");
    EXPECT_EQ(roleName(ClanRole::CODE_MEMBER), "Member");
    expectModelMatchesFreshLogin();

    // A name that looks like markup reads as typed on the role buttons, which draw markup.
    arrange([](sandbox::Call& call) {
        Json clan = call.document("clan", call.player["clanId"].asString());
        clan.objectAt("roleNames").set("officer", "^{0 255 0}^Green");
    });
    const Ref<ClanMemberValueObject> member = player().clan->clan()->members().front();
    const auto roles = make<ClanChangeRolePopupMediator>(player(), member);
    EXPECT_EQ(roles->roleName(DataStorage::clanRole().getByCode(ClanRole::CODE_OFFICER)),
              "\u02C6{0 255 0}\u02C6Green");
}

// A member's name that looks like markup reads as written in the role picker's title, which draws markup.
TEST_F(ClanWindows, TheRolePickersTitleNamesTheMemberAsHisNameIsWritten) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        for (const std::string& id : sandbox::ownClan(call)["members"].asStrings())
            if (call.user(id)["name"] == "Ironward")
                call.user(id).set("name", "^{255 0 0}^Ironward");
    });
    openTheClanPage("Members");
    // The first row is the most active member's, the warlord's.
    tap("button_role");
    ASSERT_EQ(topWindowName(), "clan_change_role");
    EXPECT_TRUE(showsText("Role of \u02C6{255 0 0}\u02C6Ironward"));
}

// Saving the role names or the flag that the clan already has would charge for nothing: the window says so,
// and nothing is sent.
TEST_F(ClanWindows, TheLeaderIsToldThatUnchangedNamesOrFlagCostNothing) {
    login(Profile::Veteran);
    openTheClanPage("Settings");
    const int starmoney = player().starmoney();
    const size_t calls = network().callNames().size();
    tap("button_role_names");
    EXPECT_TRUE(showsText("These are the roles' names already."));
    tap("button_ok");
    tap("button_flag");
    tap("button_buy");
    EXPECT_TRUE(showsText("This is your clan's flag already."));
    rest();
    EXPECT_EQ(network().callNames().size(), calls);
    EXPECT_EQ(player().starmoney(), starmoney);
}

// A second tap before the answer would send the flag again, which the sandbox refuses as the one the clan
// flies by then: the flag is bought once.
TEST_F(ClanWindows, ANewFlagTappedTwiceInOneFrameIsBoughtOnce) {
    login(Profile::Veteran);
    openTheClanPage("Settings");
    tap("button_flag");
    tap("button_right$0");
    const int starmoney = player().starmoney();
    tapTwiceInOneFrame("button_buy");
    rest();
    EXPECT_EQ(network().calls("clanUpdateIcon").size(), 1u);
    EXPECT_EQ(player().starmoney(), starmoney - DataStorage::rule().clanRule->changeIconCost.starmoney);
    EXPECT_TRUE(takeErrors().empty());
    expectModelMatchesFreshLogin();
}

// A click within a box's plate but off its text, up to the plate's corners, types in that box.
TEST_F(ClanWindows, AClickAnywhereOnASettingsBoxTypesInIt) {
    login(Profile::Veteran);
    openTheClanPage("Settings");
    for (const char* name : {"input_title", "input_description", "input_role$0", "input_role$3"}) {
        ClipInput& input = bound<ClipInput>(name);
        const DisplayObject& plate = *input.parent()->getChildAt(input.parent()->getChildIndex(&input) - 1);
        const Rect drawn = plate.getBounds(nullptr);
        ASSERT_FALSE(input.getBounds(nullptr).contains(drawn.topLeft() + Point{2, 2})) << name;
        for (const Point corner :
             {drawn.topLeft() + Point{2, 2}, Point{drawn.right() - 2, drawn.bottom() - 2}}) {
            input.setText("");
            StageDriver::tap(corner);
            typeText("Rook");
            EXPECT_EQ(input.text(), "Rook") << name << " at " << corner.x << "," << corner.y;
        }
    }
}

// A role's name of blanks alone would show as nothing: the window asks for a name and sends nothing, and the
// sandbox refuses such a name sent past the window before its price is taken.
TEST_F(ClanWindows, ARoleNameOfBlanksAloneIsRefusedOnBothSides) {
    login(Profile::Veteran);
    openTheClanPage("Settings");
    const int starmoney = player().starmoney();
    bound<ClipInput>("input_role$2").setText("   ");
    tap("button_role_names");
    EXPECT_TRUE(showsText("Give each role a name, or clear its box to keep the name it has."));
    rest();
    EXPECT_TRUE(network().calls("clanUpdateRoleNames").empty());

    for (const char* name : {"   ", "\t\n", ""})
        EXPECT_EQ(
            refusal("clanUpdateRoleNames",
                    Json::object({{"roleNames", Json::object({{"officer", name}, {"member", "Rank"}})}})),
            "InvalidArgument")
            << '"' << name << '"';
    EXPECT_EQ(player().starmoney(), starmoney);
    expectModelMatchesFreshLogin();
}

// A window's ribbon grows with its title; one that names a member of the longest name ran under the close
// button of the narrow role window. It is cut short of the button, and a clan's longest title stays whole on
// the wide clan window.
TEST_F(ClanWindows, AWindowsTitleThatNamesAPlayerStopsShortOfTheCloseButton) {
    login(Profile::Veteran);
    const std::string name(16, 'W'), title(20, 'W');
    arrange([&](sandbox::Call& call) {
        Json clan = sandbox::ownClan(call);
        clan.set("title", title);
        for (const std::string& id : clan["members"].asStrings()) {
            Json member = call.user(id);
            member.set("clanTitle", title);
            if (member["name"] == "Ironward")
                member.set("name", name);
        }
    });
    const auto ribbon = []() -> PopupTitle& {
        for (DisplayObject* object : shownObjects(element("header_layout_container")))
            if (auto* found = dynamic_cast<PopupTitle*>(object))
                return *found;
        throw std::runtime_error("the window has no title");
    };
    openTheClanInfo();
    EXPECT_EQ(ribbon().text(), title);
    EXPECT_FALSE(ribbon().isTruncated());
    tapText("Members");
    // The most active member, the warlord, stands first.
    tap("button_role");
    ASSERT_EQ(topWindowName(), "clan_change_role");
    EXPECT_EQ(ribbon().text(), concat("Role of ", name));
    EXPECT_TRUE(ribbon().isTruncated());
    // The ribbon's tail may reach under the button's near half, as a short title's does in a narrow window.
    const Rect close = element("button_close").getBounds(nullptr);
    EXPECT_LE(ribbon().getBounds(nullptr).right(), close.x + close.width / 2);
}

// Clicked again before the answer, a paid change is bought once; sent again past the window, the same title
// is refused by the sandbox before its price is taken.
TEST_F(ClanWindows, APaidChangeClickedTwiceIsBoughtOnce) {
    login(Profile::Veteran);
    const auto window = make<ClanInfoPopupMediator>(player());
    window->open();
    rest();
    const int starmoney = player().starmoney();
    window->action_changeTitle("Lamplighters");
    window->action_changeTitle("Lamplighters");
    rest();
    window->action_saveRoleNames({"Chief", "Warlord", "Officer", "Member"});
    window->action_saveRoleNames({"Chief", "Warlord", "Officer", "Member"});
    rest();
    EXPECT_EQ(network().calls("clanUpdateTitle").size(), 1u);
    EXPECT_EQ(network().calls("clanUpdateRoleNames").size(), 1u);
    const ClanRuleValueObject& rule = *DataStorage::rule().clanRule;
    EXPECT_EQ(player().starmoney(),
              starmoney - rule.changeTitleCost.starmoney - rule.changeRoleNamesCost.starmoney);
    EXPECT_EQ(refusal("clanUpdateTitle", Json::object({{"title", "Lamplighters"}})), "InvalidArgument");
    expectModelMatchesFreshLogin();
}

// A description longer than a line is shown from its first word, over the lines of its box.
TEST_F(ClanWindows, TheSettingsShowADescriptionFromItsStart) {
    loginArranged(Profile::New, [](sandbox::Call& call) {
        call.player.set("level", 20);
        sandbox::enrol(sandbox::clanTitled(call, "Open Hearth"), call.player, ClanRole::CODE_MEMBER);
    });
    openTheClanPage("Settings");
    DisplayObject& field = element("input_description");
    const Rect box = field.getBounds(nullptr);
    const std::vector<DisplayObject*> shown = shownObjects(field);
    const auto written = std::ranges::find_if(shown, [](DisplayObject* object) {
        const auto* block = dynamic_cast<TextBlock*>(object);
        return block && block->text().starts_with("Everyone is welcome");
    });
    ASSERT_NE(written, shown.end());
    const Rect text = (*written)->getBounds(nullptr);
    EXPECT_GE(text.x, box.x - 1) << "the start is slid out of the box";
    EXPECT_LE(text.bottom(), box.bottom() + 1);
}

TEST_F(ClanWindows, AMembersLevelStandsFlushUnderTheirName) {
    login(Profile::Veteran);
    openTheClanPage("Members");
    const auto flush = [] {
        EXPECT_NEAR(find("tf_level")->getBounds(nullptr).x, find("tf_name")->getBounds(nullptr).x, 2);
    };
    flush();

    openTheClansProfile();
    flush();
}

// The public record says nothing of who is online, and a member's activity stood on the name's line above an
// empty one: it stands level with the middle of the row's two lines.
TEST_F(ClanWindows, AMembersActivityInThePublicProfileStandsInTheMiddleOfTheRow) {
    login(Profile::Veteran);
    openTheClansProfile();
    EXPECT_EQ(find("members/tf_last_seen"), nullptr);
    const Rect activity = element("members/tf_activity").getBounds(nullptr);
    const double middle = (element("members/tf_name").getBounds(nullptr).y +
                           element("members/tf_level").getBounds(nullptr).bottom()) /
                          2;
    EXPECT_NEAR(activity.y + activity.height / 2, middle, 2);
}

// The rule's longest description and news, in the widest letters, ran past their boxes, over the news
// heading. They shrink until they fit, as far as they can still be read.
TEST_F(ClanWindows, TheLongestDescriptionAndNewsStayInTheirBoxes) {
    login(Profile::Veteran);
    const int longest = DataStorage::rule().clanRule->maxDescriptionLength;
    const std::string written =
        concat(std::string(longest / 2, 'W'), " ", std::string(longest - longest / 2 - 1, 'M'));
    arrange([&](sandbox::Call& call) {
        sandbox::ownClan(call).set("description", written).set("news", written);
    });
    const auto fits = [](std::string_view path) {
        const auto& label = bound<ClipLabel>(path);
        EXPECT_LE(label.textSize().y, label.assetHeight()) << path;
        EXPECT_GE(label.textFormat().size, SMALLEST_WRITTEN_TEXT_SIZE) << path;
    };
    openTheClanInfo();
    EXPECT_EQ(text("tf_description"), written);
    fits("tf_description");
    fits("tf_news");

    openTheClansProfile();
    fits("tf_description");
}

TEST_F(ClanWindows, AFlagKeepsItsBorderAndCupThroughItsRawForm) {
    const Json raw = Json::parse(R"({"flagColor1": 1, "flagShape": 3, "iconShape": 7})");
    ClanIconValueObject flag = ClanIconValueObject::fromRawData(raw);
    EXPECT_EQ(flag.serialize()["border"].isNull(), true);
    EXPECT_EQ(flag.serialize()["cup"].asInt(), 0);

    ClanIconValueObject victorious =
        ClanIconValueObject::fromRawData(Json::parse(R"({"border": 0, "cup": 2})"));
    victorious.setup(1, 2, 3, 4, 5);
    EXPECT_EQ(victorious.borderId, CLAN_WAR_WIN_BORDER_ID);
    EXPECT_EQ(ClanIconValueObject::fromRawData(victorious.serialize()), victorious);

    for (const auto& [width, scale] : {std::pair{51.0, 1.0}, {50.0, 0.6}, {31.0, 0.6}, {30.0, 0.45}})
        EXPECT_EQ(ClanIconClip::symbolScale(width), scale) << width;
}

// A flag's ids come from other clans' records, so any number may arrive: the largest draws the flag as any id
// that the clan icons lack does.
TEST_F(ClanWindows, AFlagOfTheLargestIdsDrawsAsOneOfIdsThatTheIconsLack) {
    login();
    constexpr int most = std::numeric_limits<int>::max();
    RsxClanIconsAsset& icons = clanIcons();
    const Texture* lacking = icons.getIconTexture(RsxClanIconsAsset::numIcons);
    EXPECT_EQ(icons.getIconTexture(most), lacking);
    EXPECT_EQ(icons.getFlagColorPatternTexture(most), lacking);
    EXPECT_EQ(icons.getIconColorPatternTexture(most), lacking);
    ClanIconValueObject flag;
    flag.setup(most, most, most, most, most);
    createFlagClip()->setupFlag(flag);
    createIconClip()->setupSquare(flag);
}

// Every clan flag takes its colours from the palette, whose pixels the code reads, and a read unpacks its
// whole page: on the flags' page, a window that shows a clan's plate decoded all the flags, drawn or not.
TEST_F(ClanWindows, TheFlagsPaletteLiesOnAPageOfItsOwn) {
    login();
    const ClipAsset& icons = *AssetStorage::rsx().clan_icons()->data();
    const auto pageOf = [&](const std::string& picture) {
        const Clip* clip = icons.getClipByName(picture);
        return clip && clip->frame() ? clip->frame()->image : nullptr;
    };
    const ClipImage* palette = pageOf("palette");
    ASSERT_NE(palette, nullptr);
    std::vector<std::string> pictures;
    for (int id = 1; id <= RsxClanIconsAsset::numIcons; ++id)
        pictures.push_back(concat("symbol", id));
    for (int id = 1; id <= RsxClanIconsAsset::numColorPatterns; ++id) {
        pictures.push_back(concat("pattern", id));
        pictures.push_back(concat("square_pattern", id));
    }
    for (const std::string& picture : pictures) {
        ASSERT_NE(pageOf(picture), nullptr) << picture;
        EXPECT_NE(pageOf(picture), palette) << picture;
    }
}

// The day turns under the veteran's clan screen, its war, its overview and its activity, as a player who left
// them open sees it. The client asks the server for the day's state once, and only for that; every window
// shows the new day, and the clan's prizes of the day before come once.
TEST_F(ClanWindows, TheDayTurnsUnderTheClansWindowsWithOneRequestForTheNewDay) {
    loginArranged(Profile::Veteran,
                  [](sandbox::Call& call) { sandbox::ownClan(call).set("activityPoints", 1600); });
    tap("btn_clan");
    tap("btn_clan_war");
    openTheClanInfo();
    const auto activity = make<ClanActivityRewardPopupMediator>(player());
    activity->open();
    rest();
    ASSERT_GT(activity->personalPoints(), 0);
    const size_t resets = network().requests("userGetInfo").size();
    const int64_t dayEnd = GameTimer::instance().nextDayTimestamp();
    // The companions finish their day before it pays, so the day closes on 1,600 points or more.
    const auto prizeLetters = [&] {
        size_t count = 0;
        for (const auto& letter :
             player().mail->getFilteredList(IncludeMailTypeFilter({MailType::valueOf("clanActivity")})))
            count += letter->params()["points"].asInt() >= 1600;
        return count;
    };
    const size_t lettersBefore = prizeLetters();

    // Second by second past the turn, as a clock that runs does, and on for a minute of the new day.
    skipToServerTime(static_cast<double>(dayEnd) - 2);
    for (int second = 0; second < 60; ++second)
        wait(1000);
    settle();

    EXPECT_EQ(network().requests("userGetInfo").size(), resets + 1) << "every attempt counts";
    EXPECT_EQ(GameTimer::instance().nextDayTimestamp(), dayEnd + GameTimer::ONE_DAY);
    EXPECT_EQ(topWindowName(), "clan_activity");
    EXPECT_EQ(activity->personalPoints(), 0);
    const int64_t left = player().clan->clan()->resetTime() - serverNow();
    EXPECT_GT(left, GameTimer::ONE_DAY - 120);
    EXPECT_TRUE(showsText(concat("Rewards reset in ", TimeFormatter::toMS2(left))));
    EXPECT_EQ(prizeLetters(), lettersBefore + 1);
    expectModelMatchesFreshLogin();
}

} // namespace
} // namespace velmora::test
