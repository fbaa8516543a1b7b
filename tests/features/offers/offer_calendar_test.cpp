#include "base/game_timer.h"
#include "game/core/game_core.h"
#include "game/offers/offer_manager.h"
#include "game/offers/offer_models.h"
#include "game/offers/player_offers.h"
#include "game/player/player.h"
#include "game/server/command_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "sandbox/call.h"
#include "sandbox/registry.h"
#include "sandbox/requirements.h"
#include "sandbox/server.h"
#include "support/client/device_zone.h"
#include "support/client/player_driver.h"
#include "support/client/time_skips.h"

#include <set>
#include <utility>

namespace velmora::test {
namespace {

/// A player who looks at his side bar week after week.
struct Looker {
    const char* name;
    Profile profile;
    bool returning;
    /// The newcomer's team level; 0 keeps the profile's own.
    int level;
};

void PrintTo(const Looker& looker, std::ostream* out) {
    *out << looker.name;
}

const Looker LOOKERS[] = {
    {"NewPlayerAtLevel1", Profile::New, false, 0},   {"NewPlayerAtLevel5", Profile::New, false, 5},
    {"NewPlayerAtLevel10", Profile::New, false, 10}, {"NewPlayerAtLevel30", Profile::New, false, 30},
    {"Veteran", Profile::Veteran, false, 0},         {"Returning", Profile::Veteran, true, 0},
};

/// Days after his start: past the first week, the welcome back and the quiz, and a year or two on; the
/// quarter days find the doubled gems between two runs, when they do not run back to back.
const double DAYS[] = {8, 10.25, 12, 13.75, 15, 20, 30, 100, 730};

/// The schedule row of the offer, in whichever schedule holds it.
Json scheduleRow(const sandbox::Call& call, int offerId) {
    for (const char* section : {"specialOfferSchedule", "timedPackSchedule", "welcomeBackSchedule"})
        for (const Json& row : call.lib()[section].items())
            if (row["offer"].asInt() == offerId)
                return row;
    return {};
}

class OfferCalendar : public GameTest, public testing::WithParamInterface<Looker> {
protected:
    OfferCalendar() {
        server().options().specialOffers = true;
        server().options().timedPacks = true;
        server().options().returning = GetParam().returning;
    }

    /// The side-bar offers that the sandbox runs for the player now, checking each against its row.
    std::set<int> runningSideBarOffers() {
        std::set<int> ids;
        onServer([&](sandbox::Call& call) {
            sandbox::Call request(call.batch(), "offerGetAll", Json::object());
            call.batch().server.registry().dispatch(request);
            for (const Json& offer : request.response.items()) {
                if (!offer.has("endTime"))
                    continue;
                const int id = offer["id"].asInt();
                SCOPED_TRACE(id);
                EXPECT_TRUE(sandbox::meets(call, scheduleRow(call, id)["requirement"]));
                if (offer["clientData"].has("sideBarIcon") || offer["clientData"].has("iconClip"))
                    ids.insert(id);
            }
        });
        return ids;
    }
};

// The sample's deals come back as a live game's do: whichever day he looks, each player finds some on his
// side bar, none that his level keeps from him, and none of the once-only ones (the first week's hero, the
// welcome back and its bonuses) a second time, but the welcome back that greets each return after more than a
// month away.
TEST_P(OfferCalendar, EveryPlayerFindsDealsOnHisSideBarWeekAfterWeek) {
    login(GetParam().profile);
    if (const int level = GetParam().level; level != 0)
        arrange([level](sandbox::Call& call) { call.player.set("level", level); });
    const int64_t start = serverNow();
    double lastLook = 0;
    for (const double day : DAYS) {
        SCOPED_TRACE(testing::Message() << "day " << day);
        sleepFor(
            (start + static_cast<int64_t>(day * GameTimer::ONE_DAY) - static_cast<int64_t>(serverNow())) *
            1000);
        GamePopupManager::closeAll();
        settle();
        const std::set<int> running = runningSideBarOffers();
        EXPECT_FALSE(running.empty());
        const bool back = day - std::exchange(lastLook, day) > 31;
        for (const int onceOnly : {102, 120, 121, 122})
            EXPECT_EQ(running.contains(onceOnly), back && onceOnly == 120) << onceOnly;
        std::set<int> shown;
        for (const auto& entry : player().specialOffer->unsafeList())
            shown.insert(entry->id());
        for (const int id : running)
            EXPECT_TRUE(shown.contains(id)) << "the client lacks offer " << id;
    }
}

INSTANTIATE_TEST_SUITE_P(Lookers, OfferCalendar, testing::ValuesIn(LOOKERS),
                         [](const auto& info) { return std::string(info.param.name); });

class OfferRuns : public GameTest {
protected:
    OfferRuns() { server().options().specialOffers = true; }

