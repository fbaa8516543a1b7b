#include "sandbox/clans.h"
#include "sandbox/economy.h"
#include "sandbox/registry.h"

// A player's "dungeon" holds "floorNumber", "respawnFloor", "maxFloorReached", "maxFloorPassed", the unit
// states "states" ("heroes" and "titans" by unit id) and "floorState" of the current floor ("open" or
// "finished"). The floor's enemies follow from its description in the static data's "dungeon" section.

namespace velmora::sandbox {

namespace {

constexpr const char* ELEMENTS[] = {"earth", "fire", "water"};

int staticFloorCount(const Call& call) {
    int count = 0;
    for (const Json& floor : call.lib()["dungeon"]["floor"].items())
        count += floor["isStatic"].asInt() == 1;
    return count;
}

/// The description of a floor number: static ones once, then the block of dynamic ones over and over.
Json floorDescription(const Call& call, int number) {
    std::vector<Json> statics;
    std::vector<Json> dynamics;
    for (const Json& floor : call.lib()["dungeon"]["floor"].items())
        (floor["isStatic"].asInt() == 1 ? statics : dynamics).push_back(floor);
    const int staticCount = staticFloorCount(call);
    if (number <= staticCount)
        return number >= 1 ? statics[number - 1] : Json();
    return dynamics.empty() ? Json() : dynamics[(number - staticCount - 1) % dynamics.size()];
}

/// "hero", "titanSingle" or "titanChoice", as the client's floor kinds.
std::string kindOf(const Json& desc) {
    const Json rolls = desc["battleRollData"];
    const std::vector<std::string> keys = rolls[0].keys();
    if (keys.empty() || keys[0] == "hero")
        return "hero";
    return rolls.size() > 1 ? "titanChoice" : "titanSingle";
}

/// The enemy teams of a floor. Elements turn with the floor number, so that each comes up in its turn.
Json floorObject(const Call& call, const Json& state) {
    const int number = state["floorNumber"].asInt();
    const Json desc = floorDescription(call, number);
    const std::string kind = kindOf(desc);
    Json enemies = Json::array();
    const int teams = static_cast<int>(std::max<size_t>(desc["battleRollData"].size(), 1));
    for (int team = 1; team <= teams; ++team) {
        Json enemy = Json::object({{"team", team}, {"kind", kind}});
        if (kind == "hero") {
            enemy.set("attacker", "neutral");
        } else {
            const bool neutral = desc["battleRollData"][team - 1].keys()[0] == "neutral";
            enemy.set("attacker", neutral ? "neutral" : ELEMENTS[(number + team) % 3]);
            enemy.set("defender", ELEMENTS[(number + team + 1) % 3]);
        }
        enemies.push(enemy);
    }
    const std::string element = kind == "hero" ? "neutral" : enemies[0]["attacker"].asString();
    return Json::object(
        {{"state", state["floorState"].asString("open")}, {"element", element}, {"enemies", enemies}});
}

Json dungeonOf(Call& call) {
    Json dungeon = call.player.objectAt("dungeon");
    if (!dungeon["floorNumber"].hasValue())
        dungeon.set("floorNumber", 1)
            .set("respawnFloor", 0)
            .set("maxFloorReached", 1)
            .set("maxFloorPassed", 0);
    return dungeon;
}

/// The state as the client reads it.
Json stateOf(Call& call, Json dungeon) {
    const int number = dungeon["floorNumber"].asInt();
    return Json::object(
        {{"floorNumber", number},
         {"floorType", kindOf(floorDescription(call, number))},
         {"respawnFloor", dungeon["respawnFloor"].asInt()},
         {"maxFloorReached", dungeon["maxFloorReached"].asInt()},
         {"maxFloorPassed", dungeon["maxFloorPassed"].asInt()},
         {"states", Json::object({{"heroes", dungeon.objectAt("states").objectAt("heroes").clone()},
                                  {"titans", dungeon.objectAt("states").objectAt("titans").clone()}})},
         {"floor", floorObject(call, dungeon)}});
}

/// Open to a member of a clan from the mechanic's team level on.
bool isOpen(Call& call) {
    const int needed =
        findRecord(call.lib()["mechanic"]["level"], "type", "clan_dungeon")["teamLevel"].asInt();
    return ownClan(call).hasValue() && teamLevel(call) >= needed;
}

Json dungeonGetInfo(Call& call) {
    if (!isOpen(call))
        return Json::object();
    return stateOf(call, dungeonOf(call));
}

/// The veteran is on floor 13, past the first lever (which captured the entrance of floor 1), with two heroes
/// and a titan hurt and one hero fallen.
void placeVeteran(Call& call, Profile profile) {
    if (profile != Profile::Veteran)
        return;
    Json dungeon = dungeonOf(call);
    dungeon.set("floorNumber", 13)
        .set("respawnFloor", 1)
        .set("maxFloorReached", 13)
        .set("maxFloorPassed", 12);
    Json heroes = dungeon.objectAt("states").objectAt("heroes");
    heroes.set("1", Json::object({{"hp", 3200}, {"maxHp", 9000}, {"energy", 400}, {"isDead", false}}));
    heroes.set("3", Json::object({{"hp", 0}, {"maxHp", 8000}, {"energy", 0}, {"isDead", true}}));
    heroes.set("2", Json::object({{"hp", 5100}, {"maxHp", 7000}, {"energy", 650}, {"isDead", false}}));
}

} // namespace

void registerDungeon(Registry& registry) {
    registry.profile(placeVeteran);
    registry.on("dungeonGetInfo", dungeonGetInfo);
}

} // namespace velmora::sandbox
