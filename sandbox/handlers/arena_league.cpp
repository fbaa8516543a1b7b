#include "base/collections.h"
#include "base/strings.h"
#include "sandbox/arena.h"
#include "sandbox/battles.h"
#include "sandbox/economy.h"
#include "sandbox/mail.h"
#include "sandbox/ratings.h"
#include "sandbox/registry.h"
#include "sandbox/server.h"
#include "sandbox/units.h"

#include <algorithm>
#include <cmath>

// The league arena. A user's document keeps his standing under "league": "league", "group" (0 in the
// qualification league, which has no groups), "points", "tries", "bought", "fights", "day" (the start of the
// game day that they count), "defence" and "newDefence" (hero ids; the new one stands from the next day),
// "enemies" (those offered for the next battle, with their "multiplier"), "history" (the last finished days,
// oldest first) and "log" (replay ids, oldest first).
//
// The groups are one document, {"<league>/<group>": [user ids]}, filled by the arenas' rivals, the
// strongest in the top league. A rival's points are not stored: they grow through the period from a base of
// his slot in the group and a fixed noise of his id, so the tables move and come out the same every time.
//
// A period is the game day up to two hours before its end. At the day's end each player's place in his group
// decides by his league's strategy whether he goes up, stays or goes down; the day goes into his history,
// battles or not, and tomorrow's defence becomes today's.

