// A gunner whose skills lend each other their tricks: bombs on whoever she marks, a blinding shot, a
// volley, and a great shot that carries the blind and a stun along.

#include "battle/scripts/common/common.h"

namespace velmora::battle {
namespace {

constexpr const char* BOMB_IDENT = "Hero14Bomb";

/// Lays the blind of `blindSkill` on the enemies around where the projectile struck.
void applyBlind(SkillCast& cast, BattleSkillDescription& blindSkill, const ProjectileEntity& projectile) {
    const double x = projectile.position();
    cast.enemyArea->inArea(cast, x, blindSkill.area);

    const int direction = cast.caster().getVisualDirection();
    for (const auto& [ident, dz] : {std::pair{Fx::FX2, 25}, {Fx::FX3, 50}, {Fx::FX4, -25}, {Fx::FX5, -50}})
        scene().addSceneFx(x, ident, &blindSkill, nullptr, direction, dz);

    if (blindSkill.effect.empty())
        return;
    while (cast.getNextTargetOnce()) {
        Hero& enemy = *cast.target;
        Effect& blind = EffectFactory::normal(cast, blindSkill.effect);
        if (!enemy.applyEffect(blind, blindSkill.duration, cast.getSkillHitrate(blindSkill), Fx::COMMON))
            continue;
        auto& mark =
            makeFx<OnHeroFx>(enemy, ViewTransform{.tz = 25}).disposeWithEffect(blind).setEndFx("FX_END");
        cast.complexFx(mark, Fx::FX1, {}, 9999, 20, &blindSkill);
    }
}

/// Shoots the closest enemy; with a bomb skill bound to it, every hit also marks the enemy with a bomb.
struct Hero14AutoAttack : SkillScript {
    BattleSkillDescription* modifier = nullptr;

    void modify(BattleSkillDescription& description) override { modifier = &description; }

    void applyCast(SkillCast& cast) override {
        cast.projectile().closest([this](SkillCast& cast, ProjectileEntity& projectile) {
            doDamage(cast, *cast.target);
            projectile.dispose();
        });
    }

    void doDamage(SkillCast& cast, Hero& target) {
        // The bomb comes first, so that a killing blow sets off the bomb it has just placed.
        if (modifier) {
            if (Effect* bomb = target.getEffect(BOMB_IDENT))
                bomb->updateDuration(modifier->duration);
            else if (SkillCast* bomber = bombCast())
                bomber->targetEffect(target, BOMB_IDENT, modifier->duration, -1, {modifier->area, modifier},
                                     Fx::FX1);
        }
        cast.primeDamageCurrent(target);
    }

private:
    /// The bomb skill's own cast, so that the bomb stems from that skill.
    SkillCast* bombCast() const {
        auto* bomber = dynamic_cast<ValueSkillModifierWithArea*>(modifier->behaviorProvider);
        return bomber ? bomber->skillCast : nullptr;
    }
};

/// Bursts 0.8 s after its bearer dies, hurting the caster's enemies around the body.
/// Parameters: the burst's radius, and the skill whose damage it deals.
struct EffectHero14Bomb : EffectScript {
    double distance = effect.readParamNumber();
    BattleSkillDescription* modifier = effect.readParam<BattleSkillDescription*>();

    explicit EffectHero14Bomb(Effect& effect) : EffectScript(effect) {
        effect.listen(target().onDie, {this, &EffectHero14Bomb::onDie});
    }

    void onDie() {
        Hero& bearer = target();
        // The bearer's effects are about to go, so the burst waits on the battle's own schedule.
        cast.engine->scheduler.deferredAction(0.8, [this, &bearer] { doDamage(bearer); });
    }

    void doDamage(Hero& bearer) {
        cast.enemyArea->inArea(cast, bearer.position(), distance);
        cast.primeDamageProxy(*modifier);
        cast.fxOn(bearer, Fx::FX2);
    }
};

/// Its shot deals nothing: it blinds everybody around the spot it strikes.
struct Hero14Blind : SkillScript {
    void initCast(SkillCast& cast) override {
        cast.caster().skills->modifySkill(BattleSkillDescription::TIER_ULTIMATE, *cast.skill);
    }

    void applyCast(SkillCast& cast) override {
        cast.projectile().closest([](SkillCast& cast, ProjectileEntity& projectile) {
            applyBlind(cast, *cast.skill, projectile);
            projectile.dispose();
        });
    }
};

/// Fires `hits` shots a quarter of a second apart, and holds the hero's other skills until she lowers her
/// gun.
struct Hero14Turret : SkillScript {
    void applyCast(SkillCast& cast) override {
        cast.block(cast.caster().skills->canCast);
        shoot(cast);
        // Fewer than one shot would leave nothing to close the volley, and the hero locked.
        const int more = std::max(cast.skill->hits, 1) - 1;
        cast.deferredSequence(0.25, more, shoot, shooted);
    }

    /// After the last shot.
    static void shooted(SkillCast& cast) { cast.deferredUninterruptedAction(0.1, {&Hero14Turret::end}); }

    static void shoot(SkillCast& cast) {
        cast.projectile().closest([](SkillCast& cast, ProjectileEntity& projectile) {
            cast.primeDisable({}, Fx::COMMON);
            cast.primeDamage();
            projectile.dispose();
        });
    }

    static void end(SkillCast& cast) {
        cast.caster().viewProxy->setAnimation(skillByTier(cast.skill->tier), "_END");
        cast.deferredAction(47.0 / 30, [](SkillCast& cast) { cast.stop(); });
    }
};

/// A heavy shot that carries the blind and the stun of the skills bound to it.
struct Hero14Ult : SkillScript {
    void modify(BattleSkillDescription& description) override {
        if (description.tier == BattleSkillDescription::TIER_GREEN)
            _blindModifier = &description;
        else if (description.tier == BattleSkillDescription::TIER_PURPLE)
            _stunModifier = &description;
    }

    void applyCast(SkillCast& cast) override {
        Hero& hero = cast.caster();
        cast.projectile().closest({this, &Hero14Ult::onHit});
        cast.block(hero.skills->canCast, hero.canWalk);
        hero.adjustToTarget();
        cast.deferredAction(0.95, [](SkillCast& cast) { cast.stop(); });
    }

private:
    void onHit(SkillCast& cast, ProjectileEntity& projectile) {
        Hero& enemy = *cast.target;
        cast.primeDamage();
        cast.primeDisable({cast.caster().position()}, Fx::NONE);
        cast.sceneFx(enemy.position(), Fx::FX1, nullptr, enemy.getVisualDirection(), 1);
        cast.fx(Fx::FX2);
        if (_stunModifier)
            cast.primeDisableProxy(*_stunModifier, {}, Fx::COMMON);
        if (_blindModifier)
            applyBlind(cast, *_blindModifier, projectile);
        projectile.dispose();
        scene().shakeScreen(4, 12, 0.2);
    }

    BattleSkillDescription* _blindModifier = nullptr;
    BattleSkillDescription* _stunModifier = nullptr;
};

} // namespace

void registerHero14Scripts(ScriptTable& table) {
    table.skill<Hero14AutoAttack>("Hero14AutoAttack");
    table.skill<Hero14Blind>("Hero14Blind");
    table.skill<Hero14Turret>("Hero14Turret");
    table.skill<Hero14Ult>("Hero14Ult");
    table.effect<EffectHero14Bomb>(BOMB_IDENT);
}

} // namespace velmora::battle
