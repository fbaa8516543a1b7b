#pragma once

#include "battle/data/action.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// The records of the battle log. A hero is its id, negated for a defender and 0 for none; a skill is its
// tier. Each record lists its fields once, in `fields`, which both the writer and the reader walk.

namespace velmora::battle {

/// Why a damage was not applied.
enum class DamageEventType : std::uint8_t { TYPE_NULL, TYPE_MISS, TYPE_DODGE, TYPE_ZERO };

struct BattleLogEventString {
    std::string string;
    void fields(auto& io) { io.text(string); }
};

struct BattleLogEventHero {
    int heroId = 0;
    void fields(auto& io) { io.int16(heroId); }
};

struct BattleLogEventHeroInput : BattleLogEventHero {};
struct BattleLogEventHeroUlt : BattleLogEventHero {};
struct BattleLogEventHeroUltImmediate : BattleLogEventHero {};
struct BattleLogEventHeroUltImmediateInterrupting : BattleLogEventHero {};
struct BattleLogEventHeroDead : BattleLogEventHero {};

struct BattleLogEventInputAuto {
    bool attackers = false;
    void fields(auto& io) { io.flag(attackers); }
};

struct BattleLogEventHeroSkillCast {
    int heroId = 0;
    int skillTierId = 0;
    void fields(auto& io) { io.int16(heroId).byte(skillTierId); }
};

struct BattleLogEventTimesUp {
    std::vector<int> attackers;
    std::vector<int> defenders;
    void fields(auto& io) { io.team(attackers).team(defenders); }
};

struct BattleLogEventTeamEmpty {
    bool attackersEmpty = false;
    void fields(auto& io) { io.flag(attackersEmpty); }
};

struct BattleLogEventHeroMove {
    int heroId = 0;
    double speed = 0;
    double position = 0;
    void fields(auto& io) { io.int16(heroId).thousandths(speed).thousandths(position); }
};

struct BattleLogEventHeroHp {
    int heroId = 0;
    int oldValue = 0;
    int delta = 0;
    void fields(auto& io) { io.int16(heroId).int32(oldValue).int32(delta); }
};

struct BattleLogEventHeroEnergy {
    int heroId = 0;
    double oldValue = 0;
    double delta = 0;
    void fields(auto& io) { io.int16(heroId).float32(oldValue).float32(delta); }
};

/// Something that the skill `sourceSkillId` of `hero2Id` did to an effect on `heroId`.
struct BattleLogEventEffectBySkill {
    int heroId = 0;
    int hero2Id = 0;
    std::string effect;
    int sourceSkillId = 0;
    void fields(auto& io) { io.int16(heroId).int16(hero2Id).text(effect).byte(sourceSkillId); }
};

struct BattleLogEventHeroEffect : BattleLogEventEffectBySkill {};
struct BattleLogEventHeroEffectCancel : BattleLogEventEffectBySkill {};

struct BattleLogEventHeroEffectRemove {
    int heroId = 0;
    std::string effect;
    void fields(auto& io) { io.int16(heroId).text(effect); }
};

/// `heroId` dealt it to `hero2Id`.
struct BattleLogEventHeroDamage {
    int heroId = 0;
    int hero2Id = 0;
    int sourceSkillTier = 0;
    int resultValue = 0;
    int sourceValue = 0;
    DamageType damageType = DamageType::NONE;
    void fields(auto& io) {
        io.int16(heroId).int16(hero2Id).byte(sourceSkillTier);
        io.int32(resultValue).int32(sourceValue).damageType(damageType);
    }
};

/// The outcome of the damage whose record stands just before it.
struct BattleLogEventHeroDamageEvent {
    DamageEventType type = DamageEventType::TYPE_NULL;
    void fields(auto& io) { io.outcome(type); }
};

struct BattleLogEventCustomHeroInput {
    int heroId = 0;
    int actionId = 0;
    void fields(auto& io) { io.int16(heroId).byte(actionId); }
};

struct BattleLogEventTeamInput {
    bool attackers = false;
    int actionId = 0;
    void fields(auto& io) { io.flag(attackers).byte(actionId); }
};

/// A record's position in this list is its id in the byte stream.
using BattleLogRecord =
    std::variant<BattleLogEventString, BattleLogEventHeroInput, BattleLogEventInputAuto,
                 BattleLogEventHeroSkillCast, BattleLogEventHeroUlt, BattleLogEventHeroUltImmediate,
                 BattleLogEventHeroUltImmediateInterrupting, BattleLogEventTimesUp, BattleLogEventTeamEmpty,
                 BattleLogEventHeroDead, BattleLogEventHeroMove, BattleLogEventHeroHp,
                 BattleLogEventHeroEnergy, BattleLogEventHeroEffect, BattleLogEventHeroEffectRemove,
                 BattleLogEventHeroEffectCancel, BattleLogEventHeroDamage, BattleLogEventHeroDamageEvent,
                 BattleLogEventCustomHeroInput, BattleLogEventTeamInput>;

/// Names heroes and skills in the long texts of events; by their numbers, unless a tool knows better.
class BattleLogNameResolver {
public:
    virtual ~BattleLogNameResolver() = default;

    virtual std::string hero(int heroId) const;
    virtual std::string skill(int skillTierId, int heroId) const;
};

/// One record of a log that was read, with its time in seconds.
struct BattleLogEvent {
    static constexpr std::uint8_t TIME_BLOCK_ID = 255;

    double time = 0;
    BattleLogRecord record;

    std::string toStringShort() const;
    std::string toString(const BattleLogNameResolver& names) const;
};

} // namespace velmora::battle
