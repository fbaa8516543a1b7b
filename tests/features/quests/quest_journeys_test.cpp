// The quest windows played by taps against the sandbox.

#include "base/game_timer.h"
#include "features/battles/model/battle_thread.h"
#include "features/battles/ui/hud/battle_gui_mediator.h"
#include "features/quests/model/player_quests.h"
#include "game/player/player.h"
#include "game/ui/popups/popup_manager.h"
#include "sandbox/call.h"
#include "support/client/player_driver.h"

namespace velmora::test {
namespace {

class QuestJourney : public GameTest {
protected:
    QuestJourney() { BattleGuiMediator::enableTestSpeedUp().setValue(true); }

    PlayerQuestData& quests() const { return *player().questData; }
    static std::string row(int questId, std::string_view part) { return concat("quest_", questId, "/", part); }

    void backToTown() {
        GamePopupManager::closeAll();
        rest();
    }
    /// Wins the campaign's next mission from the map.
    void winMission(int index) {
        backToTown();
        tap("button_campaign");
        waitUntil([] { return topWindowName() == "campaign"; });
        rest();
        tap(concat("world_1/minor$", index));
        tap("button_start");
        waitUntil(isBattleShown);
        rest();
        if (isShown("button_auto"))
            tap("button_auto");
        waitUntil([] { return !isBattleShown(); }, 900000);
        rest();
        wait(3000);
        tap("button_finish");
    }
    /// Moves the clock to the next time that the player's day is at that second.
    void skipToLocal(int secondOfDay) {
        const int64_t local = GameTimer::instance().currentServerTime() + player().timeZone() * GameTimer::HOUR;
        Scheduler::instance().skip(
            (GameTimer::ONE_DAY + secondOfDay - local % GameTimer::ONE_DAY) % GameTimer::ONE_DAY * 1000);
        wait(1000);
        rest();
    }
};

TEST_F(QuestJourney, WonMissionsFinishADailyQuestWhoseCollectionFliesAndBringsTheNextOfAChain) {
    login();
    for (int n = 0; n < 3; ++n)
        winMission(n);
    backToTown();
    tap("btn_daily_quests");
    EXPECT_EQ(topWindowName(), "quests_daily");
    EXPECT_EQ(text(row(10001, "label_questProgress")), "3/3");
    ASSERT_TRUE(isShown(row(10001, "button_finish")));
    EXPECT_EQ(text(row(10001, "button_finish")), "Collect");
    const int experience = player().experience();

    // Two quick taps send one request.
    tap(&element(row(10001, "button_finish")));
    tap(&element(row(10001, "button_finish")));
    rest();
    EXPECT_EQ(network().calls("questFarm").size(), 1u);
    EXPECT_FALSE(isShown(concat("quest_", 10001)));
    EXPECT_EQ(quests().getQuest(10001), nullptr);
    EXPECT_NE(player().experience(), experience);

    // The story chain: the second mission's quest leads to the fourth's.
    backToTown();
    tap("btn_quests");
    EXPECT_EQ(topWindowName(), "quests_normal");
    tap(row(201, "button_finish"));
    EXPECT_TRUE(isShown(concat("quest_", 202)));
    EXPECT_FALSE(isShown(row(202, "button_finish")));
    expectModelMatchesFreshLogin();
}

TEST_F(QuestJourney, GoLeadsToTheMissionAndADayTimeQuestOpensWithinItsHours) {
    login();
    arrange([](sandbox::Call& call) {
        call.player.objectAt("missions").set(1, Json::object({{"id", 1}, {"stars", 3}}));
    });
    tap("btn_quests");
    tap(row(201, "button_go"));
    EXPECT_EQ(topWindowName(), "campaign");

    backToTown();
    skipToLocal(11 * GameTimer::HOUR);
    tap("btn_daily_quests");
    EXPECT_FALSE(isShown(row(10011, "button_finish")));
    // The reminder needs a push service, which the desktop lacks.
    EXPECT_FALSE(isShown(row(10011, "button_go")));
    skipToLocal(12 * GameTimer::HOUR + 10);
    EXPECT_TRUE(isShown(row(10011, "button_finish")));
    tap(row(10011, "button_finish"));
    EXPECT_FALSE(isShown(concat("quest_", 10011)));
    expectModelMatchesFreshLogin();
}

} // namespace
} // namespace velmora::test
