// The player's way through the airship to the expeditions, by taps.

#include "features/expeditions/model/player_expedition.h"
#include "game/player/player.h"
#include "sandbox/registry.h"
#include "support/client/player_driver.h"

namespace velmora::test {
namespace {

class ExpeditionJourneys : public GameTest {};

TEST_F(ExpeditionJourneys, ATeamIsSentFromTheAirshipAndCollectedOnItsReturn) {
    login(Profile::Veteran);
    arrange([](sandbox::Call& call) {
        call.player.objectAt("billing").objectAt("subscription").set("endTime", 0);
    });
    tap("button_expeditions");
    tap("btn_desk");
    EXPECT_EQ(text("expedition$4/tf_state"), "Needs a subscription") << "a locked premium slot says why";
    EXPECT_FALSE(isShown("expedition$4/button_action")) << "and offers no start";

    // The first row is the veteran's returned team; the third slot is free.
    const int gold = player().gold();
    tap("expedition$0/button_action");
    EXPECT_TRUE(showsText("Expedition complete"));
    EXPECT_GT(player().gold(), gold);
    GamePopupManager::closeAll();
    tap("button_expeditions");
    tap("btn_desk");

    PlayerExpeditionEntry& third = *player().expedition->getExpeditionList().at(2);
    tap("expedition$2/button_action");
    ASSERT_TRUE(third.isInProgress());
    EXPECT_TRUE(showsText("Back in"));

    wait((third.duration + 1) * 1000);
    EXPECT_TRUE(showsText("The team is back!"));
    const int farmed = third.id;
    tap("expedition$2/button_action");
    EXPECT_NE(player().expedition->getExpeditionList().at(2)->id, farmed)
        << "the slot has its next expedition";
    expectModelMatchesFreshLogin();
}

} // namespace
} // namespace velmora::test
