// A player logs out and comes back a day, a week, a month or a year later: his first call takes every turn
// that he missed at once. What waits for him comes once, by letter where it is a reward; nothing that he held
// is lost or grown by days that he did not play, and the client shows what a fresh login shows.

#include "base/scheduler.h"
#include "display/stage.h"
#include "features/profile/model/users_manager.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/player/player.h"
#include "game/player/refillables.h"
#include "game/ui/shell/error_screens.h"
#include "sandbox/call.h"
#include "sandbox/clans.h"
#include "sandbox/server.h"
#include "sandbox/units.h"
#include "support/client/player_driver.h"

#include <algorithm>
#include <set>

namespace velmora::test {
namespace {

enum class Who { Veteran, MiddleGame };
/// What became of his clan while he was away.
enum class ClanFate { Kept, Expelled, Disbanded };

struct Away {
    Who who;
    int days;
    /// The zone he moved to before he left, in hours east of UTC; none when absent.
    std::optional<int> zone = {};
    ClanFate clan = ClanFate::Kept;
};

/// A new account raised by hand to the middle game, as the debug tools' page says: team level 35, each hero
/// as far as the level lets him.
void raiseToTheMiddleGame(sandbox::Call& call) {
    call.player.set("level", 35).set("experience", 0);
    for (const auto& [id, hero] : call.player["heroes"].members())
        sandbox::addExperience(call, hero, 1e9);
}

void meetFate(sandbox::Call& call, ClanFate fate) {
    Json clan = sandbox::ownClan(call);
    if (fate == ClanFate::Expelled)
        sandbox::dismissFromClan(call, clan, call.userId(), clan["ownerId"].asString());
    else if (fate == ClanFate::Disbanded)
        sandbox::disbandClan(call, clan, clan["ownerId"].asString());
}

/// What the turns of the days may not change: his wallet, his units, and all he holds but the tower's skull
/// coins, which its day's end takes.
Json holdings(const Json& document) {
    Json held = Json::object();
    for (const char* key : {"gold", "starMoney", "vipPoints", "level", "experience", "heroes", "titans"})
        held.set(key, document[key].clone());
    Json inventory = document["inventory"].clone();
    inventory["coin"].remove(std::to_string(DataStorage::coin().getByIdent(CoinDescription::SKULL)->id));
    return held.set("inventory", inventory);
}

/// The rewards that come by letter for each day, the arena's and the war between servers', and for each week
/// of the clan war.
bool dailyReward(const Json& letter) {
    return letter["type"] == "top" || letter["type"] == "clanWarDaily" || letter["type"] == "clanWarWeekly" ||
           letter["type"] == "clanWarPromote";
}

/// The letters that came since, each by its kind and words, but the rewards of each day.
std::multiset<std::string> newLetters(const Json& before, const Json& after) {
    std::multiset<std::string> kinds;
    for (const Json& letter : after["mail"]["letters"].items())
        if (!before["mail"]["letters"][letter["id"].asString()] && !dailyReward(letter))
            kinds.insert(concat(letter["type"].asString(), ": ", letter["message"].asString()));
    return kinds;
}

/// How many letters of the type came since.
int newLettersOf(const Json& before, const Json& after, const std::string& type) {
    int count = 0;
    for (const Json& letter : after["mail"]["letters"].items())
        count += !before["mail"]["letters"][letter["id"].asString()] && letter["type"] == type;
    return count;
}

/// The document without what each login writes, or the mail, which keeps every letter until it is taken.
std::string withoutMailOrLogin(const Json& document) {
    Json kept = document.clone();
    kept.remove("lastLoginTime");
    kept.remove("mail");
    return kept.dump(1);
}

class Absence : public GameTest, public testing::WithParamInterface<Away> {
protected:
    Absence() {
        server().options().specialOffers = true;
        server().options().timedPacks = true;
        server().options().globalClanWar = true;
        server().registry().onNewDay([this](sandbox::Call&) { ++_turns; });
    }

    Profile profile() const { return GetParam().who == Who::Veteran ? Profile::Veteran : Profile::New; }

