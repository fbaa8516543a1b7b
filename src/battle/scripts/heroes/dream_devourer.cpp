// A spirit that seizes one enemy and feeds on it. The fixed edition also halts a victim in mid-push.

#include "battle/scripts/common/common.h"

namespace velmora::battle {
namespace {

enum class Edition { plain, fixed };

template <Edition edition>
constexpr const char* HOLD = edition == Edition::fixed ? "DreamDevourerUltFixed" : "DreamDevourerUlt";

template <Edition edition>
struct UltDreamDevourer : SkillScript {
    BattleSkillDescription* modifier = nullptr;

    void modify(BattleSkillDescription& desc) override { modifier = &desc; }

    void applyCast(SkillCast& cast) override {
        if (!randomEnemyOrStop(cast))
            return;
        const int ticks = cast.skill->hits;
        const int burn = modifier ? skillInt(cast.skillPrimeValue(*modifier)) : 0;
        const double extra = modifier ? cast.skillSecondaryValue(*modifier) : 0;
        // A little early, so that the last tick does not race the effect's end.
        const double delay = cast.skill->duration / ticks - (sinceVersion(102) ? 0.01 : 0);
        cast.effect(HOLD<edition>, {delay, ticks, burn, extra});
    }
};

/// Holds the victim and the caster; it ends with the cast, and the cast with it.
template <Edition edition>
struct EffectDreamDevourerUlt : EffectScript {
    double delay = effect.readParamNumber();
    int ticks = effect.readParamInt();
    /// Over all ticks.
    double energyBurn = effect.readParamNumber();
    double additionalDamage = effect.readParamNumber();

    explicit EffectDreamDevourerUlt(Effect& owner) : EffectScript(owner) {
        effect.hooks.removed = {&cast, &SkillCast::stop};
        effect.deferredSequence(delay, ticks, {this, &EffectDreamDevourerUlt::onTick},
                                {&effect, &Effect::dispose});

        holdBearer(effect);
        effect.block(target().canUseSkills);
        if (edition == Edition::fixed)
            target().setVelocity(0);

        Hero& hero = cast.caster();
        hero.setVelocity(0);
        effect.block(hero.canMove, hero.skills->canCast);
        cast.addOnStop({&effect, &Effect::cancel});
    }

    void onTick() {
        cast.primeDamageCurrentAdd(target(), additionalDamage);
        if (energyBurn != 0)
            target().decreaseEnergyWithText(skillInt(energyBurn / ticks), &cast);
    }
};

} // namespace

void registerDreamDevourerScripts(ScriptTable& table) {
    table.skill<UltDreamDevourer<Edition::plain>>("UltDreamDevourer");
    table.skill<UltDreamDevourer<Edition::fixed>>("UltDreamDevourerFixed");
    table.effect<EffectDreamDevourerUlt<Edition::plain>>(HOLD<Edition::plain>);
    table.effect<EffectDreamDevourerUlt<Edition::fixed>>(HOLD<Edition::fixed>);
}

} // namespace velmora::battle
