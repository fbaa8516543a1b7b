#include "sandbox/clan_war.h"

#include "base/collections.h"
#include "base/strings.h"
#include "sandbox/battles.h"
#include "sandbox/clans.h"
#include "sandbox/economy.h"
#include "sandbox/mail.h"
#include "sandbox/registry.h"
#include "sandbox/units.h"

#include <algorithm>

namespace velmora::sandbox {

namespace {

constexpr const char* RULE = "clanWar";
/// The war's windows open at this mechanic's team level: a member below it changes nothing of the war.
constexpr const char* MECHANIC = "clan_pvp";
/// The plan locks this long before a war starts.
constexpr int LOCK_SECONDS = 15 * 60;
/// When the rival's champions and the companions attack while a war runs: each side's tries, sixteen and
/// eight, spread over the fifteen hours of its day, so that a player who comes at any hour finds the war
/// still open.
constexpr AttackPace RIVAL_PACE{55 * 60, 55 * 60};
constexpr AttackPace COMPANION_PACE{110 * 60, 110 * 60};
/// The seasons of war days a clan's history keeps.
constexpr size_t SEASONS_KEPT = 2;
/// The days of war that the history of those seasons may hold, and so the most that are held after nobody
/// called.
constexpr int DAYS_KEPT = static_cast<int>(SEASONS_KEPT) * 7;

constexpr const char* HEROES = "clanDefence_heroes";
constexpr const char* TITANS = "clanDefence_titans";
constexpr int FIRST_RIVAL_ID = 950000;
/// The seeds of the titan battles of the veteran's past war days, one a day from this.
constexpr int TITAN_SAMPLE_SEED = 4400;
constexpr const char* RIVAL_TITLE = "Red Talon";
/// The veteran's clan fights in this league, to which the last season's end promoted it.
constexpr int VETERAN_LEAGUE = 2;
constexpr int VETERAN_LEAGUE_BEFORE = 3;

constexpr size_t RIVAL_MEMBERS = 8;

/// A rival clan of the sandbox's own: the server's first meets the veteran's clan, and each clan that finds
/// every rival at war on its day has one more founded for it.
struct RivalSample {
    const char* title;
    const char* description;
    /// Flag colours, pattern, symbol colour and symbol.
    int icon[5];
    const char* names[RIVAL_MEMBERS];
};

constexpr RivalSample RIVALS[] = {
    {RIVAL_TITLE,
     "We fight every war, and we fight to win.",
     {0, 7, 6, 1, 17},
     {"Kaelthorn", "Vexmoor", "Dravick", "Sylrith", "Grimhollow", "Tarquin", "Mordwyn", "Ravenna"}},
    {"Grey Fang",
     "Hunters of the high passes. No war goes unfought.",
     {4, 1, 2, 6, 29},
     {"Ashgrave", "Lorcan", "Veyla", "Dunstan", "Morrigan", "Halvard", "Kestra", "Orrin"}},
};
/// The rival's activity of the last week, which its members share.
constexpr int RIVAL_WEEK = 12000;

// The calendar: the plan locks a little before each war.

int64_t nextLock(Call& call) {
    const int64_t lock = nextWarStart(call, RULE) - LOCK_SECONDS;
    return call.now < lock ? lock : lock + DAY;
}

bool planLocked(Call& call) {
    return nextWarStart(call, RULE) < nextLock(call);
}

int daysInYear(int year) {
    return (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) ? 366 : 365;
}

/// The year and the week from the Monday on or after the last day of the year before, and the day in it.
Json seasonOf(int64_t time) {
    const int64_t days = time / DAY;
    // The first Monday on or after the last day of the year before.
    const auto firstMonday = [](int year) {
        int64_t dec31 = 0;
        for (int y = 1970; y < year - 1; ++y)
            dec31 += daysInYear(y);
        dec31 += daysInYear(year - 1) - 1;
        return dec31 + (7 - daysSinceMonday(dec31)) % 7;
    };
    int year = 1970;
    for (int64_t rest = days;;) {
        const int length = daysInYear(year);
        if (rest < length)
            break;
        rest -= length;
        ++year;
    }
    int64_t monday = firstMonday(year);
    if (days < monday)
        monday = firstMonday(--year);
    const int64_t offset = days - monday;
    const int week = static_cast<int>(offset / 7) + 1;
    return Json::object({{"season", concat(year, week < 10 ? "0" : "", week)}, {"day", offset % 7 + 1}});
}

// Clans and members.

bool isMember(const Json& clan, const std::string& userId) {
    return contains(clan["members"].asStrings(), userId);
}

Json warState(Json clan) {
    return clan.objectAt("clanWar");
}

/// The clan's league of the static data; none for a clan of a league that it lacks.
Json leagueOf(Call& call, const Json& clan) {
    return findRecord(call.lib()["clanWar"]["league"], "id", clan["league"]);
}

int maxChampions(Call& call, const Json& clan) {
    const Json leagues = call.lib()["clanWar"]["league"];
    const Json league = leagueOf(call, clan);
    return (league ? league : leagues[static_cast<int64_t>(leagues.size()) - 1])["maxChampions"].asInt();
}

bool isChampion(const Json& clan, const std::string& userId) {
    return contains(clan["warriors"].asStrings(), userId);
}

// Defence teams: short unit records by kind under "clanWar" of a member's document.

Json teamIds(const Json& user, std::string_view kind) {
    return user["clanWar"]["teams"][kind];
}

// A unit missing from a member's document leaves his team rather than failing the whole answer.
Json teamUnits(const Call& call, const Json& user, std::string_view kind) {
    const bool hero = kind == HEROES;
    Json units = Json::array();
    for (const int id : teamIds(user, kind).asInts())
        if (const Json unit = user[hero ? "heroes" : "titans"][id]; unit.hasValue())
            units.push(unitSummary(call, unit, user));
    return units;
}

Json defenceRecord(Call& call, const Json& clan) {
    Json warriors = Json::object();
    for (const std::string& id : clan["warriors"].asStrings())
        warriors.set(id, true);
    Json teams = Json::array();
    for (const std::string& id : clan["members"].asStrings()) {
        const Json user = call.user(id);
        Json entry = Json::object({{"userId", id}});
        for (const char* kind : {HEROES, TITANS})
            if (!teamIds(user, kind).empty())
                entry.set(kind, Json::object({{"units", teamUnits(call, user, kind)}}));
        if (entry.size() > 1)
            teams.push(entry);
    }
    Json slots = Json::object();
    for (const Json& slot : fortificationSlots(call).items()) {
        const Json userId = warState(clan)["plan"][slot["id"].asString()];
        slots.set(slot["id"].asString(), userId.hasValue() ? userId.clone() : Json(nullptr));
    }
    return Json::object(
        {{"league", clan["league"]}, {"warriors", warriors}, {"teams", teams}, {"slots", slots}});
}

std::string_view kindOfSlot(const Json& slot) {
    return slot["type"] == "hero" ? HEROES : TITANS;
}

constexpr WarKind KIND{"status", "pointReward",
                       [](const Json& user, const Json& slot) { return teamIds(user, kindOfSlot(slot)); }};

// A war.

Json warDocument(Call& call, const Json& clan) {
    const Json id = warState(clan)["war"];
    return id.hasValue() ? call.document("clanWar", id.asString()) : Json();
}

int enemyOf(const Json& war, int clanId) {
    return war["attackers"].asInt() == clanId ? war["defenders"].asInt() : war["attackers"].asInt();
}

/// Both sides' slots come from their plans as the war starts.
Json sideAtStart(Call& call, const Json& clan) {
    Json side = Json::object({{"points", 0}, {"slots", Json::object()}, {"tries", Json::object()}});
    const int limit = call.rule(RULE)["personalAttackLimit"].asInt();
    for (const std::string& id : clan["warriors"].asStrings())
        side["tries"].set(id, limit);
    const int points = call.rule(RULE)["victoryPointsPerFortificationTeam"].asInt();
    for (const Json& slot : fortificationSlots(call).items()) {
        const std::string slotId = slot["id"].asString();
        const Json userId = warState(clan)["plan"][slotId];
        Json entry = Json::object({{"status", "empty"}, {"pointsFarmed", 0}, {"totalPoints", points}});
        if (userId.hasValue()) {
            const Json user = call.user(userId.asString());
            const Json units = teamUnits(call, user, kindOfSlot(slot));
            if (!units.empty())
                entry.set("status", "ready")
                    .set("userId", userId)
                    .set("units", units)
                    .set("hp", Json::object());
        }
        side["slots"].set(slotId, entry);
    }
    return side;
}

/// Sets two clans against each other from `start`, the war's hour or now, to the end of its day.
Json startWar(Call& call, Json attackers, Json defenders, int64_t start) {
    const int id = call.nextId("clanWar");
    Json war = call.document("clanWar", toText(id));
    war.set("id", id).set("attackers", attackers["id"]).set("defenders", defenders["id"]);
    war.set("start", start).set("end", dayStart(start) + DAY).set("day", seasonOf(start));
    war.set("rivalAttacks", 0).set("companionAttacks", 0);
    for (Json clan : {attackers, defenders}) {
        war.objectAt("sides").set(clan["id"].asString(), sideAtStart(call, clan));
        warState(clan).set("war", id).set("matchedDay", dayStart(start));
    }
    war.set("log", Json::object({{"attack", Json::array()}, {"defence", Json::array()}}));
    return war;
}

/// What the client shows of a side's slot.
Json clientSlot(Call& call, const Json& entry) {
    Json slot = Json::object({{"status", entry["status"]},
                              {"pointsFarmed", entry["pointsFarmed"]},
                              {"totalPoints", entry["totalPoints"]},
                              {"attackerId", entry["attackerId"]}});
    if (entry["userId"].hasValue()) {
        slot.set("user", userSummary(call.user(entry["userId"].asString())));
        Json units = Json::object();
        for (const Json& unit : entry["units"].items()) {
            const std::string key = unit["id"].asString();
            const double share = entry["hp"].has(key) ? entry["hp"][key].asNumber() : 1.0;
            units.set(key, unit.clone().set(
                               "state", Json::object({{"hp", std::lround(share * 100)}, {"maxHp", 100}})));
        }
        slot.set("team", Json::array({units}));
    }
    return slot;
}

int championsTries(const Json& side) {
    int tries = 0;
    for (const JsonMember& entry : side["tries"].members())
        tries += entry.value.asInt();
    return tries;
}

/// The tries that a side has left in all. Its league caps the tries of the whole clan, which its champions'
/// own can pass: a clan of many champions may run out before each of them has. Without a league, the
/// champions' own are all.
int clanTriesLeft(Call& call, const Json& side, const Json& clan) {
    const Json league = leagueOf(call, clan);
    if (!league)
        return championsTries(side);
    const int limit = call.rule(RULE)["personalAttackLimit"].asInt();
    const int spent = static_cast<int>(side["tries"].size()) * limit - championsTries(side);
    return league["maxAttackAttempts"].asInt() - spent;
}

Json clientSide(Call& call, const Json& war, const Json& clan) {
    const Json side = warSide(war, clan["id"].asInt());
    Json slots = Json::object();
    for (const JsonMember& entry : side["slots"].members())
        slots.set(entry.key, clientSlot(call, entry.value));
    const Json league = leagueOf(call, clan);
    Json tries = side["tries"].clone();
    const int clanTries = championsTries(side);
    tries.set("clan", clanTries);
    return Json::object({{"points", side["points"]},
                         {"tries", tries},
                         {"triesMax", league ? league["maxAttackAttempts"] : Json(clanTries)},
                         {"slots", slots},
                         {"clan", clanCard(clan)}});
}

Json warInfo(Call& call, const Json& clan) {
    Json info = Json::object({{"nextWarTime", nextWarStart(call, RULE)}, {"nextLockTime", nextLock(call)}});
    const Json war = warDocument(call, clan);
    if (!war.hasValue() || call.now >= war["end"].asInt64())
        return info;
    const int us = clan["id"].asInt();
    const Json enemy = call.document("clan", toText(enemyOf(war, us)));
    const Json ours = warSide(war, us);
    info.set("enemyClan",
             clanCard(enemy).set("members", mapped(enemy["members"].asStrings(), [&](const std::string& id) {
                                     return userSummary(call.user(id));
                                 })));
    info.set("endTime", war["end"]).set("day", war["day"].clone());
    info.set("us", clientSide(call, war, clan)).set("them", clientSide(call, war, enemy));
    info.set("myTries", ours["tries"][call.userId()].asInt());
    info.set("isWarrior", ours["tries"].has(call.userId()));
    info.set("arePointsMax", allTaken(warSide(war, enemy["id"].asInt()), KIND));
    info.set("showClanTries", true);
    return info;
}

// Fighting, for the characters of both clans.

/// A character's team of the kind against a slot's defenders. `seed` 0 draws the battle's seed from the
/// server's sequence.
Verdict battleAt(Call& call, const Json& attacker, const Json& defenderSlot, std::string_view kind,
                 int seed = 0) {
    const bool hero = kind == HEROES;
    BattleSetup setup{
        "clanWar", hero ? "clan_pvp" : "titan_clan_pvp", keptEnemyTeam(call, teamUnits(call, attacker, kind)),
        Json::array({keptEnemyTeam(call, defenderSlot["units"])}), defenderSlot["userId"].asString()};
    setup.seed = seed;
    return fightBattle(call, setup);
}

/// Files a row of the day's log for both clans: the attackers' attack is the defenders' defence.
void logRow(Json war, int attackingClan, Json row) {
    const bool attackersAttack = war["attackers"].asInt() == attackingClan;
    war["log"].arrayAt(attackersAttack ? "attack" : "defence").push(row);
}

/// A slot after a character's battle at it: taken, with its points and perhaps its fortification's, or left
/// standing with its defenders at half their health. Returns the battle's row of the day's log.
Json afterBattle(Call& call, Json war, int attackingId, const Json& slot, const std::string& attackerId,
                 const std::string& replayId, bool win) {
    Json defending = warSide(war, enemyOf(war, attackingId));
    Json entry = defending["slots"][slot["id"].asString()];
    Json row = Json::object({{"slotId", slot["id"]},
                             {"attackerId", attackerId},
                             {"defenderId", entry["userId"]},
                             {"replayId", replayId},
                             {"isHero", kindOfSlot(slot) == HEROES},
                             {"win", win},
                             {"points", 0},
                             {"fortificationPoints", 0}});
    if (win) {
        Json attacking = warSide(war, attackingId);
        attacking.set("points", attacking["points"].asInt() + entry["totalPoints"].asInt());
        row.set("points", entry["totalPoints"]);
        row.set("fortificationPoints", takeSlot(call, attacking, defending, slot, attackerId, KIND));
    } else {
        for (const Json& unit : entry["units"].items())
            entry.objectAt("hp").set(unit["id"].asString(), 0.5);
    }
    return row;
}

/// One attack of a character of `attackingClan` on the first standing slot of the other side that is open.
void characterAttacks(Call& call, Json war, const Json& attackingClan, const std::string& attackerId) {
    const int attackingId = attackingClan["id"].asInt();
    const int defendingId = enemyOf(war, attackingId);
    std::optional<CharacterAttack> attack =
        characterAttack(call, war, attackingId, defendingId, attackerId, KIND);
    if (!attack || clanTriesLeft(call, attack->attacking, attackingClan) <= 0)
        return;
    auto& [defending, attacking, attacker, slot, entry] = *attack;
    // Fought before anything is told or spent, as a battle that the engine refuses leaves all unchanged.
    const Verdict verdict = battleAt(call, attacker, entry, kindOfSlot(slot));
    const Json defendingClan = call.document("clan", toText(defendingId));
    // A day held after its end has no window left to move, and would queue its pushes by the hundred.
    const bool told = call.now < war["end"].asInt64();
    if (told)
        pushToBoth(
            call, attackingClan, defendingClan, "clanWarAttack",
            Json::object({{"clanId", attackingId}, {"attackerId", attackerId}, {"slotId", slot["id"]}}));
    spendTry(attacking, attackerId);

    const std::string replayId = verdict.record["id"].asString();
    war.arrayAt("replays").push(replayId);
    holdReplays(call, {replayId});
    logRow(war, attackingId, afterBattle(call, war, attackingId, slot, attackerId, replayId, verdict.win));
    if (told)
        pushToBoth(call, attackingClan, defendingClan, "clanWarEndBattle",
                   Json::object({{"clanId", attackingId},
                                 {"attackerId", attackerId},
                                 {"slotId", slot["id"]},
                                 {"status", entry["status"]},
                                 {"pointsFarmed", entry["pointsFarmed"]},
                                 {"points", attacking["points"]},
                                 {"team", clientSlot(call, entry)["team"][0].clone()}}));
}

std::vector<std::string> companionsOf(Call& call, const Json& clan) {
    std::vector<std::string> ids;
    for (const std::string& id : clan["warriors"].asStrings())
        if (id != call.userId() && isCompanion(call.user(id)))
            ids.push_back(id);
    return ids;
}

Json rivalClan(Call& call, const Json& serverId);
bool isRival(Call& call, const Json& clan);

/// The rival's and the companions' attacks that are due by now.
void playDueAttacks(Call& call, Json war) {
    for (const auto& [key, pace, rival] : {std::tuple{"rivalAttacks", RIVAL_PACE, true},
                                           std::tuple{"companionAttacks", COMPANION_PACE, false}})
        forEachDueAttack(call, war, key, pace, [&](int64_t done) {
            const Json attackers = call.document("clan", war["attackers"].asString());
            const Json defenders = call.document("clan", war["defenders"].asString());
            const Json rivalSide = isRival(call, attackers) ? attackers : defenders;
            const Json clan = rival ? rivalSide : (rivalSide == attackers ? defenders : attackers);
            const std::vector<std::string> fighters = companionsOf(call, clan);
            if (!fighters.empty())
                fightUnasked("a clan war attack", [&] {
                    characterAttacks(call, war, clan, fighters[static_cast<size_t>(done) % fighters.size()]);
                });
        });
}

int occupiedSlots(const Json& clan) {
    int count = 0;
    for (const JsonMember& entry : warState(clan)["plan"].members())
        count += entry.value.hasValue();
    return count;
}

std::string dayKey(const Json& day) {
    return concat(day["season"].asString(), "_", day["day"].asInt());
}

// A past day's battles as one clan saw them, a document of kind "clanWarDay". Only the day's log reads them,
// so they are kept apart from the clan, which every call of its members loads.

std::string dayLogId(const Json& clan, const std::string& key) {
    return concat(clan["id"].asString(), "_", key);
}

Json dayLog(Call& call, const Json& clan, const std::string& key) {
    return call.document("clanWarDay", dayLogId(clan, key));
}

/// A day's log holds its replays, which both clans' logs of the day name.
void writeDay(Call& call, const Json& clan, const std::string& key, const Json& log) {
    dayLog(call, clan, key).merge(log);
    holdReplays(call, log["replays"].asStrings());
}

void dropDay(Call& call, const Json& clan, const std::string& key) {
    releaseReplays(call, dayLog(call, clan, key)["replays"].asStrings());
    call.drop("clanWarDay", dayLogId(clan, key));
}

/// A clan saved by an older sandbox keeps its past days' logs under "days", by day; each becomes a document
/// of its own, as `fileDay` writes them now.
void moveDaysOutOfClans(Call& call) {
    for (const std::string& id : call.idsWith("clan", "clanWar.days")) {
        Json clan = call.document("clan", id);
        const Json days = clan["clanWar"]["days"];
        for (const JsonMember& day : days.members())
            writeDay(call, clan, day.key, day.value.clone());
        warState(clan).remove("days");
    }
}

/// Files a war day at the head of a clan's history. The history keeps the days of the newest season and of
/// the one before, which the season log shows; older days and their battles are dropped.
void fileDay(Call& call, Json clan, Json entry, const Json& log) {
    Json history = Json::array({entry});
    std::vector<std::string> seasons{entry["season"].asString()};
    for (const Json& old : warState(clan)["history"].items()) {
        if (!contains(seasons, old["season"].asString()))
            seasons.push_back(old["season"].asString());
        if (seasons.size() <= SEASONS_KEPT)
            history.push(old);
        else
            dropDay(call, clan, dayKey(old));
    }
    warState(clan).set("history", history);
    writeDay(call, clan, dayKey(entry), log);
}

// The season: a clan's standing in its league for the week, under "leagueInfo", turned at the Monday midnight
// that "seasonEnd" keeps. Its rivals in the league are not stored: they stand 30 points apart, as the league
// tables show them.

Json leagueRecord(Call& call, int id) {
    return findRecord(call.lib()["clanWar"]["league"], "id", id);
}

/// The clans of a league's table stand this many points apart, and so do the rivals among whom a war's points
/// place the clan, so that its place is the one the table shows.
constexpr int POINTS_APART = 30;

/// The points of the first clan in a league's table, of this week or of the last.
int tableTop(int leagueId, bool current) {
    return (current ? 300 : 420) - 10 * leagueId;
}

/// The place that the week's points give in the league after a war, behind every rival that scored more: a
/// war that took nothing still places the clan, last, and its division's reward is paid.
int placeIn(const Json& league, int points) {
    if (!league.hasValue())
        return 0;
    const int rivals = std::max(0, league["divisionSize"].asInt() - 1);
    const int top = tableTop(league["id"].asInt(), true);
    int place = 1;
    for (int k = 0; k < rivals; ++k)
        place += top - POINTS_APART * k > points ? 1 : 0;
    return place;
}

/// The division whose places, "first-last", hold the place; its key is "division" of the weekly letter.
std::pair<std::string, Json> divisionOf(const Json& league, int place) {
    for (const JsonMember& division : league["divisions"].members()) {
        const std::vector<std::string> bounds = split(division.value["places"].asString(), "-");
        if (bounds.size() == 2 && std::stoi(bounds[0]) <= place && place <= std::stoi(bounds[1]))
            return {division.key, division.value};
    }
    return {"0", Json()};
}

Json leagueInfoOf(Call& call, Json clan) {
    Json info = warState(clan).objectAt("leagueInfo");
    if (!info.has("leagueId"))
        info.set("leagueId", clan["league"]).set("points", 0).set("position", 0).set("clanPlace", 0);
    // Until its first war of the week the clan is ranked for no reward, but its league's table shows it where
    // its points put it, not at a place 0.
    if (info["position"].asInt() == 0)
        info.set("clanPlace", placeIn(leagueRecord(call, info["leagueId"].asInt()), info["points"].asInt()));
    return info;
}

/// A war's points count for the week's standing of the clan that scored them.
void addWeekPoints(Call& call, Json clan, int points) {
    Json info = leagueInfoOf(call, clan);
    const int total = info["points"].asInt() + points;
    const int place = placeIn(leagueRecord(call, info["leagueId"].asInt()), total);
    info.set("points", total).set("position", place).set("clanPlace", place);
}

/// The week's standing becomes last week's; the first places of a league go up one, and every member hears of
/// the week's place, with the reward of its division, and of a promotion. The season is the one that ends at
/// `end`.
void endSeason(Call& call, Json clan, int64_t end) {
    Json info = leagueInfoOf(call, clan);
    const int leagueId = info["leagueId"].asInt();
    const int points = info["points"].asInt();
    const Json league = leagueRecord(call, leagueId);
    const int place = info["position"].asInt();
    const bool promoted =
        place > 0 && place <= league["promoCount"].asInt() && leagueRecord(call, leagueId - 1).hasValue();
    const int next = promoted ? leagueId - 1 : leagueId;
    warState(clan).set("previous",
                       Json::object({{"league", leagueId}, {"place", place}, {"points", points}}));
    info.set("prevLeague", leagueId)
        .set("prevPosition", place)
        .set("prevPoints", points)
        .set("leagueId", next)
        .set("points", 0)
        .set("position", 0)
        .set("clanPlace", 0);
    clan.set("league", next);
    // A week without a war leaves the clan unranked, with nothing to tell.
    if (place == 0 || !league.hasValue())
        return;
    const auto [division, figures] = divisionOf(league, place);
    for (const std::string& id : clan["members"].asStrings()) {
        // A season turned late, at a newcomer's first call, is not his.
        if (!wasMemberAt(clan, id, end))
            continue;
        Json member = call.user(id);
        // Each clan turns at its members' next call: one who came from a clan that had turned has been paid.
        Json paid = member.objectAt("clanWar");
        if (paid["weeklyLetter"].asInt64() < end) {
            paid.set("weeklyLetter", end);
            sendLateGameLetter(
                call, end, member, "clanWarWeekly",
                Json::object({{"league", leagueId}, {"position", place}, {"division", division}}),
                figures["reward"].hasValue() ? figures["reward"] : Json::object());
        }
        if (promoted)
            sendLateGameLetter(call, end, member, "clanWarPromote",
                               Json::object({{"oldLeague", leagueId}, {"currentLeague", next}}),
                               Json::object());
    }
}

/// Turns every season of the clan that has ended by `time`, in order.
void turnSeasons(Call& call, Json clan, int64_t time) {
    Json state = warState(clan);
    if (!state.has("seasonEnd"))
        state.set("seasonEnd", clanWarSeasonEnd(time));
    for (int64_t end = state["seasonEnd"].asInt64(); end <= time; end += WEEK) {
        endSeason(call, clan, end);
        state.set("seasonEnd", end + WEEK);
    }
}

/// A war as a history entry of one of its clans: its day, its sides and their points as they stand.
Json historyEntry(Call& call, const Json& war, const Json& clan) {
    const int us = clan["id"].asInt();
    const Json enemy = call.document("clan", toText(enemyOf(war, us)));
    return Json::object({{"season", war["day"]["season"]},
                         {"day", war["day"]["day"]},
                         {"league", clan["league"]},
                         {"attackersId", war["attackers"]},
                         {"defendersId", war["defenders"]},
                         {"points", warSide(war, us)["points"]},
                         {"enemyPoints", warSide(war, enemy["id"].asInt())["points"]},
                         {"type", 0},
                         {"enemyClan", clanCard(enemy)}});
}

/// Files a finished war in both clans' history, or in the enemy's alone when `disbanding` is one of them; the
/// war itself is done with.
void endWar(Call& call, Json war, int disbanding = 0) {
    for (const char* role : {"attackers", "defenders"}) {
        Json clan = call.document("clan", war[role].asString());
        const int us = clan["id"].asInt();
        if (us == disbanding)
            continue;
        const bool attackers = std::string_view(role) == "attackers";
        const Json entry = historyEntry(call, war, clan);
        const Json log = war["log"];
        fileDay(call, clan, entry,
                Json::object({{"attack", log[attackers ? "attack" : "defence"].clone()},
                              {"defence", log[attackers ? "defence" : "attack"].clone()},
                              {"replays", war["replays"].clone()}}));
        warState(clan).remove("war");
        addWeekPoints(call, clan, warSide(war, us)["points"].asInt());
    }
    releaseReplays(call, war["replays"].asStrings());
    call.drop("clanWar", war["id"].asString());
}

/// The server's rival is named by a record of its own, since a player's clan may have its title: one founded
/// before the rival was. An older sandbox kept no record, and its rival is the clan of that title that the
/// sandbox's own characters lead.
Json rivalClan(Call& call, const Json& serverId) {
    const Json record = call.document("clanWarRival", serverId.asString());
    if (record["clanId"].hasValue())
        return call.document("clan", record["clanId"].asString());
    for (const Json& clan : call.documents("clan"))
        if (!clan.empty() && clan["serverId"] == serverId && clan["title"] == RIVAL_TITLE &&
            isCompanion(call.user(clan["ownerId"].asString())))
            return clan;
    return {};
}

/// The server's rivals: its first, and those founded since for the clans that found every rival at war.
std::vector<Json> rivalClans(Call& call, const Json& serverId) {
    std::vector<Json> rivals;
    if (Json first = rivalClan(call, serverId); first.hasValue())
        rivals.push_back(first);
    const Json record = call.document("clanWarRival", serverId.asString());
    for (const Json& id : record["more"].items())
        rivals.push_back(call.document("clan", id.asString()));
    return rivals;
}

bool isRival(Call& call, const Json& clan) {
    return std::ranges::any_of(rivalClans(call, clan["serverId"]),
                               [&](const Json& rival) { return rival["id"] == clan["id"]; });
}

Json foundRival(Call& call, const Json& serverId);

/// The rival that the clan meets on the day that starts then: the first of its server that is not matched
/// that day, or else a new one, as a server's matching finds every clan an enemy.
Json rivalFor(Call& call, const Json& clan, int64_t day) {
    for (const Json& rival : rivalClans(call, clan["serverId"]))
        if (rival["id"] != clan["id"] && !warState(rival)["war"].hasValue() &&
            warState(rival)["matchedDay"].asInt64() != day)
            return rival;
    return foundRival(call, clan["serverId"]);
}

/// The rival's and the companions' attacks due by now are fought, and a war whose day has ended is filed.
void settleWar(Call& call, const Json& clan) {
    Json war = warDocument(call, clan);
    if (!war.hasValue())
        return;
    playDueAttacks(call, war);
    if (call.now >= war["end"].asInt64())
        endWar(call, war);
}

/// Whether the clan meets a rival on the day whose war starts then: one of the server's rivals does not look
/// for one, nor a clan matched that day already, nor one whose plan holds too few teams.
bool meetsARival(Call& call, const Json& clan, int64_t start) {
    return !warDocument(call, clan).hasValue() && warState(clan)["matchedDay"].asInt64() != dayStart(start) &&
           occupiedSlots(clan) >= call.rule(RULE)["matchmakingMinOccupiedSlots"].asInt() &&
           !isRival(call, clan);
}

/// The first day that the calendar has still to bring the clan through: the one after the last it did, else
/// the one after its last war. None for a clan that it never has.
std::optional<int64_t> firstDayToHold(const Json& clan) {
    const Json state = warState(clan);
    if (state["calendarDay"].hasValue())
        return state["calendarDay"].asInt64();
    if (state["matchedDay"].hasValue())
        return state["matchedDay"].asInt64() + DAY;
    return std::nullopt;
}

/// Holds the war of a day that has ended, as it would have been had anybody called: the seasons ended by its
/// hour turn first, then the clan meets a rival with its plan as it stands, the attacks of the whole day are
/// fought, and the war is filed with its points for its week. A day that the calendar has brought the clan
/// through is not held again.
void holdEndedDay(Call& call, Json clan, int64_t day) {
    if (firstDayToHold(clan).value_or(day + DAY) > day)
        return;
    settleWar(call, clan);
    const int64_t start = day + call.rule(RULE)["startHour"].asInt() * HOUR;
    turnSeasons(call, clan, start);
    if (meetsARival(call, clan, start)) {
        Json war = startWar(call, rivalFor(call, clan, day), clan, start);
        playDueAttacks(call, war);
        endWar(call, war);
    }
    warState(clan).set("calendarDay", day + DAY);
}

/// Brings a clan up to the clock: its war settled, the days ended since the calendar last did held, the
/// seasons turned, and the day's matching once the war's hour has come.
void advanceClan(Call& call, Json clan) {
    settleWar(call, clan);
    if (const std::optional<int64_t> first = firstDayToHold(clan))
        for (const int64_t day : endedDaysSince(call, *first, DAYS_KEPT))
            holdEndedDay(call, clan, day);
    warState(clan).set("calendarDay", dayStart(call.now));
    // A war that ended by the season's end counts for that season.
    turnSeasons(call, clan, call.now);
    // Matched at the first call after the hour, the war still runs from its hour, and the attacks due since
    // then are fought as the next call finds them.
    const int64_t start = todayWarStart(call, RULE);
    if (call.now >= start && meetsARival(call, clan, start))
        startWar(call, rivalFor(call, clan, dayStart(start)), clan, start);
}

void advance(Call& call) {
    if (Json clan = ownClan(call); clan.hasValue())
        advanceClan(call, clan);
}

/// Every clan of the war, of any server, is brought up to the clock at each turn of the calendar, a day at a
/// time, so that each of the server's rivals meets one clan a day as it would have.
void holdEveryClansWars(Call& call) {
    holdAtEachTurn(call, RULE, "clanWarCalendar", [&] {
        std::vector<Json> clans;
        std::optional<int64_t> first;
        for (const std::string& id : call.idsWith("clan", "clanWar.plan"))
            if (Json clan = call.document("clan", id); !isRival(call, clan)) {
                settleWar(call, clan);
                if (const std::optional<int64_t> day = firstDayToHold(clan))
                    first = std::min(first.value_or(*day), *day);
                clans.push_back(clan);
            }
        if (first)
            for (const int64_t day : endedDaysSince(call, *first, DAYS_KEPT))
                for (const Json& clan : clans)
                    holdEndedDay(call, clan, day);
        for (const Json& clan : clans)
            advanceClan(call, clan);
    });
}

Json briefInfo(Call& call) {
    const Json clan = ownClan(call);
    if (!clan.hasValue())
        return nullptr;
    const Json info = warInfo(call, clan);
    const bool active = info.has("enemyClan");
    const Json user = call.player;
    return Json::object(
        {{"myTries", info["myTries"].asInt()},
         {"nextWarTime", info["nextWarTime"]},
         {"nearestWarEndTime", active ? info["endTime"] : Json(dayStart(nextWarStart(call, RULE)) + DAY)},
         {"hasActiveWar", active},
         {"arePointsMax", info["arePointsMax"].asBool()},
         {"hasBothTeams", !teamIds(user, HEROES).empty() && !teamIds(user, TITANS).empty()}});
}

// Handlers.

/// A clan that the sandbox's characters lead has no player who may name champions, so its leader names the
/// player once he is of the war's level, while the plan is open and the league allows one more: else a clan
/// whose characters are all below that level would never place a team.
void nameByTheCharactersLeader(Call& call, Json clan) {
    if (mechanicOpen(call, MECHANIC) && !planLocked(call) &&
        charactersLeaderNamesThePlayer(call, clan, "warriors", maxChampions(call, clan)))
        pushToMembers(call, clan, "clanWarChampion",
                      Json::object({{"userId", call.userId()}, {"isChampion", true}}));
}

// The client asks for it at every login and change of clan, before the brief info.
Json getWarlordInfo(Call& call) {
    const Json clan = ownClan(call);
    if (!clan.hasValue())
        return nullptr;
    advance(call);
    nameByTheCharactersLeader(call, clan);
    return Json::object({{"defence", defenceRecord(call, clan)}, {"warInfo", warInfo(call, clan)}});
}

Json getDefence(Call& call) {
    advance(call);
    return defenceRecord(call, requireClan(call));
}

Json getInfo(Call& call) {
    advance(call);
    return warInfo(call, requireClan(call));
}

Json enableWarrior(Call& call) {
    requireMechanic(call, MECHANIC);
    Json clan = requireClan(call);
    requireRight(call, NAME_CHAMPIONS);
    require(!planLocked(call), "NotAvailable", "the plan is locked until the war starts");
    std::vector<std::string> warriors = clan["warriors"].asStrings();
    std::vector<std::pair<std::string, bool>> changes;
    const Json users = call.arg("users");
    require(users.isObject(), "InvalidArgument", "the champions are named by their ids");
    for (const JsonMember& entry : users.members()) {
        require(isMember(clan, entry.key), "InvalidArgument", concat(entry.key, " is not a member"));
        require(entry.value.isBool(), "InvalidArgument", "a champion is named or released");
        const bool champion = entry.value.asBool();
        if (champion == contains(warriors, entry.key))
            continue;
        if (champion)
            warriors.push_back(entry.key);
        else
            std::erase(warriors, entry.key);
        changes.emplace_back(entry.key, champion);
    }
    // A clanmate may have named the last champion a moment before: told plainly, nothing changes.
    if (static_cast<int>(warriors.size()) > maxChampions(call, clan))
        return softError("LimitReached",
                         "The league allows no more champions: a clanmate has just named the last one.");
    for (const auto& [userId, champion] : changes) {
        if (!champion)
            if (const Json freed = leavePlan(warState(clan)["plan"], userId); !freed.empty())
                pushToMembers(call, clan, "clanWarFillFortification", Json::object({{"slots", freed}}));
        pushToMembers(call, clan, "clanWarChampion",
                      Json::object({{"userId", userId}, {"isChampion", champion}}));
    }
    clan.set("warriors", warriors);
    return {};
}

Json setDefenceTeam(Call& call) {
    requireMechanic(call, MECHANIC);
    const std::string type = call.textArg("type");
    require(type == HEROES || type == TITANS, "InvalidArgument", "there is no such defence team");
    const std::vector<int> ids = call.arg("team").asInts();
    requireTeam(ids);
    for (int id : ids)
        type == HEROES ? ownedHero(call, id) : ownedTitan(call, id);
    if (type == HEROES)
        refuseFallenInDungeon(call, ids);
    const Json clan = requireClan(call);
    call.player.objectAt("clanWar").objectAt("teams").set(type, ids);
    saveTeam(call, type, ids);
    pushToMembers(call, clan, "clanWarSetDefenceTeam",
                  Json::object({{"userId", call.userId()},
                                {"type", type},
                                {"team", Json::object({{"units", teamUnits(call, call.player, type)}})}}));
    return {};
}

Json fillFortification(Call& call) {
    requireMechanic(call, MECHANIC);
    Json clan = requireClan(call);
    const auto [slotKey, userId] = readPlanChange(call);
    require(!planLocked(call), "NotAvailable", "the plan is locked until the war starts");
    const Json slot = findRecord(fortificationSlots(call), "id", Json(slotKey).asInt());
    require(slot.hasValue(), "InvalidArgument", concat("there is no slot ", slotKey));
    // The slot under its own id: "01" names slot 1 too, and its holder is kept under "1".
    const std::string slotId = slot["id"].asString();
    Json plan = warState(clan).objectAt("plan");
    const Json current = plan[slotId];
    Json changes = Json::object();
    if (!userId.hasValue()) {
        // Only a manager empties another's slot.
        if (current.asString() != call.userId())
            requireRight(call, NAME_CHAMPIONS);
        if (current.hasValue()) {
            plan.set(slotId, nullptr);
            changes.set(slotId, nullptr);
        }
    } else {
        const std::string id = userId.asString();
        require(isMember(clan, id) && isChampion(clan, id), "InvalidArgument",
                "only a champion defends a slot");
        require(!teamIds(call.user(id), kindOfSlot(slot)).empty(), "InvalidArgument",
                "the champion has no team for that slot");
        if (current.hasValue() && current.asString() != id)
            return Json::object({{"result", Json::object({{slotId, false}})}});
        placeInPlan(call, plan, slot, id, changes);
    }
    // A slot left as it was tells nobody.
    if (current.asString() != userId.asString())
        pushToMembers(call, clan, "clanWarFillFortification", Json::object({{"slots", changes}}));
    return Json::object({{"result", Json::object({{slotId, true}})}});
}

/// The first of the rows whose slot stands in the fortification of `slot`.
Json firstOfFortification(Call& call, const std::vector<Json>& rows, const Json& slot) {
    const Json slots = fortificationSlots(call);
    for (const Json& row : rows)
        if (findRecord(slots, "id", row["slotId"])["fortificationId"] == slot["fortificationId"])
            return row;
    return rows.back();
}

Json takeEmptySlots(Call& call) {
    requireMechanic(call, MECHANIC);
    advance(call);
    const Json clan = requireClan(call);
    Json war = warDocument(call, clan);
    require(war.hasValue(), "NotAvailable", "the clan is at no war");
    const int us = clan["id"].asInt();
    Json ours = warSide(war, us);
    requireAttacker(call, ours);
    require(clanTriesLeft(call, ours, clan) > 0, "NotEnough", "the clan has no tries left");
    const int enemyId = enemyOf(war, us);
    Json theirs = warSide(war, enemyId);
    // A tier that the taking opens is taken too.
    std::vector<int> taken;
    std::vector<Json> rows;
    for (const Json& slot : fortificationSlots(call).items()) {
        const Json entry = theirs["slots"][slot["id"].asString()];
        if (entry["status"] != "empty" || !tierOpen(call, theirs, slot, KIND))
            continue;
        ours.set("points", ours["points"].asInt() + entry["totalPoints"].asInt());
        const int bonus = takeSlot(call, ours, theirs, slot, call.userId(), KIND);
        rows.push_back(Json::object({{"slotId", slot["id"]},
                                     {"attackerId", call.userId()},
                                     {"wasEmpty", true},
                                     {"points", entry["totalPoints"]},
                                     {"fortificationPoints", 0}}));
        // The log shows the empty slots of a fortification as one row, its first's: the capture goes there.
        if (bonus > 0)
            firstOfFortification(call, rows, slot).set("fortificationPoints", bonus);
        taken.push_back(slot["id"].asInt());
    }
    // A clanmate's take a moment before leaves nothing: told plainly, no try is spent.
    if (taken.empty())
        return softError("NotAvailable", "A clanmate has just taken the empty slots. Nothing was spent.");
    for (const Json& row : rows)
        logRow(war, us, row);
    spendTry(ours, call.userId());
    const Json body = Json::object(
        {{"clanId", us}, {"userId", call.userId()}, {"slots", taken}, {"points", ours["points"]}});
    const Json attack = Json::object({{"clanId", us}, {"attackerId", call.userId()}, {"slotId", taken[0]}});
    for (const Json& side : {clan, call.document("clan", toText(enemyId))}) {
        pushToMembers(call, side, "clanWarAttack", attack);
        pushToMembers(call, side, "clanWarFarmEmpty", body);
    }
    return {};
}

/// The war under way heads the history, its points as they stand, until it ends and is filed.
Json availableHistory(Call& call) {
    advance(call);
    const Json clan = requireClan(call);
    Json history = Json::array();
    if (const Json war = warDocument(call, clan); war.hasValue())
        history.push(historyEntry(call, war, clan));
    for (const Json& entry : warState(clan)["history"].items())
        history.push(entry.clone());
    return Json::object({{"results", Json::object({{"previous", warState(clan)["previous"].clone()}})},
                         {"history", history}});
}

Json dayHistory(Call& call) {
    const Json clan = requireClan(call);
    const std::string key = concat(call.intArg("season"), "_", call.intArg("day"));
    Json day = dayLog(call, clan, key);
    const Json war = warDocument(call, clan);
    if (day.empty() && war.hasValue() && dayKey(war["day"]) == key) {
        const bool attackers = war["attackers"] == clan["id"];
        day = Json::object({{"attack", war["log"][attackers ? "attack" : "defence"]},
                            {"defence", war["log"][attackers ? "defence" : "attack"]},
                            {"replays", war["replays"]}});
    }
    require(!day.empty(), "NotFound", "the clan fought no war that day");
    Json users = Json::object();
    for (const char* side : {"attack", "defence"})
        for (const Json& row : day[side].items())
            for (const char* role : {"attackerId", "defenderId"})
                if (row[role].hasValue())
                    users.set(row[role].asString(), userSummary(call.user(row[role].asString())));
    return Json::object({{"attack", day["attack"].clone()},
                         {"defence", day["defence"].clone()},
                         {"users", users},
                         {"replays", mapped(day["replays"].asStrings(), [&](const std::string& id) {
                              return sentReplay(call.document("replay", id));
                          })}});
}

Json leagueTop(Call& call) {
    const int league = call.intArg("league");
    require(leagueRecord(call, league).hasValue(), "NotFound", "there is no such league");
    require(call.arg("current").isBool(), "InvalidArgument", "a table is this week's or last week's");
    const bool current = call.arg("current").asBool();
    // The player's clan stands where its own league info puts it, that week, and in no other table.
    advance(call);
    const Json own = ownClan(call);
    const Json info = own.hasValue() ? leagueInfoOf(call, own) : Json();
    // In no league, or unranked last week, it stands in no table.
    const bool ownTable = info.hasValue() && info[current ? "leagueId" : "prevLeague"].asInt() == league &&
                          info[current ? "clanPlace" : "prevPosition"].asInt() > 0;
    const int ownPlace = ownTable ? info[current ? "clanPlace" : "prevPosition"].asInt() : 0;
    const int first = ownTable
                          ? info[current ? "points" : "prevPoints"].asInt() + POINTS_APART * (ownPlace - 1)
                          : tableTop(league, current);
    std::vector<Json> clans;
    for (const Json& clan : call.documents("clan"))
        if (!clan.empty() && clan["serverId"] == call.player["serverId"] &&
            (!own.hasValue() || clan["id"] != own["id"]))
            clans.push_back(clan);
    Json top = Json::array();
    size_t n = 0;
    for (int place = 1; place <= 8 && (n < clans.size() || place <= ownPlace); ++place) {
        // A server of too few clans leaves places above the player's clan empty: it stands at its own.
        if (n == clans.size())
            place = ownPlace;
        const Json& clan =
            place == ownPlace ? own : clans[(n++ + static_cast<size_t>(league) * 3) % clans.size()];
        top.push(Json::object(
            {{"place", place}, {"points", first - POINTS_APART * (place - 1)}, {"clan", clanCard(clan)}}));
    }
    return Json::object({{"top", top}});
}

Json leagueInfo(Call& call) {
    advance(call);
    return leagueInfoOf(call, requireClan(call)).clone();
}

/// The test start of the day's war, which counts for the week's standing and its letters as the matching's
/// does: the attackers are the caller's own clan, started by a member of the war's level who may name its
/// champions, against another clan of its server (a rival, or another player's clan, as two players on one
/// sandbox set theirs against each other); a player may not set two other clans at war.
Json makeWar(Call& call) {
    requireMechanic(call, MECHANIC);
    Json attackers = ownClan(call);
    require(attackers.hasValue() && attackers["id"].asString() == call.arg("attackers").asString(),
            "NotAvailable", "the attackers must be the caller's own clan");
    requireRight(call, NAME_CHAMPIONS);
    Json defenders = call.document("clan", call.arg("defenders").asString());
    require(!defenders.empty() && attackers["id"] != defenders["id"] &&
                defenders["serverId"] == attackers["serverId"],
            "NotFound", "the defenders must be another clan of the clan's server");
    require(!warState(attackers)["war"].hasValue() && !warState(defenders)["war"].hasValue(), "NotAvailable",
            "a clan is at war already");
    startWar(call, attackers, defenders, call.now);
    return {};
}

// The sample content: the veteran's clan is in the second league, has five champions with both defence teams,
// and has fought six war days over two seasons; its rival has eight champions.

/// A character's units and both defence teams.
void armCharacter(Call& call, Json user, int index, int level) {
    for (const bool titans : {false, true}) {
        const std::vector<int> roster = obtainableUnits(call, titans ? "titan" : "hero");
        std::vector<int> team;
        for (size_t slot = 0; slot < TEAM_SIZE && slot < roster.size(); ++slot) {
            const int id = roster[(static_cast<size_t>(index) * 7 + slot * 3) % roster.size()];
            if (contains(team, id))
                continue;
            team.push_back(id);
            // The unit's own lowest star and colour where these are below it.
            const Json unit = makeUnit(call, id, level, 3 + index % 3, 4 + index % 5);
            user.objectAt(titans ? "titans" : "heroes")
                .set(id,
                     Json::object(
                         {{"id", id}, {"level", level}, {"star", unit["star"]}, {"color", unit["color"]}}));
        }
        user.objectAt("clanWar").objectAt("teams").set(titans ? TITANS : HEROES, team);
    }
}

/// A rival's characters, armed and enrolled, and its plan, which places them.
void enrolRivalMembers(Call& call, Json clan, const RivalSample& sample, const Json& serverId) {
    const std::vector<std::string> heroSlots = slotIdsOfType(call, "hero");
    const std::vector<std::string> titanSlots = slotIdsOfType(call, "titan");
    Json plan = warState(clan).objectAt("plan");
    const int members = static_cast<int>(RIVAL_MEMBERS);
    for (int n = 0; n < members; ++n) {
        const std::string userId = toText(FIRST_RIVAL_ID + call.nextId("clanWarRival"));
        Json user = call.document("user", userId);
        const int level = 62 - 2 * n;
        user.merge(Json::object({{"id", userId},
                                 {"name", sample.names[n]},
                                 {"level", level},
                                 {"serverId", serverId},
                                 {"avatarId", 1 + n % 8},
                                 {"hoursAway", n}}));
        enrol(clan, user, n == 0 ? LEADER : n == 1 ? WARLORD : MEMBER);
        // The leader does the most; the week's shares add up to the clan's activity.
        user.set("clanStat",
                 Json::object({{"activitySum", RIVAL_WEEK / members + (members - 1 - 2 * n) * 50}}));
        armCharacter(call, user, n + 20, level);
        clan.arrayAt("warriors").push(userId);
        // Its first titan fortification is left empty, and its last hero slot.
        plan.set(heroSlots[static_cast<size_t>(n)], userId);
        if (n < 6)
            plan.set(titanSlots[static_cast<size_t>(n) + 3], userId);
    }
}

/// A rival of the server's, the next of the samples, named with a title that no clan of the server has.
Json foundRival(Call& call, const Json& serverId) {
    Json record = call.document("clanWarRival", serverId.asString());
    const size_t founded = rivalClans(call, serverId).size();
    const RivalSample& sample = RIVALS[founded % std::size(RIVALS)];
    Json clan = newClan(call, Json::object({{"description", sample.description},
                                            {"news", ""},
                                            {"league", 2},
                                            {"level", 3},
                                            {"minLevel", 40}}));
    clan.set("icon", sampleFlag(sample.icon));
    clan.set("title", freeTitle(call, sample.title)).set("serverId", serverId);
    if (founded == 0 && !record["clanId"].hasValue())
        record.set("clanId", clan["id"].asInt());
    else
        record.arrayAt("more").push(clan["id"].asInt());
    enrolRivalMembers(call, clan, sample, serverId);
    clan.set("ownerId", clan["members"][0]);
    return clan;
}

Json sampleEntry(const Json& rival, const char* season, int day, int points, int enemyPoints, int type,
                 int league) {
    return Json::object({{"season", season},
                         {"day", day},
                         {"league", league},
                         {"attackersId", rival["id"]},
                         {"defendersId", 0},
                         {"points", points},
                         {"enemyPoints", enemyPoints},
                         {"type", type},
                         {"enemyClan", clanCard(rival)}});
}

/// A row of a day's log for a battle fought at a slot, as the attacking clan files it; the defending clan
/// files it with `win` turned.
Json battleRow(int slotId, const Json& attacker, const Json& defender, const std::string& replayId, bool hero,
               bool win) {
    return Json::object({{"slotId", slotId},
                         {"attackerId", attacker["id"]},
                         {"defenderId", defender["id"]},
                         {"replayId", replayId},
                         {"isHero", hero},
                         {"win", win},
                         {"points", win ? 20 : 0},
                         {"fortificationPoints", 0}});
}

/// A past day's log: a hero battle fought both ways with its replay, two slots taken empty, and a companion's
/// titans against a rival's.
Json sampleDay(Call& call, const Json& clan, const Json& rival, int index) {
    const std::vector<std::string> members = clan["warriors"].asStrings();
    const std::vector<std::string> rivals = rival["warriors"].asStrings();
    const auto pick = [&](const std::vector<std::string>& ids, int n) {
        return call.user(ids[static_cast<size_t>(n) % ids.size()]);
    };
    const Json attacker = pick(members, index);
    const Json defender = pick(rivals, index);
    Json slot = Json::object({{"userId", defender["id"]}, {"units", teamUnits(call, defender, HEROES)}});
    const Verdict heroBattle = battleAt(call, attacker, slot, HEROES);
    const bool win = heroBattle.win;
    const std::string replayId = heroBattle.record["id"].asString();
    Json attack = Json::array({battleRow(1, attacker, defender, replayId, true, win)});
    for (const int empty : {5, 6})
        attack.push(Json::object({{"slotId", empty},
                                  {"attackerId", attacker["id"]},
                                  {"wasEmpty", true},
                                  {"points", 20},
                                  {"fortificationPoints", 0}}));
    const Json defence = Json::array({battleRow(2, defender, attacker, replayId, true, !win)});
    std::vector<std::string> replays{replayId};
    if (const std::vector<std::string> companions = companionsOf(call, clan); !companions.empty()) {
        const Json titans = pick(companions, index);
        const Json target = pick(rivals, index + 1);
        slot = Json::object({{"userId", target["id"]}, {"units", teamUnits(call, target, TITANS)}});
        // A seed of its own, so that the sample's draws that follow are those of a log without it.
        const Verdict titanBattle = battleAt(call, titans, slot, TITANS, TITAN_SAMPLE_SEED + index);
        replays.push_back(titanBattle.record["id"].asString());
        attack.push(battleRow(4, titans, target, replays.back(), false, titanBattle.win));
    }
    return Json::object({{"attack", attack}, {"defence", defence}, {"replays", replays}});
}

/// The war days against the rival: the last three of the season before, which ended in a promotion, and up
/// to three of this one before today.
Json sampleHistory(Call& call, const Json& rival) {
    const Json today = seasonOf(call.now);
    const std::string season = today["season"].asString();
    const std::string previous = seasonOf(call.now - WEEK)["season"].asString();
    Json history = Json::array();
    const int day = today["day"].asInt();
    for (int n = 1; n <= 3; ++n)
        if (day - n >= 1)
            history.push(
                sampleEntry(rival, season.c_str(), day - n, 100 - 10 * n, 70 + 10 * n, 0, VETERAN_LEAGUE));
    for (int n = 0; n < 3; ++n)
        history.push(sampleEntry(rival, previous.c_str(), 7 - n, 180 - 30 * n, 90 + 20 * n, n == 0 ? 1 : 0,
                                 VETERAN_LEAGUE_BEFORE));
    return history;
}

/// What the days of a season in the history add up to.
int seasonPoints(const Json& history, const std::string& season) {
    int points = 0;
    for (const Json& entry : history.items())
        if (entry["season"] == season)
            points += entry["points"].asInt();
    return points;
}

/// The standing that the history's days give in a league: unranked for a week without a war.
int sampleStanding(Call& call, const Json& history, const std::string& season, int league) {
    const int points = seasonPoints(history, season);
    return points > 0 ? placeIn(leagueRecord(call, league), points) : 0;
}

/// A character's heroes of the highest levels, as a player defends with his best.
std::vector<int> strongestHeroes(const Json& user) {
    std::vector<int> ids;
    for (const JsonMember& hero : user["heroes"].members())
        ids.push_back(Json(hero.key).asInt());
    std::ranges::stable_sort(ids, std::greater{},
                             [&](int id) { return user["heroes"][id]["level"].asInt(); });
    ids.resize(std::min(ids.size(), TEAM_SIZE));
    return ids;
}

// Every member has both teams, the veteran only his heroes. A character's units are of his own level, as a
// player's grow with his.
void armMembers(Call& call, const Json& clan) {
    const std::vector<std::string> members = clan["members"].asStrings();
    for (size_t n = 0; n < members.size(); ++n)
        if (Json member = call.document("user", members[n]); members[n] != call.userId())
            armCharacter(call, member, static_cast<int>(n), member["level"].asInt());
    const std::vector<int> heroes = strongestHeroes(call.player);
    call.player.objectAt("clanWar").objectAt("teams").set(HEROES, heroes);
    saveTeam(call, HEROES, heroes);
}

// Four companions hold the plan, each a hero slot and a titan slot.
void placeCompanions(Call& call, const Json& clan) {
    const std::vector<std::string> heroSlots = slotIdsOfType(call, "hero");
    const std::vector<std::string> titanSlots = slotIdsOfType(call, "titan");
    Json plan = warState(clan).objectAt("plan");
    size_t placed = 0;
    for (const std::string& id : companionsOf(call, clan)) {
        plan.set(heroSlots[placed], id);
        plan.set(titanSlots[placed], id);
        ++placed;
    }
}

Json writeSampleHistory(Call& call, const Json& clan, const Json& rival) {
    const Json history = sampleHistory(call, rival);
    warState(clan).set("history", history);
    int index = 0;
    for (const Json& entry : history.items())
        fightUnasked("a past day of the clan war",
                     [&] { writeDay(call, clan, dayKey(entry), sampleDay(call, clan, rival, index++)); });
    return history;
}

// The week's standing and the last week's are those of the history's days, whichever day it is.
void setSampleStandings(Call& call, const Json& clan, const Json& history) {
    const std::string season = seasonOf(call.now)["season"].asString();
    const std::string previous = seasonOf(call.now - WEEK)["season"].asString();
    const int place = sampleStanding(call, history, season, VETERAN_LEAGUE);
    const int placeBefore = sampleStanding(call, history, previous, VETERAN_LEAGUE_BEFORE);
    const int pointsBefore = seasonPoints(history, previous);
    warState(clan).set(
        "previous",
        Json::object({{"league", VETERAN_LEAGUE_BEFORE}, {"place", placeBefore}, {"points", pointsBefore}}));
    warState(clan).set("leagueInfo", Json::object({{"leagueId", VETERAN_LEAGUE},
                                                   {"position", place},
                                                   {"clanPlace", place},
                                                   {"points", seasonPoints(history, season)},
                                                   {"prevLeague", VETERAN_LEAGUE_BEFORE},
                                                   {"prevPosition", placeBefore},
                                                   {"prevPoints", pointsBefore}}));
}

void arrangeVeteranWar(Call& call) {
    Json clan = ownClan(call);
    // Once a server: a second veteran's clan meets the same rival, as clans of one server would.
    Json rival = rivalClan(call, clan["serverId"]);
    if (!rival.hasValue())
        rival = foundRival(call, clan["serverId"]);
    clan.set("league", VETERAN_LEAGUE);
    armMembers(call, clan);
    placeCompanions(call, clan);
    setSampleStandings(call, clan, writeSampleHistory(call, clan, rival));
}

/// The characters of a clan of the sandbox's own take up its war as members would: those of the war's team
/// level, as many as the league allows, become champions, arm both teams and each hold a hero slot and a
/// titan slot of the plan.
void charactersTakeUpTheWar(Call& call, Json clan) {
    const int warLevel = mechanicLevel(call, MECHANIC);
    const std::vector<std::string> heroSlots = slotIdsOfType(call, "hero");
    const std::vector<std::string> titanSlots = slotIdsOfType(call, "titan");
    Json plan = warState(clan).objectAt("plan");
    std::vector<std::string> warriors = clan["warriors"].asStrings();
    size_t placed = 0;
    for (const std::string& id : clan["members"].asStrings()) {
        Json user = call.document("user", id);
        const int level = user["level"].asInt();
        if (!isCompanion(user) || level < warLevel || placed == std::min(heroSlots.size(), titanSlots.size()))
            continue;
        if (!contains(warriors, id)) {
            if (static_cast<int>(warriors.size()) >= maxChampions(call, clan))
                continue;
            warriors.push_back(id);
        }
        armCharacter(call, user, static_cast<int>(placed) + 10, level);
        plan.set(heroSlots[placed], id);
        plan.set(titanSlots[placed], id);
        ++placed;
    }
    clan.set("warriors", warriors);
}

void arrangeClanWar(Call& call, Profile profile) {
    if (profile == Profile::Veteran && ownClan(call).hasValue())
        arrangeVeteranWar(call);
}

} // namespace

Json fortificationSlots(Call& call) {
    return call.lib()["clanWar"]["fortificationSlot"];
}

Json clanCard(const Json& clan) {
    return Json::object({{"id", clan["id"]},
                         {"title", clan["title"]},
                         {"icon", clan["icon"].clone()},
                         {"serverId", clan["serverId"]}});
}

std::vector<std::string> slotIdsOfType(Call& call, std::string_view type) {
    std::vector<std::string> ids;
    for (const Json& slot : fortificationSlots(call).items())
        if (slot["type"] == type)
            ids.push_back(slot["id"].asString());
    return ids;
}

Json fortificationOf(Call& call, const Json& slot) {
    return call.lib()["clanWar"]["fortification"][slot["fortificationId"].asString()];
}

bool tierOpen(Call& call, const Json& side, const Json& slot, const WarKind& kind) {
    const int tier = fortificationOf(call, slot)["tier"].asInt();
    if (tier <= 1)
        return true;
    for (const JsonMember& fortification : call.lib()["clanWar"]["fortification"].members()) {
        if (fortification.value["tierUnlock"].asInt() != tier)
            continue;
        bool fallen = true;
        for (const Json& other : fortificationSlots(call).items())
            if (other["fortificationId"] == fortification.value["id"])
                fallen = fallen && side["slots"][other["id"].asString()][kind.stateKey] == "defeated";
        if (fallen)
            return true;
    }
    return false;
}

Json warSide(Json war, int clanId) {
    return war["sides"].objectAt(toText(clanId));
}

PlanChange readPlanChange(const Call& call) {
    const std::vector<JsonMember> slots = call.arg("slots").members();
    require(slots.size() == 1, "InvalidArgument", "one slot at a time");
    const Json userId = slots[0].value;
    require(userId.isNull() || userId.isString(), "InvalidArgument", "a slot takes a member's id or null");
    // Only a manager places another member's team.
    if (userId.hasValue() && userId.asString() != call.userId())
        requireRight(call, NAME_CHAMPIONS);
    return {slots[0].key, userId};
}

Json leavePlan(Json plan, const std::string& userId) {
    Json freed = Json::object();
    for (const JsonMember& slot : plan.members())
        if (slot.value.asString() == userId) {
            plan.set(slot.key, nullptr);
            freed.set(slot.key, nullptr);
        }
    return freed;
}

void placeInPlan(Call& call, Json plan, const Json& slot, const std::string& userId, Json changes) {
    for (const Json& other : fortificationSlots(call).items())
        if (other["type"] == slot["type"] && other["id"] != slot["id"] &&
            plan[other["id"].asString()] == userId) {
            plan.set(other["id"].asString(), nullptr);
            changes.set(other["id"].asString(), nullptr);
        }
    plan.set(slot["id"].asString(), userId);
    changes.set(slot["id"].asString(), userId);
}

void requireChampion(const Call& call, const Json& side) {
    require(side["tries"].has(call.userId()), "NotPermitted", "the player is no champion of this war");
}

void requireAttacker(const Call& call, const Json& side) {
    requireChampion(call, side);
    require(side["tries"][call.userId()].asInt() > 0, "NotEnough", "the player has no tries left");
}

void spendTry(Json side, const std::string& userId) {
    Json tries = side["tries"];
    if (tries.has(userId))
        tries.set(userId, std::max(0, tries[userId].asInt() - 1));
}

Json slotToAttack(Call& call, const Json& defending, const Json& attacker, const WarKind& kind) {
    for (const Json& slot : fortificationSlots(call).items())
        if (defending["slots"][slot["id"].asString()][kind.stateKey] == "ready" &&
            !kind.teamFor(attacker, slot).empty() && tierOpen(call, defending, slot, kind))
            return slot;
    return {};
}

std::optional<CharacterAttack> characterAttack(Call& call, Json war, int attackingId, int defendingId,
                                               const std::string& attackerId, const WarKind& kind) {
    CharacterAttack attack{warSide(war, defendingId), warSide(war, attackingId), call.user(attackerId)};
    // A character is a champion as a player is, bound by the tries that the war gave him.
    if (attack.attacking["tries"][attackerId].asInt() <= 0)
        return std::nullopt;
    attack.slot = slotToAttack(call, attack.defending, attack.attacker, kind);
    if (!attack.slot.hasValue())
        return std::nullopt;
    attack.entry = attack.defending["slots"][attack.slot["id"].asString()];
    return attack;
}

int takeSlot(Call& call, Json attacking, Json defending, const Json& slot, const std::string& attackerId,
             const WarKind& kind) {
    Json entry = defending["slots"][slot["id"].asString()];
    entry.set(kind.stateKey, "defeated")
        .set("pointsFarmed", entry["totalPoints"])
        .set("attackerId", attackerId);
    for (const Json& other : fortificationSlots(call).items())
        if (other["fortificationId"] == slot["fortificationId"] &&
            defending["slots"][other["id"].asString()][kind.stateKey] != "defeated")
            return 0;
    const int bonus = fortificationOf(call, slot)[kind.bonusKey].asInt();
    attacking.set("points", attacking["points"].asInt() + bonus);
    return bonus;
}

void forEachDueAttack(Call& call, Json war, std::string_view key, AttackPace pace,
                      const std::function<void(int64_t)>& attack) {
    const int64_t sinceFirst = std::min(call.now, war["end"].asInt64()) - war["start"].asInt64() - pace.first;
    const int64_t due = sinceFirst < 0 ? 0 : sinceFirst / pace.period + 1;
    for (int64_t done = war[key].asInt64(); done < due; ++done) {
        war.set(key, done + 1);
        attack(done);
    }
}

bool allTaken(const Json& side, const WarKind& kind) {
    for (const JsonMember& entry : side["slots"].members())
        if (entry.value[kind.stateKey] != "defeated")
            return false;
    return !side["slots"].empty();
}

void pushToBoth(Call& call, const Json& clan, const Json& other, const std::string& type, const Json& body) {
    pushToMembers(call, clan, type, body);
    pushToMembers(call, other, type, body);
}

void holdAtEachTurn(Call& call, std::string_view rule, const std::string& calendarKind,
                    const std::function<void()>& holdEveryClan) {
    const int64_t hour = todayWarStart(call, rule);
    const int64_t turn = call.now >= hour ? hour : dayStart(call.now);
    Json calendar = call.document(calendarKind, "turns");
    if (calendar["taken"].asInt64() >= turn)
        return;
    calendar.set("taken", turn);
    holdEveryClan();
}

std::vector<int64_t> endedDaysSince(Call& call, int64_t first, int kept) {
    std::vector<int64_t> days;
    for (int64_t day = std::max(dayStart(first), dayStart(call.now) - int64_t{kept} * DAY);
         day < dayStart(call.now); day += DAY)
        days.push_back(day);
    return days;
}

Json clanWarOf(Call& call) {
    const Json clan = ownClan(call);
    return clan.hasValue() ? warDocument(call, clan) : Json();
}

void clanWarTurnSeasons(Call& call) {
    advance(call);
}

void clanWarMemberLeaves(Json clan, const std::string& userId) {
    std::vector<std::string> warriors = clan["warriors"].asStrings();
    if (std::erase(warriors, userId) == 0)
        return;
    clan.set("warriors", warriors);
    leavePlan(warState(clan)["plan"], userId);
}

void clanWarClanDisbands(Call& call, const Json& clan) {
    if (const Json war = warDocument(call, clan); war.hasValue())
        endWar(call, war, clan["id"].asInt());
    for (const Json& entry : warState(clan)["history"].items())
        dropDay(call, clan, dayKey(entry));
}

int64_t clanWarSeasonEnd(int64_t time) {
    const int64_t daysIn = seasonOf(time)["day"].asInt() - 1;
    return (time / DAY - daysIn + 7) * DAY;
}

void clanWarCharactersJoinIn(Call& call, Json clan) {
    if (warState(clan)["plan"].hasValue() || !isCompanion(call.user(clan["ownerId"].asString())))
        return;
    charactersTakeUpTheWar(call, clan);
}

void clanWarStartNow(Call& call) {
    Json clan = ownClan(call);
    if (clan.hasValue() && !isRival(call, clan) && !warDocument(call, clan).hasValue())
        startWar(call, rivalFor(call, clan, dayStart(call.now)), clan, call.now);
}

void clanWarRivalAttacks(Call& call) {
    Json war = clanWarOf(call);
    if (!war.hasValue())
        return;
    const Json rival = call.document("clan", toText(enemyOf(war, ownClan(call)["id"].asInt())));
    if (!isRival(call, rival))
        return;
    const std::vector<std::string> fighters = companionsOf(call, rival);
    if (fighters.empty())
        return;
    const int done = war["rivalAttacks"].asInt();
    war.set("rivalAttacks", done + 1);
    characterAttacks(call, war, rival, fighters[static_cast<size_t>(done) % fighters.size()]);
}

void registerClanWar(Registry& registry) {
    registry.profile(arrangeClanWar);
    registry.onOpen(moveDaysOutOfClans);
    registry.afterCall(holdEveryClansWars, Pace::Clock);
    registry.afterCall(
        [](Call& call) {
            if (!call.name.starts_with("clanWar"))
                advance(call);
        },
        Pace::Clock);
    registry.on("clanWarGetWarlordInfo", getWarlordInfo);
    registry.on("clanWarGetBriefInfo", [](Call& call) { return advance(call), briefInfo(call); });
    registry.on("clanWarGetDefence", getDefence);
    registry.on("clanWarGetInfo", getInfo);
    registry.on("clanWarEnableWarrior", enableWarrior);
    registry.on("clanWarSetDefenceTeam", setDefenceTeam);
    registry.on("clanWarFillFortification", fillFortification);
    registry.on("clanWarTakeEmptySlots", takeEmptySlots);
    registry.on("clanWarGetAvailableHistory", availableHistory);
    registry.on("clanWarGetDayHistory", dayHistory);
    registry.on("clanWarGetLeagueTop", leagueTop);
    registry.on("clanWarGetLeagueInfo", leagueInfo);
    registry.on("testClanWarMakeWar", makeWar);
}

} // namespace velmora::sandbox
