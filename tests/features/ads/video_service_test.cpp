// The rewarded-video service against the sandbox, with an ad service that the test plays.

#include "base/strings.h"
#include "features/quests/model/player_quests.h"
#include "game/config/client_config.h"
#include "game/core/game_core.h"
#include "game/offers/video.h"
#include "game/player/player.h"
#include "platform/application.h"
#include "platform/platform.h"
#include "support/client/player_driver.h"
#include "support/client/scripted_ad_service.h"
#include "support/client/time_skips.h"

namespace velmora::test {
namespace {

class VideoService : public GameTest {
protected:
    VideoService() {
        prepareDevice = [this](Platform& platform) { platform.ads = ads; };
    }
    OffersVideoBase& videos() const { return *core().offers->video; }
    /// The arguments of every "cinemaGiveReward" so far.
    std::vector<std::string> rewardCalls() {
        std::vector<std::string> calls;
        for (const Json& args : network().calls("cinemaGiveReward"))
            calls.push_back(args.dump());
        return calls;
    }

    const Ref<ScriptedAdService> ads = make<ScriptedAdService>();
};

TEST_F(VideoService, AVideoReadyBeforeTheCountersBecomesAvailableOnceTheyAreIn) {
    const Ref<OffersVideoBase> service = make<DisabledOffersVideo>();
    const Ref<AdVideoStatus> status = make<AdVideoStatus>(*service);
    status->setAvailableStatus(true);
    status->setAvailableStatus(false);
    EXPECT_TRUE(status->isAvailable) << "only the first report counts";
    EXPECT_FALSE(status->available.isReady());
    login(Profile::Veteran); // which loads the service's counters
    EXPECT_TRUE(service->limitsReady().isReady());
    EXPECT_TRUE(status->available.isReady());
}

TEST_F(VideoService, WindowsThatPrepareTogetherShareTheVideo) {
    login(Profile::Veteran);
    const Ref<AdVideoStatus> status = videos().prepareVideo();
    EXPECT_TRUE(status->available.isReady() && status->isAvailable);
    EXPECT_EQ(videos().prepareVideo(), status);
    EXPECT_EQ(videos().limits(), 10);
}

TEST_F(VideoService, OnlyAVideoWatchedToItsRewardIsClaimedAndGiftBoxesSayWhichBox) {
    login(Profile::Veteran);
    videos().prepareVideo();
    videos().showVideo(VideoPlacement::CINEMA);
    ads->skip();
    settle();
    EXPECT_TRUE(rewardCalls().empty());

    videos().showVideo(VideoPlacement::CINEMA);
    ads->watch();
    settle();
    videos().showVideo(VideoPlacement::FIRST_PLACEMENT, 2);
    ads->watch();
    settle();
    EXPECT_EQ(rewardCalls(),
              (std::vector<std::string>{R"({"type":"cinema"})", R"({"type":"firstPlacement","boxNum":2})"}));
    EXPECT_EQ(videos().limits(), 9);
    EXPECT_EQ(videos().placementAvailable(), 2);
    EXPECT_EQ(videos().placementViewedIndices(), (std::set<int>{2}));
    expectModelMatchesFreshLogin();
}

// The day's views come back at the turn of the day, in a client that was left open across it.
TEST_F(VideoService, TheDaysViewsComeBackAtTheTurnOfTheDay) {
    login(Profile::Veteran);
    videos().prepareVideo();
    videos().showVideo(VideoPlacement::CINEMA);
    ads->watch();
    settle();
    ASSERT_EQ(videos().limits(), 9);
    turnTheDay(*this);
    EXPECT_EQ(videos().limits(), 10);
    expectModelMatchesFreshLogin();
}

// The daily quest of videos counts each one watched to its reward; a device without videos never sees it.
TEST_F(VideoService, TheQuestOfVideosCountsEachRewardedOneAndIsDroppedWithoutVideos) {
    constexpr QuestId VIDEO_QUEST = 10020;
    login(Profile::Veteran);
    const PlayerQuestEntry* quest = player().questData->getQuest(VIDEO_QUEST);
    ASSERT_NE(quest, nullptr);
    const int progress = quest->state().progress;
    videos().prepareVideo();
    videos().showVideo(VideoPlacement::CINEMA);
    ads->skip();
    videos().showVideo(VideoPlacement::CINEMA);
    ads->watch();
    settle();
    EXPECT_EQ(quest->state().progress, progress + 1);
    expectModelMatchesFreshLogin();

    prepareDevice = {};
    login(Profile::Veteran);
    ASSERT_FALSE(videos().isEnabled());
    EXPECT_EQ(player().questData->getQuest(VIDEO_QUEST), nullptr);
}

// The support page of the video offers is the rule's address, with the desk's id of the game and the
// player's.
TEST_F(VideoService, TheSupportPageNamesTheGameAndThePlayer) {
    login();
    std::vector<std::string> opened;
    Application::instance().signal_urlOpened.add(this,
                                                 [&](const std::string& url) { opened.push_back(url); });
    core().offers->toSupport();
    core().offers->toSupport();
    const std::string page = concat("https://support.velmora.local/videos?appid=",
                                    ClientConfig::instance().service("supportAppId"), "&uid=", player().id());
    EXPECT_EQ(opened, (std::vector{page, page}));
}

TEST_F(VideoService, WithTheNetworkDownNothingIsShown) {
    login(Profile::Veteran);
    videos().prepareVideo();
    Platform::instance().network->setConnected(false);
    settle();
    videos().showVideo(VideoPlacement::CINEMA);
    EXPECT_TRUE(ads->videosShown.empty());
    Platform::instance().network->setConnected(true);
}

TEST_F(VideoService, WithoutAnAdServiceEveryVideoHasEndedAlready) {
    prepareDevice = {};
    login(Profile::Veteran);
    const Ref<AdVideoStatus> first = videos().prepareVideo(), second = videos().prepareVideo();
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->completed.isReady() && !first->success);
    EXPECT_FALSE(first->available.isReady());
    EXPECT_FALSE(core().offers->table->isEnabled());
}

TEST_F(VideoService, TheOfferWallsStatesHaveTheRequirementsOfTheRule) {
    login();
    EXPECT_EQ(&OfferWallState::valueOf("show"), &OfferWallState::SHOW());
    EXPECT_TRUE(core().offers->lib.getRequirements(OfferWallState::SHOW()));
    EXPECT_FALSE(core().offers->lib.getRequirements(OfferWallState::HIDE()));
    EXPECT_TRUE(core().offers->table->isEnabled()) << "the ad service has a wall and the bank may show it";
}

// The wall's banner takes its place in the bank's strip of promotions, and opens the wall at the bank's
// placement.
TEST_F(VideoService, TheBankShowsTheWallsBannerBesideItsPromotions) {
    login();
    tap("button_plus");
    ASSERT_EQ(topWindowName(), "bank_gems");
    EXPECT_TRUE(isShown("raid_promo")) << "a player without VIP";
    EXPECT_EQ(text("offer/header_tf"), "Free gems");
    EXPECT_LT(element("raid_promo").x() + element("raid_promo").width(), element("offer").x());
    tap("offer/offer_button");
    EXPECT_EQ(ads->wallsShown, std::vector<std::string>{"IAP_Store"});
}

// A wall that has not closed a minute after the last tap may never have opened: the player is told once.
TEST_F(VideoService, TheBannerTellsOfAWallThatStaysAwayAMinuteAfterTheLastTap) {
    login();
    tap("button_plus");
    core().offers->table->isActionAvailable.setData(true);
    EXPECT_EQ(text("offer/header_tf"), "Double gems!");
    tap("offer/offer_button");
    wait(30000);
    tap("offer/offer_button");
    wait(59000);
    EXPECT_EQ(topWindowName(), "bank_gems");
    wait(1500);
    EXPECT_TRUE(showsText("The offers could not be shown"));
    tap("button_ok");
    wait(120000);
    EXPECT_EQ(topWindowName(), "bank_gems") << "one wait, however many taps";

    tap("offer/offer_button");
    wait(59000);
    core().offers->table->tableClose.dispatch();
    wait(5000);
    EXPECT_EQ(topWindowName(), "bank_gems") << "the wall came and went";
    EXPECT_EQ(ads->wallsShown.size(), 3u);
}

// In the mailbox the banner stands above the letters, which begin below it.
TEST_F(VideoService, TheMailboxShowsTheWallsBannerAboveItsLetters) {
    login(Profile::Veteran);
    core().offers->table->isActionAvailable.setData(true);
    tap("btn_mail");
    ASSERT_EQ(topWindowName(), "mail");
    ASSERT_TRUE(isShown("offer"));
    EXPECT_LE(element("offer").y() + element("offer").height(), element("list_clip").y());
    EXPECT_GT(element("list_clip").height(), 0);
}

} // namespace
} // namespace velmora::test
