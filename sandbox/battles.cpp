/*
 * Takes battles from their issue to a filed replay. A battle that the player fights waits among
 * his open battles, by type, until its end is judged by replaying his input; one fought here is
 * run and filed in a single step. Both ways end in a replay that nothing holds yet, so the handler
 * has to put it in some list before the request ends. The lists move the count of holders up and
 * down, and the sweep before the commit deletes the request's replays whose count is zero or less.
 */
#include "sandbox/battles.h"

#include "base/collections.h"
#include "base/logger.h"
#include "battle/core/context.h"
#include "battle/core/exception.h"
#include "battle/core/version.h"
#include "battle/headless/headless_battle.h"
#include "sandbox/random_sequence.h"
#include "sandbox/server.h"
#include "sandbox/units.h"

#include <climits>
#include <map>

namespace velmora::sandbox {
namespace {

constexpr Logger logger("sandbox::Battles");
constexpr const char* OPEN_BATTLES = "openBattles";
constexpr const char* REPLAY = "replay";
/// How many lists name a replay.
constexpr const char* HELD_BY = "heldBy";

// The level is "level", else "lvl", else 1: a record with only "lvl" 40 makes a unit of level 40.
// The record's other fields then go over the made unit, so its own "skills" win over the computed
// ones. "stats" are held back for the finished battle record, where merging them last lets them
// replace what was computed.
Json enemyRecord(const Call& call, const Json& enemy) {
    const int level = enemy["level"].asInt(enemy["lvl"].asInt(1));
    Json unit = makeUnit(call, enemy["id"].asInt(), level, enemy["star"].asInt(), enemy["color"].asInt());
    for (const auto& [key, value] : enemy.members())
        if (key != "stats" && key != "star" && key != "color")
            unit.set(key, value.clone());
    return battleRecord(call, unit).merge(enemy["stats"]);
}

// The teams and effects are cloned because a setup may carry a shared team, such as one from
// `keptEnemyTeam`, and a record must not change with it.
Json newRecord(Call& call, const BattleSetup& setup) {
    return Json::object({{"type", setup.type},
                         {"config", setup.config},
                         {"userId", call.userId()},
                         {"typeId", setup.typeId},
                         {"startTime", call.now},
                         {"seed", setup.seed != 0 ? setup.seed : drawSeed(call.batch().server.random())},
                         {"attackers", setup.attackers.clone()},
                         {"defenders", setup.defenders.clone()},
                         {"effects", setup.effects.clone()}});
}

const battle::BattleTables& tablesOf(const Call& call) {
    return call.batch().server.content().battleTables();
}

// Judged battles and those fought here both run through this. What differs is the record: with
// "progress" the engine follows the player's input, without it both sides fight on auto.
battle::BattleOutcome run(const Call& call, const Json& record) {
    const battle::BattleTables& tables = tablesOf(call);
    return battle::runBattleRecord(record, tables.config(record["config"].asString()), tables);
}

/// Files the battle as a replay.
Verdict store(Call& call, const Json& record, const Json& progress, const battle::BattleOutcome& outcome) {
    // The count of holders starts at 0, so a replay that no list takes up during this request is
    // gone at its end. The result written is the engine's own, not the client's claim.
    const std::string id = std::to_string(call.nextId(REPLAY));
    Json replay = call.document(REPLAY, id);
    replay.merge(record)
        .set("id", id)
        .set(HELD_BY, 0)
        .set("endTime", call.now)
        .set("progress", progress.clone());
    replay.set("result", Json::object({{"win", outcome.win},
                                       {"stars", outcome.stars},
                                       {battle::Version::F_SERVER_VERSION, battle::Version::last}}));
    return {true, outcome.win, outcome.stars, replay};
}

/// Counts a list more or less among a replay's holders. One stored before they were counted may be named
/// by lists that no count knows of, so it stays as it is.
void countHolders(Call& call, const std::vector<std::string>& ids, int change) {
    // An id that stands twice in the list counts twice.
    for (const std::string& id : ids)
        if (Json replay = call.document(REPLAY, id); replay.has(HELD_BY))
            replay.set(HELD_BY, replay[HELD_BY].asInt() + change);
}

} // namespace

// The range leaves out 0, which in a `BattleSetup` asks for a seed to be drawn.
int drawSeed(std::mt19937& sequence) {
    return std::uniform_int_distribution(1, INT_MAX - 1)(sequence);
}

Json bossTeam(const Call& call, const Json& boss, const Json& level) {
    const Json gui = level["guiData"];
    return enemyTeam(call, Json::array({Json::object({{"id", boss["heroId"].asInt()},
                                                      {"level", gui["level"].asInt()},
                                                      {"star", gui["star"].asInt()},
                                                      {"color", gui["color"].asInt()}})}));
}

Json enemyTeam(const Call& call, const Json& enemies) {
    Json team = Json::object();
    // The keys follow the order of the list: three enemies become units 1, 2 and 3.
    for (const Json& enemy : enemies.items())
        team.set(static_cast<int64_t>(team.size()) + 1, enemyRecord(call, enemy));
    return team;
}

namespace {

/// The teams that `keptEnemyTeam` made in this call, by the text of their records, and the static data's
/// splits that they were made with: a split that a call adds may change what a unit is worth.
struct KeptTeams {
    // Keyed by the dumped text, so equal records share one team even when they come from different
    // lists.
    std::map<std::string, Json> byRecords;
    size_t splits = 0;
};

} // namespace

Json keptEnemyTeam(const Call& call, const Json& enemies) {
    KeptTeams& kept = call.memo<KeptTeams>();
    // The number of splits stands for their state: teams made with two splits are all thrown away
    // once a call adds a third.
    if (const size_t splits = call.content().splits().size(); kept.splits != splits)
        kept = {{}, splits};
    // The lookup leaves an empty entry that is filled in place. Should making the team throw, the
    // entry stays without a value and the next request for it tries again.
    Json& team = kept.byRecords[enemies.dump()];
    if (!team.hasValue())
        team = enemyTeam(call, enemies);
    return team;
}

// The answer is a clone, so what a handler adds to it for the client does not reach the open
// battle that will be judged.
Json issueBattle(Call& call, const BattleSetup& setup) {
    const Json record = newRecord(call, setup);
    call.player.objectAt(OPEN_BATTLES).set(setup.type, record);
    return record.clone();
}

Json openBattle(const Call& call, std::string_view type) {
    return call.player[OPEN_BATTLES][type];
}

// The record is taken before its entry is removed, and `user` shares the caller's document, so the
// battle is closed there as well.
Json closeBattle(Json user, std::string_view type) {
    const Json record = user[OPEN_BATTLES][type];
    user[OPEN_BATTLES].remove(type);
    return record;
}

// The battle is closed before its end is looked at. An end found not valid therefore uses the
// battle up, and sending another one finds nothing open.
Verdict judgeBattle(Call& call, std::string_view type) {
    Json record = closeBattle(call.player, type);
    require(record.hasValue(), "NotFound", concat("no battle of type ", type, " is being fought"));

    const Json claim = call.arg("result");
    const Json progress = call.arg("progress");
    // Without progress the engine would fight on auto, and the player has no say in what the defenders do.
    if (progress.empty())
        return {};
    for (const Json& wave : progress.items())
        if (!wave["defenders"]["input"].empty())
            return {};
    try {
        const battle::BattleOutcome outcome = run(call, record.set("progress", progress));
        // The claim is only compared, never stored: three stars claimed where the engine counts
        // two give no verdict, even though both are wins.
        if (outcome.valid && outcome.win == claim["win"].asBool() && outcome.stars == claim["stars"].asInt())
            return store(call, record, progress, outcome);
    } catch (const battle::Exception&) {
        // Input that cannot be replayed is one more way of not being valid.
    }
    return {};
}

// The record has no "progress", so the engine plays both sides. What it played is then stored as
// the replay's progress, which lets the battle be shown like one that a player fought.
Verdict fightBattle(Call& call, const BattleSetup& setup) {
    const Json record = newRecord(call, setup);
    try {
        const battle::BattleOutcome outcome = run(call, record);
        return store(call, record, outcome.progress(), outcome);
    } catch (const battle::Exception& fault) {
        // The engine's fault becomes a refusal of its own type, which `fightUnasked` can tell from
        // other errors.
        throw BattleRefused(fault.what());
    }
}

// Only a refused battle is caught; any other error still ends the call. Replays filed before the
// refusal and not yet held go at the end of the request.
void fightUnasked(std::string_view what, const std::function<void()>& fight) {
    try {
        fight();
    } catch (const BattleRefused& refused) {
        logger.warn(what, "left unfought", refused.what());
    }
}

Json invalidBattle() {
    return Json::object(
        {{"error", "Invalid battle"}, {battle::Version::F_SERVER_VERSION, battle::Version::last}});
}

void setReplayLog(Call& call, Json owner, std::string_view key, std::vector<std::string> ids, Newest newest) {
    if (ids.size() > REPLAYS_KEPT) {
        // Of 61 ids, `Newest::First` loses the last one and `Newest::Last` the first.
        const auto first = newest == Newest::First ? ids.begin() : ids.end() - REPLAYS_KEPT;
        ids = std::vector(first, first + REPLAYS_KEPT);
    }
    // Only the differences are counted, after the cut. From a log of 1 and 2 to one of 2 and 3,
    // replay 3 gains a holder, 1 loses one and 2 stays as it is. The old list has to be read
    // before the new one is set, or there would be no difference to find.
    const std::vector<std::string> before = owner[key].asStrings();
    holdReplays(call, filtered(ids, [&](const std::string& id) { return !contains(before, id); }));
    releaseReplays(call, filtered(before, [&](const std::string& id) { return !contains(ids, id); }));
    owner.set(key, ids);
}

void holdReplays(Call& call, const std::vector<std::string>& ids) {
    countHolders(call, ids, 1);
}

void releaseReplays(Call& call, const std::vector<std::string>& ids) {
    countHolders(call, ids, -1);
}

// Looking at the loaded replays is enough, since changing a count loads its replay. Only the count
// at the end matters, so a replay may pass through 0 while it moves from one list to another. One
// without a count is left alone.
void dropUnheldReplays(Transaction& documents) {
    for (const std::string& id : documents.loaded(REPLAY))
        if (const Json replay = documents.document(REPLAY, id);
            replay.has(HELD_BY) && replay[HELD_BY].asInt() <= 0)
            documents.remove(REPLAY, id);
}

void countOldHolders(Call& call, const std::function<std::vector<std::string>(Call&)>& listNamed) {
    const std::vector<std::string> uncounted = call.idsWithout(REPLAY, HELD_BY);
    if (uncounted.empty())
        return;
    std::map<std::string, int> holders;
    for (const std::string& id : listNamed(call))
        ++holders[id];
    for (const std::string& id : uncounted) {
        Json replay = call.document(REPLAY, id);
        // A replay that no list named reads 0 here, which marks it for the sweep; one named by two
        // logs gets 2.
        replay.set(HELD_BY, holders[replay["id"].asString()]);
    }
}

// The values go into a new outer object, because removing the count from the stored replay would
// take it out of the counting for good.
Json sentReplay(const Json& replay) {
    Json sent = Json::object();
    for (const auto& [key, value] : replay.members())
        if (key != HELD_BY)
            sent.set(key, value);
    return sent;
}

Json sentReplays(Call& call, const std::vector<std::string>& ids) {
    Json replays = Json::array();
    Json users = Json::object();
    for (const std::string& id : ids) {
        const Json replay = call.document("replay", id);
        if (replay.empty())
            continue;
        replays.push(sentReplay(replay));
        // Users are set by id, so one who fought in several of the replays is listed once.
        for (const char* side : {"userId", "typeId"}) {
            const std::string user = replay[side].asString();
            users.set(user, userSummary(call.user(user)));
        }
    }
    return Json::object({{"replays", replays}, {"users", users}});
}

Json replayCopy(const Json& replay) {
    Json copy = replay.clone();
    dropHolderCount(copy);
    return copy;
}

// The parameter shares its content with the caller's value, so the removal reaches it;
// `replayCopy` relies on that.
void dropHolderCount(Json copy) {
    copy.remove(HELD_BY);
}

// No battle is fought: the units are built as the engine builds them and asked for their starting
// health under that configuration.
Json fullHp(const Call& call, const Json& team, std::string_view config) {
    const battle::BattleTables& tables = tablesOf(call);
    battle::BattleContext context;
    const battle::BattleScope scope(context);
    const auto units = tables.createTeam(team, Json(), battle::Version::last);
    Json hp = Json::object();
    for (const battle::BattleHeroDescription* unit : units->heroes)
        hp.set(unit->id, unit->getInitialHp(tables.config(config)));
    return hp;
}

Json endStates(const Call& call, const Verdict& verdict) {
    const Json attackers = verdict.record["attackers"];
    const Json maxHp = fullHp(call, attackers, verdict.record["config"].asString());
    const std::vector<Json> waves = verdict.record["progress"].items();
    // Only the last wave tells the end. Without waves there are no final states, and every
    // attacker counts as fallen.
    const Json ends = waves.empty() ? Json() : waves.back()["attackers"]["heroes"];
    Json states = Json::object();
    for (const std::string& id : attackers.keys()) {
        const Json end = ends[id];
        // A unit missing from the last wave has fallen before it. Any one sign is enough: "isDead"
        // with 50 hp left, or 0 hp without the flag, both give a dead unit with no health and no
        // energy.
        const bool dead = !end.hasValue() || end["isDead"].asBool() || end["hp"].asInt() <= 0;
        states.set(id, Json::object({{"hp", dead ? 0 : end["hp"].asInt()},
                                     {"energy", dead ? 0 : end["energy"].asNumber()},
                                     {"isDead", dead},
                                     {"maxHp", maxHp[id]}}));
    }
    return states;
}

void carryWounds(Json team, const Json& states) {
    for (const std::string& id : team.keys()) {
        const Json state = states[id];
        require(!state["isDead"].asBool(), "NotAvailable", concat("unit ", id, " has fallen"));
        // A unit without a kept state has not been hurt yet and starts as its record has it.
        if (state.hasValue())
            team[id].set("state",
                         Json::object({{"hp", state["hp"]}, {"energy", state["energy"]}, {"isDead", false}}));
    }
}

// A hero for whom the dungeon keeps no state passes.
void refuseFallenInDungeon(const Call& call, const std::vector<int>& heroes) {
    const Json fallen = call.player["dungeon"]["states"]["heroes"];
    for (int id : heroes)
        require(!fallen[toText(id)]["isDead"].asBool(), "NotAvailable",
                concat("hero ", id, " has fallen in the clan dungeon"));
}

} // namespace velmora::sandbox
