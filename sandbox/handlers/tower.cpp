#include "sandbox/tower.h"
#include "base/collections.h"
#include "base/numbers.h"
#include "sandbox/battles.h"
#include "sandbox/economy.h"
#include "sandbox/mail.h"
#include "sandbox/registry.h"
#include "sandbox/units.h"

#include <algorithm>
#include <cmath>
#include <functional>

// A player's "tower" is the day's climb: "floorNumber", "floorType" and "floor" (the current floor as the
// client reads it), "points", "effects" (team buffs by kind), "heroes" (states by hero id), "reward" (the
// chest rewards of the day, in order), "chestsOpened", "skipBought", "chestSkip", "fullSkipped", "best" (the
// highest battle floor won or skipped today), "completed" and "resetToday". What yesterday allows is kept as
// "yesterdayBest" and "completedYesterday"; "crownsCount" counts the towers completed.
//
// A battle floor's enemies belong to the sandbox's own characters, users of their own, each with a team
// scaled to the player's five strongest heroes. They are drawn when the player reaches the floor, so they
// stay the same for the day.

namespace velmora::sandbox {

namespace {

/// The sandbox's tower opponents are numbered from here, out of the way of real users and of the sandbox's
/// other characters (companions, chatters, rivals).
constexpr int FIRST_OPPONENT_ID = 980000;
constexpr int MAX_ENERGY = 1000;
constexpr int CHESTS = 3;
constexpr int CRIT_CHANCE = 5;
constexpr double CRIT_MULTIPLIER = 1.5;
/// The normal enemy's share of the power of the player's best five, on the first floor and on the last; the
/// hard enemy's is higher by a step.
constexpr double FIRST_FLOOR_STRENGTH = 0.6;
constexpr double LAST_FLOOR_STRENGTH = 1.15;
constexpr double HARD_STEP = 0.3;
constexpr int VETERAN_SKULLS = 12;
/// The full skip pays between so many chests and so many, more from a VIP level on, as its window says.
constexpr int FULL_SKIP_LEAST_CHESTS = 15;
constexpr int FULL_SKIP_MOST_CHESTS = 30;
constexpr int RICHER_FULL_SKIP_VIP = 4;
constexpr int RICHER_FULL_SKIP_MOST_CHESTS = 45;

struct Opponent {
    const char* name;
    int avatarId;
};

constexpr Opponent OPPONENTS[] = {
    {"Ashcombe", 3}, {"Silvermere", 5}, {"Feldric", 2}, {"Wyndham", 7},
    {"Corvina", 4},  {"Harrowgate", 6}, {"Marwen", 8},  {"Quillon", 1},
};

Json rule(const Call& call) {
    return call.rule("tower");
}

Json floorsOf(const Call& call) {
    return call.lib()["tower"]["floor"];
}

int floorCount(const Call& call) {
    return static_cast<int>(floorsOf(call).size());
}

Json floorDescription(const Call& call, int number) {
    return findRecord(floorsOf(call), "floor", number);
}

int multiplied(const Call& call, double base, int stars) {
    const std::vector<double> m = rule(call)["rewardMultiplier"].asNumbers();
    if (m.empty())
        return 0;
    return toInt32(base * m[std::clamp<size_t>(stars, 0, m.size() - 1)]);
}

int bestStars(const Call& call) {
    return static_cast<int>(rule(call)["rewardMultiplier"].size()) - 1;
}

int skullId(const Call& call) {
    return rule(call)["buffCoinId"].asInt();
}

/// What a won or skipped battle floor brings for so many stars.
Json battleReward(const Call& call, const Json& floor, int stars) {
    const int points = multiplied(call, floor["pointReward"].asNumber(), stars);
    const int skulls = multiplied(call, rule(call)["buffCoinReward"].asNumber(), stars);
    return resource("coin", skullId(call), skulls).set("towerPoint", points);
}

Json tower(Call& call) {
    return call.player["tower"];
}

void requireOpen(const Call& call) {
    requireMechanic(call, "tower");
}

// Opponents

Json opponent(Call& call, size_t index) {
    const std::string id = std::to_string(FIRST_OPPONENT_ID + static_cast<int>(index));
    Json user = call.document("user", id);
    if (user.empty())
        user.merge(Json::object({{"id", id},
                                 {"name", OPPONENTS[index].name},
                                 {"level", 1},
                                 {"serverId", call.player["serverId"]},
                                 {"avatarId", OPPONENTS[index].avatarId},
                                 {"lastLoginTime", call.now}}));
    return user;
}

/// How far an enemy hero's level strays from that of the player's hero in his place: the power is matched by
/// colour first, so the levels stay near the player's.
constexpr int LEVEL_SPREAD = 3;
/// The widest change of colour tried either way, more than any hero has colours.
constexpr int COLOR_SPREAD = 20;

int highestKey(const Json& table) {
    int highest = 0;
    for (const std::string& key : table.keys())
        highest = std::max(highest, Json(key).asInt());
    return highest;
}

int highestLevel(const std::vector<Json>& heroes) {
    int highest = 1;
    for (const Json& hero : heroes)
        highest = std::max(highest, hero["level"].asInt());
    return highest;
}

/// Short records of units, as `enemyTeam` reads them: each of the player's best, by so many levels and
/// colours more, as one of the other heroes, his skills lagging as the player's hero's in his place.
Json teamAt(const Call& call, const std::vector<int>& ids, const std::vector<Json>& models, int levelDelta,
            int colorDelta) {
    const int maxLevel = static_cast<int>(call.lib()["level"]["hero"].size());
    Json team = Json::array();
    for (size_t i = 0; i < ids.size(); ++i) {
        const Json& model = models[i];
        const int level = std::clamp(model["level"].asInt() + levelDelta, 1, maxLevel);
        const int color =
            std::min(model["color"].asInt() + colorDelta, highestKey(call.describe("hero", ids[i])["color"]));
        team.push(unitSummary(call, makeUnitLike(call, ids[i], level, color, model)));
    }
    return team;
}

/// The least change in [low, high] whose team reaches the target; power grows with the change, so it is found
/// by halving.
int leastReaching(int low, int high, int target, const std::function<Json(int)>& teamWith) {
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (summedPower(teamWith(middle)) < target)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

/// A team of other heroes whose power comes nearest to `strength` times that of the player's best, and to no
/// less than `least`, of levels near theirs: heroes of a player's level that look as strong as they are.
Json scaledTeam(Call& call, double strength, int least) {
    const std::vector<Json> models = strongestUnits(call, "heroes", TEAM_SIZE);
    std::vector<int> pool = obtainableUnits(call, "hero");
    std::vector<int> ids;
    while (ids.size() < models.size() && !pool.empty()) {
        ids.push_back(call.takeRandom(pool));
    }
    int target = 0;
    for (const Json& hero : models)
        target += powerOf(call, hero);
    target = std::max(toInt32(target * strength), least);
    // The colour that reaches the target within the spread of levels, then the level that comes nearest.
    // Where even the weakest team of levels near the player's is above the target, as on the first floors of
    // a newcomer whose heroes have their lowest colour, the levels go lower: a low floor asks for its share.
    const int color = leastReaching(-COLOR_SPREAD, COLOR_SPREAD, target, [&](int colorDelta) {
        return teamAt(call, ids, models, LEVEL_SPREAD, colorDelta);
    });
    const bool tooStrong = summedPower(teamAt(call, ids, models, -LEVEL_SPREAD, -COLOR_SPREAD)) > target;
    const int lowest = tooStrong ? 1 - highestLevel(models) : -LEVEL_SPREAD;
    const int level = leastReaching(lowest, LEVEL_SPREAD, target, [&](int levelDelta) {
        return teamAt(call, ids, models, levelDelta, color);
    });
    return teamAt(call, ids, models, level, color);
}

Json enemyOf(Call& call, size_t opponentIndex, double strength, int least = 0) {
    const Json owner = opponent(call, opponentIndex);
    const Json team = scaledTeam(call, strength, least);
    return Json::object({{"userId", owner["id"]}, {"power", summedPower(team)}, {"heroes", team}});
}

/// The climb grows harder floor by floor.
double normalStrength(const Call& call, int number) {
    const double height = static_cast<double>(number - 1) / std::max(1, floorCount(call) - 1);
    return FIRST_FLOOR_STRENGTH + (LAST_FLOOR_STRENGTH - FIRST_FLOOR_STRENGTH) * height;
}

Json battleFloor(Call& call, int number) {
    const double strength = normalStrength(call, number);
    const size_t first = call.randomIndex(std::size(OPPONENTS));
    const size_t second = (first + 1 + call.randomIndex(std::size(OPPONENTS) - 1)) % std::size(OPPONENTS);
    // Heroes weak for their levels can ask for less than the weakest team of levels near theirs, which both
    // enemies then are, as strong as their heroes' starting stars make them: the hard one is held above.
    const Json normal = enemyOf(call, first, strength);
    Json enemies = Json::object(
        {{"1", normal}, {"2", enemyOf(call, second, strength + HARD_STEP, normal["power"].asInt() + 1)}});
    Json users = Json::object();
    for (const auto& [index, enemy] : {std::pair(first, enemies["1"]), std::pair(second, enemies["2"])}) {
        Json user = userSummary(opponent(call, index));
        // The owner's level follows the player's, as the team does, and allows the levels of his heroes.
        int level = call.player["level"].asInt() + static_cast<int>(index % 5) - 2;
        for (const Json& hero : enemy["heroes"].items())
            level = std::max(level, hero["level"].asInt());
        user.set("level", std::max(1, level));
        users.set(user["id"].asString(), user);
    }
    return Json::object({{"state", 0}, {"difficulty", 0}, {"userData", enemies}, {"users", users}});
}

// Floors

Json chestFloor(int number) {
    Json chests = Json::array();
    for (int num = 0; num < CHESTS; ++num)
        chests.push(Json::object({{"num", num}, {"opened", false}, {"critMultiplier", 1}}));
    const Json items = Json::array({resource("consumable", 2, 1 + number / 10), resource("consumable", 6, 1),
                                    resource("consumable", 8, 1)});
    const Json rewards = Json::object({{"gold", Json::object({{"gold", 2000 + 150 * number}})},
                                       {"coin", resource("coin", 3, 10 + number)},
                                       {"item", items[(number / 5) % 3].clone()}});
    return Json::object({{"chests", chests}, {"chestRewards", rewards}});
}

/// Which of its floor's rewards a chest brings, each as likely.
std::string_view drawChestReward(Call& call) {
    constexpr std::string_view KINDS[] = {"gold", "coin", "item"};
    return KINDS[call.randomIndex(std::size(KINDS))];
}

/// A buff floor offers a team buff, a hero buff and another team buff, in turns.
Json buffFloor(const Call& call, int number) {
    std::vector<int> team;
    std::vector<int> hero;
    for (const Json& buff : call.lib()["tower"]["buff"].items())
        (buff["type"] == "team" ? team : hero).push_back(buff["id"].asInt());
    Json buffs = Json::array();
    if (team.empty() || hero.empty())
        return buffs;
    const size_t turn = static_cast<size_t>(number / 5);
    for (int id : {team[turn % team.size()], hero[turn % hero.size()], team[(turn + 1) % team.size()]})
        if (!std::ranges::any_of(buffs.items(),
                                 [&](const Json& offered) { return offered["id"].asInt() == id; }))
            buffs.push(Json::object({{"id", id}, {"bought", false}}));
    return buffs;
}

void enterFloor(Call& call, Json climb, int number) {
    const Json description = floorDescription(call, number);
    require(description.hasValue(), "NotAvailable", concat("the tower has no floor ", number));
    const std::string type = description["type"].asString();
    climb.set("floorNumber", number).set("floorType", type);
    if (type == "battle")
        climb.set("floor", battleFloor(call, number));
    else if (type == "buff")
        climb.set("floor", buffFloor(call, number));
    else
        climb.set("floor", chestFloor(number));
}

Json newClimb(Call& call, int yesterdayBest, bool completedYesterday, int crowns) {
    Json climb = Json::object({{"points", 0},
                               {"effects", Json::object()},
                               {"heroes", Json::object()},
                               {"reward", Json::array()},
                               {"chestsOpened", 0},
                               {"best", 0},
                               {"completed", false},
                               {"skipBought", false},
                               {"chestSkip", false},
                               {"fullSkipped", false},
                               {"yesterdayBest", yesterdayBest},
                               {"completedYesterday", completedYesterday},
                               {"crownsCount", crowns}});
    call.player.set("tower", climb);
    enterFloor(call, climb, 1);
    return climb;
}

/// The climb, begun on the first request of the day.
Json climbOf(Call& call) {
    requireOpen(call);
    Json climb = tower(call);
    return climb.hasValue() ? climb : newClimb(call, 0, false, 0);
}

int maxSkipFloor(const Call& call) {
    return rule(call)["maxSkipFloor"].asInt();
}

bool mayBuySkip(const Call& call, const Json& climb) {
    return climb["yesterdayBest"].asInt() < maxSkipFloor(call) && !climb["skipBought"].asBool();
}

/// The highest floor whose battle may be skipped today: yesterday's best, or the last skippable once a skip
/// is bought.
int maySkipUpTo(const Call& call, const Json& climb) {
    const int bought = climb["skipBought"].asBool() ? maxSkipFloor(call) : 0;
    return std::max(climb["yesterdayBest"].asInt(), bought);
}

/// The whole tower may be skipped by a player of the rule's raid level who reached its top the day before,
/// once, and not after going on by chests alone.
bool mayFullSkip(const Call& call, const Json& climb) {
    return teamLevel(call) >= rule(call)["minRaidLevel"].asInt() && climb["completedYesterday"].asBool() &&
           !climb["fullSkipped"].asBool() && !climb["chestSkip"].asBool();
}

Json stateOf(const Call& call, const Json& climb) {
    Json state = Json::object();
    for (const char* key : {"floorNumber", "floorType", "floor", "points", "effects", "reward",
                            "chestsOpened", "skipBought", "chestSkip", "crownsCount"})
        state.set(key, climb[key].clone());
    state.set("maySkipFloor", maySkipUpTo(call, climb));
    state.set("mayBuySkip", mayBuySkip(call, climb));
    state.set("mayFullSkip", mayFullSkip(call, climb));
    if (mayFullSkip(call, climb))
        state.set("fullSkipCost", rule(call)["fullSkipCost"].clone());
    state.set("states", Json::object({{"heroes", climb["heroes"].clone()}}));
    return state;
}

Json currentFloorOf(const Json& climb, std::string_view type) {
    require(climb["floorType"] == type, "NotAvailable",
            concat("the current floor is not a ", type, " floor"));
    return climb["floor"];
}

bool isLastFloor(const Call& call, const Json& climb) {
    return climb["floorNumber"].asInt() >= floorCount(call);
}

int chestsOpenedOn(const Json& floor) {
    return static_cast<int>(std::ranges::count_if(
        floor["chests"].items(), [](const Json& chest) { return chest["opened"].asBool(); }));
}

/// Whether the player may leave the current floor.
bool canProceed(const Call& call, const Json& climb) {
    const std::string type = climb["floorType"].asString();
    if (type == "battle")
        return climb["floor"]["state"].asInt() == 2;
    if (type == "chest")
        return chestsOpenedOn(climb["floor"]) > 0 && !isLastFloor(call, climb);
    return true;
}

void markBest(Json climb) {
    climb.set("best", std::max(climb["best"].asInt(), climb["floorNumber"].asInt()));
}

void addPoints(Json climb, const Json& reward) {
    climb.set("points", climb["points"].asInt() + reward["towerPoint"].asInt());
}

// Handlers

Json towerGetInfo(Call& call) {
    if (!mechanicOpen(call, "tower"))
        return nullptr;
    return stateOf(call, climbOf(call));
}

Json towerNextFloor(Call& call) {
    Json climb = climbOf(call);
    require(canProceed(call, climb), "NotAvailable", "the current floor is not passed");
    enterFloor(call, climb, climb["floorNumber"].asInt() + 1);
    return stateOf(call, climb);
}

/// Goes on from chest floor to chest floor; a battle floor passed on the way counts as skipped. The floor
/// that it leaves is passed, or it is the battle floor on which the full skip's window offers the chests
/// alone.
Json towerNextChest(Call& call) {
    Json climb = climbOf(call);
    require(climb["chestSkip"].asBool() || mayFullSkip(call, climb), "NotAvailable",
            "chest skip is not allowed");
    require(canProceed(call, climb) || (mayFullSkip(call, climb) && climb["floorType"] == "battle"),
            "NotAvailable", "the current floor is not passed");
    climb.set("chestSkip", true);
    int number = climb["floorNumber"].asInt();
    while (++number <= floorCount(call)) {
        const Json floor = floorDescription(call, number);
        if (floor["type"] == "chest")
            break;
        if (floor["type"] == "battle") {
            addPoints(climb, battleReward(call, floor, bestStars(call)));
            climb.set("best", std::max(climb["best"].asInt(), number));
        }
    }
    enterFloor(call, climb, std::min(number, floorCount(call)));
    return stateOf(call, climb);
}

Json towerChooseDifficulty(Call& call) {
    Json climb = climbOf(call);
    Json floor = currentFloorOf(climb, "battle");
    const int difficulty = call.intArg("difficulty");
    require(difficulty == 1 || difficulty == 2, "InvalidArgument", "the difficulty is 1 or 2");
    require(floor["state"].asInt() == 0, "NotAvailable", "the enemy has been chosen");
    floor.set("state", 1).set("difficulty", difficulty);
    return {};
}

Json towerStartBattle(Call& call) {
    Json climb = climbOf(call);
    const Json floor = currentFloorOf(climb, "battle");
    require(floor["state"].asInt() == 1, "NotAvailable", "no enemy has been chosen");
    const std::vector<int> heroes = call.arg("heroes").asInts();
    const Json team = battleTeam(call, call.player, heroes);
    requireHeroes(call, heroes, "in the tower");
    carryWounds(team, climb["heroes"]);
    saveTeam(call, "tower", heroes);
    const Json enemy = floor["userData"][floor["difficulty"].asString()];
    Json buffs = Json::object();
    for (const JsonMember& effect : climb["effects"].members())
        buffs.set(effect.key, effect.value.clone());
    return issueBattle(call, {"tower", "tower", team, Json::array({enemyTeam(call, enemy["heroes"])}),
                              climb["floorNumber"].asString(), Json::object({{"attackers", buffs}})});
}

Json towerEndBattle(Call& call) {
    Json climb = climbOf(call);
    const Verdict verdict = judgeBattle(call, "tower");
    if (!verdict.valid)
        return invalidBattle();
    Json floor = currentFloorOf(climb, "battle");
    require(verdict.record["typeId"].asInt() == climb["floorNumber"].asInt() && floor["state"].asInt() == 1,
            "NotAvailable", "another floor is being fought");
    climb.objectAt("heroes").merge(endStates(call, verdict));
    Json answer = Json::object({{"states", Json::object({{"heroes", climb["heroes"].clone()}})}});
    if (!verdict.win)
        return answer;
    floor.set("state", 2);
    markBest(climb);
    const Json reward =
        battleReward(call, floorDescription(call, climb["floorNumber"].asInt()), verdict.stars);
    grant(call, reward);
    addPoints(climb, reward);
    return answer.set("reward", reward);
}

bool heroCanTake(const Json& state, const std::string& effect) {
    const bool wounded = state.hasValue() && state["hp"].asInt() < state["maxHp"].asInt();
    const bool dead = state["isDead"].asBool();
    if (effect == "hp")
        return wounded && !dead;
    if (effect == "energy")
        return !state.hasValue() || (state["energy"].asNumber() < MAX_ENERGY && !dead);
    if (effect == "resurrection")
        return state.hasValue() && (dead || wounded);
    return false;
}

void applyToHero(Call& call, Json climb, int heroId, const Json& buff) {
    const std::string effect = buff["effect"]["effect"].asString();
    const double share = buff["effect"]["value"].asNumber() / 100;
    ownedHero(call, heroId);
    const std::string id = std::to_string(heroId);
    Json state = climb["heroes"][id];
    require(heroCanTake(state, effect), "NotAvailable", concat("hero ", heroId, " cannot take this buff"));
    if (!state.hasValue()) {
        const Json record = Json::object({{id, battleRecord(call, ownedHero(call, heroId))}});
        const int maxHp = fullHp(call, record, "tower")[id].asInt();
        state = climb.objectAt("heroes").objectAt(id);
        state.set("hp", maxHp).set("maxHp", maxHp).set("energy", 0).set("isDead", false);
    }
    const int maxHp = state["maxHp"].asInt();
    if (effect == "hp") {
        state.set("hp", std::min(maxHp, state["hp"].asInt() + toInt32(maxHp * share)));
    } else if (effect == "energy") {
        state.set("energy", std::min<double>(MAX_ENERGY, state["energy"].asNumber() + MAX_ENERGY * share));
    } else {
        state.set("isDead", false).set("hp", std::max(state["hp"].asInt(), toInt32(maxHp * share)));
    }
}

/// A team buff adds its value to the climb's effect of its kind, for every battle from then on.
void addTeamEffect(Json climb, const Json& buff) {
    const std::string kind = buff["effect"]["effect"].asString();
    climb.objectAt("effects").set(kind, climb["effects"][kind].asInt() + buff["effect"]["value"].asInt());
}

void attachEffects(Call& call, const Json& climb) {
    call.extras().set("towerUpdate", Json::object({{"effects", climb["effects"].clone()}}));
}

Json towerBuyBuff(Call& call) {
    Json climb = climbOf(call);
    const Json floor = currentFloorOf(climb, "buff");
    const int buffId = call.intArg("buffId");
    Json offer;
    for (const Json& entry : floor.items())
        if (entry["id"].asInt() == buffId)
            offer = entry;
    require(offer.hasValue(), "NotFound", concat("this floor offers no buff ", buffId));
    require(!offer["bought"].asBool(), "NotAvailable", "the buff is bought already");
    const Json buff = call.lib()["tower"]["buff"][buffId];
    require(buff.hasValue(), "NotFound", concat("there is no buff ", buffId));
    if (buff["type"] == "hero")
        applyToHero(call, climb, call.intArg("heroId"), buff);
    else
        addTeamEffect(climb, buff);
    charge(call, buff["cost"]);
    offer.set("bought", true);
    attachEffects(call, climb);
    return stateOf(call, climb);
}

Json towerSkipFloor(Call& call) {
    Json climb = climbOf(call);
    const Json floor = currentFloorOf(climb, "battle");
    require(floor["state"].asInt() != 2, "NotAvailable", "the floor is won already");
    require(climb["floorNumber"].asInt() <= maySkipUpTo(call, climb), "NotAvailable",
            "this floor cannot be skipped");
    const Json reward =
        battleReward(call, floorDescription(call, climb["floorNumber"].asInt()), bestStars(call));
    grant(call, reward);
    addPoints(climb, reward);
    markBest(climb);
    enterFloor(call, climb, climb["floorNumber"].asInt() + 1);
    return Json::object({{"reward", reward}, {"tower", stateOf(call, climb)}});
}

/// The skip's price: the rule's for each battle floor from the current one up to the last skippable.
Json skipCost(const Call& call, const Json& climb) {
    Json cost = Json::object();
    for (const Json& floor : floorsOf(call).items()) {
        const int number = floor["floor"].asInt();
        if (number >= climb["floorNumber"].asInt() && number <= maxSkipFloor(call) &&
            floor["type"] == "battle")
            cost = sum(cost, rule(call)["skipCost"]);
    }
    return cost;
}

Json towerBuySkip(Call& call) {
    Json climb = climbOf(call);
    currentFloorOf(climb, "battle");
    require(mayBuySkip(call, climb), "NotAvailable", "no skip can be bought");
    require(climb["floorNumber"].asInt() <= maxSkipFloor(call), "NotAvailable",
            "the floor is past the last skip");
    charge(call, skipCost(call, climb));
    climb.set("skipBought", true);
    return {};
}

void raiseGoldAndCoins(Json reward, double factor) {
    if (reward["gold"])
        reward.set("gold", toInt32(reward["gold"].asInt() * factor));
    for (const std::string& coin : reward["coin"].keys())
        reward["coin"].set(coin, toInt32(reward["coin"][coin].asInt() * factor));
}

/// The gold of a tower chest grows with the VIP benefits that act on it.
Json withVipBonus(const Call& call, Json reward) {
    const Json vip = findRecord(call.lib()["level"]["vip"], "level", vipLevel(call));
    for (int id : vip["rewardModifier"].asInts()) {
        const Json modifier = call.lib()["rewardModifier"][id];
        if (contains(modifier["actionTypes"].asStrings(), std::string("towerChest")) && reward["gold"])
            reward.set("gold", toInt32(reward["gold"].asInt() * modifier["multiplier"].asNumber()));
    }
    return reward;
}

/// Opens a chest of the current floor and records it.
Json openChest(Call& call, Json climb, int num) {
    Json floor = climb["floor"];
    Json chest = floor["chests"][num];
    const Json rewards = floor["chestRewards"];
    const std::string_view kind = drawChestReward(call);
    Json reward = rewards[kind].clone();
    // Only gold and coins come out multiplied, so only they may be told as a crit.
    const bool crit = kind != "item" && call.random(1, CRIT_CHANCE) == 1;
    if (crit)
        raiseGoldAndCoins(reward, CRIT_MULTIPLIER);
    reward = withVipBonus(call, reward);
    grant(call, reward);
    chest.set("opened", true).set("critMultiplier", crit ? CRIT_MULTIPLIER : 1.0).set("reward", reward);
    climb.arrayAt("reward").push(reward.clone());
    climb.set("chestsOpened", climb["chestsOpened"].asInt() + 1);
    if (isLastFloor(call, climb) && !climb["completed"].asBool())
        climb.set("completed", true).set("crownsCount", climb["crownsCount"].asInt() + 1);
    return chest;
}

/// The gold buffs of the rule's team level: the day's climb that has opened a record's "typeCount" chests
/// owns that record's buff from then on, as if bought.
void grantGoldBuffs(Call& call, Json climb) {
    if (teamLevel(call) < rule(call)["goldBuffMinTeamLevel"].asInt())
        return;
    for (const Json& gold : call.lib()["tower"]["goldBuff"].items()) {
        if (gold["type"] != "chest" || gold["typeCount"].asInt() != climb["chestsOpened"].asInt())
            continue;
        const Json buff = call.lib()["tower"]["buff"][gold["buffId"].asInt()];
        // A buff of one hero would want a hero chosen.
        if (buff["type"] == "team")
            addTeamEffect(climb, buff);
    }
}

Json towerOpenChest(Call& call) {
    Json climb = climbOf(call);
    const Json floor = currentFloorOf(climb, "chest");
    const int num = call.intArg("num");
    require(num >= 0 && num < static_cast<int>(floor["chests"].size()), "InvalidArgument",
            "there is no such chest");
    require(!floor["chests"][num]["opened"].asBool(), "NotAvailable", "the chest is open already");
    const int opened = chestsOpenedOn(floor);
    // The client sends a locked chest as well: the player is told why it stays shut, and nothing is spent.
    if (const int third = call.rule("vip")["tower3rdChest"].asInt(); opened >= 2 && vipLevel(call) < third)
        return softError("NotAvailable",
                         concat("The third chest opens at VIP ", third, ". Nothing was spent."));
    charge(call, floorDescription(call, climb["floorNumber"].asInt())["floorData"]["cost"][opened + 1]);
    const Json chest = openChest(call, climb, num);
    grantGoldBuffs(call, climb);
    attachEffects(call, climb);
    return Json::object({{"chest", chest.clone()}, {"effects", climb["effects"].clone()}});
}

/// Pays out the whole tower at once: every battle not yet passed today at its best, and chests on every chest
/// floor.
Json towerFullSkip(Call& call) {
    Json climb = climbOf(call);
    require(mayFullSkip(call, climb), "NotAvailable", "the tower cannot be skipped today");
    charge(call, rule(call)["fullSkipCost"]);
    climb.set("fullSkipped", true);
    int points = 0;
    for (const Json& floor : floorsOf(call).items())
        if (floor["type"] == "battle" && floor["floor"].asInt() > climb["best"].asInt())
            points += battleReward(call, floor, bestStars(call))["towerPoint"].asInt();
    climb.set("points", climb["points"].asInt() + points);
    const int most =
        vipLevel(call) >= RICHER_FULL_SKIP_VIP ? RICHER_FULL_SKIP_MOST_CHESTS : FULL_SKIP_MOST_CHESTS;
    const int chests = call.random(FULL_SKIP_LEAST_CHESTS, most);
    Json paid = Json::object();
    for (int n = 0; n < chests - 1; ++n) {
        const int number = 5 * (1 + n % (floorCount(call) / 5));
        Json reward = withVipBonus(call, chestFloor(number)["chestRewards"][drawChestReward(call)].clone());
        grant(call, reward);
        climb.arrayAt("reward").push(reward.clone());
        paid.set(static_cast<int64_t>(paid.size()), reward);
    }
    enterFloor(call, climb, floorCount(call));
    const Json last = openChest(call, climb, 0);
    paid.set(static_cast<int64_t>(paid.size()), last["reward"].clone());
    climb.set("best", floorCount(call));
    return stateOf(call, climb).set("reward", paid);
}

/// Once a day, a player of the rule's VIP level climbs again from the first floor with his heroes whole and
/// no buffs. What the day has earned, bought or used stays: its points, best floor and completion, the bought
/// skip, the full skip and the chest skip.
Json towerReset(Call& call) {
    const Json climb = climbOf(call);
    require(vipLevel(call) >= call.rule("vip")["towerReset"].asInt(), "NotAvailable",
            "the reset needs a higher VIP level");
    require(!climb["resetToday"].asBool(), "NotAvailable", "the tower has been reset today");
    Json fresh = newClimb(call, climb["yesterdayBest"].asInt(), climb["completedYesterday"].asBool(),
                          climb["crownsCount"].asInt());
    for (const char* kept : {"points", "best", "completed", "skipBought", "fullSkipped", "chestSkip"})
        fresh.set(kept, climb[kept].clone());
    fresh.set("resetToday", true);
    return stateOf(call, fresh);
}

/// The best reward that the day's points have earned comes by mail.
void sendPointsReward(Call& call, int points) {
    Json earned;
    for (const Json& row : call.lib()["tower"]["reward"].items())
        if (points >= row["pointsEarned"].asInt() &&
            row["pointsEarned"].asInt() >= earned["pointsEarned"].asInt())
            earned = row;
    if (earned.hasValue())
        postLetter(call, "tower", Json::object({{"points", points}}), earned["reward"]);
}

/// The day's end: tomorrow's skips follow from today's climb, and the skull coins go.
/// Skull coins are the day's, climb or none, as the client takes them at the turn of the day.
void startNewDay(Call& call) {
    if (const int skulls = owned(call, "coin", skullId(call)); skulls > 0)
        charge(call, resource("coin", skullId(call), skulls));
    const Json climb = tower(call);
    if (!climb.hasValue())
        return;
    sendPointsReward(call, climb["points"].asInt());
    newClimb(call, climb["best"].asInt(), climb["completed"].asBool(), climb["crownsCount"].asInt());
}

/// The veteran has skull coins for the buffs of the first floors, and no more: the stock of every other coin
/// would make the day's own coin worthless.
void giveSkulls(Call& call, Profile profile) {
    if (profile != Profile::Veteran)
        return;
    if (const int held = owned(call, "coin", skullId(call)); held > 0)
        charge(call, resource("coin", skullId(call), held));
    grant(call, resource("coin", skullId(call), VETERAN_SKULLS));
}

} // namespace

void enterTowerFloor(Call& call, int floor) {
    enterFloor(call, climbOf(call), floor);
}

void registerTower(Registry& registry) {
    registry.profile(giveSkulls);
    registry.onNewDay(startNewDay);
    registry.on("towerGetInfo", towerGetInfo);
    registry.on("towerNextFloor", towerNextFloor);
    registry.on("towerNextChest", towerNextChest);
    registry.on("towerChooseDifficulty", towerChooseDifficulty);
    registry.on("towerStartBattle", towerStartBattle);
    registry.on("towerEndBattle", towerEndBattle);
    registry.on("towerBuyBuff", towerBuyBuff);
    registry.on("towerSkipFloor", towerSkipFloor);
    registry.on("towerBuySkip", towerBuySkip);
    registry.on("towerFullSkip", towerFullSkip);
    registry.on("towerOpenChest", towerOpenChest);
    registry.on("towerReset", towerReset);
}

} // namespace velmora::sandbox
