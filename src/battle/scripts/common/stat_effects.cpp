// Effects that change a unit's numbers: its speeds, its stats, and its hp over time.

#include "base/strings.h"
#include "battle/core/exception.h"
#include "battle/scripts/common/common.h"

namespace velmora::battle {
namespace {

/// Hastes add up: two of 1.5 make 2.
void hasten(Effect& effect, Hero& unit, double factor) {
    unit.skills->castSpeed.flatMultiply(factor, &effect);
    unit.speed.flatMultiply(factor, &effect);
}

template <class Record>
Record readBuff(Effect& effect) {
    const Record* record = effect.nextParam().as<Record>();
    if (!record) {
        throw Exception(ExceptionType::ArgumentError, "bad buff param");
    }
    return *record;
}

/// Speeds up casting and walking. Parameter: the factor.
struct EffectAttackSpeed : EffectScript {
    explicit EffectAttackSpeed(Effect& effect) : EffectScript(effect) {
        hasten(effect, target(), effect.readParamNumber());
    }
};

/// Speeds up casting. Parameter: the factor.
struct EffectAttackSpeedOnly : EffectScript {
    explicit EffectAttackSpeedOnly(Effect& effect) : EffectScript(effect) {
        target().skills->castSpeed.flatMultiply(effect.readParamNumber(), &effect);
    }
};

/// Sets casting and walking to the skill's prime value in percent.
struct EffectSpeed : EffectScript {
    explicit EffectSpeed(Effect& effect) : EffectScript(effect) {
        hasten(effect, target(), cast.primeValue() / 100);
    }
};

/// Slows casting and walking; two of 0.5 make 0.25. Parameter: the factor.
struct EffectFreeze : EffectScript {
    explicit EffectFreeze(Effect& effect) : EffectScript(effect) {
        const double factor = effect.readParamNumber();
        target().skills->castSpeed.multiply(factor, &effect);
        target().speed.multiply(factor, &effect);
    }
};

/// Adds to the base stats. Parameter: a `HeroStats`.
struct EffectBuff : EffectScript {
    HeroStats buff = readBuff<HeroStats>(effect);

    explicit EffectBuff(Effect& effect) : EffectScript(effect) {
        effect.hooks.updateHeroStats = [this](HeroStats& stats) { stats.add(buff); };
    }
};

/// Scales the derived stats. Parameter: a `PercentBuffData`.
struct EffectPercentBuff : EffectScript {
    PercentBuffData data = readBuff<PercentBuffData>(effect);

    explicit EffectPercentBuff(Effect& effect) : EffectScript(effect) {
        if (BattleLog::doLog()) {
            BattleLog::logString(concat("PercentBuffData ", data.allAttacks, " ", data.armor, " ",
                                        data.magicPower, " ", data.magicResist, " ", data.physicalAttack));
        }
        effect.hooks.updateHeroProcessedStats = [this](HeroStats& stats) { data.apply(stats); };
    }
};

/// Every physical hit of the unit misses.
struct EffectBlindness : EffectScript {
    explicit EffectBlindness(Effect& effect) : EffectScript(effect) {
        effect.hooks.updateHeroStats = [](HeroStats& stats) { stats.accuracy -= 100; };
    }
};

/// Burns energy and is gone. Parameter: how much.
struct EffectDecreaseEnergy : EffectScript {
    explicit EffectDecreaseEnergy(Effect& effect) : EffectScript(effect) {
        target().decreaseEnergyWithText(skillInt(effect.readParamNumber()), &cast);
        effect.cancel();
    }
};

/// Hands out a total in ticks, the larger shares first. Parameters: the total, the number of ticks.
struct EffectOverTime : EffectScript {
    using EffectScript::EffectScript;

    int total = skillInt(effect.readParamNumber());
    int ticksTotal = skillInt(effect.readParamNumber());
    int ticks = ticksTotal;

    virtual void deal(int share) = 0;

    void tickEvery(double delay) {
        effect.deferredActionIfNotDisposed(delay, [this, delay] {
            if (ticks <= 0) {
                effect.dispose();
                return;
            }
            --ticks;
            deal(skillInt((static_cast<double>(total) + ticks) / ticksTotal));
            tickEvery(delay);
        });
    }
};

struct EffectDot : EffectOverTime {
    explicit EffectDot(Effect& effect) : EffectOverTime(effect) { tickEvery(0.5); }

    void deal(int share) override { target().damageOverTime(share, cast); }
};

/// Third parameter: the seconds between ticks.
struct EffectHealOverTime : EffectOverTime {
    explicit EffectHealOverTime(Effect& effect) : EffectOverTime(effect) {
        tickEvery(effect.readParamNumber());
    }

    void deal(int share) override { target().heal(share, cast); }
};

/// Deals the skill's "damage" parameter twice a second for as long as it lasts.
struct EffectPoison : EffectScript {
    static constexpr double DELAY = 0.501;

    int damagePerTick = 0;

    explicit EffectPoison(Effect& effect) : EffectScript(effect) {
        const Json damage = cast.skill->getCalculatedParams()["damage"];
        if (!damage.hasValue()) {
            throw Exception(ExceptionType::ArgumentError,
                            "the effect Poison needs a skill with a \"damage\"");
        }
        damagePerTick = damage.asInt();
        effect.deferredAction(DELAY, {this, &EffectPoison::tick});
    }

    void tick() {
        target().damageOverTime(damagePerTick, cast);
        effect.deferredActionIfNotDisposed(DELAY, {this, &EffectPoison::tick});
    }
};

} // namespace

void registerStatEffects(ScriptTable& table) {
    table.effect<EffectAttackSpeed>("AttackSpeed");
    table.effect<EffectAttackSpeedOnly>("AttackSpeedOnly");
    table.effect<EffectSpeed>("Speed");
    table.effect<EffectFreeze>("Freeze");
    table.effect<EffectBuff>("Buff");
    table.effect<EffectPercentBuff>("PercentBuff");
    table.effect<EffectBlindness>("Blindness");
    table.effect<EffectDecreaseEnergy>("DecreaseEnergy");
    table.effect<EffectDot>("Dot");
    table.effect<EffectHealOverTime>("HealOverTime");
    table.effect<EffectPoison>("Poison");
}

} // namespace velmora::battle
