// The player's way through the airship to the expeditions, by taps.

#include "base/scheduler.h"
#include "features/expeditions/model/player_expedition.h"
#include "features/expeditions/ui/expedition_windows.h"
#include "features/teams/ui/gather_mediator.h"
#include "game/player/player.h"
#include "game/ui/text/clip_label.h"
#include "sandbox/registry.h"
#include "sandbox/units.h"
#include "support/client/player_driver.h"

namespace velmora::test {
namespace {

class ExpeditionJourneys : public GameTest {};

// A slot that needs the subscription, whose team window was left open as the subscription ended, sends no
// team: the player is told why, the slot reads locked behind the window, and nothing is spent on the server.
TEST_F(ExpeditionJourneys, ATeamSentAfterTheSubscriptionEndedIsToldWhyAndGoesNowhere) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        call.player.objectAt("billing").objectAt("subscription").set("endTime", call.now + 120);
    });
    tap("button_expeditions");
    tap("btn_desk");
    tap("expedition$4/button_action");
    ASSERT_EQ(topWindowName(), "expedition_team_gather");
    Scheduler::instance().skip(200 * 1000);
    wait(1000);
    tap("button_start");
    rest();
    EXPECT_TRUE(showsText("Your subscription ended before the team set off. No heroes were sent."));
    EXPECT_TRUE(network().calls("expeditionSendHeroes").empty());
    tap("button_ok");
    GamePopupManager::closeAll();
    tap("button_expeditions");
    tap("btn_desk");
    EXPECT_EQ(text("expedition$4/tf_state"), "Needs a subscription");
    expectModelMatchesFreshLogin();
}

TEST_F(ExpeditionJourneys, ATeamIsSentFromTheAirshipAndCollectedOnItsReturn) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        call.player.objectAt("billing").objectAt("subscription").set("endTime", 0);
    });
    tap("button_expeditions");
    EXPECT_TRUE(isShown("btn_desk/icon_new")) << "the desk says that a team is back";
    EXPECT_EQ(text("btn_characters/tf_status"), "Teams away: 1");
    EXPECT_EQ(text("btn_subscription/tf_status"), "") << "no subscription is active";
    tap("btn_desk");
    EXPECT_EQ(text("expedition$4/tf_state"), "Needs a subscription") << "a locked premium slot says why";
    EXPECT_FALSE(isShown("expedition$4/button_action")) << "and offers no start";
    // A lock reads as a shortage, a returned team as a gain, and a time as neither.
    const auto colour = [](std::string_view row) { return bound<ClipLabel>(row).textColor(); };
    const Color plain = colour("expedition$2/tf_state");
    EXPECT_NE(colour("expedition$4/tf_state"), plain);
    EXPECT_NE(colour("expedition$0/tf_state"), plain);
    EXPECT_NE(colour("expedition$0/tf_state"), colour("expedition$4/tf_state"));

    // The first row is the veteran's returned team; the third slot is free.
    const int gold = player().gold();
    tap("expedition$0/button_action");
    EXPECT_TRUE(showsText("Expedition complete"));
    EXPECT_GT(player().gold(), gold);
    // The reward stands as item tiles, the gold and the coins, as every other window shows one.
    EXPECT_TRUE(isShown("list_item_1") && isShown("list_item_2"));
    EXPECT_FALSE(isShown("list_item_3"));
    GamePopupManager::closeAll();
    tap("button_expeditions");
    EXPECT_FALSE(isShown("btn_desk/icon_new"));
    tap("btn_desk");
    EXPECT_EQ(colour("expedition$0/tf_state"), plain) << "the slot's next expedition is only a time";

    PlayerExpeditionEntry& third = *player().expedition->getExpeditionList().at(2);
    tap("expedition$2/button_action");
    ASSERT_EQ(topWindowName(), "expedition_team_gather");
    auto* gathering = as<TeamGatherPopupMediator>(topWindow()->popupMediator());
    ASSERT_TRUE(gathering);
    // Only the heroes that no expedition holds are offered; a smaller team is not sent.
    for (const Ref<TeamGatherTile>& tile : gathering->heroList->items())
        if (!tile->isEmpty())
            EXPECT_TRUE(player().expedition->getExpeditionByHero(tile->desc()->id).isNull())
                << tile->desc()->id;
    const auto looksDisabled = [] { return element("button_start").asSprite()->getChildAt(0)->filter(); };
    EXPECT_FALSE(looksDisabled()) << "a full team may set off";
    gathering->action_pick(*gathering->teamListDataProvider->items().back());
    // Four heroes cannot go yet: Send looks so, and a tap on it says why.
    EXPECT_TRUE(looksDisabled());
    EXPECT_EQ(element("button_start").alpha(), 0.4);
    tap("button_start");
    EXPECT_TRUE(showsText("a full team of 5 heroes"));
    EXPECT_FALSE(third.isInProgress());
    GamePopupManager::closeAll();
    tap("button_expeditions");
    tap("btn_desk");
    tap("expedition$2/button_action");
    const std::vector<const UnitDescription*> team =
        as<TeamGatherPopupMediator>(topWindow()->popupMediator())->descriptionList();
    tap("button_start");
    ASSERT_TRUE(third.isInProgress());
    EXPECT_EQ(network().calls("expeditionSendHeroes").back()["heroes"].asInts().size(), team.size());
    EXPECT_TRUE(showsText("Back in"));

    // The hours away pass at once, and the game clock's alarm still turns it ready.
    Scheduler::instance().skip(third.duration * 1000);
    wait(1000);
    EXPECT_TRUE(showsText("The team is back!"));
    const int farmed = third.id;
    tap("expedition$2/button_action");
    EXPECT_NE(player().expedition->getExpeditionList().at(2)->id, farmed)
        << "the slot has its next expedition";
    expectModelMatchesFreshLogin();
}

