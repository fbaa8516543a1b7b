/*
 * Checks how playables are read from the static data, filed by mission and rewarded, with no
 * window involved. The fixture puts its own three playables into the sandbox's content and then
 * logs in, so the list that the tests see has come through a real login. The reward test follows
 * one win from the service through the server to the model's signal and the player's gold. The
 * library test needs no login and feeds its JSON straight to the parser.
 */
#include "features/playables/model/playables.h"
#include "game/core/game_core.h"
#include "game/player/player.h"
#include "support/client/client_fixture.h"

namespace velmora::test {

namespace {

Json playable(int id, int mission, int gold) {
    return Json::object({{"id", id},
                         {"mission", mission},
                         {"reward", Json::object({{"gold", gold}})},
                         {"clientData", Json::object({{"url", "playable.html"}})}});
}

class Playables : public ClientTest {
protected:
    Playables() {
        server().content().addSplit(Json::object(
            {{"playable", Json::array({playable(1, 2, 500), playable(2, 5, 900), playable(3, 5, 100)})}}));
        // A playable opens once its mission has been won.
        loginArranged(Profile::New, [](sandbox::Call& call) {
            // Both missions are marked as won, so all three playables are listed: 1 by mission 2,
            // and 2 and 3 by mission 5.
            for (const int mission : {2, 5})
                call.player.objectAt("missions").set(mission, Json::object({{"id", mission}, {"stars", 3}}));
        });
    }
    PlayableModel& model() const { return core().playable->model(); }
};

TEST_F(Playables, TheListArrivesAtLoginAndIsFiledByMission) {
    EXPECT_TRUE(core().playable->ready().isReady());
    EXPECT_EQ(model().getPlayables().size(), 3u);
    // Of two playables of one mission, the later one is its.
    EXPECT_EQ(model().getPlayableByMissionId(5)->id, PlayableId::valueOf(3));
    EXPECT_EQ(model().getPlayableByMissionId(7), nullptr);
    EXPECT_FALSE(model().getPlayable(PlayableId::valueOf(1))->passed());
}

TEST_F(Playables, AWinIsRewardedOnceAndAnnouncedBeforeItCounts) {
    PlayableData& first = *model().getPlayable(PlayableId::valueOf(1));
    const int gold = player().gold();
    std::vector<std::pair<int, bool>> announced;
    // A null reward is noted as -1. The flag beside it is read during the call, which shows
    // whether the playable already counted as passed when listeners heard of it.
    model().reward.add(this, [&](const RewardData* reward, PlayableData& playable) {
        announced.emplace_back(reward ? reward->gold : -1, playable.passed());
    });

    core().playable->service().getReward(first);
    settle();
    // The repeat is still announced, as {-1, true}, but sends no second request.
    core().playable->service().getReward(first);
    settle();

    EXPECT_EQ(announced, (std::vector<std::pair<int, bool>>{{500, false}, {-1, true}}));
    EXPECT_EQ(network().calls("playable_getReward").size(), 1u);
    EXPECT_EQ(player().gold(), gold + 500);
    expectModelMatchesFreshLogin();
    EXPECT_TRUE(core().playable->model().getPlayable(PlayableId::valueOf(1))->passed());
}

TEST(PlayableLib, KeepsTheLastDescriptionOfAnIdAndReadsItsClientData) {
    PlayableLib lib;
    // Shares id 1 with the entry before it in the list, so mission 9 must replace mission 2.
    Json later = playable(1, 9, 50);
    later["clientData"].set("isTutorial", true);
    lib.init(Json::object({{"playable", Json::array({playable(1, 2, 500), later, playable(2, 5, 900)})}}));
    EXPECT_EQ(lib.getPlayableDescriptions(PlayableId::valueOf(1))->mission, 9);
    EXPECT_TRUE(lib.getPlayableDescriptions(PlayableId::valueOf(1))->isTutorial);
    EXPECT_FALSE(lib.getPlayableDescriptions(PlayableId::valueOf(2))->isTutorial);
    EXPECT_EQ(lib.getPlayableDescriptions(PlayableId::valueOf(3)), nullptr);
}

} // namespace
} // namespace velmora::test
