// New Year runs that the server began after the client's first login: one whose dates the client never read,
// and the next run that the turn of the day begins while the client runs, at the player's own midnight.

#include "features/adventures/model/adventure_models.h"
#include "features/adventures/model/adventures_manager.h"
#include "features/adventures/model/adventures_service.h"
#include "features/mail/model/player_mail.h"
#include "features/new_year/new_year_season.h"
#include "features/shops/model/shop_manager.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "sandbox/adventure.h"
#include "support/client/device_zone.h"
#include "support/client/player_driver.h"
#include "support/client/time_skips.h"

namespace velmora::test {

namespace {

constexpr AdventureId NEW_YEAR = 2;
constexpr int64_t HOUR = 3600;
constexpr int64_t DAY = 24 * HOUR;
/// The tenth of December, in the festival's season, at midnight.
constexpr int64_t SEASON_DAY = 1'796'860'800;

class NewYearRunJourney : public GameTest {};

/// The client logs in during the festival, whose run lasts seven days; at its end the next begins.
class NextNewYearRunJourney : public GameTest {
protected:
    NextNewYearRunJourney() { Scheduler::instance().useVirtualClock(SEASON_DAY * 1000); }
};

/// A player east or west of UTC logs in at noon UTC of the tenth of December.
class NewYearRunInAZone : public NextNewYearRunJourney, public testing::WithParamInterface<int> {
protected:
    NewYearRunInAZone() { Scheduler::instance().useVirtualClock((SEASON_DAY + 12 * HOUR) * 1000); }

    /// The player's midnight that began their tenth of December.
    int64_t tenthsMidnight() const { return SEASON_DAY - GetParam() * HOUR; }
    int64_t runStart() { return serverPlayer()["adventure"]["cycleStart"].asInt64(); }
    /// The merchant renews at 0, 8 and 16 o'clock of the player's day.
    void expectTheMerchantTurnsWithTheDay() {
        const int64_t dayStart = GameTimer::instance().nextDayTimestamp() - DAY;
        const int64_t refresh = core().shop->model->getShopByType(ShopType::MERCHANT)->refreshTime();
        EXPECT_GT(refresh, serverNow());
        EXPECT_EQ((refresh - dayStart) % (8 * HOUR), 0)
            << "renewed " << (refresh - dayStart) / HOUR << " hours into the player's day";
    }

private:
    DeviceZone _zone{GetParam() * 60};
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
    ASSERT_GT(snowflakesBefore, 0) << "the veteran ends a run with snowflakes left";

    // The run ends with its seventh day, and the next begins with the first call after it, here on a client
    // that slept a day longer.
    skipToServerTime(static_cast<double>(serverNow() + 8 * DAY));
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
    // What the last run left keeps for the next, as the coin window's hint says, on the server as well.
    EXPECT_EQ(snowflakes(), snowflakesBefore) << "nothing is granted unseen, and nothing melts";
    expectModelMatchesFreshLogin();
}

TEST_P(NewYearRunInAZone, TheRunAndTheShopsTurnWithThePlayersMidnight) {
    login(Profile::Veteran);
    EXPECT_EQ(player().timeZone(), GetParam());
    EXPECT_EQ(runStart(), tenthsMidnight());
    EXPECT_EQ(GameTimer::instance().nextDayTimestamp(), tenthsMidnight() + DAY);
    expectTheMerchantTurnsWithTheDay();

    // The run lasts seven of the player's days; an hour before their seventh midnight it has not ended.
    skipToServerTime(static_cast<double>(tenthsMidnight() + 7 * DAY - HOUR));
    turnTheDay(*this);
    EXPECT_EQ(runStart(), tenthsMidnight() + 7 * DAY) << "the next run begins at the player's midnight";
    EXPECT_EQ(GameTimer::instance().nextDayTimestamp(), tenthsMidnight() + 8 * DAY);
    expectTheMerchantTurnsWithTheDay();
    expectModelMatchesFreshLogin();
}

INSTANTIATE_TEST_SUITE_P(EastAndWest, NewYearRunInAZone, testing::Values(3, -5),
                         [](const testing::TestParamInfo<int>& zone) {
                             return concat(zone.param > 0 ? "East" : "West", std::abs(zone.param));
                         });

} // namespace

} // namespace velmora::test
