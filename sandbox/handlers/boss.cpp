#include "sandbox/economy.h"
#include "sandbox/registry.h"
#include "sandbox/requirements.h"

#include <algorithm>

// A player's "boss" holds one record per boss id ("bossMapId", the map entry reached; "chestMapId", the entry
// whose chests are open, 0 for none; "chestsOpened" there), "starmoneySpent" on boss chests and "freeChests",
// whether a boss's next single chest costs nothing. Today's bosses follow the player's day of the week.

namespace velmora::sandbox {

namespace {

constexpr int64_t DAY = 24 * 3600;

Json bossSection(const Call& call) {
    return call.lib()["boss"];
}

/// 1 for Monday to 7 for Sunday, of the player's current game day.
int weekDay(const Call& call) {
    const int64_t dayStart = call.nextDayTs() - DAY + call.player["timeZone"].asInt() * 3600;
    // The first day of the clock was a Thursday.
    return static_cast<int>((dayStart / DAY + 3) % 7) + 1;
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

/// The price of the boss's next single chest, none when it is free.
Json nextChestCost(Call& call, int bossId) {
    return freeChest(call, bossId) ? Json() : call.rule("bossChest")["cost"]["1"].clone();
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
                               {"chests", Json::array()}});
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
    const int day = weekDay(call);
    for (const Json& boss : timetable(call))
        if (offeredOn(boss, day) && meets(call, boss["requirements"]))
            today.push(entryOf(call, boss));
    return today;
}

Json bossGetChestInfo(Call& call) {
    Json boss = call.player.objectAt("boss");
    return Json::object({{"starmoneySpent", boss["starmoneySpent"].asInt()},
                         {"freeChests", boss.objectAt("freeChests").clone()}});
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
}

} // namespace velmora::sandbox
