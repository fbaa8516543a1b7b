// The video gift window, on a device whose ad service the test plays.

#include "display/stage.h"
#include "features/ads/ui/ad_windows.h"
#include "game/core/game_core.h"
#include "game/data/inventory.h"
#include "game/data/item_description.h"
#include "game/data/reward.h"
#include "game/offers/video.h"
#include "game/player/player.h"
#include "game/ui/game_view.h"
#include "platform/platform.h"
#include "support/client/player_driver.h"
#include "support/client/scripted_ad_service.h"

namespace velmora::test {
namespace {

class GiftWindow : public GameTest {
protected:
    GiftWindow() {
        prepareDevice = [this](Platform& platform) { platform.ads = ads; };
    }

    OffersVideoBase& videos() const { return *core().offers->video; }
    void openFromTown() {
        login(Profile::Veteran);
        GamePopupManager::closeAll();
        tap("btn_video_gift");
        wait(3000); // the rewards and the boxes are mixed first
    }
    /// The box's video plays to its reward.
    void openBox(int n) {
        tap(concat("item_box$", n, "/hit"));
        ads->watch();
        settle();
        wait(1500);
    }

    const Ref<ScriptedAdService> ads = make<ScriptedAdService>();
};

TEST_F(GiftWindow, EachBoxOpensAfterItsVideoAndClosingSumsWhatWasWon) {
    openFromTown();
    ASSERT_EQ(topWindowName(), AdWindows::GIFT);
    EXPECT_TRUE(showsText("Pick a box"));
    const int gems = player().starmoney(), gold = player().gold();

    openBox(2);
    EXPECT_EQ(ads->videosShown, std::vector<std::string>{"firstPlacement"});
    EXPECT_EQ(videos().placementAvailable(), 2);
    EXPECT_EQ(videos().placementViewedIndices(), (std::set<int>{2}));
    EXPECT_EQ(player().starmoney(), gems + 50) << "the first box gives the first gift";
    ASSERT_EQ(topWindowName(), "videoRewardMessage") << "the first video of the device is explained once";
    tap("btn_apply");
    tap("item_box$2/hit");
    EXPECT_EQ(ads->videosShown.size(), 1u) << "an opened box takes no click";

    openBox(0);
    EXPECT_EQ(player().gold(), gold + 20000);
    tap("button_close");
    ASSERT_EQ(topWindowName(), AdWindows::REWARD_MULTI_LINE);
    EXPECT_TRUE(showsText("50"));
    EXPECT_TRUE(showsText("20 000"));
    tap("button_ok");
    expectModelMatchesFreshLogin();
}

// The curtains reach the edges of a window resized either way, as high as it, and the close button its
// corner.
TEST_F(GiftWindow, TheCurtainsAndTheCloseButtonFollowAResize) {
    openFromTown();
    for (const auto [width, height] : {std::pair{2560, 1080}, std::pair{1024, 768}, std::pair{1136, 640}}) {
        SCOPED_TRACE(concat(width, "x", height));
        resizeScreen(width, height);
        const double screenWidth = stage().stageWidth();
        const double screenHeight = stage().stageHeight();
        for (const char* side : {"curtain_side_left", "curtain_side_right"}) {
            const Rect curtain = element(side).getBounds(nullptr);
            EXPECT_NEAR(curtain.y, 0, 1) << side;
            EXPECT_NEAR(curtain.bottom(), screenHeight, 1) << side;
        }
        EXPECT_LE(element("curtain_side_left").getBounds(nullptr).x, 1);
        EXPECT_GE(element("curtain_side_right").getBounds(nullptr).right(), screenWidth - 1);
        const Rect close = element("button_close").getBounds(nullptr);
        EXPECT_GT(close.right(), screenWidth - 100);
        EXPECT_LE(close.right(), screenWidth);
    }
    tap("button_close");
    EXPECT_NE(topWindowName(), AdWindows::GIFT);
}

// The message's plate shrinks to its text, and stays centred under the boxes at either shape.
TEST_F(GiftWindow, TheMessageStandsCentredUnderTheBoxes) {
    openFromTown();
    ASSERT_TRUE(showsText("Pick a box"));
    for (const auto [width, height] : {std::pair{1136, 640}, std::pair{1024, 768}}) {
        SCOPED_TRACE(concat(width, "x", height));
        resizeScreen(width, height);
        const Rect plate = element("message/bg").getBounds(nullptr);
        const Rect box = element("item_box$1").getBounds(nullptr);
        EXPECT_NEAR(plate.x + plate.width / 2, box.x + box.width / 2, 2);
        EXPECT_NEAR(plate.x + plate.width / 2, stage().stageWidth() / 2, 2);
    }
}

TEST_F(GiftWindow, AVideoClosedEarlyOpensNothingAndTheBoxesTakeClicksAgain) {
    openFromTown();
    tap("item_box$1/hit");
    EXPECT_TRUE(showsText("The video is playing"));
    ads->skip();
    settle();
    EXPECT_FALSE(showsText("The video is playing"));
    EXPECT_EQ(videos().placementAvailable(), 3);
    openBox(1);
    EXPECT_EQ(videos().placementAvailable(), 2);
}

// Found by the monkey: the answer to the first video's gift was lost and retried, and the same box played a
// second video, whose gift the server refused.
TEST_F(GiftWindow, ABoxWhoseGiftIsOnItsWayTakesNoSecondVideo) {
    openFromTown();
    network().inject("cinemaGiveReward", Fault::DropAnswer);
    tap("item_box$1/hit");
    ads->watch();
    wait(500);
    // The first video of the device is explained.
    tap(&element("btn_apply"));
    wait(500);
    tap(&element("item_box$1/hit"));
    EXPECT_EQ(ads->videosShown.size(), 1u);
    settle();
    EXPECT_EQ(videos().placementAvailable(), 2);
    EXPECT_EQ(videos().placementViewedIndices(), (std::set<int>{1}));
    EXPECT_TRUE(takeErrors().empty());
}

TEST_F(GiftWindow, OfflineABoxTakesNoClickAndNoLockIsLeftOver) {
    openFromTown();
    Platform::instance().network->setConnected(false);
    settle();
    tap("item_box$0/hit");
    EXPECT_FALSE(showsText("The video is playing"));
    EXPECT_TRUE(ads->videosShown.empty());
    Platform::instance().network->setConnected(true);
    settle();
    openBox(0);
    EXPECT_EQ(videos().placementAvailable(), 2);
}

TEST_F(GiftWindow, WithAllGiftsFoundTheButtonLeadsToTheCinema) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        Json state = call.player.objectAt("cinema");
        for (int n = 0; n < 3; ++n)
            state.objectAt("found").set(n, n);
        state.set("placementViewed", 3);
    });
    GamePopupManager::closeAll();
    view().navigator->navigateTo(AdWindows::GIFT);
    settle();
    EXPECT_EQ(text("btn_more"), "More videos");
    tap("btn_more");
    EXPECT_EQ(topWindowName(), "store");
    EXPECT_EQ(refusal("cinemaGiveReward", Json::object({{"type", "firstPlacement"}, {"boxNum", 1}})), "");
}

