#include "sandbox/raids.h"
#include "sandbox/battles.h"
#include "sandbox/clans.h"
#include "sandbox/economy.h"
#include "sandbox/registry.h"
#include "sandbox/server.h"
#include "sandbox/units.h"

#include "base/strings.h"

#include <algorithm>
#include <random>

// The clan's raid lives in the clan's document under "raid": for the week that it is of, each stage's boss
// health, the member who holds the boss and until when, how far the companions' battles have been worked out,
// and each member's tries and damage. A player's used tries are in "raidTries", for the same week.
//
// The stages' times follow a weekly cycle and reach the clients as a split. The companions with heroes take
// turns on the boss: companion k holds it in minute 7k of every (k + 1)-th hour, and at the end of its hold
// deals what its strongest heroes would against the boss, give or take a fifth. All that is worked out from
// the clock whenever a raid call comes in.

namespace velmora::sandbox {

namespace {

constexpr int64_t HOLD = 60;
constexpr const char* BATTLE = "raid_boss";
/// The battle's own time, which the client ends five seconds early.
constexpr int64_t BATTLE_SECONDS = 95;
constexpr size_t PUSHED_ENDS = 3;

/// Monday 00:00 of the current week, server time.
int64_t weekStart(int64_t now) {
    const int64_t day = now / DAY;
    return (day - daysSinceMonday(day)) * DAY;
}

Json raidSection(const Call& call) {
    return call.lib()["raid"];
}

std::vector<Json> stagesOf(const Call& call) {
    return raidSection(call)["stage"].items();
}

/// The stages split the week in equal parts: the n-th of so many.
StageWindow stageWindow(int64_t week, int64_t n, int64_t count) {
    return {week + WEEK * n / count, week + WEEK * (n + 1) / count};
}

Json stageTimes(int64_t week, const Json& stages) {
    Json split = Json::object();
    const int64_t count = static_cast<int64_t>(stages.size());
    int64_t n = 0;
    for (const Json& stage : stages.items()) {
        const auto [start, end] = stageWindow(week, n++, count);
        split.set(stage["id"].asString(), Json::object({{"startDate", start}, {"endDate", end}}));
    }
    return Json::object({{"raid", Json::object({{"stage", split}})}});
}

/// Gives the sandbox and the clients this week's stage times, once a week and again after a restart, which
/// starts from the packed static data.
void ensureWeek(Call& call) {
    Content& content = call.batch().server.content();
    const int64_t week = weekStart(call.now);
    const Json stages = content.lib()["raid"]["stage"];
    if (stages.empty() || stages.items().front()["startDate"].asInt64() == week)
        return;
    content.addSplit(stageTimes(week, stages));
}

Json bossOf(const Call& call, const Json& stage) {
    return findRecord(raidSection(call)["boss"], "id", stage["stageData"]["raidboss"]);
}

int maxHp(const Call& call, const Json& stage) {
    return bossOf(call, stage)["battleStats"]["battleData"]["hp"].asInt();
}

/// The clan's state of the stage, made at full health for a new week.
Json stageState(Call& call, Json clan, const Json& stage) {
    Json raid = clan.objectAt("raid");
    const int64_t week = weekStart(call.now);
    if (raid["week"].asInt64() != week)
        raid.set("week", week).set("stages", Json::object()).set("stat", Json::object());
    Json state = raid.objectAt("stages").objectAt(stage["id"].asString());
    if (!state.has("hp"))
        state.set("hp", maxHp(call, stage)).set("settled", stage["startDate"].asInt64());
    return state;
}

/// The sandbox's own members of the clan who have heroes to fight with.
std::vector<std::string> companionsOf(Call& call, const Json& clan) {
    std::vector<std::string> companions;
    for (const std::string& id : clan["members"].asStrings())
        if (const Json user = call.document("user", id);
            id != call.userId() && isCompanion(user) && !user["heroes"].empty())
            companions.push_back(id);
    return companions;
}

/// Whether companion k comes to the boss in the hour that starts then: the first every hour, the later ones
/// more seldom, as members of a clan play more or less.
bool comesIn(size_t k, int64_t hour) {
    return hour / HOUR % static_cast<int64_t>(k + 1) == 0;
}

Json statOf(Json clan, const std::string& user, const Json& stage) {
    return clan.objectAt("raid").objectAt("stat").objectAt(user).objectAt(stage["id"].asString());
}

void countBattle(Json clan, const std::string& user, const Json& stage, int damage) {
    Json stat = statOf(clan, user, stage);
    stat.set("tries", stat["tries"].asInt() + 1).set("damage", stat["damage"].asInt() + damage);
}

bool isOpen(const Call& call, const Json& stage) {
    return stage["startDate"].asInt64() <= call.now && call.now < stage["endDate"].asInt64();
}

/// Who holds the open stage's boss now: the player while fighting it, else the companion whose minute it is.
std::string holderOf(Call& call, const Json& clan, const Json& stage, const Json& state) {
    if (!isOpen(call, stage))
        return {};
    if (state["holdUntil"].asInt64() > call.now)
        return state["holder"].asString();
    const std::vector<std::string> companions = companionsOf(call, clan);
    const int64_t minute = call.now % HOUR / HOLD;
    const size_t turn = static_cast<size_t>(minute / RAID_HOLD_SPACING);
    const bool held = minute % RAID_HOLD_SPACING == 0 && turn < companions.size() &&
                      comesIn(turn, call.now) && state["hp"].asInt() > 0;
    return held ? companions[turn] : std::string();
}

Json recordOf(Call& call, const Json& clan, const Json& stage) {
    const Json state = stageState(call, clan, stage);
    const Json stats = bossOf(call, stage)["battleStats"];
    const int hp = state["hp"].asInt();
    const Json enemy = Json::object(
        {{"id", bossOf(call, stage)["heroId"]},
         {"level", stats["guiData"]["level"]},
         {"star", stats["guiData"]["star"]},
         {"color", stats["guiData"]["color"]},
         {"state",
          Json::object({{"hp", hp}, {"maxHp", maxHp(call, stage)}, {"energy", 0}, {"isDead", hp <= 0}})}});
    const std::string holder = holderOf(call, clan, stage, state);
    return Json::object({{"raidId", stage["raidId"]},
                         {"stageId", stage["id"]},
                         {"enemy", Json::array({enemy})},
                         {"blockUserId", holder.empty() ? Json(0) : Json(holder).asInt()}});
}

int64_t bossPower(const Call& call, const Json& stage) {
    const Json boss = bossOf(call, stage);
    const Json gui = boss["battleStats"]["guiData"];
    const Json record = Json::object(
        {{"id", boss["heroId"]}, {"level", gui["level"]}, {"star", gui["star"]}, {"color", gui["color"]}});
    return enemyTeam(call, Json::array({record}))["1"]["power"].asInt64();
}

/// What a companion's battle of a team of that power takes off the boss: the team's share of the two sides'
/// power, swung by up to a fifth either way from one battle to the next.
int companionDamage(int maxHp, int64_t power, int64_t bossPower, size_t k, int64_t hour) {
    const int64_t even = maxHp / RAID_EVEN_BATTLE_SHARE;
    const int64_t share = 2 * even * power / std::max<int64_t>(1, power + bossPower);
    const int64_t swing = 80 + (hour / HOUR * 37 + static_cast<int64_t>(k) * 53) % 41;
    return static_cast<int>(share * swing / 100);
}

/// The companions' battles that have ended since the last call: each takes its damage, and the latest few
/// are pushed to the clan's members, as is a change of the boss's holder.
void settle(Call& call, Json clan, const Json& stage) {
    Json state = stageState(call, clan, stage);
    const std::vector<std::string> companions = companionsOf(call, clan);
    const int64_t from = std::max(state["settled"].asInt64(), stage["startDate"].asInt64());
    const int64_t to = std::min(call.now, stage["endDate"].asInt64());
    // A team's power takes a walk through the static data: each is worked out once, when first needed.
    std::vector<int64_t> powers(companions.size(), -1);
    int64_t boss = -1;
    size_t ended = 0;
    for (int64_t hour = from / HOUR * HOUR; hour < to; hour += HOUR)
        for (size_t k = 0; k < companions.size() && static_cast<int64_t>(k) * RAID_HOLD_SPACING * HOLD < HOUR;
             ++k) {
            const int64_t end = hour + (static_cast<int64_t>(k) * RAID_HOLD_SPACING + 1) * HOLD;
            if (end <= from || end > to || !comesIn(k, hour) || state["hp"].asInt() <= 0)
                continue;
            if (powers[k] < 0)
                powers[k] = strongestPower(call, call.document("user", companions[k]), "heroes", TEAM_SIZE);
            if (boss < 0)
                boss = bossPower(call, stage);
            const int damage =
                std::min(state["hp"].asInt(), companionDamage(maxHp(call, stage), powers[k], boss, k, hour));
            state.set("hp", state["hp"].asInt() - damage);
            countBattle(clan, companions[k], stage, damage);
            ++ended;
        }
    state.set("settled", to);
    // The holder changes with the clock and with a member's start and end: the members hear of it as of a
    // battle's end. What is settled, and pushed, once is the clan's, whichever member's call settles it.
    const std::string holder = holderOf(call, clan, stage, state);
    const bool newHolder = state["pushedHolder"].asString() != holder;
    state.set("pushedHolder", holder);
    for (size_t n = 0; n < std::max<size_t>(std::min(ended, PUSHED_ENDS), newHolder ? 1 : 0); ++n)
        pushToMembers(call, clan, "raidEndBattle", Json::object({{"raid", recordOf(call, clan, stage)}}));
}

/// Every call of a member brings the companions' battles up to date, as if they had been pushed as they
/// ended.
void keepUp(Call& call) {
    const Json clan = ownClan(call);
    if (!clan.hasValue())
        return;
    for (const Json& stage : stagesOf(call))
        if (isOpen(call, stage))
            settle(call, clan, stage);
}

/// The stage of the raid whose window holds now.
Json openStage(Call& call, int raidId) {
    for (const Json& stage : stagesOf(call))
        if (stage["raidId"].asInt() == raidId && isOpen(call, stage))
            return stage;
    throw CallError("NotAvailable", "no stage of that raid is open");
}

Json usedTries(Json user, int64_t now) {
    Json used = user.objectAt("raidTries");
    const int64_t week = weekStart(now);
    if (used["week"].asInt64() != week) {
        used = Json::object({{"week", week}});
        user.set("raidTries", used);
    }
    return used;
}

Json usedTries(Call& call) {
    return usedTries(call.player, call.now);
}

/// A battle that counts for nothing gives its try back, unless the week that the try was of has ended.
void giveTryBack(Json user, const Json& battle, int64_t now) {
    if (weekStart(battle["startTime"].asInt64()) != weekStart(now))
        return;
    Json used = usedTries(std::move(user), now);
    const std::string stage = battle["typeId"].asString();
    used.set(stage, std::max(0, used[stage].asInt() - 1));
}

int triesLeft(Call& call, const Json& stage) {
    return std::max(0, stage["attack"].asInt() - usedTries(call)[stage["id"].asString()].asInt());
}

// Handlers

Json clanRaidGetAll(Call& call) {
    Json clan = requireClan(call);
    Json raids = Json::array();
    Json tries = Json::object();
    for (const Json& stage : stagesOf(call)) {
        settle(call, clan, stage);
        raids.push(recordOf(call, clan, stage));
        tries.objectAt(stage["raidId"].asString()).set(stage["id"].asString(), triesLeft(call, stage));
    }
    return Json::object({{"raids", raids}, {"tries", tries}});
}

Json clanGetRaidStat(Call& call) {
    Json clan = requireClan(call);
    for (const Json& stage : stagesOf(call))
        settle(call, clan, stage);
    Json stat = Json::array();
    for (const JsonMember& member : clan["raid"]["stat"].members()) {
        Json raidData = Json::object();
        for (const Json& stage : stagesOf(call))
            if (const Json figures = member.value[stage["id"].asString()]; figures.hasValue())
                raidData.objectAt(stage["raidId"].asString()).set(stage["id"].asString(), figures.clone());
        stat.push(Json::object({{"id", Json(member.key).asInt()}, {"raidData", raidData}}));
    }
    return Json::object({{"stat", stat}});
}

Json clanRaidStartBattle(Call& call) {
    Json clan = requireClan(call);
    // What a member below the raid's level may do is see the clan's raid, not fight in it.
    requireMechanic(call, "raid");
    const Json stage = openStage(call, call.intArg("raidId"));
    settle(call, clan, stage);
    Json state = stageState(call, clan, stage);
    const Json record = recordOf(call, clan, stage);
    if (state["hp"].asInt() <= 0)
        return Json::object({{"error", "defeated"}, {"errorCode", "defeated"}, {"raid", record}});
    if (const std::string holder = holderOf(call, clan, stage, state);
        !holder.empty() && holder != call.userId())
        return Json::object({{"error", "blocked"}, {"errorCode", "blocked"}, {"raid", record}});
    require(triesLeft(call, stage) > 0, "NotEnough", "no tries are left on this stage");
    const std::vector<int> heroes = call.arg("heroes").asInts();
    requireRecommendedHeroes(heroes, bossOf(call, stage));
    const Json team = battleTeam(call, call.player, heroes);
    saveTeam(call, concat("raid_", stage["stageData"]["raidboss"].asInt()), heroes);
    Json used = usedTries(call);
    used.set(stage["id"].asString(), used[stage["id"].asString()].asInt() + 1);
    state.set("holder", call.userId()).set("holdUntil", call.now + BATTLE_SECONDS);
    const Json boss = record["enemy"].clone();
    const Json battle = issueBattle(
        call, {BATTLE, "raid", team, Json::array({enemyTeam(call, boss)}), stage["id"].asString()});
    return Json::object(
        {{"raid", recordOf(call, clan, stage)}, {"battle", battle}, {"endTime", call.now + BATTLE_SECONDS}});
}

/// What the battle took off the boss: the health that he began it with less that of its last wave's end, and
/// no more than he has left. He may have fought a companion meanwhile, so his health now is not where the
/// battle began. His end is read under his place in the team, as the replay checks it: the progress may name
/// other units too.
int damageDealt(const Json& record, int left) {
    const std::vector<Json> waves = record["progress"].items();
    const std::vector<JsonMember> starts = record["defenders"][0].members();
    if (waves.empty() || starts.empty())
        return 0;
    const JsonMember& boss = starts.front();
    const Json end = waves.back()["defenders"]["heroes"][boss.key];
    if (!end.hasValue())
        return 0;
    return std::clamp(boss.value["state"]["hp"].asInt() - end["hp"].asInt(), 0, left);
}

Json clanRaidEndBattle(Call& call) {
    Json clan = requireClan(call);
    const Json open = openBattle(call, BATTLE);
    require(open.hasValue(), "NotFound", "no raid battle is being fought");
    const Json stage = findRecord(raidSection(call)["stage"], "id", Json(open["typeId"].asString()).asInt());
    require(stage.hasValue(), "NotFound", "the battle's stage is gone");
    require(bossOf(call, stage)["id"].asInt() == call.intArg("id"), "NotFound",
            "another boss is being fought");
    const Verdict verdict = judgeBattle(call, BATTLE);
    // A battle begun before the week turned was fought against that week's boss, and its try was that week's.
    const bool ofThisWeek = weekStart(open["startTime"].asInt64()) == weekStart(call.now);
    Json state = stageState(call, clan, stage);
    // Only the holder's end frees the boss: a battle that ended after its hold ran out leaves the hold of the
    // member who has taken the boss since.
    if (state["holder"].asString() == call.userId())
        state.set("holdUntil", 0);
    if (!verdict.valid) {
        giveTryBack(call.player, open, call.now);
        return invalidBattle();
    }
    // Its damage went with its week: the reward is the player's, and the new week's boss stays whole.
    int damage = 0;
    if (ofThisWeek) {
        damage = damageDealt(verdict.record, state["hp"].asInt());
        state.set("hp", state["hp"].asInt() - damage);
        countBattle(clan, call.userId(), stage, damage);
    }
    const Json reward = stage["battleReward"].clone();
    grant(call, reward);
    return Json::object({{"reward", reward}, {"damage", damage}, {"raid", recordOf(call, clan, stage)}});
}

} // namespace

int clanRaidDamage(const Call& call, const Json& clan) {
    const Json raid = clan["raid"];
    if (raid["week"].asInt64() != weekStart(call.now))
        return 0;
    int damage = 0;
    for (const Json& member : raid["stat"].items())
        for (const Json& stage : member.items())
            damage += stage["damage"].asInt();
    return damage;
}

int standInRaidDamage(Call& call, int clanId, int members) {
    const int64_t week = weekStart(call.now);
    // Of the week, not of the call: every answer of the week draws the same, and the next week anew. The
    // stages' times come from the week too, as the static data's may still be last week's.
    std::seed_seq seed{call.batch().server.options().seed, static_cast<uint32_t>(clanId),
                       static_cast<uint32_t>(week / DAY)};
    std::mt19937 draws(seed);
    const std::vector<Json> stages = stagesOf(call);
    int64_t damage = 0;
    for (size_t n = 0; n < stages.size(); ++n) {
        const int hp = maxHp(call, stages[n]);
        const int64_t share =
            hp / RAID_EVEN_BATTLE_SHARE * std::uniform_int_distribution(50, 200)(draws) / 100;
        const auto [start, end] =
            stageWindow(week, static_cast<int64_t>(n), static_cast<int64_t>(stages.size()));
        const int64_t tries = int64_t{members} * stages[n]["attack"].asInt();
        const int64_t battles = tries * std::clamp(call.now - start, int64_t{0}, end - start) / (end - start);
        damage += std::min<int64_t>(hp, battles * share);
    }
    return static_cast<int>(damage);
}

void raidMemberLeaves(Call& call, Json clan, const std::string& userId) {
    Json member = call.user(userId);
    if (const Json battle = closeBattle(member, BATTLE); battle.hasValue())
        giveTryBack(member, battle, call.now);
    for (Json state : clan["raid"]["stages"].items())
        if (state["holder"].asString() == userId)
            state.set("holdUntil", 0);
}

void registerRaids(Registry& registry) {
    // A new player's first login already sees the week's stages. After a restart of the sandbox, or a change
    // of week, they come before the next call, which may be a start on the stage that a window shows, and a
    // "splitGetAll" among the calls brings them to its client.
    registry.profile([](Call& call, Profile) { ensureWeek(call); });
    registry.beforeCall(ensureWeek);
    registry.afterCall(keepUp, Pace::Clock);
    registry.on("clanRaidGetAll", clanRaidGetAll);
    registry.on("clanGetRaidStat", clanGetRaidStat);
    registry.on("clanRaidStartBattle", clanRaidStartBattle);
    registry.on("clanRaidEndBattle", clanRaidEndBattle);
}

StageWindow raidStageWeekTimes(const Call& call, int stageId, int64_t at) {
    const std::vector<Json> stages = stagesOf(call);
    for (size_t n = 0; n < stages.size(); ++n)
        if (stages[n]["id"].asInt() == stageId)
            return stageWindow(weekStart(at), static_cast<int64_t>(n), static_cast<int64_t>(stages.size()));
    return {0, 0};
}

} // namespace velmora::sandbox
