// New Year runs that the server began after the client's first login: one whose dates the client never read,
// and the next run that the turn of the day begins while the client runs.

#include "features/adventures/model/adventure_models.h"
#include "features/adventures/model/adventures_manager.h"
#include "features/adventures/model/adventures_service.h"
#include "features/mail/model/player_mail.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "sandbox/adventure.h"
#include "support/client/player_driver.h"
#include "support/client/time_skips.h"

namespace velmora::test {

namespace {

constexpr AdventureId NEW_YEAR = 2;
constexpr int SNOWFLAKE = 42;
constexpr int64_t DAY = 24 * 3600;
/// The tenth of December, in the festival's season, at midnight.
constexpr int64_t SEASON_DAY = 1'796'860'800;

class NewYearRunJourney : public GameTest {};

/// The client logs in during the festival, whose run lasts seven days; a day after its end the next begins.
class NextNewYearRunJourney : public GameTest {
protected:
    NextNewYearRunJourney() { Scheduler::instance().useVirtualClock(SEASON_DAY * 1000); }
    int snowflakes() const {
        return player().inventory->getItemCount(DataStorage::coin().getCoinById(SNOWFLAKE));
    }
};

TEST_F(NewYearRunJourney, APresentOfARunBegunAfterTheFirstLoginIsToldPlainlyAndNotSent) {
    login(Profile::Veteran);
    // The process logs in during the harvest, so its data holds the New Year's phases undated.
    arrange([](sandbox::Call& call) { sandbox::startAdventureRun(call, "harvest"); });
    onServer([](sandbox::Call& call) { sandbox::startAdventureRun(call, "new_year"); });

    AdventureModel* newYear = adventures().model->byId(NEW_YEAR);
    ASSERT_NE(newYear, nullptr);
    AdventureAction* gift = newYear->getAction(adventureActionId("gift", "normal"));
    ASSERT_NE(gift, nullptr);
    adventures().service->runAction(*gift);
    settle();

    EXPECT_TRUE(
        showsText("This part of the festival ended before your request reached it. Nothing was spent."));
    EXPECT_TRUE(network().calls("adventureGiftSend").empty());
    EXPECT_TRUE(takeErrors().empty()) << "a run the client never learnt of is no error";
}

TEST_F(NextNewYearRunJourney, TheDayThatBeginsTheNextRunSendsItsSnowflakesByLetterAndTellsTheClient) {
    login(Profile::Veteran);
    const int snowflakesBefore = snowflakes();

    // The run ends with its seventh day; the eighth turn of the day begins the next.
    for (int day = 1; day <= 8; ++day)
        turnTheDay(*this);

    int64_t runStart = 0;
    std::vector<int> snowflakeLetters;
    onServer([&](sandbox::Call& call) {
        runStart = call.player["adventure"]["cycleStart"].asInt64();
        for (const auto& [id, letter] : call.player["mail"]["letters"].members())
            if (letter["reward"]["coin"][std::to_string(SNOWFLAKE)].asInt() > 0)
                snowflakeLetters.push_back(std::stoi(id));
    });
    EXPECT_EQ(runStart, SEASON_DAY + 8 * DAY);
    ASSERT_EQ(snowflakeLetters.size(), 1u) << "the run's snowflakes come as a letter";
    EXPECT_NE(player().mail->getById(snowflakeLetters.front()), nullptr)
        << "the letter's push reached the client";
    EXPECT_EQ(snowflakes(), snowflakesBefore) << "nothing is granted unseen";
    expectModelMatchesFreshLogin();
}

} // namespace

} // namespace velmora::test
