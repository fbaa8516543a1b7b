#include "sandbox/arena.h"
#include "base/collections.h"
#include "base/strings.h"
#include "battle/core/version.h"
#include "sandbox/battles.h"
#include "sandbox/economy.h"
#include "sandbox/mail.h"
#include "sandbox/server.h"
#include "sandbox/units.h"

#include <algorithm>
#include <cmath>

// The ladders of both arenas are one document, {"arena": [user ids], "grand": [user ids]}: a user's place is
// his index plus one. A user's document keeps each arena's own state under its key: "heroes" (the defence:
// one list of ids, or three for the grand arena), "best", "enemies" (the ids last offered), "draw" (which of
// his place's offers they were) and "log" (replay ids, newest first); the grand arena adds "coin" and
// "coinTime".
//
// The sandbox's rivals fill the ladders. They are users without an account whose "heroes" hold short unit
// records ("id", "level", "star", "color"), made into whole units only when they fight or are shown. Below
// them in the classic arena stand novices, as weak as a player who has just opened it, so that a newcomer's
// first rivals are within his reach.

namespace velmora::sandbox {

namespace {

constexpr int FIRST_RIVAL_ID = 800000;
constexpr int RIVALS = 150;
constexpr int NOVICES = 30;
static_assert(RIVALS + NOVICES == LADDER_RIVALS);
constexpr int GRAND_TEAMS = 3;
constexpr int ENEMIES_OFFERED = 3;
/// The widest gap between two offered places: the farthest offer is six of them above the player.
constexpr int WIDEST_STEP = 5;
constexpr int GRAND_COIN = 2;
/// The arena's letter for a new best place pays so many gems for each place above the old best.
constexpr int BEST_PLACE_GEMS = 10;
/// The title of the letter "top", which a player who stands in the grand arena alone has too, in words of
/// its own.
constexpr const char* DAILY_LETTER_TITLE = "LIB_MAIL_TYPE_TOP_DEFAULT_TITLE";

constexpr int VETERAN_PLACE = 37;
constexpr int VETERAN_BEST = 21;
constexpr int VETERAN_GRAND_PLACE = 64;
constexpr int VETERAN_GRAND_BEST = 48;
constexpr int VETERAN_COIN_HOURS = 2;

/// What sets the two arenas apart.
struct Arena {
    std::string_view key;
    std::string_view tries;
    std::string_view cooldown;
    int teams;
};

constexpr Arena CLASSIC{"arena", "arena_battle", "arena_cooldown", 1};
constexpr Arena GRAND{"grand", "grand_arena_battle", "grand_arena_cooldown", GRAND_TEAMS};

using Team = std::vector<int>;

// The ladder.

std::string rivalId(int index) {
    return toText(FIRST_RIVAL_ID + index + 1);
}

struct Tier {
    int teamLevel;
    int level;
    int star;
    int color;
    int heroes;
};

/// Stronger toward place 1: higher levels, stars and colours. The novices at the foot go down from four
/// heroes of level 9 to one of level 1, in teams that have just opened the arena; the rivals above them have
/// opened the grand arena and the leagues too, up to the top team level, and their heroes lag behind their
/// team levels as a player's do.
Tier tierOf(const Call& call, int index) {
    if (index >= RIVALS) {
        const double strength = static_cast<double>(RIVALS + NOVICES - 1 - index) / (NOVICES - 1);
        const int level = 1 + static_cast<int>(std::lround(8 * strength * strength));
        return {mechanicLevel(call, "arena") + level - 1, level, 1, 1,
                1 + static_cast<int>(std::lround(3 * strength))};
    }
    const double strength = static_cast<double>(RIVALS - 1 - index) / (RIVALS - 1);
    const int lowest = std::max(mechanicLevel(call, "grand"), mechanicLevel(call, "arena_league"));
    const int highest = static_cast<int>(call.lib()["level"]["teamDelta"].size());
    return {lowest + static_cast<int>(std::lround((highest - lowest) * strength)),
            10 + static_cast<int>(std::lround(50 * strength)), 1 + static_cast<int>(strength * 4.99),
            1 + static_cast<int>(strength * 8.99), TEAM_SIZE};
}

/// A rival of the tier his index gives, with the same heroes never twice in a row.
void addRival(Call& call, Json ladder, int index, const std::vector<int>& heroes) {
    const auto [teamLevel, level, star, color, size] = tierOf(call, index);
    const std::string id = rivalId(index);
    const std::string name = rivalNickname(call, index);

    Json rival = call.document("user", id);
    rival.merge(Json::object({{"id", id},
                              {"name", name},
                              {"level", teamLevel},
                              {"avatarId", 1 + index % 8},
                              {"serverId", call.player["serverId"]},
                              {"rival", true}}));
    Json teams = Json::array();
    for (int team = 0; team < GRAND_TEAMS; ++team) {
        Team ids;
        for (int slot = 0; slot < size; ++slot) {
            // 17 is prime to the roster's size, so the fifteen picks differ.
            const int hero = heroes[(index * 11 + (team * TEAM_SIZE + slot) * 17) % heroes.size()];
            rival.objectAt("heroes").set(
                hero, Json::object({{"id", hero}, {"level", level}, {"star", star}, {"color", color}}));
            ids.push_back(hero);
        }
        teams.push(ids);
    }
    rival.objectAt(CLASSIC.key).set("heroes", teams[0].clone());
    rival.objectAt(GRAND.key).set("heroes", teams);
    ladder.arrayAt(CLASSIC.key).push(id);
    // A novice's team has yet to open the grand arena.
    if (index < RIVALS)
        ladder.arrayAt(GRAND.key).push(id);
}

/// The rivals a ladder holds: none before its first need, and no novices if it was made before they came.
int rivalsIn(const Json& ladder) {
    if (ladder.empty())
        return 0;
    return std::ranges::count(ladder[CLASSIC.key].asStrings(), rivalId(RIVALS)) > 0 ? RIVALS + NOVICES
                                                                                    : RIVALS;
}

/// Made at the first need; an older ladder gets the novices at its foot, below the players who stand there.
Json ladder(Call& call) {
    Json ladder = call.document("arena", "ladder");
    const int made = rivalsIn(ladder);
    if (made == RIVALS + NOVICES)
        return ladder;
    const std::vector<int> heroes = obtainableUnits(call, "hero");
    for (int index = made; index < RIVALS + NOVICES; ++index)
        addRival(call, ladder, index, heroes);
    return ladder;
}

std::vector<std::string> ranks(Call& call, const Arena& arena) {
    return ladder(call)[arena.key].asStrings();
}

void setRanks(Call& call, const Arena& arena, const std::vector<std::string>& ids) {
    ladder(call).set(arena.key, ids);
}

int placeOf(Call& call, const Arena& arena, const std::string& id) {
    const std::vector<std::string> ids = ranks(call, arena);
    const auto found = std::ranges::find(ids, id);
    return found == ids.end() ? 0 : static_cast<int>(found - ids.begin()) + 1;
}

int ownPlace(Call& call, const Arena& arena) {
    return placeOf(call, arena, call.userId());
}

Json userAt(Call& call, const Arena& arena, int place) {
    const std::vector<std::string> ids = ranks(call, arena);
    return place >= 1 && place <= static_cast<int>(ids.size()) ? call.document("user", ids[place - 1])
                                                               : Json();
}

void swapPlaces(Call& call, const Arena& arena, int better, int worse) {
    std::vector<std::string> ids = ranks(call, arena);
    std::swap(ids[better - 1], ids[worse - 1]);
    setRanks(call, arena, ids);
}

/// Keeps the user's best place; returns the best before, or 0 when the place is no better.
int noteBest(Json user, const Arena& arena, int place) {
    Json state = user.objectAt(arena.key);
    const int before = state["best"].asInt();
    if (before && place >= before)
        return 0;
    state.set("best", place);
    return before;
}

// Teams.

bool isRival(const Json& user) {
    return user["rival"].asBool();
}

std::vector<Team> defenceOf(const Json& user, const Arena& arena) {
    const Json heroes = user[arena.key]["heroes"];
    if (arena.teams == 1)
        return {heroes.asInts()};
    return mapped(heroes.items(), [](const Json& team) { return team.asInts(); });
}

/// The units as the client shows them.
Json shownTeam(const Json& user, const Team& ids) {
    return mapped(ids, [&](int id) { return user["heroes"][id].clone(); });
}

/// Refuses a team that is empty, too large, repeats a hero, or names one that the player lacks or that is
/// below the mechanic's level.
void checkTeam(const Call& call, const Team& team, std::string_view mechanic) {
    requireTeam(team);
    const int minLevel = call.lib()["mechanic"]["level"][mechanic]["minHeroLevel"].asInt();
    for (int id : team) {
        const Json hero = call.player["heroes"][id];
        require(hero.hasValue(), "NotFound", concat("the player has no hero ", id));
        require(hero["level"].asInt() >= minLevel, "InvalidArgument",
                concat("hero ", id, " is below the level"));
    }
}

std::vector<Team> readTeams(const Call& call, const Arena& arena) {
    const Json heroes = call.arg("heroes");
    std::vector<Team> teams = arena.teams == 1
                                  ? std::vector<Team>{heroes.asInts()}
                                  : mapped(heroes.items(), [](const Json& t) { return t.asInts(); });
    require(static_cast<int>(teams.size()) == arena.teams, "InvalidArgument", "the arena takes three teams");
    std::vector<int> all;
    for (const Team& team : teams) {
        checkTeam(call, team, arena.key);
        all.insert(all.end(), team.begin(), team.end());
    }
    std::ranges::sort(all);
    require(std::ranges::adjacent_find(all) == all.end(), "InvalidArgument", "a hero stands in two teams");
    return teams;
}

Json teamsJson(const std::vector<Team>& teams) {
    return mapped(teams, [](const Team& team) { return Json(team); });
}

// What the client reads.

Json stateOf(Call& call) {
    const Json classic = call.player[CLASSIC.key];
    const Json grand = call.player[GRAND.key];
    Json state = Json::object({{"arenaPlace", ownPlace(call, CLASSIC)},
                               {"arenaBest", classic["best"].asInt()},
                               {"arenaHeroes", shownTeam(call.player, classic["heroes"].asInts())},
                               {"grandPlace", ownPlace(call, GRAND)},
                               {"grandBest", grand["best"].asInt()}});
    if (grand["coinTime"].hasValue())
        state.set("grandCoin", grand["coin"].asNumber()).set("grandCoinTime", grand["coinTime"]);
    if (grand["heroes"].size() == GRAND_TEAMS)
        state.set("grandHeroes", mapped(defenceOf(call.player, GRAND),
                                        [&](const Team& team) { return shownTeam(call.player, team); }));
    return state;
}

/// A rival shows fewer of his grand teams the better his place: the rule's thresholds say how many.
int shownTeams(const Call& call, int place) {
    int shown = 0;
    for (int last : call.rule("arena")["grandHideTop"].asInts())
        if (place > last)
            ++shown;
    return std::min(shown, GRAND_TEAMS);
}

Json enemyRecord(Call& call, const Arena& arena, const Json& user, int place) {
    const std::vector<Team> teams = defenceOf(user, arena);
    Json record = Json::object({{"userId", user["id"]}, {"place", place}, {"user", userSummary(user)}});
    record.set("power", defencePower(call, user, arena.key));
    if (arena.teams == 1)
        return record.set("heroes", shownTeam(user, teams[0]));
    Json shown = Json::array();
    for (int team = 0; team < shownTeams(call, place); ++team)
        shown.push(shownTeam(user, teams[team]));
    return record.set("heroes", shown);
}

/// Better places than the player's, further apart the further away but never far above him; below him only
/// where too few are above. Each offer takes one place from each of three bands above the player, the
/// farthest the widest; the draw moves each pick through its band, so that the next draw offers others where
/// the band holds more than one.
std::vector<int> enemyPlaces(int place, int ladderSize, int draw) {
    const int from = place > 0 ? place : ladderSize + 1;
    const int step = std::clamp(from / 12, 1, WIDEST_STEP);
    std::vector<int> places;
    for (int k = ENEMIES_OFFERED; k >= 1; --k) {
        int target = from - step * k * (k + 1) / 2 + draw % (step * k);
        while (target >= 1 && std::ranges::count(places, target))
            ++target;
        if (target >= 1 && target < from)
            places.push_back(target);
    }
    for (int better = 1; static_cast<int>(places.size()) < ENEMIES_OFFERED && better < from; ++better)
        if (!std::ranges::count(places, better))
            places.push_back(better);
    for (int worse = from + 1; static_cast<int>(places.size()) < ENEMIES_OFFERED && worse <= ladderSize;
         ++worse)
        places.push_back(worse);
    std::ranges::sort(places);
    return places;
}

Json offeredIds(Call& call, const Arena& arena, int draw) {
    Json ids = Json::array();
    for (int place : enemyPlaces(ownPlace(call, arena), static_cast<int>(ranks(call, arena).size()), draw))
        ids.push(userAt(call, arena, place)["id"]);
    return ids;
}

/// Offers the enemies of the player's place. Asked again for the offer that he holds, it draws the next one:
/// a player who asks for new rivals gets others where his place has them. An attack offers those of the
/// place it leaves him at, by the same draw.
Json offerEnemies(Call& call, const Arena& arena, bool anew) {
    Json state = call.player.objectAt(arena.key);
    int draw = state["draw"].asInt();
    Json offered = offeredIds(call, arena, draw);
    if (anew && state["enemies"] == offered) {
        state.set("draw", ++draw);
        offered = offeredIds(call, arena, draw);
    }
    Json records = Json::array();
    for (const Json& id : offered.items()) {
        const Json enemy = call.document("user", id.asString());
        const int place = placeOf(call, arena, id.asString());
        records.push(enemyRecord(call, arena, enemy, place));
    }
    if (state["enemies"] != offered)
        state.set("enemies", offered);
    return records;
}

/// Where a newcomer enters: after the last, or, for a team that has outgrown the novices, above the first of
/// them, at the rivals' foot, where the grand arena has him too.
size_t entryIndex(const Call& call, const std::vector<std::string>& ids) {
    if (teamLevel(call) <= tierOf(call, RIVALS).teamLevel)
        return ids.size();
    return static_cast<size_t>(std::ranges::find(ids, rivalId(RIVALS)) - ids.begin());
}

/// Puts the player in the ladder at that index; those below him, whom it moves down a place, are told.
void insertAt(Call& call, const Arena& arena, size_t index) {
    std::vector<std::string> ids = ranks(call, arena);
    index = std::min(index, ids.size());
    ids.insert(ids.begin() + static_cast<std::ptrdiff_t>(index), call.userId());
    setRanks(call, arena, ids);
    for (size_t below = index + 1; below < ids.size(); ++below)
        call.pushTo(ids[below], "arenaPlaceChanged",
                    Json::object({{"type", arena.key}, {"place", static_cast<int>(below) + 1}}));
}

/// Puts a newcomer in the ladder; the players whom he enters above are told of their places.
void enter(Call& call, const Arena& arena) {
    if (ownPlace(call, arena) > 0)
        return;
    const size_t index = entryIndex(call, ranks(call, arena));
    insertAt(call, arena, index);
    noteBest(call.player, arena, static_cast<int>(index) + 1);
    // Enemies offered before he had a place were those of the ladder's foot: one who enters above the
    // novices would find them below him, sure wins that no offer of his place holds.
    Json state = call.player.objectAt(arena.key);
    if (state["enemies"] != offeredIds(call, arena, state["draw"].asInt()))
        state.remove("enemies");
}

// Battles.

void addToLog(Call& call, Json user, const Arena& arena, const std::vector<Json>& replays) {
    Json state = user.objectAt(arena.key);
    std::vector<std::string> log = state["log"].asStrings();
    std::vector<std::string> newest =
        mapped(replays, [](const Json& replay) { return replay["id"].asString(); });
    log.insert(log.begin(), newest.begin(), newest.end());
    setReplayLog(call, state, "log", log, Newest::First);
}

struct Fight {
    std::vector<Json> replays;
    bool win = false;
};

/// A series ends as soon as one side has won most of its battles, so its last battle decides it.
bool seriesDecided(const Arena& arena, int wins, int losses) {
    const int needed = arena.teams / 2 + 1;
    return wins >= needed || losses >= needed;
}

/// The battle of a series at its number, between the attacker's team and the defender's of that number; its
/// replay names both. `seed` 0 draws the battle's seed from the server's sequence.
Verdict seriesBattle(Call& call, const Arena& arena, const Json& attacker, const Team& attack,
                     const Json& defender, const Team& defence, size_t battle, int seed = 0) {
    BattleSetup setup{std::string(arena.key), "pvp", fightTeam(call, attacker, attack),
                      Json::array({fightTeam(call, defender, defence)}), defender["id"].asString()};
    setup.seed = seed;
    const Verdict verdict = fightBattle(call, setup);
    Json replay = verdict.record;
    replay.set("userId", attacker["id"]).set("typeId", defender["id"]);
    if (arena.teams > 1)
        replay["result"].set("battleOrder", static_cast<int>(battle));
    return verdict;
}

/// Best of as many battles as the attacker has teams; each is fought here and filed as a replay.
Fight fightSeries(Call& call, const Arena& arena, const Json& attacker, const std::vector<Team>& attack,
                  const Json& defender) {
    const std::vector<Team> defence = defenceOf(defender, arena);
    Fight fight;
    int wins = 0;
    int losses = 0;
    for (size_t battle = 0; battle < attack.size() && !seriesDecided(arena, wins, losses); ++battle) {
        const Verdict verdict =
            seriesBattle(call, arena, attacker, attack[battle], defender, defence[battle], battle);
        (verdict.win ? wins : losses) += 1;
        fight.win = verdict.win;
        fight.replays.push_back(verdict.record);
    }
    return fight;
}

/// Swaps the places after a won attack from below, and notes them in every battle of the series.
void settle(Call& call, const Arena& arena, const Fight& fight, const Json& attacker, const Json& defender) {
    const int from = placeOf(call, arena, attacker["id"].asString());
    const int target = placeOf(call, arena, defender["id"].asString());
    const bool climbs = fight.win && target < from;
    if (climbs) {
        swapPlaces(call, arena, target, from);
        Json user = call.user(attacker["id"].asString());
        // Only the classic arena writes of a new best place.
        if (const int lastBest = noteBest(user, arena, target); lastBest && arena.key == CLASSIC.key)
            sendGameLetter(call, user, "arena", Json::object({{"lastBest", lastBest}, {"best", target}}),
                           Json::object({{"starmoney", (lastBest - target) * BEST_PLACE_GEMS}}));
        call.pushTo(defender["id"].asString(), "arenaPlaceChanged",
                    Json::object({{"type", arena.key}, {"place", from}}));
    }
    for (Json replay : fight.replays)
        replay["result"].set("oldPlace", from).set("newPlace", climbs ? target : from);
    for (const Json& side : {attacker, defender})
        if (!isRival(side))
            addToLog(call, call.user(side["id"].asString()), arena, fight.replays);
}

/// The enemy must be one of those last offered to the player, and the player must have a try and no wait.
Json chosenEnemy(Call& call, const Arena& arena) {
    require(ownPlace(call, arena) > 0, "NotAvailable", "the player has no place yet");
    const std::string id = call.arg("userId").asString();
    const std::vector<std::string> offered = call.player[arena.key]["enemies"].asStrings();
    require(std::ranges::count(offered, id) > 0, "NotAvailable", "that user was not offered");
    Refillable(call, arena.tries).spend(1);
    Refillable(call, arena.cooldown).spend(1);
    return call.document("user", id);
}

Json attackReward(bool win) {
    return win ? Json::object({{"gold", 2000}, {"coin", Json::object({{"1", 30}})}})
               : Json::object({{"coin", Json::object({{"1", 10}})}});
}

// Handlers.

Json arenaFindEnemies(Call& call) {
    requireMechanic(call, CLASSIC.key);
    return offerEnemies(call, CLASSIC, true);
}

Json arenaSetHeroes(Call& call) {
    requireMechanic(call, CLASSIC.key);
    const Team team = readTeams(call, CLASSIC)[0];
    call.player.objectAt(CLASSIC.key).set("heroes", team);
    enter(call, CLASSIC);
    return stateOf(call);
}

Json arenaAttack(Call& call) {
    requireMechanic(call, CLASSIC.key);
    const Json enemy = chosenEnemy(call, CLASSIC);
    const std::vector<Team> attack = readTeams(call, CLASSIC);
    // The client sends the team from its back line; it keeps it in the order of its slots.
    saveTeam(call, CLASSIC.key, Team(attack[0].rbegin(), attack[0].rend()));
    const Fight fight = fightSeries(call, CLASSIC, call.player, attack, enemy);
    settle(call, CLASSIC, fight, call.player, enemy);
    const Json reward = attackReward(fight.win);
    grant(call, reward);
    return Json::object({{"win", fight.win},
                         {"battles", mapped(fight.replays, sentReplay)},
                         {"reward", reward},
                         {"userId", call.userId()},
                         {"typeId", enemy["id"]},
                         {"state", Json::object({{"arenaPlace", ownPlace(call, CLASSIC)}})},
                         {"enemies", offerEnemies(call, CLASSIC, false)}});
}

/// Buys a refill within the day's limit, and only one that changes something: tries that are not full, a wait
/// that runs. Either may have come back while the player looked at the price.
Json buyRefill(Call& call, const Arena& arena, std::string_view ident) {
    requireMechanic(call, arena.key);
    Refillable refillable(call, ident);
    if (!refillable.canBuy())
        return limitReached();
    if (refillable.value() >= refillable.maxValue())
        return softError("Full", ident == arena.cooldown
                                     ? "The rest is over already: you may fight again. Nothing was bought."
                                     : "Your battles are full already: fight before you buy more. "
                                       "Nothing was bought.");
    // The window offers the skip only while a battle is left to fight after it.
    if (ident == arena.cooldown)
        require(Refillable(call, arena.tries).value() > 0, "NotAvailable",
                "no battle is left after the wait");
    return refillable.buyAnswered();
}

Json grandFindEnemies(Call& call) {
    requireMechanic(call, GRAND.key);
    return offerEnemies(call, GRAND, true);
}

Json grandSetHeroes(Call& call) {
    requireMechanic(call, GRAND.key);
    const std::vector<Team> teams = readTeams(call, GRAND);
    Json state = call.player.objectAt(GRAND.key);
    state.set("heroes", teamsJson(teams));
    if (!state["coinTime"].hasValue())
        state.set("coin", 0).set("coinTime", call.now);
    enter(call, GRAND);
    return stateOf(call);
}

Json grandAttack(Call& call) {
    requireMechanic(call, GRAND.key);
    const Json enemy = chosenEnemy(call, GRAND);
    const std::vector<Team> attack = readTeams(call, GRAND);
    saveTeams(call, GRAND.key, attack);
    const Fight fight = fightSeries(call, GRAND, call.player, attack, enemy);
    settle(call, GRAND, fight, call.player, enemy);
    return Json::object({{"win", fight.win},
                         {"battles", mapped(fight.replays, sentReplay)},
                         {"userId", call.userId()},
                         {"typeId", enemy["id"]},
                         {"state", Json::object({{"grandPlace", ownPlace(call, GRAND)}})},
                         {"enemies", offerEnemies(call, GRAND, false)}});
}

/// The reward row whose places hold the place; none when no row does.
Json rewardRow(const Call& call, int place) {
    Json found;
    for (const Json& row : call.lib()["arena"]["reward"].items())
        if (row["placeFrom"].asInt() <= place && place <= row["placeTo"].asInt())
            found = row;
    return found;
}

int hourlyCoins(const Call& call, int place) {
    return rewardRow(call, place)["grandArenaPlaceHourlyReward"]["coin"][GRAND_COIN].asInt();
}

/// Pays the whole coins earned at the current place since the last collection, and keeps the fraction.
Json grandFarmCoins(Call& call) {
    requireMechanic(call, GRAND.key);
    const int place = ownPlace(call, GRAND);
    require(place > 0, "NotAvailable", "the player has no grand place");
    Json state = call.player.objectAt(GRAND.key);
    const double elapsed = static_cast<double>(call.now - state["coinTime"].asInt64());
    const double total = state["coin"].asNumber() + elapsed * hourlyCoins(call, place) / HOUR;
    const int whole = static_cast<int>(std::floor(total));
    state.set("coin", total - whole).set("coinTime", call.now);
    const Json reward = resource("coin", GRAND_COIN, whole);
    grant(call, reward);
    return Json::object({{"reward", reward}, {"grandCoin", total - whole}, {"grandCoinTime", call.now}});
}

Json battleGetByType(Call& call);

// A rival's daily visit and the veteran's past are real battles: the visit is fought as the day turns, the
// past as the veteran's account is made.

/// The nearest rival below the player, who attacks each of the player's defences once a game day.
void rivalAttacks(Call& call, const Arena& arena) {
    const int place = ownPlace(call, arena);
    if (place == 0 || defenceOf(call.player, arena)[0].empty())
        return;
    for (int below = place + 1; below <= place + ENEMIES_OFFERED; ++below) {
        const Json rival = userAt(call, arena, below);
        if (!rival || !isRival(rival))
            continue;
        fightUnasked("a rival's visit", [&] {
            const Fight fight = fightSeries(call, arena, rival, defenceOf(rival, arena), call.player);
            settle(call, arena, fight, rival, call.player);
        });
        return;
    }
}

/// The day's reward of the better of the two places comes by mail, as the rules windows promise it, dated as
/// given; a player who stands in the grand arena alone has his grand place's. The letter "top" speaks
/// of an arena place, so his comes in words of its own, under the same title.
void sendDailyReward(Call& call, int64_t dayEnd) {
    const int place = ownPlace(call, CLASSIC);
    const int grand = ownPlace(call, GRAND);
    if (place == 0 && grand == 0)
        return;
    const Json row =
        rewardRow(call, place > 0 && grand > 0 ? std::min(place, grand) : std::max(place, grand));
    if (!row.hasValue())
        return;
    const Json reward = row["arenaPlaceDailyReward"];
    if (place == 0) {
        postLetter(call, "mass", Json::object({{"titleIdent", DAILY_LETTER_TITLE}}), reward, GAME_SENDER,
                   concat("Today you ended at place ", grand, " in the Grand Arena. Here is your reward."))
            .set("ctime", dayEnd);
        return;
    }
    Json params = Json::object({{"arena", place}});
    if (grand > 0)
        params.set("grand", grand);
    postLetter(call, "top", params, reward).set("ctime", dayEnd);
}

/// The night's attacks come first, so the reward is that of the places in which the day ended. A player who
/// was away finds a letter for each day that ended meanwhile, his places held, oldest first; the last day's
/// comes as the day turns for him. He meets one night's attacks however long he was away: a visit stands for
/// the rivals' play, and a month of them would fight some sixty series at his first call and push his past
/// out of the log.
void startNewDay(Call& call) {
    rivalAttacks(call, CLASSIC);
    if (defenceOf(call.player, GRAND).size() == GRAND_TEAMS)
        rivalAttacks(call, GRAND);
    const int64_t lastEnded = call.gameDayStart(call.now);
    for (int day = call.daysEnded - 1; day > 0; --day)
        sendDailyReward(call, lastEnded - day * DAY);
    sendDailyReward(call, call.now);
}

/// Which engine decided a past battle. The server's next one may decide it the other way from the engine
/// that clients have, so that a client's re-run of the battle disagrees with its log.
enum class DecidedBy { ThisEngine, NewerEngine };

/// One series of the veteran's past, with what its places are worked out from: the rival's distance from the
/// veteran on today's ladder.
struct PastSeries {
    std::vector<Json> replays;
    bool attacking = false;
    bool win = false;
    int distance = 0;
    int64_t end = 0;
};

/// Fights as if it had happened that many hours ago, without moving anyone; the places it notes are set once
/// the whole past is fought (`notePastPlaces`).
void pastBattle(Call& call, const Arena& arena, std::mt19937& seeds, const Json& attacker,
                const Json& defender, int hoursAgo, size_t battles, DecidedBy decidedBy,
                std::vector<PastSeries>& past) {
    std::vector<Team> attack = defenceOf(attacker, arena);
    attack.resize(std::min(battles, attack.size()));
    const int playerPlace = ownPlace(call, arena);
    const bool defending = defender["id"] == call.player["id"];
    const int rivalPlace = placeOf(call, arena, (defending ? attacker : defender)["id"].asString());
    Fight fight;
    const std::vector<Team> defence = defenceOf(defender, arena);
    int wins = 0;
    int losses = 0;
    for (size_t battle = 0; battle < attack.size(); ++battle) {
        // A battle left unfought once the series is decided still takes its seed, so that the rest of the
        // past keeps the seeds it has always had.
        const int seed = drawSeed(seeds);
        if (seriesDecided(arena, wins, losses))
            continue;
        const Verdict verdict =
            seriesBattle(call, arena, attacker, attack[battle], defender, defence[battle], battle, seed);
        (verdict.win ? wins : losses) += 1;
        Json replay = verdict.record;
        const int64_t end = call.now - hoursAgo * HOUR;
        replay.set("startTime", end - 60).set("endTime", end);
        fight.win = verdict.win;
        if (decidedBy == DecidedBy::NewerEngine) {
            fight.win = !verdict.win;
            replay["result"]
                .set("win", fight.win)
                .set("stars", fight.win ? 1 : 0)
                .set(battle::Version::F_SERVER_VERSION, battle::Version::last + 1);
        }
        fight.replays.push_back(replay);
    }
    past.push_back({fight.replays, !defending, fight.win, std::abs(rivalPlace - playerPlace),
                    call.now - hoursAgo * HOUR});
    Json state = call.player.objectAt(arena.key);
    std::vector<std::string> log = state["log"].asStrings();
    for (const Json& replay : fight.replays)
        log.push_back(replay["id"].asString());
    setReplayLog(call, state, "log", log, Newest::First);
}

/// The veteran's battles before his account was made. Their seeds come from a sequence of their own, begun as
/// the server's begins, so that every veteran has the same past and the server's sequence is left to what the
/// player does.
std::vector<PastSeries> fightVeteranPast(Call& call, const Arena& arena) {
    std::vector<PastSeries> past;
    std::mt19937 seeds(call.batch().server.options().seed);
    const int place = ownPlace(call, arena);
    auto rival = [&](int offset) { return userAt(call, arena, place + offset); };
    // A player back from an absence made his own attacks before he left.
    const int away = static_cast<int>((call.now - call.player["awaySince"].asInt64(call.now)) / HOUR);
    auto fought = [&](const Json& attacker, const Json& defender, int hours, size_t battles,
                      DecidedBy decidedBy = DecidedBy::ThisEngine) {
        if (attacker["id"] == call.player["id"])
            hours += away;
        if (isRival(attacker) || isRival(defender))
            fightUnasked("the veteran's past", [&] {
                pastBattle(call, arena, seeds, attacker, defender, hours, battles, decidedBy, past);
            });
    };
    if (arena.teams == 1) {
        // Newest first: three attacks on better places and three defences against those below. The defence of
        // yesterday was decided after an update of the server's engine, which the client's does not follow.
        struct Past {
            int offset;
            int hours;
            DecidedBy decidedBy = DecidedBy::ThisEngine;
        };
        const Past battles[] = {{-4, 2}, {3, 5}, {-9, 9}, {6, 20, DecidedBy::NewerEngine}, {-2, 30}, {1, 50}};
        for (const auto& [offset, hours, decidedBy] : battles)
            if (offset < 0)
                fought(call.player, rival(offset), hours, 1, decidedBy);
            else
                fought(rival(offset), call.player, hours, 1, decidedBy);
        return past;
    }
    fought(rival(2), call.player, 3, GRAND_TEAMS);
    fought(call.player, rival(-20), 6, 2);
    fought(rival(5), call.player, 11, GRAND_TEAMS);
    fought(call.player, rival(-6), 18, GRAND_TEAMS);
    fought(rival(1), call.player, 40, GRAND_TEAMS);
    return past;
}

/// The ladder stays as it is now, so the past is told backwards from today's place: a won attack climbed to
/// it from the rival's distance below, a lost defence dropped to it from that distance above, and the other
/// battles moved no one. The log then leaves the veteran where he stands.
void notePastPlaces(Call& call, const Arena& arena, std::vector<PastSeries> past) {
    std::ranges::stable_sort(past, std::greater{}, &PastSeries::end);
    int place = ownPlace(call, arena);
    for (const PastSeries& series : past) {
        // The places noted are the attacker's, as in a live battle.
        int from = place;
        int to = place;
        if (series.attacking && series.win) {
            from = place + series.distance;
            place = from;
        } else if (!series.attacking && series.win) {
            place = std::max(1, place - series.distance);
            to = place;
        } else if (!series.attacking) {
            from = to = place + series.distance;
        }
        for (Json replay : series.replays)
            replay["result"].set("oldPlace", from).set("newPlace", to);
    }
}

/// The past is fought in its own order, which keeps each battle its seed; a player back from an absence made
/// his attacks before he left, so the log is put in the order of their ends, newest first, as the client
/// reads it.
void writeVeteranPast(Call& call, const Arena& arena) {
    notePastPlaces(call, arena, fightVeteranPast(call, arena));
    Json state = call.player.objectAt(arena.key);
    std::vector<std::string> log = state["log"].asStrings();
    std::ranges::stable_sort(log, std::greater{}, [&](const std::string& id) {
        return call.document("replay", id)["endTime"].asInt64();
    });
    state.set("log", log);
}

/// The player's own battles of one arena, newest first.
Json battleGetByType(Call& call) {
    const std::string type = call.textArg("type");
    require(type == CLASSIC.key || type == GRAND.key, "InvalidArgument", concat("no log of type ", type));
    const Arena& arena = type == CLASSIC.key ? CLASSIC : GRAND;
    const std::vector<std::string> log = call.player[arena.key]["log"].asStrings();
    const size_t offset = std::min(log.size(), static_cast<size_t>(std::max(0, call.args["offset"].asInt())));
    const size_t limit =
        std::min(log.size() - offset, static_cast<size_t>(std::max(0, call.intArg("limit"))));
    return sentReplays(call, {log.begin() + offset, log.begin() + offset + limit});
}

Json arenaGetAll(Call& call) {
    return stateOf(call);
}

void startArenas(Call& call, Profile profile) {
    if (profile != Profile::Veteran)
        return;
    Json classic = call.player.objectAt(CLASSIC.key);
    classic.set("heroes", Team{1, 2, 3, 4, 5}).set("best", VETERAN_BEST);
    // He defends and attacks with his best fifteen, as a player of his standing does: the attack wins a
    // series against the weakest rival offered, not the strongest.
    const std::vector<Team> best = {{1, 2, 3, 4, 5}, {81, 63, 9, 73, 10}, {64, 91, 19, 55, 82}};
    // He last collected his coins two hours before he last played; one back from an absence has farmed
    // through it, as the place he kept went on paying by the hour.
    const int64_t lastPlayed = call.player["awaySince"].asInt64(call.now);
    Json grand = call.player.objectAt(GRAND.key);
    grand.set("heroes", teamsJson(best))
        .set("best", VETERAN_GRAND_BEST)
        .set("coin", 0)
        .set("coinTime", lastPlayed - VETERAN_COIN_HOURS * HOUR);
    saveTeams(call, GRAND.key, best);
    // Another player who stands below his places is moved down by his coming, and told so.
    for (const auto& [arena, place] :
         {std::pair(CLASSIC, VETERAN_PLACE), std::pair(GRAND, VETERAN_GRAND_PLACE)})
        insertAt(call, arena, static_cast<size_t>(place - 1));
    for (const Arena& arena : {CLASSIC, GRAND})
        writeVeteranPast(call, arena);
    // The veteran has spent the day's tries, and comes back to buy more.
    Refillable(call, CLASSIC.tries).spend(Refillable(call, CLASSIC.tries).value());
}

/// An older sandbox fought a veteran's past at his first look at its log; one who had not looked yet has it
/// now.
void writePendingPasts(Call& call) {
    // Few users of a database have one, so only theirs are read, in the order of every user's.
    std::vector<std::string> pending;
    for (const Arena& arena : {CLASSIC, GRAND})
        for (std::string& id : call.idsWith("user", concat(arena.key, ".pastPending")))
            pending.push_back(std::move(id));
    for (const std::string& id : call.ids("user")) {
        if (!contains(pending, id))
            continue;
        const Json user = call.document("user", id);
        Call own(call.batch(), call.name, call.args);
        own.player = user;
        for (const Arena& arena : {CLASSIC, GRAND}) {
            Json state = user[arena.key];
            if (!state["pastPending"])
                continue;
            state.remove("pastPending");
            writeVeteranPast(own, arena);
        }
    }
}

} // namespace

Json arenaUnit(const Call& call, const Json& user, int id) {
    const Json unit = user["heroes"][id];
    return isRival(user)
               ? makeUnit(call, id, unit["level"].asInt(), unit["star"].asInt(), unit["color"].asInt())
               : unit;
}

Json fightTeam(const Call& call, const Json& user, const std::vector<int>& ids) {
    if (!isRival(user))
        return battleTeam(call, user, ids);
    return enemyTeam(call, mapped(ids, [&](int id) { return user["heroes"][id]; }));
}

int teamPower(const Call& call, const Json& user, const std::vector<int>& ids) {
    int power = 0;
    for (int id : ids)
        power += powerOf(call, arenaUnit(call, user, id));
    return power;
}

int defencePower(const Call& call, const Json& user, std::string_view arena) {
    int power = 0;
    for (const Team& team : defenceOf(user, arena == GRAND.key ? GRAND : CLASSIC))
        power += teamPower(call, user, team);
    return power;
}

std::string rivalNickname(const Call& call, int n) {
    const std::vector<Json> names = call.lib()["nickname"].items();
    const int count = static_cast<int>(names.size());
    // The first part goes round the nicknames; each round shifts the second part by one more.
    const int first = n % count;
    const int second = (n / count + first * 7 + 3) % count;
    return names[first]["pre_1"].asString() + names[second]["suf_1"].asString();
}

std::vector<std::string> arenaRivals(Call& call) {
    ladder(call);
    std::vector<std::string> ids;
    for (int index = 0; index < RIVALS; ++index)
        ids.push_back(rivalId(index));
    return ids;
}

void registerArena(Registry& registry) {
    registry.profile(startArenas);
    registry.onOpen(writePendingPasts);
    registry.onNewDay(startNewDay);
    registry.on("arenaGetAll", arenaGetAll);
    registry.on("arenaFindEnemies", arenaFindEnemies);
    registry.on("arenaSetHeroes", arenaSetHeroes);
    registry.on("arenaAttack", arenaAttack);
    registry.on("arenaBuyBattles", [](Call& call) { return buyRefill(call, CLASSIC, CLASSIC.tries); });
    registry.on("arenaSkipCooldown", [](Call& call) { return buyRefill(call, CLASSIC, CLASSIC.cooldown); });
    registry.on("grandFindEnemies", grandFindEnemies);
    registry.on("grandSetHeroes", grandSetHeroes);
    registry.on("grandAttack", grandAttack);
    registry.on("grandBuyBattles", [](Call& call) { return buyRefill(call, GRAND, GRAND.tries); });
    registry.on("grandSkipCooldown", [](Call& call) { return buyRefill(call, GRAND, GRAND.cooldown); });
    registry.on("grandFarmCoins", grandFarmCoins);
    registry.on("battleGetByType", battleGetByType);
}

} // namespace velmora::sandbox
