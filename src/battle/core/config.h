#pragma once

#include <string>
#include <vector>

namespace velmora {
class Json;
}

namespace velmora::battle {

/// The constants of one kind of battle.
struct BattleConfig {
    double battleDuration = 120;
    double leftBattleBorder = -100;
    double rightBattleBorder = 1100;
    double leftTeamStartPosition = 300;
    double rightTeamStartPosition = 700;
    double inTeamHeroInterval = 80;
    double heroSize = 25;
    double skillRangeOffset = 125;
    double skillRangeRangedOffset = 0;
    double defaultHeroSpeed = 160;
    double defaultAnimationDelay = 0.5;
    double defaultCastCooldown = 2;
    double maxGlobalCooldown = 0.85;
    double critMultiplier = 2;
    /// Share of a unit's maximum hp that one hit must exceed to stun it briefly.
    double stunRate = 0.2;
    int energyPerAttack = 100;
    double energyPerKill = 300;
    double energyHurtMultiplyer = 1;
    int defaultMaxEnergy = 1000;
    bool immediateAttackersUltimates = true;
    bool immediateDefendersUltimates = false;
    /// Skill behaviours whose hp bonus counts into a unit's initial hp.
    std::vector<std::string> passiveHpBuffs{"PveModifier", "PassiveSelfBuff", "PassiveAllyTeamBuff"};
    /// Effect idents that count as crowd control.
    std::vector<std::string> controllEffects{"silence", "stun",    "knockup",  "Silence",
                                             "Stun",    "Knockup", "StoneCage"};

    /// The defaults with every field that `overrides` names replaced. An unknown name is an error.
    static BattleConfig fromJson(const Json& overrides);
    /// Every field by its name, as `fromJson` reads them.
    Json toJson() const;

    bool operator==(const BattleConfig&) const = default;
};

} // namespace velmora::battle