namespace velmora::sandbox {

namespace {

constexpr int64_t RESULTS_BEFORE_DAY_END = 2 * HOUR;
constexpr int ENEMIES_OFFERED = 3;
constexpr int QUALIFICATION = 1;
/// The finished days that a history keeps: two months, far past the days of the battles that the log keeps,
/// and short enough for the log window, which makes a row of each at once, after a year away.
constexpr size_t DAYS_KEPT = 60;
constexpr const char* BATTLE_TYPE = "arena_league";
// The league's letters are the Council's own, titled by what they pay for rather than as its news.
constexpr const char* DAY_LETTER_TITLE = "ARENA_LEAGUE_MAIL_DAY_TITLE";
constexpr const char* DEFENCE_LETTER_TITLE = "ARENA_LEAGUE_MAIL_DEFENCE_TITLE";
/// The player steers an attack under the league's own battle config; an instant battle is fought on auto, as
/// the client replays it, so that both fight the same battle.
constexpr const char* ATTACK_CONFIG = "pvp_manual";
constexpr const char* INSTANT_CONFIG = "pvp";

constexpr int VETERAN_LEAGUE = 3;
constexpr int VETERAN_GROUP = 2;
constexpr int VETERAN_POINTS = 140;
constexpr int VETERAN_TRIES = 6;
constexpr int VETERAN_FIGHTS = 4;

// The calendar.

/// The start of the date that the player's day last took, as it begins in his zone now: a move of his zone
/// moves the day's end with his midnight, and the day closes only as his day turns.
int64_t dayStart(const Call& call) {
    return call.nextDayTs() - DAY;
}

int64_t periodEnd(int64_t day) {
    return day + DAY - RESULTS_BEFORE_DAY_END;
}

bool inPeriod(const Call& call) {
    return call.now < periodEnd(dayStart(call));
}

// The static data.

Json leagueOf(const Call& call, int id) {
    return findRecord(call.lib()["arena"]["league"], "id", id);
}

int leagueCount(const Call& call) {
    return static_cast<int>(call.lib()["arena"]["league"].size());
}

Json leagueRule(const Call& call) {
    return call.rule("arenaLeague");
}

std::string strategyOf(const Json& league) {
    const std::string strategy = league["clientData"]["flagsStrategy"].asString();
    return strategy.empty() ? "placesDownUp" : strategy;
}

// The groups.

std::string groupKey(int league, int group) {
    return concat(league, '/', group);
}

/// The rivals, strongest first, fill the leagues from the top one down.
Json groups(Call& call) {
    Json groups = call.document("league", "groups");
    if (!groups.empty())
        return groups;
    const std::vector<std::string> rivals = arenaRivals(call);
    size_t next = 0;
    for (int league = leagueCount(call); league > QUALIFICATION; --league) {
        const Json data = leagueOf(call, league);
        for (int group = 1; group <= data["groupCount"].asInt(); ++group)
            for (int slot = 0; slot < data["groupSize"].asInt() && next < rivals.size(); ++slot)
                groups.arrayAt(groupKey(league, group)).push(rivals[next++]);
    }
    return groups;
}

std::vector<std::string> members(Call& call, int league, int group) {
    return groups(call)[groupKey(league, group)].asStrings();
}

void setMembers(Call& call, int league, int group, const std::vector<std::string>& ids) {
    groups(call).set(groupKey(league, group), ids);
}

/// A number from 0 to 1 that stays with the id.
double noiseOf(const std::string& id) {
    const uint64_t mixed = (Json(id).asInt64() * 2654435761ULL) % 1000;
    return static_cast<double>(mixed) / 1000;
}

bool isRivalId(Call& call, const std::string& id) {
    return call.document("user", id)["rival"].asBool();
}

/// What a rival has at a moment of the day that starts at `day`: the top six of a group pull away from the
/// rest, and each gains a point or so an hour.
int rivalPoints(const std::string& id, int slot, int64_t day, int64_t at) {
    const double hours =
        std::clamp(static_cast<double>(std::min(at, periodEnd(day)) - day) / HOUR, 0.0, 22.0);
    const double base = slot <= 6 ? 330 - 35 * slot : 120 - 6 * (slot - 6);
    return static_cast<int>(std::floor(base + 5 * noiseOf(id) + hours * (0.5 + noiseOf(id))));
}

Json state(Call& call) {
    return call.player.objectAt("league");
}

struct Row {
    std::string id;
    int points = 0;
};

/// A group ranked by points, best first; the players among the rivals bring their own points.
std::vector<Row> ranked(Call& call, int league, int group, int64_t day, int64_t at) {
    const std::vector<std::string> ids = members(call, league, group);
    std::vector<Row> rows;
    for (size_t slot = 0; slot < ids.size(); ++slot) {
        const std::string& id = ids[slot];
        if (id == call.userId())
            rows.push_back({id, state(call)["points"].asInt()});
        else if (isRivalId(call, id))
            rows.push_back({id, rivalPoints(id, static_cast<int>(slot), day, at)});
        else
            rows.push_back({id, call.document("user", id)["league"]["points"].asInt()});
    }
    std::ranges::stable_sort(rows, std::greater(), &Row::points);
    return rows;
}

int placeIn(const std::vector<Row>& rows, const std::string& id) {
    const auto found = std::ranges::find(rows, id, &Row::id);
    return found == rows.end() ? 0 : static_cast<int>(found - rows.begin()) + 1;
}

int ownPlace(Call& call) {
    const Json own = state(call);
    if (own["group"].asInt() == 0)
        return 0;
    return placeIn(ranked(call, own["league"].asInt(), own["group"].asInt(), dayStart(call), call.now),
                   call.userId());
}

// Teams.

/// A player's defence leaves out the heroes that he no longer has.
std::vector<int> defenceOf(const Json& user) {
    if (user["rival"].asBool())
        return user["arena"]["heroes"].asInts();
    std::vector<int> owned;
    for (const int id : user["league"]["defence"].asInts())
        if (user["heroes"][id].hasValue())
            owned.push_back(id);
    return owned;
}

Json shownTeam(const Call& call, const Json& user, const std::vector<int>& ids) {
    return mapped(ids, [&](int id) {
        return arenaUnit(call, user, id).clone().set("power", powerOf(call, arenaUnit(call, user, id)));
    });
}

/// One to five distinct heroes of the player's own.
std::vector<int> ownedTeam(const Call& call) {
    const std::vector<int> team = call.arg("heroes").asInts();
    requireTeam(team);
    for (int id : team)
        ownedHero(call, id);
    return team;
}

// The day's end.

/// Where the strategy sends a player who ends the day at this place after so many fights.
int nextLeague(const Call& call, const Json& league, int place, int fights) {
    const std::string strategy = strategyOf(league);
    const int id = league["id"].asInt();
    const int size = league["groupSize"].asInt();
    const int lowFights = std::max(1, league["downFightsLimit"].asInt());
    int move = 0;
    if (strategy == "fightsDownUp")
        move = fights < lowFights ? -1 : fights >= league["upFightsLimit"].asInt() ? 1 : 0;
    else if (strategy == "fightsDownPlacesUp")
        move = fights < lowFights ? -1 : place <= league["upPointsLimit"].asInt() ? 1 : 0;
    else if (place > size - league["downPointsLimit"].asInt())
        move = -1;
    else if (strategy == "placesDownUp")
        move = place <= league["upPointsLimit"].asInt() ? 1 : 0;
    return std::clamp(id + move, QUALIFICATION, leagueCount(call));
}

/// The group of a league with the fewest members; none in the qualification league.
int openGroup(Call& call, int league) {
    int best = 0;
    size_t fewest = SIZE_MAX;
    for (int group = 1; group <= leagueOf(call, league)["groupCount"].asInt(); ++group)
        if (const size_t size = members(call, league, group).size(); size < fewest) {
            fewest = size;
            best = group;
        }
    return best;
}

void moveTo(Call& call, int league) {
    Json own = state(call);
    const int oldLeague = own["league"].asInt();
    const int oldGroup = own["group"].asInt();
    if (oldGroup > 0) {
        std::vector<std::string> ids = members(call, oldLeague, oldGroup);
        std::erase(ids, call.userId());
        setMembers(call, oldLeague, oldGroup, ids);
    }
    const int group = openGroup(call, league);
    if (group > 0) {
        std::vector<std::string> ids = members(call, league, group);
        ids.push_back(call.userId());
        setMembers(call, league, group, ids);
    }
    own.set("league", league).set("group", group);
}

void startDay(Json own, const Call& call, int64_t day) {
    own.set("day", day)
        .set("points", 0)
        .set("fights", 0)
        .set("tries", leagueRule(call)["startTries"].asInt())
        .set("bought", false)
        .set("enemies", Json::array())
        .set("defence", own["newDefence"].clone());
}

/// What a day's end pays, as the main window's flags show it: the daily reward of the league that the player
/// goes to, and in his own league the reward of a rewarded place beside it. A player sent down for too few
/// fights gets nothing, and one who did not fight at all has not played the day.
Json dayReward(const Call& call, const Json& league, int next, int place, int fights) {
    const int id = league["id"].asInt();
    if (fights == 0 || (next < id && strategyOf(league) == "fightsDownPlacesUp"))
        return Json();
    const Json daily = leagueOf(call, next)["dailyReward"];
    const Json placed = next == id ? league["placeReward"][toText(place)] : Json();
    return placed.hasValue() ? sum(daily, placed) : daily.clone();
}

void sendDayReward(Call& call, const Json& reward, int place) {
    if (!reward.hasValue())
        return;
    const std::string ended = place > 0 ? concat(" at place ", place) : std::string();
    postLetter(call, "mass", Json::object({{"titleIdent", DAY_LETTER_TITLE}}), reward, GAME_SENDER,
               concat("Your day in the leagues ended", ended, ". Here is your reward."));
}

/// Closes the days that ended as the player's day turned, one history entry each: the one that the standing
/// counts, from its own start, then the whole days that he missed, each starting a day before the next.
void closeDays(Call& call, int count) {
    Json own = state(call);
    for (int left = count - 1; left >= 0; --left) {
        const int64_t day = own["day"].asInt64();
        const int league = own["league"].asInt();
        const int group = own["group"].asInt();
        const int place =
            group > 0 ? placeIn(ranked(call, league, group, day, periodEnd(day)), call.userId()) : 0;
        const int fights = own["fights"].asInt();
        const int next = nextLeague(call, leagueOf(call, league), place, fights);
        sendDayReward(call, dayReward(call, leagueOf(call, league), next, place, fights), place);
        own.arrayAt("history").push(Json::object({{"ctime", periodEnd(day)},
                                                  {"points", own["points"].asInt()},
                                                  {"place", place},
                                                  {"oldLeague", league},
                                                  {"newLeague", next},
                                                  {"group", group}}));
        if (next > league)
            own.set("winningStreak", own["winningStreak"].asInt() + 1);
        else
            own.set("winningStreak", 0);
        if (next == league && league == leagueCount(call) && place == 1)
            own.set("godCount", own["godCount"].asInt() + 1);
        // The qualifications passed: the judge welcomes back only one who has been in the leagues.
        if (league == QUALIFICATION && next > league)
            own.set("qualCount", own["qualCount"].asInt() + 1);
        if (next != league)
            moveTo(call, next);
        startDay(own, call, dayStart(call) - left * DAY);
    }
    Json history = own["history"];
    while (history.size() > DAYS_KEPT)
        history.remove(int64_t{0});
}

/// A player who reaches the league arena starts in the qualification league.
Json enter(Call& call) {
    requireMechanic(call, BATTLE_TYPE);
    Json own = state(call);
    if (!own.has("day")) {
        own.set("league", QUALIFICATION).set("group", 0).set("newDefence", Json::array());
        startDay(own, call, dayStart(call));
    }
    // The day's turn closed the days before; a move of the zone since moved this one's start.
    own.set("day", dayStart(call));
    return own;
}

// Enemies.

Json enemyRecord(Call& call, const std::string& id, int place, int multiplier) {
    const Json user = call.user(id);
    const std::vector<int> defence = defenceOf(user);
    return Json::object({{"userId", user["id"]},
                         {"place", place},
                         {"power", teamPower(call, user, defence)},
                         {"pointsMultiplier", multiplier},
                         {"user", userSummary(user)},
                         {"heroes", shownTeam(call, user, defence)}});
}

/// The rivals offered from a group of `count` others ranked from the top, the player standing at `at` among
/// them: their indices with the multipliers of their points.
std::vector<std::pair<int, int>> pickEnemies(int count, int at) {
    std::vector<std::pair<int, int>> picks;
    const int last = count - 1;
    const auto taken = [&picks](int index) {
        return std::ranges::count(picks, index, &std::pair<int, int>::first) > 0;
    };
    for (auto [offset, multiplier] : {std::pair(-3, 2), std::pair(-1, 1), std::pair(0, 1)}) {
        if (count == 0)
            break;
        // The next free rival below the aim, or above it at the foot of the group.
        const int aim = std::clamp(at + offset, 0, last);
        int below = aim;
        while (below <= last && taken(below))
            ++below;
        int above = aim;
        while (above >= 0 && taken(above))
            --above;
        if (const int index = below <= last ? below : above; index >= 0)
            picks.emplace_back(index, multiplier);
    }
    return picks;
}

/// Two above the player, the higher one worth double, and one below; the qualification league meets the
/// lowest league's last group, whose rivals are the weakest and so the nearest to a newcomer. A group that
/// runs short leaves empty slots.
Json offerEnemies(Call& call) {
    Json own = state(call);
    const int group = own["group"].asInt();
    const bool grouped = group > 0;
    const int league = grouped ? own["league"].asInt() : QUALIFICATION + 1;
    const std::vector<Row> rows =
        ranked(call, league, grouped ? group : leagueOf(call, league)["groupCount"].asInt(), dayStart(call),
               call.now);
    std::vector<Row> others;
    std::ranges::copy_if(rows, std::back_inserter(others),
                         [&](const Row& row) { return row.id != call.userId(); });
    const int place = grouped ? placeIn(rows, call.userId()) : static_cast<int>(others.size()) + 1;
    const int at = std::clamp(place - 1, 0, static_cast<int>(others.size()));
    Json offered = Json::array();
    Json records = Json::array();
    for (const auto& [index, multiplier] : pickEnemies(static_cast<int>(others.size()), at)) {
        const Row& row = others[index];
        offered.push(Json::object({{"id", row.id}, {"multiplier", multiplier}}));
        records.push(enemyRecord(call, row.id, placeIn(rows, row.id), multiplier));
    }
    while (records.size() < ENEMIES_OFFERED)
        records.push(Json::object());
    own.set("enemies", offered);
    return records;
}

/// The offered enemy that the call names; a try is spent on him.
Json chosenEnemy(Call& call) {
    require(inPeriod(call), "NotAvailable", "the league's period is over");
    Json own = state(call);
    require(own["tries"].asInt() > 0, "NotEnough", "no tries are left");
    const std::string id = call.arg("userId").asString();
    for (const Json& enemy : own["enemies"].items())
        if (enemy["id"].asString() == id) {
            own.set("tries", own["tries"].asInt() - 1);
            return enemy;
        }
    throw CallError("NotAvailable", "that user was not offered");
}

// Battles.

/// The rule's factor of each amount, whole amounts only.
Json scaled(const Json& reward, double factor) {
    Json result = Json::object();
    for (const JsonMember& entry : reward.members()) {
        if (entry.value.isObject())
            result.set(entry.key, scaled(entry.value, factor));
        else
            result.set(entry.key, static_cast<int>(std::trunc(entry.value.asNumber() * factor)));
    }
    return result;
}

struct Outcome {
    Json reward;
    int points = 0;
    int delta = 0;
};

/// Files a battle at the end of a user's log, the oldest first.
void logBattle(Call& call, Json user, const Json& replay) {
    Json own = user.objectAt("league");
    std::vector<std::string> log = own["log"].asStrings();
    log.push_back(replay["id"].asString());
    setReplayLog(call, own, "log", log, Newest::Last);
}

void logBattle(Call& call, const Json& replay) {
    logBattle(call, call.player, replay);
}

/// A player who was attacked has the battle in his log too, and a defence that held brings him his league's
/// reward for it, as the rules window shows it, by letter. The rivals keep no log.
void noteDefence(Call& call, const std::string& defenderId, bool attackerWon, const Json& replay) {
    if (isRivalId(call, defenderId))
        return;
    Json defender = call.user(defenderId);
    logBattle(call, defender, replay);
    const Json reward = leagueOf(call, defender["league"]["league"].asInt())["defReward"];
    if (!attackerWon && reward.hasValue())
        sendGameLetter(call, defender, "mass", Json::object({{"titleIdent", DEFENCE_LETTER_TITLE}}), reward,
                       concat("Your league defence held against ", call.player["name"].asString(),
                              ". Here is its reward."));
}

/// Points by the enemy's multiplier on a win, a smaller loss that stops at 0, and the reward of either.
Outcome settle(Call& call, const Json& enemy, bool win, Json replay) {
    Json own = state(call);
    const Json league = leagueOf(call, own["league"].asInt());
    const Json rule = leagueRule(call);
    const int before = own["points"].asInt();
    const int after = win ? before + rule["winPoints"].asInt() * std::max(1, enemy["multiplier"].asInt())
                          : std::max(0, before - rule["lossPoints"].asInt());
    // The offer was made for the place before the battle: the client asks for a new one after each, and a
    // rival worth double for being above stays so no longer once the player has passed him.
    own.set("points", after).set("fights", own["fights"].asInt() + 1).set("enemies", Json::array());
    const Json reward = win ? league["winReward"].clone()
                            : scaled(league["winReward"], rule["failAttackRewardPercent"].asNumber());
    grant(call, reward);
    replay.set("userId", call.userId()).set("typeId", enemy["id"]);
    replay["result"].set("points", after).set("pointsDelta", after - before);
    logBattle(call, replay);
    noteDefence(call, enemy["id"].asString(), win, replay);
    return {reward, after, after - before};
}

Json battleAnswer(Call& call, const Outcome& outcome) {
    return Json::object({{"reward", outcome.reward},
                         {"points", outcome.points},
                         {"pointsDelta", outcome.delta},
                         {"place", ownPlace(call)}});
}

BattleSetup setupAgainst(Call& call, const std::string& enemyId, const std::vector<int>& team,
                         const char* config) {
    const Json enemy = call.user(enemyId);
    return {BATTLE_TYPE, config, battleTeam(call, call.player, team),
            Json::array({fightTeam(call, enemy, defenceOf(enemy))}), enemyId};
}

// Handlers.

Json arenaLeagueGetInfo(Call& call) {
    const Json own = enter(call);
    const int group = own["group"].asInt();
    const int64_t day = dayStart(call);
    const bool active = inPeriod(call);
    const std::vector<int> defence = defenceOf(call.player);
    return Json::object(
        {{"points", own["points"].asInt()},
         {"tries", own["tries"].asInt()},
         {"bought", own["bought"].asBool()},
         {"leagueId", own["league"].asInt()},
         {"groupNum", group},
         {"groupCount", group > 0 ? static_cast<int>(members(call, own["league"].asInt(), group).size()) : 0},
         {"defence", shownTeam(call, call.player, defence)},
         {"defencePower", teamPower(call, call.player, defence)},
         {"newDefence", own["newDefence"].clone()},
         {"godCount", own["godCount"].asInt()},
         {"winningStreak", own["winningStreak"].asInt()},
         {"nextStartTime", day + DAY},
         {"nextEndTime", active ? periodEnd(day) : periodEnd(day + DAY)},
         {"place", ownPlace(call)},
         {"battlesPassed", own["fights"].asInt()},
         {"qualCount", own["qualCount"].asInt()}});
}

Json arenaLeagueFindEnemies(Call& call) {
    enter(call);
    return offerEnemies(call);
}

/// Tomorrow's defence; a player's first one stands at once.
Json arenaLeagueSetDefence(Call& call) {
    Json own = enter(call);
    const std::vector<int> team = ownedTeam(call);
    own.set("newDefence", team);
    if (own["defence"].empty())
        own.set("defence", team);
    return {};
}

Json arenaLeagueGetLeaguesMetadata(Call& call) {
    enter(call);
    Json counts = Json::object();
    for (const Json& league : call.lib()["arena"]["league"].items())
        if (league["groupCount"].asInt() > 0)
            counts.set(league["id"].asString(), league["groupCount"].asInt());
    return Json::object({{"today", counts}, {"yesterday", counts.clone()}});
}

Json arenaLeagueGetGroup(Call& call) {
    const Json own = enter(call);
    const int league = call.intArg("leagueId");
    const int group = call.intArg("groupNum");
    const std::string dayName = call.textArg("dayName");
    require(dayName == "today" || dayName == "yesterday", "InvalidArgument", "the day is today or yesterday");
    const Json data = leagueOf(call, league);
    require(data.hasValue() && group >= 1 && group <= data["groupCount"].asInt(), "NotFound",
            "no such group");
    const bool today = dayName == "today";
    const int64_t day = dayStart(call) - (today ? 0 : DAY);
    std::vector<Row> rows = ranked(call, league, group, day, today ? call.now : periodEnd(day));
    if (!today) {
        // Yesterday the player stood where his last finished day says, with the points he finished on.
        std::erase_if(rows, [&](const Row& row) { return row.id == call.userId(); });
        const std::vector<Json> history = own["history"].items();
        if (!history.empty() && history.back()["oldLeague"].asInt() == league &&
            history.back()["group"].asInt() == group)
            rows.push_back({call.userId(), history.back()["points"].asInt()});
        std::ranges::stable_sort(rows, std::greater(), &Row::points);
    }
    Json users = Json::object();
    Json list = Json::array();
    for (const Row& row : rows) {
        const Json user = call.user(row.id);
        const std::vector<int> defence = defenceOf(user);
        users.set(row.id, userSummary(user));
        list.push(Json::object({{"userId", Json(row.id).asInt64()},
                                {"points", row.points},
                                {"defencePower", teamPower(call, user, defence)},
                                {"defence", shownTeam(call, user, defence)}}));
    }
    return Json::object({{"users", users}, {"group", list}});
}

void writeVeteranPast(Call& call);

Json arenaLeagueGetUserHistory(Call& call) {
    Json own = enter(call);
    writeVeteranPast(call);
    const Json sent = sentReplays(call, own["log"].asStrings());
    return Json::object(
        {{"history", own["history"].clone()}, {"users", sent["users"]}, {"replays", sent["replays"]}});
}

Json arenaLeagueBuyTries(Call& call) {
    Json own = enter(call);
    require(inPeriod(call), "NotAvailable", "the league's period is over");
    require(!own["bought"].asBool(), "NotAvailable", "the tries of this period are bought already");
    const Json rule = leagueRule(call);
    charge(call, rule["triesCost"]);
    own.set("tries", own["tries"].asInt() + rule["triesCount"].asInt()).set("bought", true);
    return Json::object({{"tries", own["tries"]}, {"bought", true}});
}

Json arenaLeagueAttack(Call& call) {
    Json own = enter(call);
    const std::vector<int> team = ownedTeam(call);
    const Json enemy = chosenEnemy(call);
    saveTeam(call, BATTLE_TYPE, team);
    own.set("fighting", enemy.clone());
    return Json::object(
        {{"battle", issueBattle(call, setupAgainst(call, enemy["id"].asString(), team, ATTACK_CONFIG))}});
}

Json arenaLeagueEndBattle(Call& call) {
    Json own = enter(call);
    const Json enemy = own["fighting"].clone();
    const Verdict verdict = judgeBattle(call, BATTLE_TYPE);
    own.remove("fighting");
    if (!verdict.valid)
        return invalidBattle();
    return battleAnswer(call, settle(call, enemy, verdict.win, verdict.record));
}

Json arenaLeagueInstantBattle(Call& call) {
    Json own = enter(call);
    require(leagueOf(call, own["league"].asInt())["autoBattle"].asBool(), "NotAvailable",
            "this league has no instant battles");
    const std::vector<int> team = ownedTeam(call);
    const Json enemy = chosenEnemy(call);
    saveTeam(call, BATTLE_TYPE, team);
    const Verdict verdict =
        fightBattle(call, setupAgainst(call, enemy["id"].asString(), team, INSTANT_CONFIG));
    Json answer = battleAnswer(call, settle(call, enemy, verdict.win, verdict.record));
    return answer.set("battle", sentReplay(verdict.record)).set("enemies", offerEnemies(call));
}

// The veteran.

/// Two days before his last day of play he came up from the league below; the day after, he stayed. His
/// battles of those days and of his last are fought when his history is first asked for.
void startLeague(Call& call, Profile profile) {
    if (!call.batch().server.options().leagueTour)
        call.player.objectAt("settings").set("arenaMainPopup", true);
    // A new account keeps no league team: the client picks the five strongest heroes the player has when
    // the league opens, and not the three he started with. The veteran's starts as his campaign team.
    if (profile != Profile::Veteran)
        return;
    saveTeam(call, BATTLE_TYPE, call.player["teams"]["mission"].asInts());
    if (call.batch().server.options().leaguesUnplayed)
        return;
    // He takes the slot of the group's last rival, not that of a veteran who came before him.
    std::vector<std::string> ids = members(call, VETERAN_LEAGUE, VETERAN_GROUP);
    const auto slot = std::ranges::find_if(ids.rbegin(), ids.rend(),
                                           [&](const std::string& id) { return isRivalId(call, id); });
    if (slot == ids.rend())
        ids.push_back(call.userId());
    else
        *slot = call.userId();
    setMembers(call, VETERAN_LEAGUE, VETERAN_GROUP, ids);
    // One back from an absence left this standing on the day he last played; the days since close unfought
    // at his first call, as they would have while he was away.
    const int64_t day = call.gameDayStart(call.player["awaySince"].asInt64(call.now));
    Json own = state(call);
    own.set("league", VETERAN_LEAGUE)
        .set("group", VETERAN_GROUP)
        .set("newDefence", std::vector<int>{1, 2, 3, 4, 5});
    startDay(own, call, day);
    own.set("points", VETERAN_POINTS).set("tries", VETERAN_TRIES).set("fights", VETERAN_FIGHTS);
    own.set("winningStreak", 1).set("pastPending", true);
    own.set("history", Json::array({Json::object({{"ctime", periodEnd(day - 2 * DAY)},
                                                  {"points", 210},
                                                  {"place", 2},
                                                  {"oldLeague", VETERAN_LEAGUE - 1},
                                                  {"newLeague", VETERAN_LEAGUE},
                                                  {"group", 1}}),
                                    Json::object({{"ctime", periodEnd(day - DAY)},
                                                  {"points", 165},
                                                  {"place", 9},
                                                  {"oldLeague", VETERAN_LEAGUE},
                                                  {"newLeague", VETERAN_LEAGUE},
                                                  {"group", VETERAN_GROUP}})}));
}

/// A battle that ended at that time. An attack scores as one of its day would on the points before it,
/// against a rival of that multiplier; returns the points after it.
int pastBattle(Call& call, const std::string& rival, bool attacking, int64_t end, int points = 0,
               int multiplier = 1) {
    const Json other = call.document("user", rival);
    const std::vector<int> own = state(call)["defence"].asInts();
    BattleSetup setup = attacking
                            ? BattleSetup{BATTLE_TYPE, "pvp", battleTeam(call, call.player, own),
                                          Json::array({fightTeam(call, other, defenceOf(other))}), rival}
                            : BattleSetup{BATTLE_TYPE, "pvp", fightTeam(call, other, defenceOf(other)),
                                          Json::array({battleTeam(call, call.player, own)}), call.userId()};
    int after = points;
    fightUnasked("the veteran's league past", [&] {
        Json replay = fightBattle(call, setup).record;
        replay.set("userId", attacking ? call.userId() : rival)
            .set("typeId", attacking ? rival : call.userId());
        replay.set("startTime", end - 60).set("endTime", end);
        if (attacking) {
            const Json rule = leagueRule(call);
            after = replay["result"]["win"].asBool() ? points + rule["winPoints"].asInt() * multiplier
                                                     : std::max(0, points - rule["lossPoints"].asInt());
        }
        replay["result"].set("pointsDelta", after - points);
        logBattle(call, replay);
    });
    return after;
}

/// The fights of the veteran's first day, oldest first: the three above him worth double, and the one below.
constexpr struct {
    int rival;
    int multiplier;
} VETERAN_ATTACKS[] = {{3, 2}, {4, 2}, {5, 2}, {8, 1}};
static_assert(static_cast<int>(std::size(VETERAN_ATTACKS)) == VETERAN_FIGHTS,
              "each of his fights is in the log");

/// Dated by the day of his standing, which the first turn of the day closes only after this has been written.
void writeVeteranPast(Call& call) {
    Json own = state(call);
    if (!own["pastPending"])
        return;
    own.remove("pastPending");
    const std::vector<std::string> ids = members(call, VETERAN_LEAGUE, VETERAN_GROUP);
    const int64_t day = own["day"].asInt64();
    pastBattle(call, ids[3], true, day - 40 * HOUR);
    pastBattle(call, ids[8], false, day - 12 * HOUR);
    // His fights came one after another between the day's start and the moment he last played, or the
    // period's end.
    const int64_t lastPlayed = call.player["awaySince"].asInt64(call.now);
    const int64_t span = std::min(lastPlayed, periodEnd(day)) - day;
    const int64_t count = std::ssize(VETERAN_ATTACKS);
    int points = 0;
    for (int64_t n = 0; n < count; ++n) {
        const auto& attack = VETERAN_ATTACKS[n];
        points = pastBattle(call, ids[attack.rival], true, day + span * (n + 1) / (count + 1), points,
                            attack.multiplier);
    }
}

} // namespace

Json leagueTop(Call& call, const std::string& type) {
    // The rivals of the top leagues have stood there long; their counts follow from their ids. The players
    // of the server, wherever they stand, count what they did, as the player does.
    const int scale = type == "arenaLeagueGods" ? 30 : type == "arenaLeagueChampions" ? 12 : 6;
    std::vector<Row> rows;
    for (int league = leagueCount(call); league >= leagueCount(call) - 1; --league)
        for (int group = 1; group <= leagueOf(call, league)["groupCount"].asInt(); ++group)
            for (const std::string& id : members(call, league, group))
                if (id != call.userId() && !call.document("user", id).has("accountId"))
                    rows.push_back({id, 1 + static_cast<int>(std::floor(noiseOf(id) * scale))});
    // The other players' summaries come with their scores: a crowded server's documents are not read whole.
    Json users = Json::object();
    const auto firstPlayer = std::ssize(rows);
    const std::vector<RankedPlayer> others = serverPlayersIn(call, type);
    for (const RankedPlayer& other : others) {
        rows.push_back({other.user["id"].asString(), other.points});
        users.set(rows.back().id, userSummary(other.user));
    }
    // Like the others, he stands there only with something to count; of the players level with him the older
    // stand above him, the younger below.
    if (const int own = leagueRatingValue(call.player, type); state(call).has("day") && own > 0)
        rows.insert(rows.begin() + firstPlayer + olderCount(others), {call.userId(), own});
    std::ranges::stable_sort(rows, std::greater(), &Row::points);
    Json list = Json::array();
    for (const Row& row : rows) {
        list.push(Json::object({{"objectId", row.id}, {"points", row.points}}));
        if (!users.has(row.id))
            users.set(row.id, userSummary(call.user(row.id)));
    }
    return Json::object({{"ranked", list}, {"users", users}});
}

int leagueRatingValue(const Json& user, std::string_view type) {
    return user["league"][type == "arenaLeagueWinningStreak" ? "winningStreak" : "godCount"].asInt();
}

void registerArenaLeague(Registry& registry) {
    registry.profile(startLeague);
    registry.onNewDay([](Call& call) {
        if (!state(call).has("day"))
            return;
        writeVeteranPast(call);
        closeDays(call, call.daysEnded);
    });
    registry.on("arenaLeagueGetInfo", arenaLeagueGetInfo);
    registry.on("arenaLeagueFindEnemies", arenaLeagueFindEnemies);
    registry.on("arenaLeagueSetDefence", arenaLeagueSetDefence);
    registry.on("arenaLeagueGetLeaguesMetadata", arenaLeagueGetLeaguesMetadata);
    registry.on("arenaLeagueGetGroup", arenaLeagueGetGroup);
    registry.on("arenaLeagueGetUserHistory", arenaLeagueGetUserHistory);
    registry.on("arenaLeagueBuyTries", arenaLeagueBuyTries);
    registry.on("arenaLeagueAttack", arenaLeagueAttack);
    registry.on("arenaLeagueEndBattle", arenaLeagueEndBattle);
    registry.on("arenaLeagueInstantBattle", arenaLeagueInstantBattle);
}

} // namespace velmora::sandbox
