#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace velmora {
class Json;
}

namespace velmora::battle {

enum class MainStat { none, intelligence, agility, strength };

/// `MainStat::none` for a name that is not an attribute's.
MainStat mainStatFromString(std::string_view name);
std::string_view toString(MainStat stat);

/// The thirteen stats that equipment, stars, runes and skins add up to.
struct BattleStats {
    double intelligence = 0;
    double agility = 0;
    double strength = 0;
    /// Hit points before the share that comes from strength.
    int hp = 0;
    double physicalAttack = 0;
    double magicPower = 0;
    double armor = 0;
    double magicResist = 0;
    double lifesteal = 0;
    double physicalCritChance = 0;
    double dodge = 0;
    double armorPenetration = 0;
    double magicPenetration = 0;

    static BattleStats fromRawData(const Json& raw);
    /// The member `stat` of `object` if it is a number other than 0, else `defaultValue`.
    static double readStat(const Json& object, std::string_view stat, double defaultValue = 0);

    void nullify() { *this = {}; }
    void add(const BattleStats& other) { addMultiply(other, 1); }
    void addMultiply(const BattleStats& other, double factor);
    void multiply(double factor);
    /// Rounds every stat but `hp` to hundredths.
    void round();

    /// Adds what the three attributes give to attack, hp and the defences.
    void processBaseStats(MainStat mainStat);
    double getMainStatValue(MainStat mainStat) const;
    int getFullHp() const;

    std::optional<double> getStat(std::string_view name) const;
    /// Does nothing for a name that is not a stat's.
    void addBuff(std::string_view name, double addition);

    /// The stats that are not 0, by name.
    Json serialize() const;
    /// The first of those, without making them all: what a weapon raises.
    std::optional<std::pair<std::string_view, double>> firstNonZero() const;
    std::string toString() const;

    bool operator==(const BattleStats&) const = default;
};

/// The stats of a unit in battle: the common thirteen, its main attribute and three of battle only.
struct HeroStats : BattleStats {
    static constexpr int DEFAULT_MAX_ENERGY = 1000;
    static constexpr int INFINITE_HP = 10000000;

    MainStat mainStat = MainStat::none;
    double anticrit = 0;
    double antidodge = 0;
    double accuracy = 0;

    /// A block that is zero but for one stat.
    static HeroStats buff(std::string_view name, double addition);
    static HeroStats fromRawData(const Json& raw);
    /// The block derived from three bare attributes.
    static HeroStats fromBaseStats(double intelligence, double agility, double strength, MainStat mainStat);

    void processHeroStats();
    /// Copies everything, except the main stat in the oldest battles.
    void copyFromHeroStats(const HeroStats& other);
    /// Takes the common stats, clears the three of battle only and keeps the main stat.
    void copyFrom(const BattleStats& other);

    std::optional<double> getStat(std::string_view name) const;
    void addBuff(std::string_view name, double addition);
    /// Raises attack, magic power, hp and lifesteal to at least 0.
    void checkCap();
    /// Raises the three attributes to at least 0.
    void checkBaseCap();

    Json serialize() const;
    /// Every field, zeros included, as a battle description holds it.
    Json toJSON() const;
    std::string toString() const;

    bool operator==(const HeroStats&) const = default;
};

/// A titan's element and the stats that go with it.
struct ElementStats {
    static constexpr const char* MISSING = "the unit has no element";

    /// "earth", "fire" or "water"; empty for none.
    std::string element;
    double elementAttack = 0;
    double elementArmor = 0;
    double elementSpiritPower = 0;
    int elementSpiritLevel = 0;
    int elementSpiritStars = 0;

    /// Earth counters water, fire counters earth, water counters fire.
    static bool stringIsCounterToString(std::string_view element, std::string_view target);
    bool isCounterTo(const ElementStats& target) const;

    /// Copies the numbers and keeps the element.
    void copyFrom(const ElementStats& other);
    void add(const ElementStats& other);
    /// Clears attack, armor and spirit power.
    void nullify();

    Json serialize() const;
    Json toJSON() const;
    std::string toString() const;
};

/// Percentages by which a battle's environment raises the stats of a team.
struct PercentBuffData {
    double armor = 0;
    double magicResist = 0;
    double physicalAttack = 0;
    double magicPower = 0;
    double allAttacks = 0;

    /// Reads the "percentBuff_" members of a team's effects object; nothing when it has none.
    static std::optional<PercentBuffData> fromEffects(const Json& effectsObject);

    void apply(BattleStats& stats) const;
};

} // namespace velmora::battle