class NoAds : public GameTest {};

TEST_F(NoAds, OfTwoConsumablesTheLargerStandsForTheReward) {
    login();
    const Ref<InventoryItem> main =
        AdWindows::mainItem(RewardData(Json::parse(R"({"consumable": {"1": 5, "3": 1}})")));
    ASSERT_TRUE(main);
    EXPECT_EQ(main->item()->id, 3);
    EXPECT_FALSE(AdWindows::mainItem(RewardData()));
}

// A device without an ad service never has a video: the key says so, rather than to come back later.
TEST_F(NoAds, WithoutAnAdServiceThereIsNoGiftAndTheKeySaysTheDeviceHasNoVideos) {
    login(Profile::Veteran);
    GamePopupManager::closeAll();
    EXPECT_FALSE(isShown("btn_video_gift"));
    view().navigator->navigateTo(AdWindows::GIFT);
    settle();
    EXPECT_TRUE(showsText("This device cannot show videos"));
    EXPECT_FALSE(showsText("Come back later"));
    EXPECT_TRUE(core().offers->video->prepareVideo()->completed.isReady());
}

} // namespace
} // namespace velmora::test

namespace velmora::test {
namespace {

class RewardWindow : public GameTest {
protected:
    RewardWindow() {
        login();
        GamePopupManager::closeAll();
    }

    /// So many kinds of gear, 31 of the first, 32 of the next and so on.
    static RewardData gear(int kinds) {
        Json gear = Json::object();
        for (int id = 1; id <= kinds; ++id)
            gear.set(toText(id), 30 + id);
        return RewardData(Json::object({{"gear", gear}}));
    }
};

// Up to four tiles stand in the first row and four more in a second, for which the window grows once; what
// is beyond the eighth is left out.
TEST_F(RewardWindow, ItsTilesFillTwoRowsOfFourAndTheWindowGrowsForTheSecond) {
    std::map<int, double> heights;
    for (const int kinds : {3, 5, 10}) {
        SCOPED_TRACE(kinds);
        const RewardData reward = gear(kinds);
        view().navigator->navigateTo(AdWindows::REWARD_MULTI_LINE, {}, reward);
        settle();
        const std::vector<std::string> shown = texts();
        const InventoryItemList items = reward.outputDisplay();
        for (size_t i = 0; i < items.size(); ++i)
            EXPECT_EQ(std::ranges::count(shown, toText(items[i]->amount())), i < 8 ? 1 : 0) << i;
        heights[kinds] = element("bg").getBounds(nullptr).height;
        tap("button_ok");
        settle();
    }
    EXPECT_GT(heights[5], heights[3]);
    EXPECT_EQ(heights[10], heights[5]);
}

} // namespace
} // namespace velmora::test
