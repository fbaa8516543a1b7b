// A cannoneer whose victims go off with a bang.

#include "battle/core/exception.h"
#include "battle/scripts/common/common.h"
#include "battle/scripts/heroes/target_cycle.h"

namespace velmora::battle {
namespace {

constexpr const char* BOMB = "CanonneerBomb";

/// The script of a skill that another one leans on; data that gives it another behaviour is invalid.
template <class Script>
Script& requireScript(const BattleSkillDescription& skill, std::string_view behavior) {
    auto* script = dynamic_cast<Script*>(&scriptOf(skill));
    if (!script) {
        throw Exception(ExceptionType::ArgumentError,
                        "the cannoneer needs " + std::string(behavior) + " in place of " + skill.behavior);
    }
    return *script;
}

void standToFire(SkillCast& cast) {
    Hero& hero = cast.caster();
    cast.block(hero.skills->canCast, hero.canWalk);
    if (sinceVersion(92))
        hero.adjustToTarget();
}

/// A ball at the nearest enemy; with a modifier it plants a bomb.
struct AutoAttackCanonneer : SkillScript {
    BattleSkillDescription* modifier = nullptr;

    void modify(BattleSkillDescription& desc) override { modifier = &desc; }

    void applyCast(SkillCast& cast) override { shootClosest(cast, {this, &AutoAttackCanonneer::doDamage}); }

    /// The bomb comes first, so that a killing blow sets it off.
    void doDamage(SkillCast& cast) {
        Hero& victim = *cast.target;
        if (modifier)
            plantBomb(victim);
        cast.primeDamageCurrent(victim);
    }

    void plantBomb(Hero& victim) {
        if (Effect* bomb = victim.getEffect(BOMB)) {
            bomb->updateDuration(modifier->duration);
            return;
        }
        const auto& planter =
            requireScript<ValueSkillModifierWithArea>(*modifier, "ValueSkillModifierWithArea");
        planter.skillCast->targetEffect(victim, BOMB, modifier->duration, -1, {modifier->area, modifier},
                                        Fx::FX1);
    }
};

/// Explodes soon after its bearer dies. Parameters: the radius, and the skill that gives the damage.
struct EffectCanonneerBomb : EffectScript {
    double distance = effect.readParamNumber();
    BattleSkillDescription& modifier = *effect.readParam<BattleSkillDescription*>();

    explicit EffectCanonneerBomb(Effect& owner) : EffectScript(owner) {
        // The effect ends with its bearer, so the engine keeps the fuse.
        effect.listen(target().onDie, [this] {
            cast.engine->scheduler.deferredAction(0.8, {this, &EffectCanonneerBomb::explode});
        });
    }

    void explode() {
        cast.enemyArea->inArea(cast, target().position(), distance);
        cast.primeDamageProxy(modifier);
        cast.fxOn(target(), Fx::FX2);
    }
};

/// Auto attacks at the enemies in turn, from the second on. The cast ends before the last ball leaves.
struct CanonneerSpeedfire : SkillScript {
    double delay = 0.5;

    void tuning(const Tuning& field) override { field("delay", delay); }

    void applyCast(SkillCast& cast) override {
        standToFire(cast);
        cast.enemyTeam->all(cast);
        cast.targetEffect(cast.caster(), "Visual", cast.skill->hits * delay);
        std::vector<Hero*> targets;
        while (cast.getNextTargetOnce())
            targets.push_back(cast.target);
        cast.behavior.emplace<TargetCycle>(std::move(targets), 1);
        cast.deferredSequence(delay, cast.skill->hits, {this, &CanonneerSpeedfire::shoot},
                              {&cast, &SkillCast::stop});
    }

    void shoot(SkillCast& cast) {
        if (!cast.behavior.get<TargetCycle>().next())
            return;
        cast.caster().viewProxy->setAnimation(skillByTier(autoAttack(cast).tier));
        cast.deferredAction(autoAttack(cast).animationDelay, {this, &CanonneerSpeedfire::spawnBullet});
    }

    void spawnBullet(SkillCast& cast) {
        shootAt(cast, *cast.behavior.get<TargetCycle>().currentTarget, [](SkillCast& cast) {
            requireScript<AutoAttackCanonneer>(autoAttack(cast), "AutoAttackCanonneer").doDamage(cast);
        });
    }

    static const BattleSkillDescription& autoAttack(const SkillCast& cast) {
        return *cast.caster().skills->getAutoAttack()->desc;
    }
};

/// One heavy ball, whose effect is told where the cannoneer stands.
struct UltCanonneer : SkillScript {
    void applyCast(SkillCast& cast) override {
        cast.projectile().closest([](SkillCast& cast, ProjectileEntity& ball) {
            cast.primeDamage();
            cast.primeDisable({cast.caster().position()});
            ball.dispose();
            scene().shakeScreen(4, 12, 0.2);
        });
        standToFire(cast);
        cast.deferredAction(0.95, {this, &UltCanonneer::onCanWalk});
    }

    void onCanWalk(SkillCast& cast) {
        if (sinceVersion(126)) {
            cast.stop();
            return;
        }
        cast.caster().skills->canCast.unblock(&cast);
        cast.caster().canWalk.unblock(&cast);
    }
};

struct ProjectileRandomAoe : SkillScript {
    void applyCast(SkillCast& cast) override {
        if (Hero* enemy = randomEnemyOrStop(cast))
            cast.projectile().singleTarget(*enemy, {this, &ProjectileRandomAoe::onHit});
    }

    void onHit(SkillCast& cast, ProjectileEntity& shell) {
        const Hero* struck = cast.target;
        cast.enemyArea->inAreaAround(cast, &shell, cast.skill->area);
        cast.sceneFx(shell.position(), Fx::FX1, struck, cast.caster().getVisualDirection());
        cast.primeDisable({}, Fx::FX2);
        cast.primeDamage();
        shell.dispose();
    }
};

} // namespace

void registerCanonneerScripts(ScriptTable& table) {
    table.skill<AutoAttackCanonneer>("AutoAttackCanonneer");
    table.skill<CanonneerSpeedfire>("CanonneerSpeedfire");
    table.skill<ProjectileRandomAoe>("ProjectileRandomAoe");
    table.skill<UltCanonneer>("UltCanonneer");
    table.effect<EffectCanonneerBomb>(BOMB);
}

} // namespace velmora::battle
