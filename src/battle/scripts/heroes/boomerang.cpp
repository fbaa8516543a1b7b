// A boomerang thrower who trades his own blood for speed and reach.

#include "battle/scripts/common/common.h"

namespace velmora::battle {
namespace {

// Three places must agree on this key: BoomerangBacklineMode applies the effect under it, the auto
// attack looks for it on the caster to choose its target, and the registration binds it to
// EffectTargetBackline.
constexpr const char* BACKLINE = "TargetBackline";

/// Throws at the nearest enemy, or the furthest in backline mode. A modifier makes both sides bleed.
struct BoomerangAutoAttack : SkillScript {
    bool leftAttack = true;
    BattleSkillDescription* modifier = nullptr;

    void tuning(const Tuning& field) override { field("leftAttack", leftAttack); }
    void modify(BattleSkillDescription& desc) override { modifier = &desc; }

    void initCast(SkillCast& cast) override {
        // The flag flips for whatever animation passes through, not just for attacks. Starting
        // from true, the first request makes it false and an ATTACK stays as it is; the second
        // makes it true again and an ATTACK becomes SKILL1.
        cast.caster().hooks.setAnimation.add([this](Animation& animation) {
            leftAttack = !leftAttack;
            if (leftAttack && animation == Animation::ATTACK)
                animation = Animation::SKILL1;
        });
    }

    void applyCast(SkillCast& cast) override {
        Hero& hero = cast.caster();
        ProjectileFactory& launcher = cast.projectile();
        if (const Effect* mode = hero.getEffect(BACKLINE)) {
            launcher.fxSkill = mode->skillCast->skill;
            cast.enemyTeam->furthest(cast, hero.position());
            if (!cast.getNextTargetOnceOrStop())
                return;
            launcher.singleTarget(*cast.target, {this, &BoomerangAutoAttack::onHit});
        } else {
            launcher.closest({this, &BoomerangAutoAttack::onHit});
        }
        // The price is a share of the caster's present health, paid at the throw and not at the
        // hit: a secondary value of 5 at 2000 health costs 5 / 100 * 2000 = 100. Without a
        // backline target the return above skips it.
        if (modifier)
            cast.typeDamage(hero, DamageType::DOT,
                            cast.skillSecondaryValue(*modifier) / 100 * hero.state->hp);
    }

    void onHit(SkillCast& cast, ProjectileEntity& boomerang) {
        Hero& victim = *cast.target;
        DamageValue damage = DamageValue::create(cast.primeValueInt(), cast, DamageType::PHYSICAL, victim);
        victim.applyDamage(damage);
        if (modifier && !damage.missed && !damage.dodged && !damage.immune && !damage.blocked) {
            // Health is read after the blow: 1000 health less 200 damage, at a prime value of 10,
            // gives 10 / 100 * 800 = 80. The sum is fixed before the loop, which moves cast.target
            // on.
            const double bonus = cast.skillPrimeValue(*modifier) / 100 * victim.state->hp;
            while (cast.getNextTargetOnce())
                cast.target->typeDamage(bonus, cast, DamageType::DOT);
        }
        boomerang.dispose();
    }
};

struct BoomerangBacklineMode : SkillScript {
    void applyCast(SkillCast& cast) override {
        const HeroStats bonus = HeroStats::buff("physicalAttack", cast.primeValue());
        cast.select(cast.hero);
        cast.applyEffect(BACKLINE, cast.secondaryValue(), -1, {bonus});
    }
};

/// Turns the auto attack on the furthest enemy. Parameter: the `HeroStats` that it adds.
struct EffectTargetBackline : EffectScript {
    HeroStats bonus = effect.readParamOr(HeroStats());

    explicit EffectTargetBackline(Effect& owner) : EffectScript(owner) {
        // The bonus is added whenever the stats are worked out and is not written into them for
        // good, so the removal below has just the looks to undo.
        effect.hooks.updateHeroStats = [this](HeroStats& stats) { stats.add(bonus); };
        effect.hooks.removed = [](Hero& hero) {
            if (!hero.isDead())
                hero.viewProxy->setAsset({nullptr, ""});
        };
        target().viewProxy->setAsset({cast.skill ? cast.skill->hero : nullptr, "amplified_"});
    }
};

struct BoomerangUlt : SkillScript {
    BattleSkillDescription* modifier = nullptr;

    void modify(BattleSkillDescription& desc) override { modifier = &desc; }

    void applyCast(SkillCast& cast) override {
        const double factor = (cast.primeValue() + 100) / 100;
        cast.select(cast.hero);
        // The order must match the reads in EffectBoomerangUlt: first the factor (a prime value of
        // 50 gives 1.5), then the modifier, which stays null if modify was not called.
        cast.effect("BoomerangUlt", {factor, modifier});
        if (sinceVersion(126))
            cast.stop();
    }
};

/// A frenzy in which the bearer cannot die. Parameters: its speed, and the skill that heals at the end.
struct EffectBoomerangUlt : EffectScript {
    double initialTime = effect.now();
    double factor = effect.readParamNumber();
    BattleSkillDescription* healModifier = effect.readParamOr<BattleSkillDescription*>(nullptr);

    explicit EffectBoomerangUlt(Effect& owner) : EffectScript(owner) {
        effect.hooks.takeDamage = [this](DamageValue& damage) {
            // Cuts a deadly hit so that one point of health is left: at 300 health a hit of 500
            // becomes 299, and at 1 health it becomes 0.
            damage.resultValue = std::min(damage.resultValue, target().state->hp - 1);
        };
        effect.hooks.removed = {this, &EffectBoomerangUlt::heal};
        target().skills->castSpeed.flatMultiply(factor, &effect);
        target().speed.flatMultiply(factor, &effect);
    }

    void heal(Hero& hero) {
        // The heal is lost if skills or magic are blocked at the moment the effect ends. A block
        // on canCast alone costs just the animation.
        if (!healModifier || !hero.canUseSkills.isEnabled() || !hero.canUseMagic.isEnabled())
            return;
        hero.heal(cast.skillPrimeValue(*healModifier), cast);
        cast.fxOn(hero, Fx::FX2);
        if (hero.skills->canCast.isEnabled())
            hero.viewProxy->setAnimation(Animation::SKILL3);
    }

    std::optional<double> getVisibleProgress() const override {
        const double duration = cast.skill ? cast.skill->duration : 0;
        // Runs from 1 down to 0: two seconds into a duration of eight it gives 0.75. Without a
        // duration it stays at 1, which also avoids a division by zero.
        return duration > 0 ? 1 - (effect.now() - initialTime) / duration : 1;
    }
};

} // namespace

void registerBoomerangScripts(ScriptTable& table) {
    table.skill<BoomerangAutoAttack>("BoomerangAutoAttack");
    table.skill<BoomerangBacklineMode>("BoomerangBacklineMode");
    table.skill<SkillScript>("BoomerangHeal");
    table.skill<BoomerangUlt>("BoomerangUlt");
    table.effect<EffectBoomerangUlt>("BoomerangUlt");
    table.effect<EffectTargetBackline>(BACKLINE);
}

} // namespace velmora::battle
