#pragma once

#include "base/json.h"

#include <array>
#include <string>
#include <string_view>

namespace velmora::battle {

/// What one unit dealt and took, for the statistics window.
struct BattleHeroStatistics {
    int damageDealt = 0;
    int physicalDamageDealt = 0;
    int magicDamageDealt = 0;
    /// Damage dealt by the skills of tiers 0 to 3.
    std::array<int, 4> damageBySkill{};
    int damageRecieved = 0;
    int physicalDamageRecieved = 0;
    int magicDamageRecieved = 0;
    int physicalDamageResisted = 0;
    int magicDamageResisted = 0;
    int damageResisted = 0;
    int physicalDamageAbsorbed = 0;
    int magicDamageAbsorbed = 0;
    int damageMissed = 0;
    int damageDodged = 0;
    int healingDealt = 0;
    double healingReceived = 0;
    double energyGained = 0;
    double energySpent = 0;

    std::string toString() const;
};

/// What a team's titan spirit dealt and took.
struct BattleTeamStatistics {
    /// The spirit's element once it was activated.
    std::string titanSpirit;
    int titanSpiritDamageDealt = 0;
    int titanSpiritDamageRecieved = 0;
    int titanSpiritHealDealt = 0;
};

/// What of a unit survives from one battle to the next, and what the server checks.
struct HeroState {
    static constexpr const char* MISSING = "the unit has no state before it has fought";
    static constexpr int DEAD_HP = 0;
    /// The hp of a unit that has none, such as a pet.
    static constexpr int NO_HP = -1;
    static constexpr int DEFAULT_HP = -2;

    int hp;
    double energy;
    bool isDead;
    /// Named values that scripts keep across battles; absent until the first is set.
    Json flags;
    BattleHeroStatistics statistics;

    explicit HeroState(int hp, double energy = 0, bool isDead = false)
        : hp(hp), energy(energy), isDead(isDead) {}

    static HeroState fromRawData(const Json& raw);
    static HeroState invalid() { return HeroState(DEAD_HP, 1000, true); }

    void setValue(std::string_view name, Json value);
    /// 0 for a name that was never set.
    double getValue(std::string_view name) const;

    void setDead();
    /// Copies hp, energy and `isDead` into `target`.
    void apply(HeroState& target) const;

    bool keepsTeamFromDefeat() const { return hp != NO_HP; }
    /// Whether a battle's result lists this state.
    bool doSerialize() const { return !isDead && hp != NO_HP; }

    /// Compares with a state of a stored result, which is null for a unit that the result leaves out.
    bool equalRaw(const Json& rawState) const;
    bool equal(const HeroState& other) const;

    Json serialize() const;
};

} // namespace velmora::battle
