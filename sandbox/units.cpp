/*
 * Builds heroes and titans, works out their stats and power from the static data, and carries out
 * the purchases that raise them. A unit is stored as a small record of level, stars, colour,
 * skills and the like; stats and power are derived anew from it for each list, ranking or battle,
 * and are not written back to the player. Heroes and titans share most paths through a Kind, which
 * names their tables and members, and part ways where their stats are summed. Json values act as
 * handles, so functions that take a unit by value still change the player's own, and those that
 * must not do so clone first. Checks come before charges, and charges before changes.
 */
#include "sandbox/units.h"

#include "base/collections.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "battle/data/stats.h"
#include "sandbox/economy.h"
#include "sandbox/server.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>
#include <ranges>

namespace velmora::sandbox {
namespace {

using battle::BattleStats;

/// The names that differ between heroes and titans.
struct Kind {
    const char* name;
    // The member of a user that holds the units, keyed by id.
    const char* group;
    // The kind of resource that summoning and evolving take as fragments.
    const char* fragments;
    // The table of the section "enum" that prices each star.
    const char* starTable;
    // The member of the team level's row that limits the unit's level.
    const char* levelCap;
    // The member of a reward that maps unit ids to experience.
    const char* experience;
};
constexpr Kind HERO{"hero", "heroes", "fragmentHero", "evolutionStar", "maxHeroLevel", "heroXp"};
constexpr Kind TITAN{"titan", "titans", "fragmentTitan", "titanEvolutionStar", "maxTitanLevel", "titanXp"};

// The "hero" table describes titans as well, so it can tell the two apart for either kind of id.
bool isTitan(const Call& call, int id) {
    return call.describe("hero", id)["type"] == "titan";
}

const Kind& kindOf(const Call& call, int id) {
    return isTitan(call, id) ? TITAN : HERO;
}

Json starsOf(const Call& call, int id) {
    return call.describe(kindOf(call, id).name, id)["stars"];
}

// Tables are keyed by numbers written as strings, so keys are compared as numbers: "10" comes
// after "9". An empty table gives 0.
int lowestKey(const Json& table) {
    int lowest = table.empty() ? 0 : INT_MAX;
    for (const std::string& key : table.keys())
        lowest = std::min(lowest, Json(key).asInt());
    return lowest;
}

/// The last of the rows whose member `threshold` the value has reached.
Json rowReached(const Json& rows, std::string_view threshold, double value) {
    // Stays absent if the value is below the first threshold. The rows have to be listed in
    // ascending order, because a later match replaces an earlier one.
    Json reached;
    for (const Json& row : rows.items())
        if (row[threshold].asNumber() <= value)
            reached = row;
    return reached;
}

/// The last of the steps whose number the value has reached.
Json stepReached(const Content::Steps& steps, double value) {
    // Walks from the highest threshold down. With steps at 0, 100 and 300, a value of 250 passes
    // over 300 and stops at 100; a value below the lowest gives an absent row.
    for (auto step = steps.rbegin(); step != steps.rend(); ++step)
        if (step->first <= value)
            return step->second;
    return {};
}

Json levelRow(const Call& call, const Kind& kind, int level) {
    return findRecord(call.lib()["level"][kind.name], "level", level);
}

Json ownedUnit(const Json& user, const Kind& kind, int id) {
    const Json unit = user[kind.group][id];
    require(unit.hasValue(), "NotFound", concat("the player has no ", kind.name, " ", id));
    return unit;
}

Json gradeOf(const Call& call, int id, int star) {
    return findRecord(call.lib()["enum"][kindOf(call, id).starTable], "id", star);
}

// The action is the prefix of the price's members: "evolve" reads "evolveCost" and
// "evolveFragmentCost". Both parts go into one charge.
void chargeStar(Call& call, int id, int star, const std::string& action) {
    const Kind& kind = kindOf(call, id);
    const Json grade = gradeOf(call, id, star);
    charge(call,
           sum(grade[action + "Cost"], resource(kind.fragments, id, grade[action + "FragmentCost"].asInt())));
}

BattleStats statsIn(const Json& record) {
    return BattleStats::fromRawData(record["battleStatData"]);
}

// Stats without a factor in the table count for nothing, and a factor whose stat the unit lacks
// adds 0.
double worth(const BattleStats& stats, const Json& powerPerStat) {
    double power = 0;
    for (const auto& [stat, factor] : powerPerStat.members())
        power += stats.getStat(stat).value_or(0) * factor.asNumber();
    return power;
}

// Sums the colour's own bonus and the gear worn in its slots. A slot's value is its enchantment
// points; a slot missing from the record holds no gear and adds nothing.
BattleStats gearStats(const Call& call, const Json& color, const Json& slots) {
    BattleStats stats = statsIn(color);
    for (const auto& [slot, points] : slots.members()) {
        const Json gear = describeItem(call, "gear", color["items"][slot].asInt());
        const Json steps = findRecord(call.lib()["enum"]["itemColor"], "id", gear["color"])["enchantCost"];
        const Json step = rowReached(steps, "enchantValue", points.asNumber());
        // Gear below the first enchantment step counts once. Beyond it the factor is the
        // multiplier times the step's level: 2 at step 3 gives 6 times the gear's stats.
        stats.addMultiply(statsIn(gear),
                          step ? toInt32(gear["enchantMultiplier"].asNumber() * step["level"].asInt()) : 1);
    }
    return stats;
}

/// Either the weapon's stats, or those of all the other artifacts.
BattleStats artifactStats(const Call& call, const Json& hero, bool weapon) {
    const Json tables = call.lib()["artifact"];
    BattleStats stats;
    for (const auto& [slot, id] : call.describe("hero", hero["id"].asInt())["artifacts"].members()) {
        const Json artifact = findRecord(tables["id"], "id", id);
        const Json state = hero["artifacts"][slot];
        // An artifact without a star gives nothing yet, whatever its level; makeUnit hands
        // artifacts out at level 1 and star 0.
        if (!state["star"] || (artifact["type"] == "weapon") != weapon)
            continue;
        const Json star =
            findRecord(tables["type"][artifact["type"].asString()]["evolution"], "star", state["star"]);
        for (const Json& effect : artifact["battleEffect"].items()) {
            const Json levels = findRecord(tables["battleEffect"], "id", effect)["battleStatData"]["levels"];
            // The level picks the stats and the star scales them: 100 at the artifact's level with
            // a star multiplier of 1.5 adds 150.
            stats.addMultiply(BattleStats::fromRawData(levels[state["level"].asInt()]),
                              star["battleEffectMultiplier"].asNumber());
        }
    }
    return stats;
}

// Adds up each source of a hero's stats: gear, base, stars, runes, artifacts, skins and the titan
// gift. The weapon is left out here, and heroPower counts it apart with a multiplier of its own.
BattleStats heroStats(const Call& call, const Json& hero) {
    const Json description = call.describe("hero", hero["id"].asInt());
    BattleStats stats = gearStats(call, description["color"][hero["color"].asInt()], hero["slots"]);
    stats.add(BattleStats::fromRawData(description["baseStats"]));
    // A star's stats are a gain per level, so they are multiplied by the hero's level.
    stats.addMultiply(statsIn(description["stars"][hero["star"].asInt()]), hero["level"].asInt());
    const Content::Steps& runeLevels = call.content().steps("rune", "level", "enchantValue");
    for (const auto& [slot, points] : hero["runes"].members())
        if (const int level = stepReached(runeLevels, points.asInt())["level"].asInt()) {
            // The hero's description decides which rune sits in a slot; the hero's own record
            // holds just the points put into it.
            const Json rune = findRecord(call.lib()["rune"]["type"], "id", description["runes"][slot]);
            stats.addBuff(rune["stat"].asString(), rune["value"][level].asNumber());
        }
    stats.add(artifactStats(call, hero, false));
    for (const auto& [skinId, level] : hero["skins"].members()) {
        const Json levels = call.describe("skin", Json(skinId).asInt())["statData"]["levels"];
        stats.add(BattleStats::fromRawData(findRecord(levels, "level", level)["statBonus"]));
    }
    const Json gift = findRecord(call.lib()["titanGift"], "level", hero["titanGiftLevel"].asInt());
    // The gift's bonus depends on the hero's main stat, so two heroes at the same gift level can
    // gain different stats.
    stats.add(statsIn(gift["battleStatBonus"][description["mainStat"].asString()]));
    return stats;
}

BattleStats titanStats(const Call& call, const Json& titan) {
    const int id = titan["id"].asInt();
    BattleStats stats = BattleStats::fromRawData(call.describe("hero", id)["baseStats"]);
    // The star's stats grow with a power of the level, not in a straight line as a hero's do: with
    // a coefficient of 1.5, level 4 would multiply them by 8.
    stats.addMultiply(
        statsIn(starsOf(call, id)[titan["star"].asInt()]),
        std::pow(titan["level"].asNumber(), call.rule("titanLevelPowerCoefficient").asNumber()));
    // Rounding comes last, after the fractional product has been added, so that power and battle
    // records start from the same rounded stats.
    stats.round();
    return stats;
}

std::vector<Json> skillRecords(const Call& call, int unitId) {
    std::vector<Json> skills = call.batch().server.content().recordsWith("skill", "hero", unitId);
    std::erase_if(skills, [](const Json& skill) { return bool(skill["disabled"]); });
    return skills;
}

// Each skill adds its power times its level, so power 10 at level 30 adds 300. A skill of tier 0
// has no level and counts once; tiers above 4 add nothing.
double skillsPower(const Call& call, const Json& hero) {
    double power = 0;
    for (const Json& skill : skillRecords(call, hero["id"].asInt()))
        if (const int tier = skill["tier"].asInt(); tier <= 4)
            power +=
                skill["power"].asNumber() * (tier == 0 ? 1 : hero["skills"][skill["id"].asInt()].asInt());
    return power;
}

/// A hero's power from his stats, which a battle record needs too and so works out only once.
int heroPower(const Call& call, const Json& hero, const BattleStats& stats) {
    const Json powerPerStat = call.rule("powerPerStat");
    const double weapon = worth(artifactStats(call, hero, true), powerPerStat) *
                          call.rule("artifactWeaponPowerMultiplier").asNumber();
    return toInt32(worth(stats, powerPerStat) + weapon + skillsPower(call, hero));
}

int titanPower(const Call& call, const BattleStats& stats) {
    return toInt32(worth(stats, call.rule("titanPowerPerStat")));
}

} // namespace

// The spirit belongs to the owner and is stored by element, so titans whose spirits share an
// element get the same bonus. Heroes, and titans whose spirit has no star or level, get an empty
// object that can be merged without effect.
Json spiritStats(const Call& call, const Json& owner, int unitId) {
    if (!isTitan(call, unitId))
        return Json::object();
    const Json tables = call.lib()["titanArtifact"];
    const Json spirit = findRecord(tables["id"], "id", call.describe("titan", unitId)["spiritArtifact"]);
    const Json state = owner["titanSpirits"][spirit["element"].asString()];
    const int star = state["star"].asInt();
    const int level = state["level"].asInt();
    Json stats = Json::object();
    if (!spirit.hasValue() || star <= 0 || level <= 0)
        return stats;
    const double multiplier = findRecord(tables["type"][spirit["type"].asString()]["evolution"], "star",
                                         star)["battleEffectMultiplier"]
                                  .asNumber();
    for (const Json& key : spirit["battleEffect"].items()) {
        const Json effect = findRecord(tables["battleEffect"], "id", key);
        const std::string stat = effect["effect"].asString();
        // Adds to what an earlier effect gave, so two effects on one stat are summed. An effect of
        // 200 at this level with a multiplier of 1.5 gives 300.
        stats.set(stat, stats[stat].asNumber() + effect["levels"][level].asNumber() * multiplier);
    }
    return stats.set("elementSpiritLevel", level).set("elementSpiritStar", star);
}

// Pairs of skill id and tier. Disabled skills and those without a tier are left out.
std::vector<std::pair<int, int>> skillsOf(const Call& call, int unitId) {
    std::vector<std::pair<int, int>> skills;
    for (const Json& skill : skillRecords(call, unitId))
        if (skill["tier"])
            skills.emplace_back(skill["id"].asInt(), skill["tier"].asInt());
    return skills;
}

// Safe to repeat after a change of colour: it adds skills that have become available and leaves
// the levels of those already open alone.
void openSkills(const Call& call, Json hero) {
    // The highest tier unlocked by any colour up to the hero's, since a colour in between may
    // unlock nothing itself.
    int openTier = 0;
    for (const Json& color : call.lib()["enum"]["heroColor"].items())
        if (color["id"].asInt() <= hero["color"].asInt())
            openTier = std::max(openTier, color["skillTierUnlock"].asInt());
    Json levels = hero.objectAt("skills");
    for (const auto& [id, tier] : skillsOf(call, hero["id"].asInt()))
        if (tier <= openTier && !levels[id])
            levels.set(id, findRecord(call.lib()["enum"]["skillTier"], "id", tier)["skillLevel"].asInt() + 1);
}

Json runeLevel(const Call& call, int points) {
    return stepReached(call.content().steps("rune", "level", "enchantValue"), points);
}

// The star and the colour are raised to the lowest that the unit's tables know, so a caller may
// pass less, and the experience is that at which the level starts. Titans stop at these first
// members.
Json makeUnit(const Call& call, int id, int level, int star, int color) {
    Json unit = Json::object({{"id", id},
                              {"level", level},
                              {"xp", levelRow(call, kindOf(call, id), level)["exp"].asInt()},
                              {"star", std::max(star, lowestKey(starsOf(call, id)))}});
    if (isTitan(call, id))
        return unit;
    const Json description = call.describe("hero", id);
    unit.set("color", std::max(color, lowestKey(description["color"]))).set("slots", Json::object());
    unit.set("runes", std::vector<int>(description["runes"].size()));
    for (size_t slot = 0; slot < description["artifacts"].size(); ++slot)
        unit.arrayAt("artifacts").push(Json::object({{"level", 1}, {"star", 0}}));
    // Needs the colour set above, which decides the tiers that open.
    openSkills(call, unit);
    // Skills rise to the hero's level but never fall below their first: at level 10, a skill that
    // starts at 21 stays at 21, while one that starts at 1 becomes 10.
    for (const auto& [skill, first] : unit["skills"].members())
        unit.objectAt("skills").set(skill, std::max(first.asInt(), level));
    return unit;
}

/// How many levels a hero's skills stay behind his own level, on the mean.
int skillLag(const Json& hero) {
    const std::vector<Json> skills = hero["skills"].items();
    if (skills.empty())
        return 0;
    int sum = 0;
    for (const Json& level : skills)
        sum += level.asInt();
    // The mean is a whole number, cut downwards. A hero of level 60 with skills at 60, 50, 40 and
    // 31 has a sum of 181, a mean of 45 and a lag of 15. Skills ahead of the hero give 0.
    return std::max(0, hero["level"].asInt() - sum / static_cast<int>(skills.size()));
}

// Takes the model's stars and its skill lag, but the level and colour given. With a lag of 15, a
// hero of level 80 gets the skills of one of level 65.
Json makeUnitLike(const Call& call, int id, int level, int color, const Json& model) {
    const int star = model["star"].asInt();
    Json unit = makeUnit(call, id, level, star, color);
    if (isTitan(call, id))
        return unit;
    // A unit of the skills' level has them at that level, or at their first where that is higher.
    const int skillLevel = std::max(1, level - skillLag(model));
    // The second unit is built just for its skills; it has the same colour, so the same tiers are
    // open.
    return unit.set("skills", makeUnit(call, id, skillLevel, star, color)["skills"]);
}

// Counts up from star 1 and stops at the first gap, so the grades need consecutive ids. Without a
// grade 1 the result is 0.
int topStar(const Json& grades) {
    int star = 0;
    while (findRecord(grades, "id", star + 1).hasValue())
        ++star;
    return star;
}

int powerOf(const Call& call, const Json& unit) {
    if (isTitan(call, unit["id"].asInt()))
        return titanPower(call, titanStats(call, unit));
    return heroPower(call, unit, heroStats(call, unit));
}

// Adds the "power" already written in the records, as battleRecord and unitSummary leave it, and
// works nothing out; a record without it counts 0.
int summedPower(const Json& records) {
    int power = 0;
    for (const Json& unit : records.items())
        power += unit["power"].asInt();
    return power;
}

// The owner is needed for the titan's spirit, which the unit's own record does not hold.
Json unitSummary(const Call& call, const Json& unit, const Json& owner) {
    return Json::object({{"id", unit["id"]},
                         {"level", unit["level"]},
                         {"star", unit["star"]},
                         {"color", unit["color"]},
                         {"power", powerOf(call, unit)}})
        .merge(spiritStats(call, owner, unit["id"].asInt()));
}

std::vector<int> playableTitans(const Call& call) {
    std::vector<int> ids;
    for (const Json& titan : call.lib()["titan"].items())
        if (titan["isPlayable"])
            ids.push_back(titan["id"].asInt());
    std::ranges::sort(ids);
    return ids;
}

// The ids keep the order of the static data; unlike those of playableTitans, they are not sorted.
std::vector<int> obtainableUnits(const Call& call, std::string_view type) {
    std::vector<int> ids;
    for (const Json& unit : call.lib()["hero"].items())
        if (unit["type"] == type && unit["obtainType"] != "disabled")
            ids.push_back(unit["id"].asInt());
    return ids;
}

std::vector<Json> strongestUnits(const Call& call, std::string_view group, size_t count) {
    // A unit's power takes a walk through the static data, so each is worked out once, not at each
    // comparison.
    std::vector<std::pair<int, Json>> ranked;
    for (Json& unit : call.player[group].items())
        ranked.emplace_back(powerOf(call, unit), std::move(unit));
    // Ordered by power alone, and stable, so units of equal power keep the order in which the
    // player holds them.
    std::ranges::stable_sort(ranked, std::greater(), &std::pair<int, Json>::first);
    std::vector<Json> units;
    for (auto& [power, unit] : ranked | std::views::take(count))
        units.push_back(std::move(unit));
    return units;
}

int64_t strongestPower(const Call& call, const Json& user, std::string_view group, size_t count) {
    std::vector<int64_t> powers;
    for (const Json& unit : user[group].items())
        powers.push_back(powerOf(call, unit));
    std::ranges::sort(powers, std::greater());
    // With fewer units than asked for, the sum covers those there are.
    powers.resize(std::min(powers.size(), count));
    return std::accumulate(powers.begin(), powers.end(), int64_t{0});
}

// Works on a clone, so the derived members added for the battle do not end up in the player's
// saved unit.
Json battleRecord(const Call& call, const Json& unit) {
    const int id = unit["id"].asInt();
    const Json description = call.describe("hero", id);
    Json record = unit.clone();
    record.set("type", description["type"]).set("scale", description["scale"]);
    if (!isTitan(call, id)) {
        const BattleStats stats = heroStats(call, unit);
        // The same stats serve both the power and the record, which spares a second walk through
        // the static data.
        return record.set("power", heroPower(call, unit, stats))
            .set("skin", unit["currentSkin"])
            .merge(stats.serialize());
    }
    const BattleStats stats = titanStats(call, unit);
    record.set("power", titanPower(call, stats));
    // A titan's skills are never raised; they all come with it.
    for (const auto& [skill, tier] : skillsOf(call, id))
        record.objectAt("skills").set(skill, unit["level"]);
    return record.set("element", call.describe("titan", id)["element"]).merge(stats.serialize());
}

// Fails with "NotFound" if the user lacks one of the units. The result is keyed by unit id, which
// is why the ids must be distinct.
Json battleTeam(const Call& call, const Json& user, const std::vector<int>& ids) {
    requireTeam(ids);
    Json team = Json::object();
    for (int id : ids)
        team.set(
            id, battleRecord(call, ownedUnit(user, kindOf(call, id), id)).merge(spiritStats(call, user, id)));
    return team;
}

void requireTeam(const std::vector<int>& ids) {
    require(!ids.empty() && ids.size() <= TEAM_SIZE, "InvalidArgument", "a team has one to five units");
    // A sorted copy brings equal ids side by side, as 3, 7, 3 becomes 3, 3, 7, and leaves the
    // caller's order as it is.
    std::vector<int> sorted = ids;
    std::ranges::sort(sorted);
    require(std::ranges::adjacent_find(sorted) == sorted.end(), "InvalidArgument", "a unit is named twice");
}

void requireHeroes(const Call& call, const std::vector<int>& ids, std::string_view mode) {
    for (int id : ids)
        require(call.describe("hero", id)["type"] == "hero", "InvalidArgument",
                concat("only heroes fight ", mode));
}

void requireRecommendedHeroes(const std::vector<int>& ids, const Json& boss) {
    const std::vector<int> recommended = boss["recommendedHeroes"].asInts();
    require(std::ranges::all_of(ids, [&](int id) { return contains(recommended, id); }), "NotAvailable",
            "a hero who does not fight this boss is in the team");
}

// Replaces the team saved under this key. The ids are not checked here, so a caller checks them
// first.
void saveTeam(Call& call, std::string_view key, const std::vector<int>& ids) {
    call.player.objectAt("teams").set(key, ids);
}

void saveTeams(Call& call, std::string_view key, const std::vector<std::vector<int>>& teams) {
    call.player.objectAt("teams").set(key,
                                      mapped(teams, [](const std::vector<int>& ids) { return Json(ids); }));
}

Json ownedHero(const Call& call, int id) {
    return ownedUnit(call.player, HERO, id);
}

Json ownedTitan(const Call& call, int id) {
    return ownedUnit(call.player, TITAN, id);
}

// Power and spirit stats are added to a clone, so the answer carries them and the saved units do
// not.
Json listUnits(Call& call, std::string_view group) {
    Json units = call.player.objectAt(group).clone();
    for (Json unit : units.items())
        unit.set("power", powerOf(call, unit)).merge(spiritStats(call, call.player, unit["id"].asInt()));
    return units;
}

// Ownership is checked first, so that a player is not charged for a unit he already has. The price
// is that of the lowest star in the unit's table, where makeUnit starts too.
void summon(Call& call, int id) {
    const Kind& kind = kindOf(call, id);
    require(!call.player[kind.group][id], "AlreadyOwned", concat("the player has ", kind.name, " ", id));
    chargeStar(call, id, lowestKey(starsOf(call, id)), "summon");
    grant(call, resource(kind.name, id, 1));
}

// The fragment part of what summon charges, read from the same grade.
int summonFragments(const Call& call, int id) {
    return gradeOf(call, id, lowestKey(starsOf(call, id)))["summonFragmentCost"].asInt();
}

// The next star must exist before anything is charged; the unit changes only after the charge.
void evolve(Call& call, Json unit) {
    const int id = unit["id"].asInt();
    const int star = unit["star"].asInt() + 1;
    require(starsOf(call, id)[star].hasValue(), "MaxLevel", "the unit has all its stars");
    chargeStar(call, id, star, "evolve");
    unit.set("star", star);
}

namespace {

/// The most experience that the player's team level lets the unit hold.
double experienceCap(const Call& call, const Json& unit) {
    const Kind& kind = kindOf(call, unit["id"].asInt());
    const int topLevel = teamLevelRow(call)[kind.levelCap].asInt();
    const Json beyond = levelRow(call, kind, topLevel + 1);
    // The cap is one point short of the level after the top one: if that level starts at 1000, a
    // unit can hold 999. At the end of the table there is no such row, and the cap is where the
    // last level starts.
    return beyond ? beyond["exp"].asNumber() - 1 : levelRow(call, kind, topLevel)["exp"].asNumber();
}

} // namespace

// Checks and charges the potions the call names and returns their whole experience, leaving the
// unit as it was. The result may overshoot the cap; addExperience cuts it.
double drinkPotions(Call& call, const Json& unit, std::string_view rewardType) {
    const int id = call.intArg("libId");
    const int amount = call.intArg("amount");
    const Json potion = describeItem(call, "consumable", id);
    require(potion["rewardType"] == rewardType && amount > 0, "InvalidArgument",
            "those potions give no such experience");
    const double experience = unit["xp"].asNumber();
    const double cap = experienceCap(call, unit);
    require(experience < cap, "MaxLevel", "the unit has all the experience that the team's level allows");
    // The last potion must still be of use. With 900 experience, a cap of 999 and potions of 50,
    // two pass because 950 is below the cap, but three are refused because two already reach 1000.
    require(experience + (amount - 1) * potion["rewardAmount"].asNumber() < cap, "MaxLevel",
            "fewer of those potions bring the unit to the team's cap");
    charge(call, resource("consumable", id, amount));
    return potion["rewardAmount"].asNumber() * amount;
}

void addExperience(Call& call, Json unit, double amount) {
    // The gain stops at the cap, but a unit already above it keeps what it has: 900 plus 150 under
    // a cap of 999 gives 999, while 1200 stays 1200.
    const double total =
        std::max(unit["xp"].asNumber(), std::min(unit["xp"].asNumber() + amount, experienceCap(call, unit)));
    const Kind& kind = kindOf(call, unit["id"].asInt());
    // The level is derived from the new experience, so the two cannot drift apart, and one gain
    // can pass several levels.
    unit.set("xp", total)
        .set("level", stepReached(call.content().steps("level", kind.name, "exp"), total)["level"]);
}

// Units come before experience, so a reward that holds both a new hero and his experience raises
// him at once. A unit already owned stays as it is, and experience for a unit the player lacks is
// dropped.
void grantUnits(Call& call, const Json& reward) {
    for (const Kind& kind : {HERO, TITAN}) {
        for (const std::string& id : reward[kind.name].keys())
            if (!call.player[kind.group][id])
                call.player.objectAt(kind.group).set(id, makeUnit(call, Json(id).asInt()));
        for (const auto& [id, amount] : reward[kind.experience].members())
            if (const Json unit = call.player[kind.group][id])
                addExperience(call, unit, amount.asNumber());
    }
}

// Each fragment is one level of its skin. Fragments for a hero the player lacks stay in the
// inventory until a later call finds him there.
void applySkinFragments(Call& call) {
    Json fragments = call.player["inventory"]["fragmentSkin"];
    for (const auto& [id, amount] : fragments.members()) {
        const Json skin = call.describe("skin", Json(id).asInt());
        if (Json hero = call.player["heroes"][skin["heroId"].asInt()]) {
            const double level = hero["skins"][id].asNumber() + amount.asNumber();
            // Levels beyond the top are cut and the fragments go all the same; payment for such a
            // surplus is worked out in withSkinsSettled.
            hero.objectAt("skins").set(id, std::min<double>(level, skin["statData"]["levels"].size()));
            fragments.remove(id);
        }
    }
}

Json withSkinsSettled(Call& call, const Json& reward) {
    return withSkinsSettled(call, reward, call.player);
}

// Swaps the skin fragments that the owner's heroes have no room for against the price of the
// skin's top level. The reward passed in stays unchanged, and fragments for a hero the owner lacks
// stay as they are.
Json withSkinsSettled(Call& call, const Json& reward, const Json& owner) {
    Json settled = reward.clone();
    for (const auto& [id, amount] : reward["fragmentSkin"].members()) {
        const Json skin = call.describe("skin", Json(id).asInt());
        const Json hero = owner["heroes"][skin["heroId"].asInt()];
        if (!hero)
            continue;
        const int top = static_cast<int>(skin["statData"]["levels"].size());
        const int room = std::max(0, top - hero["skins"][id].asInt());
        // With a top of 60, a skin at 58 and 5 fragments, there is room for 2; the other 3 become
        // three times the cost of level 60.
        const int surplus = amount.asInt() - room;
        if (surplus <= 0)
            continue;
        // Fetched anew for each skin, because the sum below puts another object in the place of
        // the settled reward.
        Json fragments = settled.objectAt("fragmentSkin");
        if (room > 0)
            fragments.set(id, room);
        else
            fragments.remove(id);
        if (fragments.empty())
            settled.remove("fragmentSkin");
        settled =
            sum(settled, times(findRecord(skin["statData"]["levels"], "level", Json(top))["cost"], surplus));
    }
    return settled;
}

} // namespace velmora::sandbox
