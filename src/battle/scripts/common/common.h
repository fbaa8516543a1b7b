#pragma once

#include "battle/scripts/common/fx.h"
#include "battle/skills/scripting.h"

// The common scripts that other scripts, or the client, reach into. Find an effect's with
// `effect->script<EffectShield>()` and a skill's with `dynamic_cast` on its `behaviorProvider`.

namespace velmora::battle {

/// How far the caster's weapon reaches: its auto attack's range plus the skill's area.
double meleeReach(const SkillCast& cast);
void selectInMeleeReach(SkillCast& cast);
/// For `startCast`: just before the blow, shoves away whoever stands too close. A push ends by itself
/// after 0.1 s; `effectDuration` is the time limit that its effect gets besides.
void shoveBeforeBlow(SkillCast& cast, double effectDuration = 0.1);
/// Shows the skill's first fx, that far ahead of the caster.
void showSwing(const SkillCast& cast, double offset = 0);

/// Does nothing by itself; other scripts act through its cast, so that what they do stems from this skill.
struct PassiveSkill : SkillScript {
    SkillCast* skillCast = nullptr;

    void initCast(SkillCast& cast) override { skillCast = &cast; }
};

/// Hands its description to the script of the unit's skill of another tier, which reads its values.
struct ValueSkillModifier : SkillScript {
    int tier = 0;

    void tuning(const Tuning& field) override { field("tier", tier); }
    void initCast(SkillCast& cast) override { cast.caster().skills->modifySkill(tier, *cast.skill); }
};

/// A modifier that also lends the modified script a cast for its area effects.
struct ValueSkillModifierWithArea : ValueSkillModifier {
    SkillCast* skillCast = nullptr;

    void initCast(SkillCast& cast) override {
        skillCast = &cast;
        ValueSkillModifier::initCast(cast);
    }
};

/// Lifts the unit out of the fight. Parameter: the seconds until it is highest.
struct EffectLevitation : EffectScript {
    double highPointTime = effect.readParamNumber();

    explicit EffectLevitation(Effect& effect);
};

/// Absorbs damage before armor and resistance. Parameters: its hp, and the `DamageType` that it stops.
struct EffectShield : EffectScript {
    AbsorbPool pool{effect.readParamInt()};
    DamageType damageType = DamageType::NONE;

    explicit EffectShield(Effect& effect);
    std::optional<double> getVisibleProgress() const override { return pool.progress(); }
};

/// Ends another effect after some hits, and ends with it. Parameters: that `Effect*`, and the hits.
class EffectDurabilityByHit : public EffectScript {
public:
    static constexpr double NOTCH_VALUE = 10000;

    explicit EffectDurabilityByHit(Effect& effect);

    void refill() { _hits = _maxHits; }
    std::optional<double> getVisibleProgress() const override { return NOTCH_VALUE * _hits; }
    std::optional<double> getVisibleProgressMaxValue() const override { return NOTCH_VALUE * _maxHits; }

private:
    Effect& _targetEffect = *effect.readParam<Effect*>();
    int _maxHits = effect.readParamInt();
    int _hits = _maxHits;
};

/// Shows how much of its duration has passed.
class EffectTimeProgressIncrease : public EffectScript {
public:
    using EffectScript::EffectScript;

    std::optional<double> getVisibleProgress() const override;
    void disposeWithEffect(Effect& other) { other.onRemove.add({&effect, &Effect::remove}); }

private:
    double _initialTime = effect.now();
    double _duration = effect.getDurationLeft();
};

/// Shows how much of its duration is left.
class EffectTimeProgressDecrease : public EffectTimeProgressIncrease {
public:
    using EffectTimeProgressIncrease::EffectTimeProgressIncrease;

    std::optional<double> getVisibleProgress() const override {
        return 1 - *EffectTimeProgressIncrease::getVisibleProgress();
    }
};

/// Tells the client how long to let the unit celebrate. Parameter: the seconds.
struct EffectWinAnimationDuration : EffectScript {
    using EffectScript::EffectScript;

    double duration = effect.readParamNumber();
};

} // namespace velmora::battle
