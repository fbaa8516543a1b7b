#include "sandbox/battles.h"
#include "sandbox/economy.h"
#include "sandbox/offers.h"
#include "sandbox/registry.h"
#include "sandbox/requirements.h"
#include "sandbox/units.h"

#include "base/strings.h"

#include <algorithm>

// A player's "boss" holds one record per boss id ("bossMapId", the map entry reached; "chestMapId", the entry
// whose chests are open, 0 for none; "chestsOpened" there), "starmoneySpent" on boss chests and "freeChests",
// whether a boss's next single chest costs nothing. Today's bosses follow the player's day of the week.

namespace velmora::sandbox {

namespace {

constexpr int CHEST_AMOUNTS[] = {1, 10, 100};

Json bossSection(const Call& call) {
    return call.lib()["boss"];
}

/// 1 for Monday to 7 for Sunday, of the player's current game day.
int weekDay(const Call& call) {
    return static_cast<int>((call.gameDayStart(call.now) - call.gameWeekStart(call.now)) / DAY) + 1;
}

bool offeredOn(const Json& boss, int day) {
    const std::vector<int> days = boss["day"].asInts();
    return std::ranges::find(days, day) != days.end();
}

Json progressOf(Call& call, int bossId) {
    Json progress = call.player.objectAt("boss").objectAt("bosses").objectAt(std::to_string(bossId));
    if (!progress.has("bossMapId"))
        progress.merge(Json::object({{"bossMapId", 1}, {"chestMapId", 0}, {"chestsOpened", 0}}));
    return progress;
}

bool freeChest(Call& call, int bossId) {
    return call.player["boss"]["freeChests"][std::to_string(bossId)].asBool();
}

Json chestRule(const Call& call) {
    return call.rule("bossChest");
}

/// The price of the boss's next single chest, none when it is free.
Json nextChestCost(Call& call, int bossId) {
    return freeChest(call, bossId) ? Json() : chestRule(call)["cost"]["1"].clone();
}

/// What one chest of the boss may hold.
Json dropsOf(const Call& call, int bossId) {
    // The rule names the loot box by the key of an object.
    const std::vector<std::string> boxes =
        chestRule(call)["reward"][std::to_string(bossId)]["lootBox"].keys();
    require(!boxes.empty(), "NotFound", "the boss has no chest");
    return call.lib()["lootBox"][boxes.back()]["dropTable"];
}

/// What the super prize, which any chest may hold beside its own drop, is drawn from.
Json superPrizeDrops(const Call& call) {
    const std::vector<std::string> boxes = chestRule(call)["superPrize"]["reward"]["lootBox"].keys();
    return boxes.empty() ? Json() : call.lib()["lootBox"][boxes.back()]["dropTable"];
}

/// One chest: a roll of the boss's loot box and, in the rule's "chance" per cent of chests, the super prize.
Json openOneChest(Call& call, int bossId) {
    Json reward = rollDrop(call, dropsOf(call, bossId));
    const Json superPrize = superPrizeDrops(call);
    if (superPrize.hasValue() && call.random(0, 99) < chestRule(call)["superPrize"]["chance"].asInt())
        reward = sum(reward, rollDrop(call, superPrize));
    return reward;
}

Json possibleRewards(const Call& call, int bossId) {
    Json rewards = Json::array();
    for (const Json& drop : dropsOf(call, bossId).items())
        rewards.push(drop["reward"].clone());
    return rewards;
}

/// A boss's record as the client reads it.
Json entryOf(Call& call, const Json& boss) {
    const int id = boss["id"].asInt();
    const Json progress = progressOf(call, id);
    const int chestMapId = progress["chestMapId"].asInt();
    Json entry = Json::object({{"id", id},
                               {"bossMapId", progress["bossMapId"].asInt()},
                               {"chestid", chestMapId == 0 ? 0 : progress["chestsOpened"].asInt() + 1},
                               {"mapId", chestMapId},
                               {"mayOpenChest", true},
                               {"chests", possibleRewards(call, id)}});
    if (const Json cost = nextChestCost(call, id); cost.hasValue())
        entry.set("cost", cost);
    return entry;
}

std::vector<Json> timetable(const Call& call) {
    std::vector<Json> bosses;
    for (const Json& boss : bossSection(call)["list"].items())
        if (boss.has("day"))
            bosses.push_back(boss);
    return bosses;
}

bool isToday(const Call& call, const Json& boss) {
    return offeredOn(boss, weekDay(call)) && meets(call, boss["requirements"]);
}

/// Today's boss of that id; refuses any other.
Json todayBoss(Call& call, int bossId) {
    for (const Json& boss : timetable(call))
        if (boss["id"].asInt() == bossId && isToday(call, boss))
            return boss;
    throw CallError("NotAvailable", "that boss is not on offer today");
}

Json chestInfo(Call& call) {
    Json boss = call.player.objectAt("boss");
    return Json::object({{"starmoneySpent", boss["starmoneySpent"].asInt()},
                         {"freeChests", boss.objectAt("freeChests").clone()}});
}

Json mapEntry(const Call& call, int id) {
    return findRecord(bossSection(call)["map"], "id", id);
}

int lastMapId(const Call& call) {
    int last = 0;
    for (const Json& entry : bossSection(call)["map"].items())
        last = std::max(last, entry["id"].asInt());
    return last;
}

/// The one wave of the boss at the level of the map entry that the player has reached.
Json bossWave(Call& call, const Json& boss) {
    const int bossLevel =
        mapEntry(call, progressOf(call, boss["id"].asInt())["bossMapId"].asInt())["bossLevel"].asInt();
    Json level;
    for (const Json& entry : boss["level"].items())
        if (entry["bossLevel"].asInt() == bossLevel)
            level = entry;
    return bossTeam(call, boss, level);
}

/// A victory moves the boss on, to the last entry at most, and opens that entry's chests; the first single
/// chest after it is free.
void advance(Call& call, int bossId) {
    Json progress = progressOf(call, bossId);
    const int next = std::min(progress["bossMapId"].asInt() + 1, lastMapId(call));
    progress.set("bossMapId", next).set("chestMapId", next).set("chestsOpened", 0);
    call.player.objectAt("boss").objectAt("freeChests").set(std::to_string(bossId), true);
}

// Handlers

Json bossGetAll(Call& call) {
    Json all = Json::array();
    for (const Json& boss : timetable(call))
        all.push(entryOf(call, boss));
    return all;
}

/// The bosses of today that the player's team may fight.
Json bossGetCurrent(Call& call) {
    Json today = Json::array();
    for (const Json& boss : timetable(call))
        if (isToday(call, boss))
            today.push(entryOf(call, boss));
    return today;
}

Json bossGetChestInfo(Call& call) {
    return chestInfo(call);
}

Json bossAttack(Call& call) {
    const Json boss = todayBoss(call, call.intArg("bossId"));
    require(Refillable(call, "boss_battle").value() > 0, "NotEnough", "no tries are left today");
    require(Refillable(call, "boss_cooldown").value() > 0, "NotAvailable", "the boss is still recovering");
    const std::vector<int> heroes = call.arg("heroes").asInts();
    const Json team = battleTeam(call, call.player, heroes);
    requireHeroes(call, heroes, "the boss");
    requireRecommendedHeroes(heroes, boss);
    saveTeam(call, concat("boss_", boss["id"].asInt()), heroes);
    return issueBattle(call,
                       {"boss", "boss", team, Json::array({bossWave(call, boss)}), boss["id"].asString()});
}

/// Only a victory spends a try, and it starts the cooldown.
Json bossEndBattle(Call& call) {
    const Verdict verdict = judgeBattle(call, "boss");
    if (!verdict.valid)
        return invalidBattle();
    const int bossId = verdict.record["typeId"].asInt();
    if (verdict.win) {
        Refillable(call, "boss_battle").spend(1);
        Refillable(call, "boss_cooldown").spend(1);
        advance(call, bossId);
    }
    return Json::object({{"chests", chestInfo(call)}});
}

Json bossOpenChest(Call& call) {
    const int bossId = call.intArg("bossId");
    const Json boss = todayBoss(call, bossId);
    const int amount = call.intArg("amount");
    require(std::ranges::find(CHEST_AMOUNTS, amount) != std::end(CHEST_AMOUNTS), "InvalidArgument",
            "chests come by 1, 10 or 100");
    Json progress = progressOf(call, bossId);
    require(progress["chestMapId"].asInt() > 0, "NotAvailable", "no chests of this boss are open");
    Json state = call.player.objectAt("boss");
    const bool askedFree = call.flagArg("free");
    const bool free = amount == 1 && askedFree && freeChest(call, bossId);
    require(free || !askedFree || amount != 1, "NotAvailable", "the free chest is taken");
    if (amount == 100)
        require(state["starmoneySpent"].asInt() >= chestRule(call)["packX100UnlockStarmoney"].asInt(),
                "NotAvailable", "a hundred chests are not open yet");
    Json answer = Json::object();
    if (!free) {
        const Json regular = chestRule(call)["cost"][std::to_string(amount)];
        // A running boss chest sale sells the packs cheaper.
        const Json cost =
            amount == 1 ? regular : offerPrice(call, "bossChest", std::to_string(amount), regular);
        charge(call, cost);
        state.set("starmoneySpent", state["starmoneySpent"].asInt() + cost["starmoney"].asInt());
        answer.set("cost", cost.clone());
    }
    // The free chest is the next single one: a paid pack leaves it due.
    if (free)
        state.objectAt("freeChests").set(std::to_string(bossId), false);
    Json reward = Json::object();
    for (int n = 0; n < amount; ++n)
        reward = sum(reward, openOneChest(call, bossId));
    grant(call, reward);
    progress.set("chestsOpened", progress["chestsOpened"].asInt() + amount);
    return answer.set("reward", reward).set("boss", entryOf(call, boss)).set("chests", chestInfo(call));
}

Json bossBuyTries(Call& call) {
    requireMechanic(call, "boss");
    Refillable tries(call, "boss_battle");
    if (!tries.canBuy())
        return limitReached();
    return tries.buyAnswered();
}

/// The tries come back whole each day.
void startNewDay(Call& call) {
    Refillable tries(call, "boss_battle");
    tries.add(std::max(0, tries.maxValue() - tries.value()));
}

} // namespace

void registerBoss(Registry& registry) {
    registry.onNewDay(startNewDay);
    registry.on("bossGetAll", bossGetAll);
    registry.on("bossGetCurrent", bossGetCurrent);
    registry.on("bossGetChestInfo", bossGetChestInfo);
    registry.on("bossAttack", bossAttack);
    registry.on("bossEndBattle", bossEndBattle);
    registry.on("bossOpenChest", bossOpenChest);
    registry.on("bossBuyTries", bossBuyTries);
}

} // namespace velmora::sandbox
