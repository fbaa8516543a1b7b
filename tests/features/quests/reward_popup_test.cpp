// The window that announces a reward, a quest's unless its caller names another.

#include "base/translate.h"
#include "features/quests/model/player_quests.h"
#include "features/quests/ui/reward_popup.h"
#include "game/player/player.h"
#include "game/server/stash.h"
#include "support/client/player_driver.h"

namespace velmora::test {
namespace {

class QuestRewardWindow : public GameTest {
protected:
    void SetUp() override { login(Profile::Veteran); }

    /// The controls of the window whose clicks were recorded so far.
    std::vector<std::string> clicks() {
        // Clicks leave in batches, so the aggregator's period must pass, with 100 ms to spare,
        // before the recorded calls can be expected to hold the latest one.
        wait(StashEventAggregator::PERIOD_MS + 100);
        std::vector<std::string> names;
        for (const Json& call : network().calls("stashClient"))
            for (const Json& event : call["data"].items())
                if (const Json params = event["params"];
                    params["windowName"].asString() == RewardPopup::WINDOW_NAME &&
                    params["actionType"].asString() == ".client.button.click")
                    names.push_back(params["buttonName"].asString());
        return names;
    }
};

TEST_F(QuestRewardWindow, ShowsAtMostThreeCellsAndClosingAQuestsRecordsItsCollection) {
    const Ref<PlayerQuestEntry> quest = player().questData->getByType(QuestType::NORMAL).front();
    // Gold, starmoney and three kinds of hero fragments make five rewards, two more than the
    // window has cells for.
    const RewardData five(
        Json::parse(R"({"gold": 100, "starmoney": 5, "fragmentHero": {"1": 1, "52": 1, "53": 1}})"));
    openPopup<RewardPopup>({}, five, quest);
    rest();
    EXPECT_TRUE(showsText(Translate::translate("UI_POPUP_QUEST_REWARD_HEADER")));
    EXPECT_TRUE(isShown("list_item_1") && isShown("list_item_2") && isShown("list_item_3"));
    // The counters are checked against the whole reward, including the part that found no cell.
    expectCountersFreeOnceLanded(five);

    tap("button_ok");
    EXPECT_EQ(topWindowName(), "");
    // The whole list is compared, so a second record of the same closing fails here just as a
    // missing one does.
    EXPECT_EQ(clicks(), (std::vector<std::string>{concat("get_reward:", quest->id())}));
}

TEST_F(QuestRewardWindow, ACallersTextsReplaceTheQuestsAndWithoutAQuestClosingRecordsNothing) {
    openPopup<RewardPopup>({}, RewardData(Json::object({{"gold", 100}})), nullptr, "Gift", "From a friend");
    rest();
    EXPECT_EQ(text("tf_header"), "Gift");
    EXPECT_EQ(text("tf_label_reward"), "From a friend");
    EXPECT_TRUE(isShown("list_item_1"));
    // A single kind of reward fills the first cell and leaves the other two hidden.
    EXPECT_FALSE(isShown("list_item_2") || isShown("list_item_3"));

    tap("button_ok");
    EXPECT_EQ(topWindowName(), "");
    // clicks() keeps just this window's button clicks, so an empty list means that the closing tap
    // left no record under the window's name.
    EXPECT_TRUE(clicks().empty());
}

} // namespace
} // namespace velmora::test
