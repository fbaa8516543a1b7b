// The clan's New Year tree as a player decorates it, its fireworks, and the banner with which the town hears
// of other players' fireworks.

#include "base/formatters.h"
#include "clip/gui/gui_clip_utils.h"
#include "display/stage.h"
#include "features/home/ui/town_buttons.h"
#include "features/new_year/model/new_year_data.h"
#include "features/new_year/model/new_year_lib.h"
#include "features/new_year/new_year_season.h"
#include "features/new_year/ui/fireworks_banner.h"
#include "features/new_year/ui/fireworks_popup.h"
#include "features/new_year/ui/gift_box_view.h"
#include "features/new_year/ui/tree_clips.h"
#include "features/new_year/ui/tree_drop_animation.h"
#include "features/new_year/ui/tree_popup.h"
#include "features/new_year/ui/welcome_popup.h"
#include "game/assets/popup_theme.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/assets/rsx_game_asset.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/mechanic_storage.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/resources/popup_resource_list.h"
#include "sandbox/clans.h"
#include "support/client/player_driver.h"

namespace velmora::test {

namespace {

/// How long the season's offer runs.
constexpr int64_t SEASON = 7 * 24 * 3600;

// The same id serves as the key in the sandbox's inventory and in the client's coin storage, so
// both sides must know the coin under it.
constexpr int TREE_COIN = 45;

// The tests compare two sides: the client's model, read through ny() and player(), and the sandbox
// server, read through onServer() and the calls that network() has recorded. A login comes first
// in each of them, since the helpers below work on the logged-in player and the open view. Windows
// are opened by navigation and mostly worked by taps on named clips.
class NewYearClanTreeJourney : public GameTest {
protected:
    /// The season began so long ago, and the player has so many tokens.
    void loginInTheSeason(int coins = 5000, int64_t registeredAgo = 0) {
        // The qualifier is needed: inside the class the bare name would find this member and not
        // the free function that does the login. The lambda writes the tokens into the server's
        // player, so the client gets them as part of its own data.
        test::loginInTheSeason(*this, registeredAgo, [coins](sandbox::Call& call) {
            call.player.objectAt("inventory").objectAt("coin").set(TREE_COIN, coins);
        });
    }
    void openTree() {
        // The stack is emptied first, so the tree lies alone and closing it leaves no window. The
        // progress text marks the moment when the tree is up, and only then is it left to come to
        // rest.
        GamePopupManager::closeAll();
        view().navigator->navigateTo(NYTreeUpgradePopup::WINDOW_NAME, {});
        waitUntil([] { return isShown("tf_toys"); });
        rest();
    }
    // Only for use while the tree is the topmost window, because the result is dereferenced
    // unchecked. With a gift box or an offer lying over the tree, close that first.
    NYTreeUpgradePopup& tree() const { return *topWindow<NYTreeUpgradePopup>(); }
    NewYearData& ny() const { return *player().ny; }
    /// Changes the client's count alone, as an answer would.
    void setTreeCoins(int amount) {
        const CoinDescription* coin = DataStorage::coin().getCoinById(TREE_COIN);
        // The sign of the difference picks the way, and the amount handed on is always positive.
        // From 9999 to 4999 the difference is -5000, so 5000 are spent; from 5000 to 5000 it is 0
        // and nothing is touched. The server's count stays as it was, so a test that uses this
        // can't compare the model with a fresh login afterwards.
        const int diff = amount - player().inventory->getItemCount(coin);
        const Json change =
            Json::object({{"coin", Json::object({{std::to_string(TREE_COIN), std::abs(diff)}})}});
        if (diff > 0)
            player().takeReward(RewardData(change));
        else if (diff < 0)
            player().spendCost(ResourceListData(change));
    }
    /// The box in the gift's place.
    UserNYGiftAnimationView* giftView() {
        // Searched afresh on each call, because the tree replaces the box when the level changes.
        // The tests compare the returned pointers to tell a rebuilt box from a kept one; null
        // means that no box is shown.
        for (DisplayObject* shown : shownObjects(element("gift_container")))
            if (auto* box = as<UserNYGiftAnimationView>(shown->companion()))
                return box;
        return nullptr;
    }
};

TEST_F(NewYearClanTreeJourney, TheGarlandsSnowAndCloseButtonFollowAResize) {
    loginInTheSeason();
    openTree();
    // The resize comes after the opening, so the window has to move its parts while it is shown.
    // The stage's size is read only afterwards, and the edges are allowed one unit of slack.
    resizeScreen(2560, 1080);
    const double width = stage().stageWidth();
    const double height = stage().stageHeight();
    EXPECT_LE(element("decorationTopLeft").getBounds(nullptr).x, 1);
    EXPECT_GE(element("decorationTopRigth").getBounds(nullptr).right(), width - 1);
    const Rect snow = element("decoration_botom_3").getBounds(nullptr);
    EXPECT_LE(snow.x, 1);
    EXPECT_GE(snow.right(), width - 1);
    EXPECT_GE(snow.bottom(), height - 1);
    const Rect close = element("btn_close").getBounds(nullptr);
    EXPECT_GT(close.right(), width - 100);
    // A tap shows that the button still answers at its new place. The tree was opened on an empty
    // stack, so no window may be left.
    tap("btn_close");
    EXPECT_EQ(topWindowName(), "");
}

// The tree names its close button otherwise than most windows; the panels keep clear of it all the same, on a
// phone's shape as on the others.
TEST_F(NewYearClanTreeJourney, TheResourcePanelsLeaveTheCloseButtonFree) {
    loginInTheSeason();
    // The shapes run from about 2.17 to 1 through 1.78 down to 1.33. Here the resize comes before
    // the opening, so each round lays the tree out anew for its shape.
    for (const auto& [width, height] : {std::pair{2340, 1080}, {1136, 640}, {1136, 852}}) {
        resizeScreen(width, height);
        openTree();
        // Both rectangles are taken in the stage's coordinates; measured against different parents
        // they could not be tested for overlap.
        const Rect close = element("btn_close").getBounds(&stage());
        const PopupResourceList* panels = GamePopupManager::instance().resourcePanel().panel();
        ASSERT_NE(panels, nullptr);
        EXPECT_FALSE(panels->getBounds(&stage()).intersects(close)) << width << " x " << height;
    }
}

// One long path on purpose: welcome, tree, gift box, decoration, fireworks. Each part starts from
// the windows and tokens that the one before has left, so the steps can't be reordered freely.
TEST_F(NewYearClanTreeJourney, ToysFallOntoTheTreeAndItGrowsOnceTheyLand) {
    loginInTheSeason();
    GamePopupManager::closeAll();
    view().navigator->navigateTo(NYWelcomePopupMediator::WINDOW_NAME, {});
    waitUntil([] { return isShown("tf_timout"); });
    rest();
    const std::string countdown = text("tf_timout");
    wait(2000);
    EXPECT_NE(text("tf_timout"), countdown) << "the welcome counts down";
    tap("btn$1");
    waitUntil([] { return isShown("tf_toys"); });
    rest();
    ASSERT_EQ(topWindowName(), NYTreeUpgradePopup::WINDOW_NAME);

    EXPECT_EQ(tree().decorateMultiplierNYTreeCoin(), 1000) << "5000 tokens buy a thousand toys of 5";
    // Level and percent are kept from before the decoration, to show later that the server's
    // answer alone does not move them.
    const int level = ny().treeLevel();
    const double percent = ny().treeExpPercent();
    UserNYGiftAnimationView* gift = giftView();
    ASSERT_TRUE(gift);
    tap(gift->graphics());
    waitUntil([] { return topWindowName().starts_with("NYGift"); });
    rest();
    EXPECT_TRUE(showsText(DataStorage::nyGifts().getNYGifyById(1)->name()))
        << "the next level's box is told of";
    // The gift's window must go before the objects are counted, so that the count is of the tree's
    // window and the decorate button can be tapped.
    topWindow()->close();
    rest();
    // The count before the drop is the baseline for the flying toys. The table at the end of the
    // file gives 25 drops for 1000 toys; the check asks for at least 20 more objects.
    const size_t shown = shownObjects(*topWindow()).size();
    tap(&element("decorate_renderer_1/btn_decorate"));
    wait(400);
    EXPECT_GE(shownObjects(*topWindow()).size(), shown + 20) << "a thousand toys fly as twenty";
    EXPECT_EQ(network().calls("newYearDecorateTree").back()["amount"].asInt(), 1000);
    // At 400 ms the answer has arrived, but the model holds the old tree back until the toys land.
    // Applying the answer on arrival would make the tree grow under toys still in the air.
    EXPECT_EQ(ny().treeLevel(), level) << "the answer is in, but the toys are still flying";
    EXPECT_EQ(ny().treeExpPercent(), percent);
    // This brings the flight to 900 ms in all, by which time the toys have landed and the held
    // answer is applied.
    wait(500);
    EXPECT_GT(ny().treeLevel(), level) << "ten thousand points of experience reach further levels";
    EXPECT_NE(giftView(), gift) << "the next level's gift is shown";
    EXPECT_EQ(text("tf_level"), concat("Level\n", ny().treeLevel()));
    // With nothing left the offer still stands at one toy; it does not fall to zero.
    EXPECT_EQ(tree().decorateMultiplierNYTreeCoin(), 1) << "the tokens are spent";
    // The box is fetched again because the level has changed. Raising only the percent must then
    // leave this very object in place.
    const UserNYGiftAnimationView* rebuilt = giftView();
    ny().setTreeExpPercent(ny().treeExpPercent() + 1);
    EXPECT_EQ(giftView(), rebuilt) << "more experience at the same level keeps the gift";

    // The fireworks, without the clan's name.
    tap("decorate_renderer_3/btn_decorate");
    waitUntil([] { return isShown("check_1"); });
    rest();
    tap("check_1");
    tap("btn_send");
    settle();
    // The answer has been waited for, and the last recorded call is the one just made. Only the
    // first box was ticked, and that one hides the clan, while the name stays.
    const Json launch = network().calls("fireworksLaunch").back();
    EXPECT_TRUE(launch["hideClan"].asBool());
    EXPECT_FALSE(launch["hideName"].asBool());
    EXPECT_FALSE(isShown("tf_toys")) << "every window closes";
    EXPECT_EQ(topWindowName(), "ny_gift_send_reward");
    EXPECT_TRUE(showsText("The sky is alight!"));
    tap("button_ok");
    EXPECT_EQ(topWindowName(), "");
    // The client changed its model step by step, through tokens spent, toys landed and fireworks
    // paid for. It has to end up equal to what the server would send to a new login.
    expectModelMatchesFreshLogin();
}

TEST_F(NewYearClanTreeJourney, TheFirstOfferSellsAsManyToysAsTheTokensPayFor) {
    loginInTheSeason();
    openTree();
    // One toy of the sample costs 5 tokens.
    const struct {
        // The number of toys that can be paid for is rounded down to a rounder one: 4999 tokens
        // pay for 999 toys and 900 are offered, 499 pay for 99 and give 95, 24 pay for 4 and give
        // 1. With 9999 tokens, enough for 1999, the offer is 1000. Even 0 tokens leave an offer of
        // one, priced at 5.
        int coins;
        int multiplier;
    } cases[] = {{5000, 1000}, {9999, 1000}, {4999, 900}, {500, 100}, {499, 95}, {25, 5}, {24, 1}, {0, 1}};
    for (const auto& row : cases) {
        // The first row equals the tokens of the login, so it changes nothing and checks the price
        // as the window opened. The later rows check that the label follows the count without any
        // wait.
        setTreeCoins(row.coins);
        EXPECT_EQ(tree().decorateMultiplierNYTreeCoin(), row.multiplier) << row.coins;
        EXPECT_EQ(text("decorate_renderer_1/btn_decorate/tf_item_cost"),
                  NumberUtils::numberToString(5 * row.multiplier))
            << "the price follows at once, for " << row.coins;
        EXPECT_EQ(text("decorate_renderer_2/btn_decorate/tf_item_cost"), "20") << "the second sells one";
    }
}

TEST_F(NewYearClanTreeJourney, TheProgressReadsInShortPercentsAndLevelsCountFromOne) {
    loginInTheSeason();
    openTree();
    // The level is fixed before the loop because the two level texts are checked after it;
    // changing the percent, even to one that reads as 100%, must not move them.
    ny().setTreeLevel(0);
    // At most two decimals are shown and trailing zeros are dropped: 33.333 reads as 33.33, 12.5
    // keeps one decimal, and 99.996 rounds up to a plain 100.
    for (const auto& [percent, shown] : std::vector<std::pair<double, std::string>>{
             {33.333, "33.33%"}, {12.5, "12.5%"}, {50, "50%"}, {0, "0%"}, {99.996, "100%"}}) {
        ny().setTreeExpPercent(percent);
        EXPECT_EQ(text("tf_toys"), shown) << percent;
    }
    EXPECT_EQ(text("tf_level"), "Level\n1");
    EXPECT_EQ(text("tf_level_new"), "Level\n2");

    // The bar fills upwards from a bottom that stays where it is.
    const NYTreeUpgradeProgressBarClip& bar = bound<NYTreeUpgradeProgressBarClip>("progressbar_toys");
    const DisplayObject& fill = *bar.fill->graphics();
    // The full bar is measured first, as the yardstick for the quarter. Its bottom is y plus
    // height, so when the height shrinks, y has to grow by the same amount.
    ny().setTreeExpPercent(100);
    rest();
    const double full = fill.height();
    const double bottom = fill.y() + fill.height();
    ny().setTreeExpPercent(25);
    rest();
    // The height is rounded to a whole number, so the expected quarter is rounded too. The bottom
    // is compared exactly, so y must be derived from the rounded height.
    EXPECT_EQ(fill.height(), std::round(full / 4));
    EXPECT_EQ(fill.y() + fill.height(), bottom);
    ny().setTreeExpPercent(0);
    rest();
    // At zero the fill is hidden altogether.
    EXPECT_FALSE(fill.visible());
}

// The tree names the level that the server counts, and that the gifts of a level name: the veteran's stands
// at the fifth, whose gift waits for him, and the toys' levels send the gifts of the levels they reach.
TEST_F(NewYearClanTreeJourney, TheTreeNamesTheLevelsThatTheirGiftsName) {
    loginInTheSeason();
    openTree();
    EXPECT_EQ(text("tf_level"), "Level\n5");
    EXPECT_EQ(text("tf_level_new"), "Level\n6");
    tap(&element("decorate_renderer_1/btn_decorate"));
    // As long as the 400 and 500 ms of the earlier journey together, so the toys have landed and
    // the texts show the new level.
    wait(900);
    // Starting from 0 means that finding no matching gift fails the check below and does not pass
    // unseen.
    int reached = 0;
    onServer([&](sandbox::Call& call) {
        // The level is the number after this prefix, so a reason of "2018treeLevel_7" counts as 7.
        // Gifts to others and gifts for other reasons are passed over. The highest number is kept,
        // as one large decoration can pass several levels and send a gift for each.
        constexpr std::string_view REASON = "2018treeLevel_";
        for (const Json& gift : call.documents("nyGift"))
            if (const std::string reason = gift["reason"].asString();
                gift["to"].asString() == call.userId() && reason.starts_with(REASON))
                reached = std::max(reached, std::stoi(reason.substr(REASON.size())));
    });
    // Without this check the veteran's waiting gift of the fifth level could satisfy the texts
    // with no growth at all.
    EXPECT_GT(reached, 5);
    EXPECT_EQ(text("tf_level"), concat("Level\n", reached)) << "the last gift is of the level reached";
    EXPECT_EQ(text("tf_level_new"), concat("Level\n", reached + 1));
}

TEST_F(NewYearClanTreeJourney, TheTreeIsDrawnAnewOnlyForANewStage) {
    loginInTheSeason();
    openTree();
    // Finds the tree's current button in its container. Its identity tells whether the tree was
    // drawn anew, so the lookup is repeated after each change.
    const auto treeButton = [] {
        for (DisplayObject* shown : shownObjects(element("tree_container")))
            if (auto* button = as<HomeScreenBuildingButton>(shown->companion()))
                return button;
        // The cast gives this return the same type as the one in the loop; a lambda with a deduced
        // result can't mix a typed pointer with a bare nullptr.
        return static_cast<HomeScreenBuildingButton*>(nullptr);
    };
    ny().setTreeLevel(1);
    ny().setTreeExpPercent(10);
    const HomeScreenBuildingButton* first = treeButton();
    ASSERT_TRUE(first);
    ny().setTreeLevel(3);
    ny().setTreeExpPercent(20);
    EXPECT_EQ(treeButton(), first) << "levels 1 to 6 share the first stage";
    ny().setTreeLevel(8);
    ny().setTreeExpPercent(30);
    EXPECT_NE(treeButton(), first) << "level 8 is of the second";
}

TEST_F(NewYearClanTreeJourney, AnUnpaidDecorationOffersTokensAndDropsNothing) {
    // Ten tokens fall short of the second offer, which costs 20. The first offer would not do
    // here: it shrinks to what can be paid, and 10 tokens still buy a toy of 5.
    loginInTheSeason(10);
    openTree();
    const double percent = ny().treeExpPercent();
    tap("decorate_renderer_2/btn_decorate");
    EXPECT_TRUE(network().calls("newYearDecorateTree").empty()) << "refused before sending";
    EXPECT_NE(topWindowName(), NYTreeUpgradePopup::WINDOW_NAME) << "the way to more tokens opens";
    EXPECT_EQ(ny().treeExpPercent(), percent);
}

// No window claims the tokens, so their plus shows the way to more as an unpaid decoration does; it once
// failed with the key navigator's error.
TEST_F(NewYearClanTreeJourney, TheTokensPlusShowsTheWayToMore) {
    loginInTheSeason(10);
    openTree();
    // The resource panels are looked for from the stage down, and the right one is known by the id
    // of the item it shows. A panel may have no data yet, so that is checked before the item is
    // read.
    const DisplayObject* plus = nullptr;
    for (DisplayObject* shown : shownObjects(stage()))
        if (const auto* panel = as<PopupResourcePanelBase>(shown->companion());
            panel && panel->data() && panel->data()->item()->id == TREE_COIN)
            plus = panel->button_plus->graphics();
    ASSERT_TRUE(plus);
    StageDriver::tap(plus);
    rest();
    EXPECT_NE(topWindowName(), NYTreeUpgradePopup::WINDOW_NAME);
}

TEST_F(NewYearClanTreeJourney, ASlowAnswerMovesTheTreeWhenItComes) {
    loginInTheSeason();
    openTree();
    const int level = ny().treeLevel();
    // The opposite order to the usual one: the toys land first and the answer comes last. The tree
    // may move only once both have happened.
    network().inject("newYearDecorateTree", Fault::Delay);
    tap(&element("decorate_renderer_1/btn_decorate"));
    // Well past the 900 ms by which toys have landed in the other tests, so only the missing
    // answer can be holding the level back.
    wait(2000);
    EXPECT_EQ(ny().treeLevel(), level) << "the toys have landed, but the answer has not come";
    settle();
    EXPECT_GT(ny().treeLevel(), level);
    expectModelMatchesFreshLogin();
}

TEST_F(NewYearClanTreeJourney, ClosingTheTreeWhileToysFlyAppliesTheirTreeAtOnce) {
    loginInTheSeason();
    openTree();
    const int level = ny().treeLevel();
    tap(&element("decorate_renderer_1/btn_decorate"));
    // Early enough that the toys are still in the air, which the unchanged level confirms.
    wait(300);
    EXPECT_EQ(ny().treeLevel(), level);
    tree().close();
    // Checked straight after the close, with no wait between. Once the window is gone no landing
    // can apply the held answer, so closing has to do it, or the model would stay behind the
    // server.
    EXPECT_GT(ny().treeLevel(), level);
    settle();
    expectModelMatchesFreshLogin();
}

TEST_F(NewYearClanTreeJourney, TheFireworksSendWhatTheBoxesSayAtTheLaunch) {
    loginInTheSeason();
    const struct {
        // The boxes to tap in order. A box tapped twice is back where it began, so the last row
        // sends the same as the first.
        std::vector<const char*> taps;
        bool hideName;
        bool hideClan;
    } cases[] = {
        {{}, false, false},
        {{"check_1"}, false, true},
        {{"check_2"}, true, false},
        {{"check_1", "check_1"}, false, false},
    };
    for (const auto& row : cases) {
        // The tree is opened again in each round because a launch closes it. The boxes must also
        // start unticked each time: the last row follows one that hid the name, and still expects
        // the name to be sent.
        openTree();
        tap("decorate_renderer_3/btn_decorate");
        waitUntil([] { return isShown("check_1"); });
        rest();
        for (const char* box : row.taps)
            tap(box);
        tap("btn_send");
        settle();
        const Json launch = network().calls("fireworksLaunch").back();
        EXPECT_EQ(launch["hideName"].asBool(), row.hideName) << row.taps.size();
        EXPECT_EQ(launch["hideClan"].asBool(), row.hideClan) << row.taps.size();
    }
}

// The tree hides the town behind the square at night, so what opens over it, such as the way to more tokens
// that an unpaid decoration offers, stands on that square, and the town comes back once the tree has closed.
TEST_F(NewYearClanTreeJourney, TheWindowsOverTheTreeStandOnTheSquareAndNotInTheTown) {
    loginInTheSeason(10);
    openTree();
    Texture* const square =
        AssetStorage::rsx().getByName("ny_dialog_bg.rsx")->getTexture("ny_dialog_back_picture");
    // If the picture's name were not found, the checks below would be looking for the placeholder,
    // so the test stops here.
    ASSERT_NE(square, GuiClipUtils::missingTexture());
    Texture* const town = popupTheme().getTexture("city_bg");
    // Both halves are needed, since the square could be drawn while the town's backdrop is shown
    // as well.
    const auto standsOnTheSquare = [&] { return showsTexture(square) && !showsTexture(town); };

    tap("decorate_renderer_2/btn_decorate");
    // Makes sure that another window is on top; otherwise the square seen would be only the tree's
    // own.
    ASSERT_NE(topWindowName(), NYTreeUpgradePopup::WINDOW_NAME);
    EXPECT_TRUE(standsOnTheSquare());
    GamePopupManager::closeAll();
    rest();
    EXPECT_FALSE(showsTexture(square));
}

TEST_F(NewYearClanTreeJourney, FireworksClickedTwiceBeforeTheAnswerAreLaunchedAndPaidOnce) {
    loginInTheSeason();
    openTree();
    tap("decorate_renderer_3/btn_decorate");
    waitUntil([] { return isShown("check_1"); });
    rest();
    // The balance and the price are both read before the launch, since the launch changes the one
    // and closes the window that knows the other.
    const int starmoney = player().starmoney();
    auto& launcher = *topWindow<NYFireworksLaunchPopup>();
    const int price = launcher.price()->amount();
    // The action is called directly and twice in a row, so the second call surely comes before any
    // answer to the first. It must be swallowed: one request and one price taken.
    launcher.action_launch();
    launcher.action_launch();
    settle();
    EXPECT_EQ(network().calls("fireworksLaunch").size(), 1u);
    EXPECT_EQ(player().starmoney(), starmoney - price);
    EXPECT_EQ(topWindowName(), "ny_gift_send_reward");
    expectModelMatchesFreshLogin();
}

TEST_F(NewYearClanTreeJourney, UnpaidFireworksLeaveTheirWindowAndTheTreeOpen) {
    loginInTheSeason();
    // The gems are cut on the server's side to fewer than the fireworks cost, so the launch has to
    // be refused for want of them.
    arrange([](sandbox::Call& call) { call.player.set("starMoney", 50); });
    openTree();
    tap("decorate_renderer_3/btn_decorate");
    waitUntil([] { return isShown("check_1"); });
    rest();
    tap("check_2");
    tap("btn_send");
    EXPECT_TRUE(network().calls("fireworksLaunch").empty()) << "refused before sending";
    ASSERT_NE(topWindowName(), NYFireworksLaunchPopup::WINDOW_NAME) << "the way to more gems opens";
    // Closing the offer uncovers the launch window, which must still be there with the box ticked,
    // so that the player can go on after getting gems.
    topWindow()->close();
    rest();
    ASSERT_EQ(topWindowName(), NYFireworksLaunchPopup::WINDOW_NAME);
    EXPECT_TRUE(bound<ClipToggleButton>("check_2").isSelected()) << "with its options";
    topWindow()->close();
    rest();
    EXPECT_EQ(topWindowName(), NYTreeUpgradePopup::WINDOW_NAME);
}

TEST_F(NewYearClanTreeJourney, TheTreeIsTheClansAndClosesWithTheMembership) {
    // The profile here has no clan, so the season is started by hand inside the arrangement and
    // not through the fixture's login.
    loginArranged(Profile::New, [](sandbox::Call& call) {
        startSeason(call);
        call.player.set("level", 20);
    });
    // Goes by the mechanic and not by the window's name, as openTree() does, because this is the
    // way that explains the need for a clan and leads on to the search.
    gameNavigator().navigateToMechanic(MechanicStorage::NY2018_TREE);
    rest();
    EXPECT_TRUE(showsText("The clan's tree")) << "a player without a clan hears why the tree needs one";
    tap("button_ok");
    EXPECT_EQ(topWindowName(), "clan_search_popup");
    type("tf_name_input", "hearth");
    tap("btn_search");
    tap("button_join");
    waitUntil([] { return isShown("tf_toys"); });
    EXPECT_EQ(topWindowName(), NYTreeUpgradePopup::WINDOW_NAME) << "joining goes on to the tree";
    rest();

    // The dismissal happens on the server in the owner's name. The client does nothing itself and
    // has to close the tree on hearing of it.
    onServer([](sandbox::Call& call) {
        const Json clan = sandbox::ownClan(call);
        sandbox::dismissFromClan(call, clan, call.userId(), clan["ownerId"].asString());
    });
    rest();
    EXPECT_FALSE(isShown("tf_toys")) << "the tree is the clan's";
}

TEST_F(NewYearClanTreeJourney, TheSeasonsEndClosesTheTreeAndTheWelcome) {
    // Leaves 90 seconds of the season. The steps up to the long wait have to fit into them, and
    // the wait of 120 seconds then passes the end with 30 to spare.
    loginInTheSeason(5000, SEASON - 90);
    GamePopupManager::closeAll();
    view().navigator->navigateTo(NYWelcomePopupMediator::WINDOW_NAME, {});
    waitUntil([] { return isShown("tf_timout"); });
    rest();
    // The tree is opened from the welcome, so the season's end has to deal with both windows.
    tap("btn$1");
    waitUntil([] { return isShown("tf_toys"); });
    rest();
    wait(120 * 1000);
    settle();
    EXPECT_FALSE(isShown("tf_toys")) << "the offer has ended";
    EXPECT_FALSE(isShown("tf_timout"));
    expectModelMatchesFreshLogin();
}

// The raid that the welcome opened does not outlive it.
TEST_F(NewYearClanTreeJourney, TheSeasonsEndTakesTheRaidThatTheWelcomeOpened) {
    loginInTheSeason(5000, SEASON - 90);
    GamePopupManager::closeAll();
    view().navigator->navigateTo(NYWelcomePopupMediator::WINDOW_NAME, {});
    waitUntil([] { return isShown("tf_timout"); });
    rest();
    // The raid's plate of whichever half of the season is on.
    tap(isShown("plate$3") ? "plate$3" : "plate$6");
    // Required before the wait: if the raid had never opened, its absence at the end would prove
    // nothing.
    ASSERT_EQ(topWindowName(), "raidBossAttack");
    wait(120 * 1000);
    settle();
    EXPECT_FALSE(isShown("tf_timout"));
    EXPECT_NE(topWindowName(), "raidBossAttack");
}

TEST_F(NewYearClanTreeJourney, TheTownHearsOfFireworksAsFarAsTheLauncherLetsItself) {
    loginInTheSeason();
    GamePopupManager::closeAll();
    rest();
    const int server = player().serverId();
    // The launch from another server is sent first, the player's own server's second. The banner
    // must show the second at once, and no further banner may be up after it. The second carries
    // only a clan title, so the text names no player.
    onServer([server](sandbox::Call& call) {
        call.push("fireworks", Json::object({{"serverId", server + 1}, {"name", "Far Away"}}));
        call.push("fireworks", Json::object({{"serverId", server}, {"clanTitle", "Night Owls"}}));
    });
    waitUntil([] { return isShown("ny_fireworks_banner"); });
    EXPECT_EQ(text("ny_fireworks_banner/tf_text"), "The clan Night Owls lights fireworks over the town!");
    wait(5000);
    EXPECT_FALSE(isShown("ny_fireworks_banner")) << "the other server's launch is not ours to hear of";
}

TEST_F(NewYearClanTreeJourney, TheBannerNamesWhatTheLauncherLeftInTheirLaunch) {
    // The season plays no part here: the text is built by a static function from the launch's data
    // alone. A field left out of the JSON stands for what the launcher chose to hide, and the four
    // rows cover each combination of name and clan.
    login(Profile::Veteran);
    const struct {
        const char* body;
        const char* text;
    } cases[] = {
        {R"({"name": "Mirela", "clanTitle": "Night Owls"})",
         "Mirela of Night Owls lights fireworks over the town!"},
        {R"({"name": "Mirela"})", "Mirela lights fireworks over the town!"},
        {R"({"clanTitle": "Night Owls"})", "The clan Night Owls lights fireworks over the town!"},
        {R"({})", "Someone lights fireworks over the town!"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(NYFireworksBannerController::bannerText(NYFireworksLaunchPersonVO(Json::parse(row.body))),
                  row.text);
}

// Needs no login, as the number of drops depends on the amount alone. Small amounts such as 3 and
// 5 fly one for one, and larger ones are thinned out. The result does not rise steadily: 1000 toys
// give 25 drops but 1001 give 20, so the rows on either side of 5, 100 and 1000 pin the places
// where the rule changes.
TEST(NewYearTreeDrops, ManyToysFlyAsFewerThanThereAre) {
    using Drops = NYTreeUpgradePopupDropAnimationController;
    for (const auto& [amount, toys] : std::vector<std::pair<int, int>>{{1000, 25},
                                                                       {2000, 20},
                                                                       {1001, 20},
                                                                       {101, 16},
                                                                       {100, 15},
                                                                       {50, 10},
                                                                       {6, 5},
                                                                       {5, 5},
                                                                       {3, 3},
                                                                       {0, 0}})
        EXPECT_EQ(Drops::getDropAmount(amount), toys) << amount;
}

} // namespace
} // namespace velmora::test
