#include "sandbox/economy.h"
#include "sandbox/registry.h"
#include "sandbox/units.h"

#include <chrono>

// A player's "dailyBonus" is the month's state as "dailyBonusGetInfo" gives it: the bonus day reached,
// whether its reward and its VIP second take are still open, and the hero of the month. A month starts at day
// 1 with the first call in it; a new game day moves on by one day once the day before has been taken.

namespace velmora::sandbox {

namespace {

/// The hero of the month goes round these, who no sample profile has yet.
constexpr int HEROES_OF_THE_MONTH[] = {6, 12, 18};
constexpr int HEROES = static_cast<int>(std::size(HEROES_OF_THE_MONTH));

struct CalendarMonth {
    int year;
    int month;
    int days;
    /// Today's day of the month.
    int today;
};

CalendarMonth monthOf(const Call& call, int64_t time) {
    using namespace std::chrono;
    const sys_seconds local{seconds(call.localTime(time))};
    const year_month_day date{floor<days>(local)};
    const year_month_day_last last{date.year(), month_day_last{date.month()}};
    return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(last.day())),
            static_cast<int>(static_cast<unsigned>(date.day()))};
}

CalendarMonth monthOf(const Call& call) {
    return monthOf(call, call.now);
}

Json dayOf(const Call& call, int day) {
    return findRecord(call.lib()["dailyBonusStatic"], "day", day);
}

/// Opens a bonus day: its reward, and its second take if the day has one.
void openDay(Call& call, Json& state, int day) {
    state.set("currentDay", day)
        .set("availableToday", true)
        .set("availableVip", dayOf(call, day)["vipLevelDouble"].asInt() > 0);
}

bool hasHero(const Call& call, int id) {
    return call.player["heroes"][id].hasValue();
}

/// Months counted from the year 0, so that two compare.
int monthCount(int year, int month) {
    return year * 12 + month;
}

/// The month's turn of the round, or the next one whom the player lacks: a hero that a month gave comes round
/// again, and the player would have nothing of the day that gives him.
int heroOfTheMonth(const Call& call, const CalendarMonth& month) {
    const int turn = monthCount(month.year, month.month) % HEROES;
    for (int step = 0; step < HEROES; ++step)
        if (const int hero = HEROES_OF_THE_MONTH[(turn + step) % HEROES]; !hasHero(call, hero))
            return hero;
    return HEROES_OF_THE_MONTH[turn];
}

/// A month starts only once: a move west across the turn of the month finds the one before, which has ended.
void startMonthIfDue(Call& call) {
    const CalendarMonth month = monthOf(call);
    Json state = call.player.objectAt("dailyBonus");
    if (monthCount(month.year, month.month) <= monthCount(state["year"].asInt(), state["month"].asInt()))
        return;
    state.set("year", month.year)
        .set("month", month.month)
        .set("daysInMonth", month.days)
        .set("heroId", heroOfTheMonth(call, month));
    openDay(call, state, 1);
}

void nextDay(Call& call) {
    startMonthIfDue(call);
    Json state = call.player["dailyBonus"];
    const int day = state["currentDay"].asInt();
    if (!state["availableToday"].asBool() && day < state["daysInMonth"].asInt())
        openDay(call, state, day + 1);
}

Json dailyBonusGetInfo(Call& call) {
    startMonthIfDue(call);
    return call.player["dailyBonus"].clone();
}

/// The day's reward, with the hero of the month where it says `[amount]`. A hero whom the player has already,
/// having every one of the round or having summoned him this month, comes as the stones that summon him.
Json rewardOf(const Call& call, const Json& day, int heroId) {
    Json reward = day["reward"].clone();
    for (const char* key : {"hero", "fragmentHero"})
        if (reward[key].isArray())
            reward.set(key, resource(key, heroId, reward[key][0].asInt())[key]);
    if (const int heroes = reward["hero"][heroId].asInt(); heroes > 0 && hasHero(call, heroId)) {
        reward.remove("hero");
        reward = sum(reward, resource("fragmentHero", heroId, heroes * summonFragments(call, heroId)));
    }
    return reward;
}

// "vip" 0 takes the day's reward, 2 its second take, and 1 both at once.
Json dailyBonusFarm(Call& call) {
    const int type = call.intArg("vip");
    require(type >= 0 && type <= 2, "InvalidArgument", "vip is 0, 1 or 2");
    startMonthIfDue(call);
    Json state = call.player["dailyBonus"];
    const Json day = dayOf(call, state["currentDay"].asInt());
    require(day.hasValue() && state["currentDay"].asInt() <= state["daysInMonth"].asInt(), "NotAvailable",
            "the month has no such day");
    const bool single = type != 2;
    const bool vip = type != 0;
    require(!single || state["availableToday"].asBool(), "NotAvailable", "the day's reward has been taken");
    require(!vip || state["availableVip"].asBool(), "NotAvailable", "the second take is not open");
    require(!vip || vipLevel(call) >= day["vipLevelDouble"].asInt(), "NotEnoughVipLevel",
            "the VIP level is low");
    if (single)
        state.set("availableToday", false);
    if (vip)
        state.set("availableVip", false);
    const Json reward = times(rewardOf(call, day, state["heroId"].asInt()), single && vip ? 2 : 1);
    grant(call, reward);
    return reward;
}

} // namespace

void registerDailyBonus(Registry& registry) {
    registry.profile([](Call& call, Profile profile) {
        startMonthIfDue(call);
        // The veteran has come every day of the month before today; one back from an absence, every day of
        // it before the day he left, if he left this month.
        if (profile == Profile::Veteran) {
            const CalendarMonth month = monthOf(call);
            const CalendarMonth last = monthOf(call, call.player["awaySince"].asInt64(call.now));
            Json state = call.player["dailyBonus"];
            openDay(call, state, last.year == month.year && last.month == month.month ? last.today : 1);
        }
    });
    registry.onNewDay(nextDay);
    registry.on("dailyBonusGetInfo", dailyBonusGetInfo);
    registry.on("dailyBonusFarm", dailyBonusFarm);
}

} // namespace velmora::sandbox
