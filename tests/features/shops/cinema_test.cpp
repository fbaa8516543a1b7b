#include "features/shops/ui/cinema_tab.h"
#include "game/core/game_core.h"
#include "game/data/reward.h"
#include "game/offers/video.h"
#include "support/client/player_driver.h"

namespace velmora::test {
namespace {

/// Videos that are always ready, and end when the test says.
class ReadyVideos : public OffersVideo {
public:
    bool isEnabled() const override { return true; }
    Ref<AdVideoStatus> prepareVideo() override {
        if (!shown || shown->completed.isReady()) {
            shown = make<AdVideoStatus>();
            shown->isAvailable = true;
            shown->isInLimits = left > 0;
            shown->available.setReady();
            shown->limits.setReady();
        }
        return shown;
    }
    void showVideo(std::string_view placement) override { placements.emplace_back(placement); }
    int limits() const override { return left; }

    void finish(bool watched) {
        Ref<AdVideoStatus> ended = shown;
        ended->success = watched;
        ended->completed.setReady();
        if (watched)
            giveRewardCompleteSignal.dispatch(RewardData(Json::parse(R"({"coin": {"8": 1}})")));
    }

    Ref<AdVideoStatus> shown;
    std::vector<std::string> placements;
    int left = 3;
};

class Cinema : public GameTest {
protected:
    void openCinema() {
        login(Profile::Veteran);
        settle();
        tap("button_shop");
        tapText("Cinema");
    }
};

TEST_F(Cinema, WithoutVideosTheCinemaIsAnOrdinaryTab) {
    openCinema();
    EXPECT_FALSE(isShown("tf_video_play_message"));
    EXPECT_TRUE(isShown("button_buy"));
}

TEST_F(Cinema, AVideoWatchedToTheEndIsFollowedByTheNextOne) {
    login(Profile::Veteran);
    const Ref<ReadyVideos> videos = make<ReadyVideos>();
    core().offers->video = videos;
    settle();
    tap("button_shop");
    tapText("Cinema");
    EXPECT_EQ(text("tf_video_play_message"), "Watch a video to earn a ticket.");

    tap("video_play_btn");
    EXPECT_EQ(videos->placements, std::vector<std::string>{"cinema"});
    EXPECT_EQ(text("tf_video_play_message"), "Enjoy the show!");
    EXPECT_FALSE(isShown("video_play_btn"));

    videos->finish(true);
    rest();
    EXPECT_EQ(text("tf_video_play_message"), "Watch a video to earn a ticket.");
    EXPECT_TRUE(isShown("video_play_btn"));

    videos->left = 0;
    videos->finish(false);
    rest();
    EXPECT_EQ(text("tf_video_play_message"), "That is all the videos for today. Come back tomorrow.");
}

} // namespace
} // namespace velmora::test
