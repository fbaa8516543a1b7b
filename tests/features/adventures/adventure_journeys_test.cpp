// The harvest event as a player meets it in the running client, against the sandbox.

#include "base/game_timer.h"
#include "features/adventures/model/action_services.h"
#include "features/adventures/model/adventure_utils.h"
#include "features/adventures/model/adventures_manager.h"
#include "features/adventures/ui/adventure_keys.h"
#include "features/battles/model/battle_thread.h"
#include "features/battles/ui/battle_screen.h"
#include "features/campaign/model/mission_commands.h"
#include "features/campaign/model/mission_description.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/teams/model/team_resolver.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/offers/offer_manager.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/server/command_manager.h"
#include "game/ui/game_view.h"
#include "sandbox/economy.h"
#include "support/client/player_driver.h"

namespace velmora::test {

namespace {

constexpr int COIN = 40;

class AdventureJourney : public GameTest {
protected:
    AdventureModel& harvest() const { return *core().events->adventure->model->byId(1); }
    const AdventurePhaseDesc& phase(int id) const { return *harvest().desc->getPhase(id); }
    int acorns() const { return player().inventory->getItemCount(DataStorage::coin().getCoinById(COIN)); }
    int calls(const char* name) { return static_cast<int>(network().calls(name).size()); }

    void openMap() {
        GamePopupManager::closeAll();
        rest();
        tap("btn_adventure");
        waitUntil([] { return topWindowName() == "adventure_map"; });
        rest();
    }
    /// Through the story of a first visit.
    void readStory(int slides) {
        for (int n = 0; n < slides; ++n) {
            ASSERT_TRUE(isShown("adventure_splash")) << "slide " << n + 1;
            tap("adventure_splash/button");
        }
        EXPECT_FALSE(isShown("adventure_splash"));
    }
    void openMapAfterTheStory() {
        openMap();
        readStory(5);
    }
    void waitForServerTime(int64_t time) {
        wait((time - GameTimer::instance().currentServerTime()) * 1000 + 1500);
        settle();
    }
    void fight() {
        waitUntil(isBattleShown);
        BattleThread& thread = *BattleScreen::instance().thread();
        waitUntil([&] {
            if (!thread.completed())
                thread.fastCompleteBattle();
            return thread.completed();
        });
        settle();
        rest();
    }
};

TEST_F(AdventureJourney, AFirstVisitTellsTheStoryOnceAndTheStoryButtonTellsItAgain) {
    login(Profile::Veteran);
    openMapAfterTheStory();
    EXPECT_TRUE(isShown("message_panel/button")) << "the mentor talks about the next action";

    openMap();
    EXPECT_FALSE(isShown("adventure_splash")) << "nothing new";
    tap("button_desc");
    readStory(5);
    expectModelMatchesFreshLogin();
}

TEST_F(AdventureJourney, ANewPlayerBelowTheLevelIsToldToComeBackAndTheMapCloses) {
    login(Profile::New);
    EXPECT_FALSE(isShown("btn_adventure")) << "the town offers no way in below the level";
    view().navigator->navigateTo(AdventureWindowKeys::MAP, {}, harvest().id());
    waitUntil([] { return topWindowName() == "adventure_map"; });
    rest();
    readStory(1);
    EXPECT_NE(topWindowName(), "adventure_map");
    expectModelMatchesFreshLogin();
}

TEST_F(AdventureJourney, AQuestIsDoneWhereItLeadsAndCollectedWithTheServersRewardInOneBatch) {
    login(Profile::Veteran);
    openMapAfterTheStory();
    drag({200, 300}, {900, 300});
    rest();
    tap("sector$0/quest$0");
    ASSERT_EQ(text("message_panel/progress_tf"), "0/1");
    tap("message_panel/button");
    EXPECT_EQ(topWindowName(), "campaign") << "a mission quest leads to the campaign";

    core().commandManager->mission->missionStart(*DataStorage::mission().getMissionById(1),
                                                 player().heroes->teamGathering->gatherDefaultMissionTeam());
    fight();
    GamePopupManager::closeAll();
    openMap();
    AdventureAction& quest = *harvest().getAction("quest_3001");
    ASSERT_EQ(quest.state(), AdventureActionState::READY_TO_FARM);
    EXPECT_EQ(text("message_panel/message"), "Well done! The field is yours, and so is its reward.");

    const int before = acorns();
    const int farms = calls("questFarm");
    tap("message_panel/button");
    waitUntil([] { return topWindowName() == "adventure_reward"; });
    EXPECT_EQ(calls("questFarm"), farms + 1);
    const std::string batch = network().requests("questFarm").back().body;
    EXPECT_LT(batch.find("questFarm"), batch.find("adventureGetInfo")) << "one batch, the farm first";
    EXPECT_EQ(acorns(), before + 10) << "the server's reward";
    EXPECT_EQ(quest.state(), AdventureActionState::COMPLETED);
    tap("button_close");
    rest();
    EXPECT_EQ(harvest().getAction("quest_3002")->state(), AdventureActionState::ACTIVE);
    EXPECT_EQ(core().events->adventure->model->byId(1)->actions().size(), harvest().actions().size());
    expectModelMatchesFreshLogin();
}

} // namespace

} // namespace velmora::test