// With fewer free heroes than a team, a new expedition's Send looks disabled and a tap on it says why.
TEST_F(ExpeditionJourneys, SendLooksDisabledUntilEnoughHeroesAreFree) {
    loginArranged(Profile::New, [](sandbox::Call& call) {
        call.player.set("level", 25).set("experience", 0);
        for (int id = 1; id < PlayerExpeditionData::minTeamSizeToStartExpedition; ++id)
            call.player.objectAt("heroes").set(id, sandbox::makeUnit(call, id, 25));
    });
    make<ExpeditionMapPopupMediator>()->open();
    rest();
    ASSERT_TRUE(player().expedition->getExpeditionList().at(0)->isNew());
    EXPECT_EQ(element("expedition$0/button_action").alpha(), 0.4);
    EXPECT_TRUE(element("expedition$0/button_action").asSprite()->getChildAt(0)->filter());
    tap("expedition$0/button_action");
    EXPECT_TRUE(showsText("An expedition takes 5 heroes that are not away on another."));
    EXPECT_NE(topWindowName(), "expedition_team_gather");
}

// Two taps that land in one frame, before the request has left and locked the screen, collect a returned team
// once and send a team once.
TEST_F(ExpeditionJourneys, ACollectionOrASendingTappedTwiceInOneFrameGoesOnce) {
    login(Profile::Veteran);
    tap("button_expeditions");
    tap("btn_desk");
    const int gold = player().gold();
    tapTwiceInOneFrame("expedition$0/button_action");
    EXPECT_EQ(network().calls("expeditionFarm").size(), 1u);
    EXPECT_TRUE(showsText("Expedition complete"));
    EXPECT_GT(player().gold(), gold);
    EXPECT_TRUE(takeErrors().empty());
    GamePopupManager::closeAll();

    tap("button_expeditions");
    tap("btn_desk");
    tap("expedition$2/button_action");
    ASSERT_EQ(topWindowName(), "expedition_team_gather");
    tapTwiceInOneFrame("button_start");
    EXPECT_EQ(network().calls("expeditionSendHeroes").size(), 1u);
    EXPECT_TRUE(player().expedition->getExpeditionList().at(2)->isInProgress());
    EXPECT_TRUE(takeErrors().empty());
    expectModelMatchesFreshLogin();
}

} // namespace
} // namespace velmora::test