    bool clientHas(int id) const {
        return std::ranges::any_of(player().specialOffer->unsafeList(),
                                   [id](const auto& entry) { return entry->id() == id; });
    }
};

// The doubled gems begin again as their run ends, in the morning, away from a day's turn. They need no alarm
// for their start: the lists that the client asks for at the run's end tell it of the next run at once.
TEST_F(OfferRuns, ADealsNextRunReachesAClientLeftOpen) {
    skipTo(int64_t{1803888000} * 1000); // 2027-03-01 08:00 UTC
    login();
    ASSERT_TRUE(clientHas(101));
    const int64_t firstEnd = core().events->specialOffer->model().byId(101).endTime();
    skipToServerTime(static_cast<double>(firstEnd) + 1);
    settle();
    ASSERT_TRUE(clientHas(101));
    EXPECT_EQ(core().events->specialOffer->model().byId(101).endTime(), firstEnd + 72 * 3600);
}

// A weekly sale begins days after its last run ended, at the hour of the player's registration, when no other
// offer ends: a client left open in the town shows it within half a minute, not at the next day's turn or the
// next call. (Four weeks after the registration no once-only offer ends, nor do the doubled gems.)
TEST_F(OfferRuns, AWeeklySaleReachesAClientLeftOpenAtItsStart) {
    constexpr int TRIPLE_SKINS = 130;
    server().options().timedPacks = true;
    skipTo(int64_t{1803888000} * 1000); // 2027-03-01 08:00 UTC
    login(Profile::Veteran);
    // Registered at ten in the morning: the sale's last run ended three days ago, the next begins at ten.
    arrange(
        [](sandbox::Call& call) { call.player.set("registrationTime", call.now - 28 * 86400 + 2 * 3600); });
    ASSERT_FALSE(clientHas(TRIPLE_SKINS));
    const int64_t start =
        serverNow() + core().events->specialOffer->lib().getById(TRIPLE_SKINS)->timeToStart();
    skipToServerTime(static_cast<double>(start) - 60);
    settle();
    ASSERT_FALSE(clientHas(TRIPLE_SKINS));
    skipToServerTime(static_cast<double>(start) + 31);
    settle();
    EXPECT_TRUE(clientHas(TRIPLE_SKINS));
}

/// A player three hours east of UTC, for whom the virtual morning is late in his morning.
class OfferRunsThreeHoursEast : public OfferRuns {
    DeviceZone _zone{3 * 60};
};

// The evening market keeps his evening, from six to ten, day after day, whatever the hour at which he began.
TEST_F(OfferRunsThreeHoursEast, TheEveningMarketOpensInThePlayersEvening) {
    constexpr int EVENING_MARKET = 106;
    login(Profile::Veteran);
    ASSERT_FALSE(clientHas(EVENING_MARKET));
    const int64_t todayUtc = static_cast<int64_t>(serverNow()) / GameTimer::ONE_DAY * GameTimer::ONE_DAY;
    for (int day = 0; day < 2; ++day) {
        SCOPED_TRACE(testing::Message() << "day " << day);
        // Six in the evening three hours east is three in the afternoon at UTC.
        const int64_t opens = todayUtc + day * GameTimer::ONE_DAY + 15 * 3600;
        skipToServerTime(static_cast<double>(opens) - 60);
        settle();
        EXPECT_FALSE(clientHas(EVENING_MARKET));
        skipToServerTime(static_cast<double>(opens) + 31);
        settle();
        ASSERT_TRUE(clientHas(EVENING_MARKET));
        EXPECT_EQ(core().events->specialOffer->model().byId(EVENING_MARKET).endTime(), opens + 4 * 3600);
    }
}

} // namespace
} // namespace velmora::test