    bool errorScreen() const {
        return std::ranges::any_of(shownObjects(stage()),
                                   [](DisplayObject* shown) { return as<AlertScreen>(shown) != nullptr; });
    }

    int _turns = 0;
};

TEST_P(Absence, HisFirstLoginTakesWhatWaitsOnceAndShowsWhatAFreshLoginShows) {
    const Away& away = GetParam();
    login(profile());
    if (away.who == Who::MiddleGame)
        arrange(raiseToTheMiddleGame);
    if (away.zone) {
        complete(core().users->service().setTimeZone(*away.zone));
        settle();
    }
    const Json before = serverPlayer();
    quit();
    // His clan's fate comes half way through.
    const int64_t half = int64_t{away.days} * sandbox::DAY * 1000 / 2;
    skipTo(Scheduler::instance().unixTimeMs() + half);
    server().act(before["id"].asString(), [&](sandbox::Call& call) { meetFate(call, away.clan); });
    skipTo(Scheduler::instance().unixTimeMs() + int64_t{away.days} * sandbox::DAY * 1000 - half);
    // A move west may put him back into the date that he had taken, whose day has not ended a day later.
    const int turns = Scheduler::instance().unixTimeMs() / 1000 >= before["dayEnd"].asInt64() ? 1 : 0;
    EXPECT_TRUE(turns == 1 || (away.zone && away.days == 1));
    _turns = 0;

    login(profile());
    EXPECT_FALSE(errorScreen());
    EXPECT_EQ(_turns, turns) << "the days missed turn in one";
    // A day or more brings every try, refill and free opening back to its whole, and none past it.
    for (const auto& [id, entry] : player().refillable->entries())
        EXPECT_EQ(entry->value(), entry->maxValue()) << entry->desc()->ident;
    const Json after = serverPlayer();
    EXPECT_EQ(holdings(after).dump(1), holdings(before).dump(1));
    const std::multiset<std::string> letters = newLetters(before, after);
    for (const std::string& kind : letters)
        EXPECT_EQ(letters.count(kind), 1u) << kind;
    // The war between servers is fought every day, whoever calls: each day pays once, the one he left on too.
    EXPECT_LE(newLettersOf(before, after, "clanWarDaily"), away.days + 1);
    // The clan war holds the days missed that its history keeps, two weeks of them, so that no more than
    // three weeks are paid.
    EXPECT_LE(newLettersOf(before, after, "clanWarWeekly"), std::min(away.days / 7 + 1, 3));
    // The absence's mark on what the document keeps, the letters aside, is bounded whatever its length.
    EXPECT_LT(withoutMailOrLogin(after).size(), withoutMailOrLogin(before).size() + 16 * 1024);

    restart();
    EXPECT_EQ(_turns, turns);
    const Json again = serverPlayer();
    EXPECT_EQ(withoutMailOrLogin(again), withoutMailOrLogin(after)) << "a second login finds nothing more";
    EXPECT_EQ(again["mail"].dump(1), after["mail"].dump(1));
    expectModelMatchesFreshLogin();
}

std::vector<Away> absences() {
    std::vector<Away> list;
    for (const Who who : {Who::Veteran, Who::MiddleGame})
        for (const int days : {1, 2, 7, 31, 100, 400})
            list.push_back({who, days});
    for (const int days : {1, 7})
        for (const int zone : {-10, 3, 14})
            list.push_back({Who::Veteran, days, zone});
    list.push_back({Who::Veteran, 31, {}, ClanFate::Expelled});
    list.push_back({Who::Veteran, 31, {}, ClanFate::Disbanded});
    return list;
}

INSTANTIATE_TEST_SUITE_P(, Absence, testing::ValuesIn(absences()), [](const auto& info) {
    const Away& away = info.param;
    std::string name = concat(away.who == Who::Veteran ? "Veteran" : "MiddleGame", away.days, "Days");
    if (away.zone)
        name += concat("AfterAMoveTo", *away.zone < 0 ? "West" : "East", std::abs(*away.zone));
    if (away.clan != ClanFate::Kept)
        name += away.clan == ClanFate::Expelled ? "Expelled" : "WhoseClanDisbanded";
    return name;
});

} // namespace
} // namespace velmora::test
