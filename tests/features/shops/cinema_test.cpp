/*
 * Plays the shop's cinema tab as a player would and checks the screen, the client's model and the
 * server's answers together. Tests that need videos put a scripted ad service on the device before
 * login, and then end each video by hand, either watched or skipped. Others write a spent day into
 * the player's record before login, and watch the allowance come back with a new day or a new time
 * zone. Refusal tests send the reward request straight to the server, past the tab that would not
 * offer it.
 */
#include "clip/gui/gui_animation.h"
#include "display/stage.h"
#include "features/profile/model/users_manager.h"
#include "features/shops/ui/cinema_tab.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/offers/video.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/resources/popup_resource_list.h"
#include "game/ui/resources/resource_panel.h"
#include "game/ui/widgets/scrolled_list.h"
#include "platform/platform.h"
#include "support/client/device_zone.h"
#include "support/client/player_driver.h"
#include "support/client/scripted_ad_service.h"
#include "support/client/time_skips.h"

namespace velmora::test {
namespace {

class Cinema : public GameTest {
protected:
    // Counts the tickets in the client's inventory, not the number drawn on the screen.
    int tickets() const {
        return player().inventory->getItemCount(DataStorage::coin().getByIdent("video_ticket"));
    }
    // Logs in at once, so a test that wants a device with videos has to set prepareDevice before
    // it calls this.
    void openCinema() {
        login(Profile::Veteran);
        settle();
        tap("button_shop");
        tapText("Cinema");
    }
    /// Whether the shine of that clip is on the screen.
    static bool shines(std::string_view clip) {
        // An object whose companion is no GuiAnimation gives null here and is passed over, so the
        // clip's name is compared for animations alone.
        return std::ranges::any_of(shownObjects(stage()), [clip](DisplayObject* object) {
            const auto* shine = as<GuiAnimation>(object->companion());
            return shine && shine->animation()->clip()->className == clip;
        });
    }
    /// The cinema's two rows fit, beside its video or without one.
    void expectNothingToScroll() {
        const GameScrolledList& list = *bound<GameScrolledListClip>("list_clip").list;
        EXPECT_EQ(list.maxVerticalScrollPosition(), 0) << list.height();
    }
};

// Its tickets come from videos alone: a device that shows none says so where the video would stand, and the
// tickets that the player has still buy.
TEST_F(Cinema, WithoutVideosTheCinemaSaysThatItEarnsNoTickets) {
    // No ad service has been put on the device here, which is what makes it one without videos.
    openCinema();
    EXPECT_EQ(text("tf_video_play_message"),
              "This device cannot show videos, so no tickets can be earned here. Spend those you have.");
    EXPECT_FALSE(isShown("video_play_btn"));
    EXPECT_TRUE(isShown("button_buy"));
    expectNothingToScroll();
}

TEST_F(Cinema, AVideoWatchedToTheEndIsFollowedByTheNextOne) {
    const Ref<ScriptedAdService> ads = make<ScriptedAdService>();
    // The lambda keeps its own reference to the service, so the device and the test share one
    // object and the test can end the video that the tab started.
    prepareDevice = [ads](Platform& platform) { platform.ads = ads; };
    openCinema();
    EXPECT_EQ(text("tf_video_play_message"), "Watch a video to earn a ticket.");
    expectNothingToScroll();

    const int before = tickets();
    tap("video_play_btn");
    EXPECT_EQ(ads->videosShown, std::vector<std::string>{"cinema"});
    EXPECT_EQ(text("tf_video_play_message"), "Enjoy the show!");
    EXPECT_FALSE(isShown("video_play_btn"));

    ads->watch();
    rest();
    ASSERT_EQ(topWindowName(), "videoRewardMessage") << "the first video of the device is explained once";
    tap("btn_apply");
    EXPECT_EQ(tickets(), before + 1);
    // The day allows ten videos, and one has been seen: 10 - 1 = 9.
    EXPECT_EQ(core().offers->video->limits(), 9);
    EXPECT_EQ(text("tf_video_play_message"), "Watch a video to earn a ticket.");
    EXPECT_TRUE(isShown("video_play_btn"));

    tap("video_play_btn");
    ads->skip();
    rest();
    EXPECT_EQ(tickets(), before + 1) << "a video closed early earns nothing";
    EXPECT_TRUE(isShown("video_play_btn"));
    expectModelMatchesFreshLogin();
}

TEST_F(Cinema, AShineCarriesTheTicketToItsCounterAndLeavingLetsTheCounterGo) {
    const Ref<ScriptedAdService> ads = make<ScriptedAdService>();
    prepareDevice = [ads](Platform& platform) { platform.ads = ads; };
    openCinema();
    // Looks the counter up anew at each call; a panel that has no ticket counter reads as not
    // held.
    const auto counterHolds = [] {
        const IPanelItem* tickets = GamePopupManager::instance().resourcePanel().panel()->getPanelItemByDesc(
            DataStorage::coin().getByIdent("video_ticket"));
        return tickets && tickets->getLock();
    };
    const auto watchOne = [&] {
        tap("video_play_btn");
        ads->watch();
        rest();
        // The letter comes after the first video only, so the later rounds pass over this tap.
        if (topWindowName() == "videoRewardMessage")
            tap("btn_apply");
        settle();
    };

    watchOne();
    EXPECT_FALSE(counterHolds()) << "the first video's letter covered the tab, so nothing flies";
    watchOne();
    EXPECT_TRUE(counterHolds()) << "the ticket is still in the air";
    EXPECT_TRUE(shines("startShineAnim"));
    wait(3000);
    EXPECT_FALSE(counterHolds());
    EXPECT_FALSE(shines("startShineAnim"));
    EXPECT_FALSE(shines("endShineAnim"));

    // A third ticket is sent flying so that the tab can be left in mid-flight; without the hold
    // asserted next, the release below would prove nothing.
    watchOne();
    ASSERT_TRUE(counterHolds());
    tapText("Merchant");
    EXPECT_FALSE(counterHolds()) << "a shine stops with its tab, and gives the counter back";
    EXPECT_FALSE(shines("startShineAnim"));
}

TEST_F(Cinema, ATabOpenAcrossTheTurnOfTheDayOffersTheNewDaysVideos) {
    const Ref<ScriptedAdService> ads = make<ScriptedAdService>();
    prepareDevice = [ads](Platform& platform) { platform.ads = ads; };
    // Ten views use up the whole day's allowance.
    loginArranged(Profile::Veteran,
                  [](sandbox::Call& call) { call.player.objectAt("cinema").set("viewed", 10); });
    settle();
    tap("button_shop");
    tapText("Cinema");
    ASSERT_EQ(text("tf_video_play_message"), "That is all the videos for today. Come back tomorrow.");
    EXPECT_FALSE(isShown("video_play_btn"));

    // The tab is not opened again after this, so the new text has to reach it where it stands.
    turnTheDay(*this);
    EXPECT_EQ(text("tf_video_play_message"), "Watch a video to earn a ticket.");
    EXPECT_TRUE(isShown("video_play_btn"));
}

TEST_F(Cinema, TheServerGrantsNoMoreThanTheDaysVideos) {
    loginArranged(Profile::Veteran,
                  [](sandbox::Call& call) { call.player.objectAt("cinema").set("viewed", 10); });
    EXPECT_EQ(refusal("cinemaGiveReward", Json::object({{"type", "cinema"}})), "NotAvailable");
}

/// A player ten hours west of UTC, where the virtual morning is still the evening before.
class CinemaFarWest : public Cinema {
    DeviceZone _zone{-10 * 60};
};

// The day's videos come back with the player's own day, also when a move east takes him into one that has
// begun.
TEST_F(CinemaFarWest, AMoveIntoADayThatHasBegunBringsTheDaysVideosBack) {
    loginArranged(Profile::Veteran,
                  [](sandbox::Call& call) { call.player.objectAt("cinema").set("viewed", 10); });
    EXPECT_EQ(refusal("cinemaGiveReward", Json::object({{"type", "cinema"}})), "NotAvailable");
    // At 08:00 UTC, for example, it is still 22:00 of the day before ten hours west, while zone 3
    // is already in the new day.
    complete(core().users->service().setTimeZone(3));
    settle();
    // An empty answer means that the server did not refuse.
    EXPECT_EQ(refusal("cinemaGiveReward", Json::object({{"type", "cinema"}})), "");
    EXPECT_EQ(core().offers->video->limits(), 10);
    expectModelMatchesFreshLogin();
}

TEST_F(Cinema, TheServerGrantsNoRewardForAPlacementWithoutVideos) {
    login(Profile::Veteran);
    // An unknown placement is a wrong argument, unlike a spent day, which answers NotAvailable.
    EXPECT_EQ(refusal("cinemaGiveReward", Json::object({{"type", "mail"}})), "InvalidArgument");
}

} // namespace
} // namespace velmora::test
