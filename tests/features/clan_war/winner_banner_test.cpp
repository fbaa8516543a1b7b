/*
 * Checks that the winner of a finished war between servers is shown once while the client loads,
 * and only to a player the client lets see it. The fixture moves the clock past a tourney's end,
 * launches the client again and collects the banner's labels during loading. Login must come
 * first, as the tests compare that player's state before and after the skip. A last test parses
 * winner records directly, with no client.
 */
#include "app/mobile_loader.h"
#include "app/startup.h"
#include "base/game_timer.h"
#include "base/scheduler.h"
#include "features/clan_war/ui/preloader_message.h"
#include "game/config/settings.h"
#include "game/core/game_core.h"
#include "sandbox/server.h"
#include "support/client/player_driver.h"

namespace velmora::test {
namespace {

constexpr int64_t DAY_SECONDS = 86400;
// Tourneys start on multiples of five days counted from the clock's zero, which is what lets the
// next start be computed from the time alone.
constexpr int64_t TOURNEY_DAYS = 5;

class WinnerBanner : public GameTest {
protected:
    void SetUp() override { server().options().globalClanWar = true; }

    /// Lets the days pass until the next tourney has begun, so that the last one's final is over.
    void skipToTheNextTourney() {
        const int64_t now = serverNow();
        // Whole-number division drops the part of the tourney already played: on day 12 this gives
        // (12 / 5 + 1) * 5, the start of day 15. A time exactly on a start still moves on five
        // full days.
        const int64_t next = (now / DAY_SECONDS / TOURNEY_DAYS + 1) * TOURNEY_DAYS * DAY_SECONDS;
        // The difference is in seconds and the scheduler is given milliseconds; the extra 60000
        // lands a minute inside the new tourney, not on its edge.
        Scheduler::instance().skip((next - now) * 1000 + 60000);
        settle();
    }

    /// Starts the client again, and gives the texts of the banner while the preloader shows it.
    std::vector<std::string> bannerAtTheNextStart() {
        launch();
        std::vector<std::string> shown;
        // The labels are read inside the condition, as the banner may be gone once the wait ends.
        // A filled list ends the wait, so they are taken once; a preloader that goes without a
        // banner leaves the list empty.
        waitUntil([&] {
            if (find("tf_clan_name"))
                for (const char* label : {"tf_message", "tf_clan_name", "tf_server"})
                    shown.push_back(text(label));
            return !shown.empty() || !startup().loader().preloader();
        });
        waitForGame();
        return shown;
    }

    static bool mayShow() {
        return core()
            .settings->local()
            .get(ClanWarPreloaderMessageController::CLAN_WAR_MESSAGE_SHOW, false, true)
            .asBool();
    }
};

} // namespace

TEST_F(WinnerBanner, AfterATourneysFinalTheNextStartShowsItsWinner) {
    login(Profile::Veteran);
    EXPECT_TRUE(mayShow());
    skipToTheNextTourney();
    const std::vector<std::string> shown = bannerAtTheNextStart();
    // Stops the test here on a wrong count, since the lines below index the list.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], "Winner of the last war between servers");
    EXPECT_FALSE(shown[1].empty());
    EXPECT_NE(shown[2].find("Server "), std::string::npos);
    // Each winner is told once.
    EXPECT_TRUE(bannerAtTheNextStart().empty());
    expectModelMatchesFreshLogin();
}

TEST_F(WinnerBanner, APlayerBelowTheWarsLevelSeesNoWinnerAtHisNextStart) {
    login(Profile::New);
    EXPECT_FALSE(mayShow());
    skipToTheNextTourney();
    EXPECT_TRUE(bannerAtTheNextStart().empty());
    // The server did tell him; the client kept it to itself.
    EXPECT_GE(serverPlayer()["globalClanWar"]["winnerTourney"].asInt(-1), 0);
    expectModelMatchesFreshLogin();
}

} // namespace velmora::test

namespace velmora::test {

TEST(ClanWarWinnerRecord, OnlyTheRecordsOwnBorderShowsAndARecordThatIsNoneShowsNothing) {
    EXPECT_FALSE(ClanWarWinnerData::parse(Json()).has_value());
    EXPECT_FALSE(ClanWarWinnerData::parse(Json("Frostveil")).has_value());
    // The border number inside the icon does not count as a border. A numeric server id comes out
    // as text, and markup in the title is kept as it is.
    const auto plain = ClanWarWinnerData::parse(Json::parse(
        R"({"icon": {"flagColor1": 1, "flagColor2": 2, "border": 1}, "serverId": 3, "title": "<b>Frostveil"})"));
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->title, "<b>Frostveil");
    EXPECT_EQ(plain->serverId, "3");
    EXPECT_FALSE(plain->border.has_value());
    const auto bordered = ClanWarWinnerData::parse(Json::parse(
        R"({"icon": {}, "serverId": "7", "title": "Saltmarch",
            "border": {"id": 0, "icon": {"fileName": "clan_icons", "ident": "border0"}}})"));
    // A border with id 0 is still a border, so its presence is tested apart from its id.
    ASSERT_TRUE(bordered && bordered->border);
    EXPECT_EQ(bordered->border->borderId, 0);
    ASSERT_NE(bordered->border->icon, nullptr);
    EXPECT_EQ(bordered->border->icon->ident, "border0");
}

} // namespace velmora::test
