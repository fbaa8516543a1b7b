/*
 * Checks how event list entries reflect the state of a logged-in player: the text for the time
 * left, and the icon that marks something to take. The icon tests build an entry or controller
 * first, change the player's data afterwards, and read the same object again. They therefore cover
 * the update as well as the initial icon.
 */
#include "base/game_timer.h"
#include "features/chests/model/town_chest.h"
#include "features/quests/model/commands.h"
#include "features/quests/model/daily_bonus.h"
#include "features/quests/model/player_quests.h"
#include "features/quests/ui/quest_events.h"
#include "game/data/data_storage.h"
#include "game/player/player.h"
#include "support/client/client_fixture.h"

namespace velmora::test {

namespace {

class EventEntries : public ClientTest {
protected:
    void SetUp() override { login(); }
};

TEST_F(EventEntries, TheTimeLeftShowsItsTwoLargestUnits) {
    const double now = serverNow();
    // Smaller units are cut off, not rounded: 90061 seconds is 1 day, 1 hour, 1 minute and 1
    // second, shown as "01d 01h", and 59.5 seconds gives 59. The exact two hours leave no slack,
    // so a clock that moved on before the check would give "01h 59m".
    const std::pair<double, const char*> cases[] = {
        {GameTimer::ONE_DAY + GameTimer::HOUR + 61, "01d 01h"},
        {2 * GameTimer::HOUR, "02h 00m"},
        {59.5, "00m 59s"},
    };
    for (const auto& [left, shown] : cases) {
        const auto event = make<PlayerQuestEventEntry>(Json::object({{"id", 7}, {"endTime", now + left}}));
        const auto entry = make<QuestEventSpecialValueObject>(player(), *event);
        EXPECT_EQ(entry->timeString(), shown) << left;
        // The entry was built on the event, so it goes first.
        entry->dispose();
        event->dispose();
    }
}

TEST_F(EventEntries, TheDailyBonusEntryIsMarkedUntilTodayIsTaken) {
    const auto entry = make<QuestEventDailyBonusValueObject>(player());
    EXPECT_EQ(entry->notify().icon(), NotifyIcon::PRIZE_ICON);
    PlayerDailyBonusData& month = *player().dailyBonus;
    complete(sendCommand<CommandDailyBonusFarm>(CommandDailyBonusFarm::FARM_NORMAL,
                                                make<DailyBonusValueObject>(*month.today())));
    EXPECT_EQ(entry->notify().icon(), NotifyIcon::EMPTY_ICON);
    entry->dispose();
}

TEST_F(EventEntries, AFreeRepeatIsNewAndACollectableQuestAPrize) {
    SpecialQuestEventChainElementDescription free(
        Json::parse(R"({"id": 3, "eventId": 1, "repeatData": {"enable": 1}})"));
    // Declared before the controllers, so the description and this array outlive both.
    const SpecialQuestEventChainElementDescription* chains[] = {&free};
    const auto repeat =
        make<SpecialQuestRepeatNotifyIconController>(player(), EventChains(chains, chains + 1));
    const auto farm = make<SpecialQuestFarmNotifyIconController>(player(), EventChains(chains, chains + 1));
    // A new player holds the chain's quests, none of them done.
    EXPECT_EQ(repeat->icon(), NotifyIcon::EMPTY_ICON);
    EXPECT_EQ(farm->icon(), NotifyIcon::EMPTY_ICON);
    complete(chestBuy(*DataStorage::chest().CHEST_TOWN, true, false));
    EXPECT_EQ(farm->icon(), NotifyIcon::PRIZE_ICON);
    // With its quests gone from the player's list, the chain can be repeated, so the icon turns
    // from empty to new.
    player().questData->reset(Json::array());
    EXPECT_EQ(repeat->icon(), NotifyIcon::NEW_ICON);
}

} // namespace

} // namespace velmora::test
