#include "sandbox/dungeon.h"

#include "base/numbers.h"
#include "sandbox/battles.h"
#include "sandbox/clans.h"
#include "sandbox/economy.h"
#include "sandbox/registry.h"
#include "sandbox/units.h"

#include <algorithm>
#include <map>

// A player's "dungeon" holds "floorNumber", "respawnFloor", "maxFloorReached", "maxFloorPassed", the unit
// states "states" ("heroes" and "titans" by unit id), "floorState" of the current floor ("open" or
// "finished") and "enemies", the current floor's enemy teams, drawn when the player reaches the floor. The
// floor's kind and save point follow from its description in the static data's "dungeon" section.
//
// Hero battles are filed as "clan_dungeon" under the configuration "tower", titan battles as
// "dungeon_titan" under "titan_tower". The party carries its health from battle to battle; a pulled lever
// heals it.

namespace velmora::sandbox {

namespace {

constexpr const char* ELEMENTS[] = {"earth", "fire", "water"};
constexpr const char* HERO_BATTLE = "clan_dungeon";
constexpr const char* TITAN_BATTLE = "dungeon_titan";
constexpr size_t HERO_TEAM = 5;
constexpr size_t TITAN_TEAM = 3;
/// How far the save-point searches look, as the client's do.
constexpr int SEARCH_DEPTH = 100;

/// The description of a floor number: static ones once, then the block of dynamic ones over and over.
Json floorDescription(const Call& call, int number) {
    std::vector<Json> statics;
    std::vector<Json> dynamics;
    for (const Json& floor : call.lib()["dungeon"]["floor"].items())
        (floor["isStatic"].asInt() == 1 ? statics : dynamics).push_back(floor);
    const int staticCount = static_cast<int>(statics.size());
    if (number <= staticCount)
        return number >= 1 ? statics[number - 1] : Json();
    return dynamics.empty() ? Json() : dynamics[(number - staticCount - 1) % dynamics.size()];
}

std::string savePointOf(const Call& call, int number) {
    return floorDescription(call, number)["savePointInteraction"].asString();
}

/// The client draws the first floor and a save entrance as a gate, a room without a battle, unless the
/// entrance stands at the end of its row, where the stairs' room with a battle is drawn instead.
bool isGate(const Call& call, int number) {
    const int column = (number - 1) % 5;
    const bool rightmost = (number - 1) / 5 % 2 == 0 ? column == 4 : column == 0;
    return floorDescription(call, number)["id"].asInt() == 1 ||
           (!rightmost && savePointOf(call, number) == "entrance");
}

/// The floor where a party that arrives at `number` fights: it walks on through a gate.
int battleFloorFrom(const Call& call, int number) {
    return isGate(call, number) ? number + 1 : number;
}

/// "hero", "titanSingle" or "titanChoice", as the client's floor kinds.
std::string kindOf(const Json& desc) {
    const Json rolls = desc["battleRollData"];
    const std::vector<std::string> keys = rolls[0].keys();
    if (keys.empty() || keys[0] == "hero")
        return "hero";
    return rolls.size() > 1 ? "titanChoice" : "titanSingle";
}

bool isHeroFloor(const Call& call, int number) {
    return kindOf(floorDescription(call, number)) == "hero";
}

int teamCount(const Json& desc) {
    return static_cast<int>(std::max<size_t>(desc["battleRollData"].size(), 1));
}

/// Which of the player's titans may fight the team, and of what element it is. Elements turn with the floor
/// number, so that each comes up in its turn.
std::string attackerOf(const Json& desc, int number, int team) {
    if (kindOf(desc) == "hero" || desc["battleRollData"][team - 1].keys()[0] == "neutral")
        return "neutral";
    return ELEMENTS[(number + team) % 3];
}

/// The element that the attacker's beats: water puts out fire, fire burns earth, earth soaks up water.
std::string defenderOf(int number, int team) {
    return ELEMENTS[(number + team + 2) % 3];
}

// Enemies

std::string elementOf(const Call& call, int titanId) {
    return call.describe("titan", titanId)["element"].asString();
}

/// The playable heroes, or the playable titans of one element.
std::vector<int> roster(const Call& call, std::string_view type, std::string_view element) {
    std::vector<int> ids = obtainableUnits(call, type);
    if (!element.empty())
        std::erase_if(ids, [&](int id) { return elementOf(call, id) != element; });
    return ids;
}

bool isSuperTitan(const Call& call, int titanId) {
    return call.describe("titan", titanId)["type"] == "ultra";
}

/// The titans of an element that a floor may field. A super titan outclasses any other of its level, so it
/// comes only against a player who has one: the enemies are modelled on his own units, and a newcomer's two
/// first titans lost the first titans' floor to one.
std::vector<int> titanPool(const Call& call, std::string_view element) {
    std::vector<int> pool = roster(call, "titan", element);
    const std::vector<std::string> owned = call.player["titans"].keys();
    if (std::ranges::none_of(owned, [&](const std::string& id) { return isSuperTitan(call, std::stoi(id)); }))
        std::erase_if(pool, [&](int id) { return isSuperTitan(call, id); });
    return pool;
}

/// Deeper floors field stronger units: from a few levels below the player's, up to ten above.
int levelDelta(int floor) {
    return std::min(-8 + floor / 5, 10);
}

/// Short records of units, as `enemyTeam` reads them, each drawn from the pool and modelled on one of the
/// player's, a hero's skills lagging as the model's: at their level, the skills that a newcomer never raised
/// met a team stronger by half than his on a floor whose heroes stand seven levels below his.
Json drawTeam(Call& call, std::vector<int> pool, const std::vector<Json>& models, int floor) {
    const int maxLevel = static_cast<int>(call.lib()["level"]["hero"].size());
    Json units = Json::array();
    for (const Json& model : models) {
        if (pool.empty())
            break;
        const int id = call.takeRandom(pool);
        const int level = std::clamp(model["level"].asInt() + levelDelta(floor), 1, maxLevel);
        units.push(unitSummary(call, makeUnitLike(call, id, level, model["color"].asInt(), model)));
    }
    return units;
}

/// The titans that a team of titans is modelled on: the player's strongest of those who may fight it, one
/// enemy for each. Modelled on his strongest of any element, a newcomer's one titan of each element met two
/// of his own level on every floor that asks for an element, and lost there for good. A player with none of
/// the element still gets a team, modelled on his strongest: the floor's other team is his to fight.
std::vector<Json> titanModels(const Call& call, std::string_view attacker) {
    std::vector<Json> titans = strongestUnits(call, "titans", call.player["titans"].size());
    const auto other = [&](const Json& titan) { return elementOf(call, titan["id"].asInt()) != attacker; };
    if (attacker != "neutral" && !std::ranges::all_of(titans, other))
        std::erase_if(titans, other);
    titans.resize(std::min(titans.size(), TITAN_TEAM));
    return titans;
}

/// The enemy teams of a floor, drawn when the player reaches it.
Json drawEnemies(Call& call, int number) {
    const Json desc = floorDescription(call, number);
    const bool heroes = kindOf(desc) == "hero";
    Json teams = Json::array();
    for (int team = 1; team <= teamCount(desc); ++team)
        teams.push(heroes ? drawTeam(call, roster(call, "hero", {}),
                                     strongestUnits(call, "heroes", HERO_TEAM), number)
                          : drawTeam(call, titanPool(call, defenderOf(number, team)),
                                     titanModels(call, attackerOf(desc, number, team)), number));
    return teams;
}

// The state

/// Enemy teams are modelled on the player's own units, so a floor reached before he had any of its kind drew
/// empty ones; they are drawn again until he has, or the floor's battle could never be fought.
bool lacksEnemies(const Json& dungeon) {
    const Json enemies = dungeon["enemies"];
    return enemies.empty() || std::ranges::any_of(enemies.items(), &Json::empty);
}

/// Whether one of the party still stands who may fight one of the floor's enemy teams: a unit of the floor's
/// kind, and for a titans' team one of its attacker element unless any may fight it.
bool anyoneMayFight(const Call& call, const Json& dungeon) {
    const int number = dungeon["floorNumber"].asInt();
    const Json desc = floorDescription(call, number);
    const bool heroes = kindOf(desc) == "hero";
    const Json states = dungeon["states"][heroes ? "heroes" : "titans"];
    for (const std::string& id : call.player[heroes ? "heroes" : "titans"].keys()) {
        if (states[id]["isDead"].asBool())
            continue;
        for (int team = 1; team <= teamCount(desc); ++team) {
            const std::string attacker = attackerOf(desc, number, team);
            if (heroes || attacker == "neutral" || elementOf(call, std::stoi(id)) == attacker)
                return true;
        }
    }
    return false;
}

/// A party of which no one who may fight its floor still stands could never go on: a newcomer's two first
/// titans, fallen on their first floor, kept him out of the dungeon for good. Its fallen get up again.
void raiseFallenIfNoneMayFight(const Call& call, Json dungeon) {
    if (anyoneMayFight(call, dungeon))
        return;
    const bool heroes = isHeroFloor(call, dungeon["floorNumber"].asInt());
    Json states = dungeon.objectAt("states").objectAt(heroes ? "heroes" : "titans");
    for (const std::string& id : states.keys())
        if (states[id]["isDead"].asBool())
            states.remove(id);
}

/// The player's dungeon. A new party comes in by the gate of floor 1 and fights first on the floor above.
Json dungeonOf(Call& call) {
    Json dungeon = call.player.objectAt("dungeon");
    const int first = battleFloorFrom(call, 1);
    if (!dungeon["floorNumber"].hasValue())
        dungeon.set("floorNumber", first)
            .set("respawnFloor", 0)
            .set("maxFloorReached", first)
            .set("maxFloorPassed", first - 1);
    if (lacksEnemies(dungeon))
        dungeon.set("enemies", drawEnemies(call, dungeon["floorNumber"].asInt()));
    raiseFallenIfNoneMayFight(call, dungeon);
    return dungeon;
}

/// Moves the party on to floor `number`, or through its gate to the floor above.
void enterFloor(Call& call, Json dungeon, int number) {
    number = battleFloorFrom(call, number);
    dungeon.set("maxFloorPassed", std::max(dungeon["maxFloorPassed"].asInt(), number - 1))
        .set("floorNumber", number)
        .set("maxFloorReached", std::max(dungeon["maxFloorReached"].asInt(), number))
        .set("floorState", "open")
        .set("enemies", drawEnemies(call, number));
    raiseFallenIfNoneMayFight(call, dungeon);
}

/// The floor as the client reads it: its state, its element and its enemy teams.
Json floorObject(const Call& call, const Json& dungeon) {
    const int number = dungeon["floorNumber"].asInt();
    const Json desc = floorDescription(call, number);
    const std::string kind = kindOf(desc);
    Json enemies = Json::array();
    for (int team = 1; team <= teamCount(desc); ++team) {
        const Json units = dungeon["enemies"][team - 1].clone();
        Json enemy = Json::object({{"team", team},
                                   {"kind", kind},
                                   {"attacker", attackerOf(desc, number, team)},
                                   {"units", units},
                                   {"power", summedPower(units)}});
        if (kind != "hero")
            enemy.set("defender", defenderOf(number, team));
        enemies.push(enemy);
    }
    const std::string element = kind == "hero" ? "neutral" : enemies[0]["attacker"].asString();
    return Json::object(
        {{"state", dungeon["floorState"].asString("open")}, {"element", element}, {"enemies", enemies}});
}

/// The party's health as the client reads it: of its heroes and of its titans, each by unit id.
Json partyStates(const Json& dungeon) {
    return Json::object(
        {{"heroes", dungeon["states"]["heroes"].clone()}, {"titans", dungeon["states"]["titans"].clone()}});
}

Json stateOf(const Call& call, const Json& dungeon) {
    const int number = dungeon["floorNumber"].asInt();
    return Json::object({{"floorNumber", number},
                         {"floorType", kindOf(floorDescription(call, number))},
                         {"respawnFloor", dungeon["respawnFloor"].asInt()},
                         {"maxFloorReached", dungeon["maxFloorReached"].asInt()},
                         {"maxFloorPassed", dungeon["maxFloorPassed"].asInt()},
                         {"states", partyStates(dungeon)},
                         {"floor", floorObject(call, dungeon)}});
}

/// Open to a member of a clan from the mechanic's team level on.
bool isOpen(Call& call) {
    return ownClan(call).hasValue() && mechanicOpen(call, "clan_dungeon");
}

Json openDungeon(Call& call) {
    require(isOpen(call), "NotAvailable", "the clan dungeon is for clan members of its team level");
    return dungeonOf(call);
}

// Save points, found as the client finds them

int searchSavePoint(const Call& call, int from, std::string_view wanted, std::string_view stop = {}) {
    for (int number = from + 1; number <= from + SEARCH_DEPTH; ++number) {
        const std::string point = savePointOf(call, number);
        if (point == wanted)
            return number;
        if (!stop.empty() && point == stop)
            return -1;
    }
    return -1;
}

int nextEntrance(const Call& call, const Json& dungeon) {
    return searchSavePoint(call, dungeon["respawnFloor"].asInt(), "entrance");
}

int nextLever(const Call& call, const Json& dungeon) {
    const int captured = searchSavePoint(call, dungeon["respawnFloor"].asInt(), "lever", "entrance");
    return searchSavePoint(call, std::max(captured, 0), "lever");
}

bool waitsAtLever(const Call& call, const Json& dungeon) {
    return dungeon["floorNumber"].asInt() == nextLever(call, dungeon);
}

// Rewards

/// The titans' potions are won in the dungeon: the titans' floors bring them, more the deeper.
constexpr const char* TITAN_POTION = "11";

/// Gold, and titanite for the clan, both growing with the floor; titans bring more titanite, and potions.
Json battleReward(const Call& call, int number) {
    const bool heroes = isHeroFloor(call, number);
    Json reward =
        Json::object({{"gold", 800 + 40 * number}, {"dungeonActivity", (heroes ? 4 : 6) + number / 10}});
    if (!heroes)
        reward.set("consumable", Json::object({{TITAN_POTION, 2 + number / 10}}));
    return reward;
}

Json saveReward(int lever) {
    return Json::object(
        {{"gold", 5000 + 200 * lever}, {"consumable", Json::object({{"2", 2 + lever / 10}})}});
}

// Handlers

Json dungeonGetInfo(Call& call) {
    if (!isOpen(call))
        return Json::object();
    return stateOf(call, dungeonOf(call));
}

/// The enemy's attacker element decides which titans may fight it; a hero floor takes heroes.
void checkTeamKind(Call& call, const Json& enemy, const std::vector<int>& ids) {
    const bool heroes = enemy["kind"] == "hero";
    const std::string attacker = enemy["attacker"].asString();
    for (int id : ids) {
        const Json desc = call.describe("hero", id);
        require(desc["type"] == (heroes ? "hero" : "titan"), "InvalidArgument",
                heroes ? "heroes fight this floor" : "titans fight this floor");
        require(heroes || attacker == "neutral" || elementOf(call, id) == attacker, "InvalidArgument",
                concat("only ", attacker, " titans fight this team"));
    }
}

Json dungeonStartBattle(Call& call) {
    Json dungeon = openDungeon(call);
    require(dungeon["floorState"].asString("open") == "open", "NotAvailable", "the floor is won already");
    const Json floor = floorObject(call, dungeon);
    const int teamNum = call.intArg("teamNum");
    require(teamNum >= 1 && teamNum <= static_cast<int>(floor["enemies"].size()), "InvalidArgument",
            "the floor has no such enemy team");
    const Json enemy = floor["enemies"][teamNum - 1];
    require(!enemy["units"].empty(), "NotAvailable", "the enemy team has no units");
    const std::vector<int> ids = call.arg("heroes").asInts();
    checkTeamKind(call, enemy, ids);
    const bool heroes = enemy["kind"] == "hero";
    const Json team = battleTeam(call, call.player, ids);
    carryWounds(team, dungeon["states"][heroes ? "heroes" : "titans"]);
    saveTeam(call, heroes ? "dungeon_hero" : concat("dungeon_", enemy["attacker"].asString()), ids);
    // One battle at a time: a start drops the other kind's.
    closeBattle(call.player, heroes ? TITAN_BATTLE : HERO_BATTLE);
    return issueBattle(call,
                       {heroes ? HERO_BATTLE : TITAN_BATTLE, heroes ? "tower" : "titan_tower", team,
                        Json::array({enemyTeam(call, enemy["units"])}), dungeon["floorNumber"].asString()});
}

Json dungeonEndBattle(Call& call) {
    Json dungeon = openDungeon(call);
    const int number = dungeon["floorNumber"].asInt();
    const bool heroes = isHeroFloor(call, number);
    if (call.flagArg("autoBattle"))
        require(vipLevel(call) >= call.rule("vip")["dungeonAutofight"].asInt(), "NotAvailable",
                "automatic battles need a higher VIP level");
    const Verdict verdict = judgeBattle(call, heroes ? HERO_BATTLE : TITAN_BATTLE);
    if (!verdict.valid)
        return invalidBattle();
    require(verdict.record["typeId"].asInt() == number && dungeon["floorState"].asString("open") == "open",
            "NotAvailable", "another floor is being fought");
    dungeon.objectAt("states").objectAt(heroes ? "heroes" : "titans").merge(endStates(call, verdict));
    raiseFallenIfNoneMayFight(call, dungeon);
    Json answer = Json::object({{"states", partyStates(dungeon)}});
    if (!verdict.win)
        return answer;
    const Json reward = battleReward(call, number);
    grant(call, reward);
    // On the lever to pull next the player stays, so that it can be pulled.
    if (waitsAtLever(call, dungeon))
        dungeon.set("floorState", "finished")
            .set("maxFloorPassed", std::max(dungeon["maxFloorPassed"].asInt(), number));
    else
        enterFloor(call, dungeon, number + 1);
    return answer.set("reward", reward)
        .set("dungeonActivity", ownClan(call)["dungeonPoints"].asInt())
        .set("rewardMultiplier", 1)
        .set("dungeon", stateOf(call, dungeon));
}

/// Pulling the lever captures the entrance below it, which becomes the respawn floor, heals the party and
/// opens the next floor: through the next entrance's gate when it stands there.
Json dungeonSaveProgress(Call& call) {
    Json dungeon = openDungeon(call);
    const int number = dungeon["floorNumber"].asInt();
    require(savePointOf(call, number) == "lever" && waitsAtLever(call, dungeon), "NotAvailable",
            "this floor has no lever to pull");
    require(dungeon["floorState"] == "finished", "NotAvailable", "the floor's battle is not won yet");
    const int entrance = nextEntrance(call, dungeon);
    require(entrance > 0 && entrance < number, "NotAvailable", "no entrance lies below the lever");
    const Json reward = saveReward(number);
    grant(call, reward);
    dungeon.set("respawnFloor", entrance);
    dungeon.set("states", Json::object({{"heroes", Json::object()}, {"titans", Json::object()}}));
    enterFloor(call, dungeon, number + 1);
    return Json::object({{"dungeon", stateOf(call, dungeon)}, {"reward", reward}});
}

/// The veteran is on floor 13, past the first lever (which captured the entrance of floor 1), with two heroes
/// hurt and one fallen; he fought his last battle with the best five who still stood. Their health is a share
/// of their own full health, which the battle starts them from. On the titans' floors he fought with his
/// strongest titans of the element asked for, or with his strongest five for any.
void placeVeteran(Call& call, Profile profile) {
    if (profile != Profile::Veteran)
        return;
    saveTeam(call, "dungeon_hero", {1, 2, 4, 5, 9});
    std::map<std::string, std::vector<int>> titans;
    for (const Json& titan : strongestUnits(call, "titans", call.player["titans"].size())) {
        const int id = titan["id"].asInt();
        for (const std::string& element : {elementOf(call, id), std::string("neutral")})
            if (titans[element].size() < TEAM_SIZE)
                titans[element].push_back(id);
    }
    for (const auto& [element, team] : titans)
        saveTeam(call, concat("dungeon_", element), team);
    Json dungeon = call.player.objectAt("dungeon");
    dungeon.set("floorNumber", 13)
        .set("respawnFloor", 1)
        .set("maxFloorReached", 13)
        .set("maxFloorPassed", 12);
    const Json full = fullHp(call, battleTeam(call, call.player, {1, 2, 3}), "tower");
    Json heroes = dungeon.objectAt("states").objectAt("heroes");
    const auto wound = [&](const std::string& id, double share, int energy) {
        const int maxHp = full[id].asInt();
        heroes.set(id, Json::object({{"hp", toInt32(maxHp * share)},
                                     {"maxHp", maxHp},
                                     {"energy", energy},
                                     {"isDead", share <= 0}}));
    };
    wound("1", 0.35, 400);
    wound("2", 0.75, 650);
    wound("3", 0, 0);
}

} // namespace

int dungeonBestFloor(const Json& user) {
    return user["dungeon"]["maxFloorReached"].asInt();
}

void registerDungeon(Registry& registry) {
    registry.profile(placeVeteran);
    registry.on("dungeonGetInfo", dungeonGetInfo);
    registry.on("dungeonStartBattle", dungeonStartBattle);
    registry.on("dungeonEndBattle", dungeonEndBattle);
    registry.on("dungeonSaveProgress", dungeonSaveProgress);
}

} // namespace velmora::sandbox
