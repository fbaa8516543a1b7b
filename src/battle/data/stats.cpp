/*
 * Holds the arithmetic of unit stats: reading them from JSON, deriving combat values from
 * strength, agility and intelligence, adding and scaling whole blocks, and writing them as JSON or
 * text. Two tables pair stat names with members, and the generic helpers walk them, so a stat
 * missing from a table is passed over by the operations that use it. Derivation adds to the values
 * already present and must therefore run once per block. Element stats and percentage buffs are
 * kept apart, and the buffs multiply whatever the block holds when they are applied.
 */
#include "battle/data/stats.h"

#include "base/json.h"
#include "battle/core/version.h"
#include "battle/data/stat_text.h"

#include <algorithm>
#include <array>

namespace velmora::battle {
namespace {

// Names and `MainStat` values are converted by position, so this order must match the enumerators.
constexpr std::array<std::string_view, 4> MAIN_STAT_NAMES{"null", "intelligence", "agility", "strength"};
constexpr double HP_PER_STRENGTH = 40;

/// A stat by name. `hp`, the one integer, has no `member`.
template <class Block>
struct Stat {
    std::string_view name;
    // Null stands for `hp`, which is an int and can't be reached through a pointer to a double
    // member.
    double Block::* member;

    double get(const Block& block) const { return member ? block.*member : block.hp; }
    void set(Block& block, double value) const {
        if (member) {
            block.*member = value;
        } else {
            block.hp = toInt32(value);
        }
    }
};

// Accuracy, anticrit and antidodge are not listed, so `addMultiply`, `multiply` and `round` leave
// them alone even when called on a `HeroStats`. The order matters too: `firstNonZero` reports the
// earliest entry.
constexpr Stat<BattleStats> BASE_STATS[] = {
    {"agility", &BattleStats::agility},
    {"armor", &BattleStats::armor},
    {"dodge", &BattleStats::dodge},
    {"magicPenetration", &BattleStats::magicPenetration},
    {"strength", &BattleStats::strength},
    {"physicalAttack", &BattleStats::physicalAttack},
    {"magicPower", &BattleStats::magicPower},
    {"armorPenetration", &BattleStats::armorPenetration},
    {"hp", nullptr},
    {"lifesteal", &BattleStats::lifesteal},
    {"physicalCritChance", &BattleStats::physicalCritChance},
    {"intelligence", &BattleStats::intelligence},
    {"magicResist", &BattleStats::magicResist},
};

// Repeats the names of the base table and adds accuracy, anticrit and antidodge; a new base stat
// has to be entered in both.
constexpr Stat<HeroStats> HERO_STATS[] = {
    {"agility", &HeroStats::agility},
    {"armor", &HeroStats::armor},
    {"dodge", &HeroStats::dodge},
    {"magicPenetration", &HeroStats::magicPenetration},
    {"anticrit", &HeroStats::anticrit},
    {"strength", &HeroStats::strength},
    {"physicalAttack", &HeroStats::physicalAttack},
    {"accuracy", &HeroStats::accuracy},
    {"magicPower", &HeroStats::magicPower},
    {"armorPenetration", &HeroStats::armorPenetration},
    {"hp", nullptr},
    {"lifesteal", &HeroStats::lifesteal},
    {"physicalCritChance", &HeroStats::physicalCritChance},
    {"antidodge", &HeroStats::antidodge},
    {"intelligence", &HeroStats::intelligence},
    {"magicResist", &HeroStats::magicResist},
};

template <class Block, std::size_t N>
Block readStats(const Stat<Block> (&stats)[N], const Json& raw) {
    // Each stat is read as `readStat` reads it, in one walk over the members rather than a search for each
    // stat, most of which a record lacks.
    Block block;
    // Clearing first makes a stat that the record lacks 0, whatever default the block gives it.
    for (const auto& stat : stats) {
        stat.set(block, 0);
    }
    raw.forEachMember([&](std::string_view name, const Json& value) {
        for (const auto& stat : stats) {
            // Comparing sizes first rejects most names cheaply and also keeps `front()` from being
            // called on an empty name.
            if (stat.name.size() == name.size() && stat.name.front() == name.front() && stat.name == name) {
                const double number = value.asNumber();
                // Negative numbers pass, while NaN fails both comparisons and becomes 0.
                stat.set(block, number > 0 || number < 0 ? number : 0);
                return;
            }
        }
    });
    return block;
}

// An unknown name gives no value, which callers can tell from a stat that is 0.
std::optional<double> statByName(const auto& stats, const auto& block, std::string_view name) {
    for (const auto& stat : stats) {
        if (stat.name == name) {
            return stat.get(block);
        }
    }
    return std::nullopt;
}

// An unknown name changes nothing and reports nothing.
void addByName(const auto& stats, auto& block, std::string_view name, double addition) {
    for (const auto& stat : stats) {
        if (stat.name == name) {
            stat.set(block, stat.get(block) + addition);
        }
    }
}

Json allStats(const auto& stats, const auto& block) {
    Json json = Json::object();
    for (const auto& stat : stats) {
        json.set(stat.name, stat.get(block));
    }
    return json;
}

// Only zeros are dropped; negative values are kept.
Json withoutZeros(const Json& numbers) {
    Json json = Json::object();
    for (const auto& [name, value] : numbers.members()) {
        if (value.asNumber() != 0) {
            json.set(name, value);
        }
    }
    return json;
}

std::string statLines(const Json& numbers) {
    std::string text;
    for (const auto& [name, value] : numbers.members()) {
        text += statLine(name, value.asNumber());
    }
    return text;
}

Json elementNumbers(const ElementStats& stats) {
    return Json::object({{"elementSpiritStars", stats.elementSpiritStars},
                         {"elementSpiritPower", stats.elementSpiritPower},
                         {"elementArmor", stats.elementArmor},
                         {"elementAttack", stats.elementAttack},
                         {"elementSpiritLevel", stats.elementSpiritLevel}});
}

template <class T>
void raiseToZero(T& value) {
    if (value < 0) {
        value = 0;
    }
}

} // namespace

// The match is exact, including case, and anything else gives `none`.
MainStat mainStatFromString(std::string_view name) {
    const auto found = std::ranges::find(MAIN_STAT_NAMES, name);
    return found == MAIN_STAT_NAMES.end() ? MainStat::none
                                          : static_cast<MainStat>(found - MAIN_STAT_NAMES.begin());
}

std::string_view toString(MainStat stat) {
    return MAIN_STAT_NAMES[static_cast<std::size_t>(stat)];
}

BattleStats BattleStats::fromRawData(const Json& raw) {
    return readStats(BASE_STATS, raw);
}

// A stored 0 is treated like a missing or NaN value and gives `defaultValue`; negative numbers are
// returned as they are.
double BattleStats::readStat(const Json& object, std::string_view stat, double defaultValue) {
    const double value = object[stat].asNumber();
    return value > 0 || value < 0 ? value : defaultValue;
}

void BattleStats::addMultiply(const BattleStats& other, double factor) {
    for (const auto& stat : BASE_STATS) {
        const double addition = stat.get(other) * factor;
        // The share of `hp` is made an integer before it is added, so the sum is one of whole
        // numbers. Other stats keep their fractions: armor 10 plus 5 at factor 0.5 gives 12.5.
        stat.set(*this, stat.get(*this) + (stat.member ? addition : toInt32(addition)));
    }
}

void BattleStats::multiply(double factor) {
    for (const auto& stat : BASE_STATS) {
        stat.set(*this, stat.get(*this) * factor);
    }
}

void BattleStats::round() {
    for (const auto& stat : BASE_STATS) {
        if (stat.member) {
            // Rounds to hundredths: 1.237 becomes 123.7, then 124, then 1.24. `hp` is skipped
            // because it is already whole.
            this->*stat.member = roundHalfUp(this->*stat.member * 100) / 100;
        }
    }
}

// With intelligence 10, agility 20, strength 30 and agility as main stat, physical attack gains 20
// + 40 = 60, `hp` 1200, armor 20, magic power 30 and magic resist 10. The three attributes stay
// unchanged, so a second call would add all of this again.
void BattleStats::processBaseStats(MainStat mainStat) {
    physicalAttack += getMainStatValue(mainStat) + agility * 2;
    hp = getFullHp();
    armor += agility;
    magicPower += intelligence * 3;
    magicResist += intelligence;
}

double BattleStats::getMainStatValue(MainStat mainStat) const {
    switch (mainStat) {
    case MainStat::intelligence: return intelligence;
    case MainStat::agility: return agility;
    // Strength also serves a unit whose main stat is `none`.
    default: return strength;
    }
}

// Expects `hp` without the share from strength. After `processBaseStats` that share is already
// included, and calling this would count it twice.
int BattleStats::getFullHp() const {
    return toInt32(hp + HP_PER_STRENGTH * strength);
}

std::optional<double> BattleStats::getStat(std::string_view name) const {
    return statByName(BASE_STATS, *this, name);
}

void BattleStats::addBuff(std::string_view name, double addition) {
    addByName(BASE_STATS, *this, name, addition);
}

Json BattleStats::serialize() const {
    return withoutZeros(allStats(BASE_STATS, *this));
}

// Goes by table order, not by size: with armor 5 and `hp` 100 and the rest 0, it returns armor.
std::optional<std::pair<std::string_view, double>> BattleStats::firstNonZero() const {
    for (const auto& stat : BASE_STATS) {
        if (const double value = stat.get(*this); value != 0)
            return std::pair(stat.name, value);
    }
    return std::nullopt;
}

std::string BattleStats::toString() const {
    return statLines(serialize());
}

HeroStats HeroStats::buff(std::string_view name, double addition) {
    HeroStats stats;
    stats.addBuff(name, addition);
    return stats;
}

HeroStats HeroStats::fromRawData(const Json& raw) {
    HeroStats stats = readStats(HERO_STATS, raw);
    const Json mainStat = raw["mainStat"];
    // The main stat may be a plain string or an object that holds it under `name`.
    stats.mainStat = mainStatFromString((mainStat.isObject() ? mainStat["name"] : mainStat).asString());
    return stats;
}

HeroStats HeroStats::fromBaseStats(double intelligence, double agility, double strength, MainStat mainStat) {
    // The three attributes are filled by position, so this depends on the order in which
    // `BattleStats` declares its first members.
    HeroStats stats{{intelligence, agility, strength}, mainStat};
    stats.processHeroStats();
    return stats;
}

// The main stat is counted once each into antidodge and anticrit, on top of its share in physical
// attack. Like the base step, this adds and must run once.
void HeroStats::processHeroStats() {
    processBaseStats(mainStat);
    antidodge += getMainStatValue(mainStat);
    anticrit += getMainStatValue(mainStat);
}

void HeroStats::copyFromHeroStats(const HeroStats& other) {
    // Saved before the assignment overwrites it. Below version 92 the unit keeps its own main
    // stat; from 92 on it takes the other's.
    const MainStat own = mainStat;
    *this = other;
    if (Version::current() < 92) {
        mainStat = own;
    }
}

// Builds a new block around `other`, so the main stat survives but accuracy, anticrit and
// antidodge return to their defaults.
void HeroStats::copyFrom(const BattleStats& other) {
    *this = {other, mainStat};
}

std::optional<double> HeroStats::getStat(std::string_view name) const {
    return statByName(HERO_STATS, *this, name);
}

void HeroStats::addBuff(std::string_view name, double addition) {
    addByName(HERO_STATS, *this, name, addition);
}

// Sets only lower bounds, and only for these four; other stats, such as armor, may stay negative.
void HeroStats::checkCap() {
    raiseToZero(magicPower);
    raiseToZero(physicalAttack);
    raiseToZero(hp);
    raiseToZero(lifesteal);
}

void HeroStats::checkBaseCap() {
    raiseToZero(strength);
    raiseToZero(intelligence);
    raiseToZero(agility);
}

// The second part repeats the base stats with the same values and contributes the three hero
// stats. The main stat is left out; `toJSON` includes it, along with zeros.
Json HeroStats::serialize() const {
    return BattleStats::serialize().merge(withoutZeros(allStats(HERO_STATS, *this)));
}

Json HeroStats::toJSON() const {
    const Json name = mainStat == MainStat::none ? Json(nullptr) : Json(battle::toString(mainStat));
    return allStats(HERO_STATS, *this).set("mainStat", name);
}

std::string HeroStats::toString() const {
    return concat("HeroStats  mainStat: ", battle::toString(mainStat), BattleStats::toString(),
                  statLines(allStats(HERO_STATS, *this)));
}

// The relation is a cycle: water counters fire, fire counters earth, earth counters water. Equal
// elements and other names never counter each other.
bool ElementStats::stringIsCounterToString(std::string_view element, std::string_view target) {
    return (element == "earth" && target == "water") || (element == "fire" && target == "earth") ||
           (element == "water" && target == "fire");
}

bool ElementStats::isCounterTo(const ElementStats& target) const {
    return stringIsCounterToString(element, target.element);
}

void ElementStats::copyFrom(const ElementStats& other) {
    // The unit's own element has to be saved, because the assignment replaces it along with the
    // numbers.
    std::string own = element;
    *this = other;
    element = std::move(own);
}

void ElementStats::add(const ElementStats& other) {
    elementAttack += other.elementAttack;
    elementArmor += other.elementArmor;
    elementSpiritPower += other.elementSpiritPower;
    elementSpiritLevel += other.elementSpiritLevel;
    elementSpiritStars += other.elementSpiritStars;
}

// The spirit's level and stars are kept.
void ElementStats::nullify() {
    elementAttack = elementArmor = elementSpiritPower = 0;
}

Json ElementStats::serialize() const {
    return withoutZeros(elementNumbers(*this));
}

Json ElementStats::toJSON() const {
    return elementNumbers(*this).set("element", element.empty() ? Json(nullptr) : Json(element));
}

std::string ElementStats::toString() const {
    return statLines(elementNumbers(*this));
}

std::optional<PercentBuffData> PercentBuffData::fromEffects(const Json& effectsObject) {
    const auto isBuff = [](const std::string& key) { return key.starts_with("percentBuff_"); };
    // One key with the prefix is enough for a result, even if it names none of the percentages
    // read below.
    if (std::ranges::none_of(effectsObject.keys(), isBuff)) {
        return std::nullopt;
    }
    const auto percent = [&](const char* stat) {
        return BattleStats::readStat(effectsObject, concat("percentBuff_", stat));
    };
    // Filled by position, so the order must follow the members of `PercentBuffData`.
    return PercentBuffData{percent("armor"), percent("magicResist"), percent("physicalAttack"),
                           percent("magicPower"), percent("allAttacks")};
}

// An attack's own percentage and `allAttacks` are added before multiplying: 200 with 10 and 20
// percent becomes 200 * 1.3 = 260, not 264. Each call scales the current values again.
void PercentBuffData::apply(BattleStats& stats) const {
    stats.armor *= 1 + armor / 100;
    stats.magicResist *= 1 + magicResist / 100;
    stats.physicalAttack *= (1 + physicalAttack / 100) + allAttacks / 100;
    stats.magicPower *= (1 + magicPower / 100) + allAttacks / 100;
}

} // namespace velmora::battle
