// A charmer, in two editions: the charm of the M edition survives the charmer's own hits.

#include "battle/scripts/common/common.h"

namespace velmora::battle {
namespace {

// Keeps enemies under a charm that blocks walking and skills until damage ends it, and throws
// homing sparks or a bursting sphere at them. The ultimate lays the charm on the enemy team, while
// the passive puts an effect on its bearer whose damage hook charms the attacker a moment later.
// The edition is a template parameter that picks the charm's identifier and its rule for ending.
// Skills reach effects by string alone, so the names used in the scripts have to agree with those
// in the registration function.
enum class Edition { plain, M };

template <Edition edition>
constexpr const char* CHARM = edition == Edition::M ? "MCharm" : "Charm";

/// The bearer neither walks nor uses skills until damage wakes it.
template <Edition edition>
struct EffectCharm : EffectScript {
    explicit EffectCharm(Effect& owner) : EffectScript(owner) {
        effect.block(target().canUseSkills, target().canWalk);
        target().adjustToTarget();
        effect.hooks.applyDamage = [this](DamageValue& damage) {
            // The plain charm ends on whatever damage reaches this hook. The M charm stays when
            // the source hero is its own caster; a hit from another hero still ends it.
            if (edition == Edition::plain || damage.source->hero != cast.hero)
                effect.remove();
        };
    }
};

template <Edition edition>
struct TailedPassive : SkillScript {
    void initCast(SkillCast& cast) override {
        cast.selfEffect(edition == Edition::M ? "MTailedPassive" : "TailedPassive");
    }
};

/// Tries to charm whoever aims damage at the bearer.
template <Edition edition>
struct EffectTailedPassive : EffectScript {
    explicit EffectTailedPassive(Effect& owner) : EffectScript(owner) {
        effect.hooks.applyDamage = [this](DamageValue& damage) {
            // Damage whose source has no hero charms nobody. The attacker is captured now, because
            // the damage value belongs to this hit and the charm comes 0.4 later.
            if (Hero* attacker = damage.source->hero)
                effect.deferredAction(0.4, [this, attacker] { charm(*attacker); });
        };
    }

    void charm(Hero& attacker) {
        // The attacker may have died in the 0.4 since its hit, so this is checked here and not in
        // the hook.
        if (!attacker.isDead())
            cast.targetEffect(attacker, CHARM<edition>, cast.skill->duration, cast.getHitrate());
    }
};

template <Edition edition>
struct UltTailed : SkillScript {
    void applyCast(SkillCast& cast) override {
        cast.enemyTeam->all(cast);
        cast.effect(CHARM<edition>);
        // The version check keeps battles of older versions running as they did, without this
        // explicit stop.
        if (sinceVersion(126))
            cast.stop();
    }
};

/// A spark that loops backwards, then homes in on a chest.
class TailedBurstParticle : public IViewTransformProviderBehavior {
public:
    TailedBurstParticle(const ViewPosition& source, int direction, const Hero& target,
                        const BattleSkillDescription* skill)
        : _source(source),
          _direction(direction),
          _target(target),
          _skill(skill),
          _m(ViewTransform::at(source)) {}

    const ViewTransform* getTransform(ViewTransformProvider& provider) override {
        // Homing is cubic, so at half time only 0.125 of the way is covered. The bulge is 0 at
        // both ends and 1 at half time, so the swing shifts neither the start nor the landing.
        const double t = provider.getRelativeTime(), homing = t * t * t,
                     bulge = 1 - 4 * (t - 0.5) * (t - 0.5);
        // The radius shrinks from 223 at t = 0 to -2 at t = 1 and the drift from -30 to 0, so the
        // loops have all but vanished when the spark arrives.
        const double radius = 223 - 450 * t + 225 * t * t, drift = 30 * (t - 1);
        const double a = drift * std::sin(15 * t + 2) - radius * std::cos(15 * t + 2);
        const double b = drift * std::cos(15 * t + 3.1) + radius * std::sin(15 * t + 3.1);
        // Read again on each call, so the spark follows a target that moves during the flight.
        const ViewPosition chest = _target.anchors().chest;
        ViewPosition next = ViewPosition::interpolate(_source, chest + _scatter, homing);
        next.x += 0.09 * a * _direction + bulge * _swing.x;
        next.y += 0.12 * b + bulge * _swing.y;
        // A fast spark is drawn smaller.
        _m.a = _m.d = 80 / (_m.position().flatDistanceTo(next) + 80);
        // The scale above is taken from the step since the last position, so the move has to come
        // after it. A step of 80 gives 80 / 160 = 0.5, and no step gives 1.
        _m.moveTo(next);
        return &_m;
    }

    void finish(ViewTransformProvider&) override { showFxAt(_m, _skill, Fx::FX1); }

private:
    ViewPosition _source;
    int _direction;
    const Hero& _target;
    const BattleSkillDescription* _skill;
    ViewTransform _m;
    ViewPosition _scatter{randomBetween(-25, 25), randomBetween(-40, 20)};
    // Reads _direction, so it has to stay declared below it. With direction 1 the x swing lies
    // between -230 and -30, against the way the caster faces.
    ViewPosition _swing{randomBetween(-230, -30) * _direction, randomBetween(-200, -100)};
};

/// A swarm of sparks at the nearest enemy.
struct TailedBurst : SkillScript {
    void applyCast(SkillCast& cast) override {
        cast.behavior.emplace<int>(0);
        if (nearestEnemyOrStop(cast))
            cast.deferredUninterruptedSequence(0.12, cast.skill->hits, {this, &TailedBurst::spawn});
    }

    void spawn(SkillCast& cast) {
        // The counter rises before it is used, so the first spark flies 1.17 and the second 1.14.
        // Sparks start 0.12 apart and thus land 0.09 apart. The flight would reach 0 at the
        // fortieth, so hits has to stay below that.
        const double flight = 1.2 - 0.03 * ++cast.behavior.get<int>();
        cast.deferredUninterruptedAction(flight, [](SkillCast& cast) { cast.primeDamage(); });
        Hero& hero = cast.caster();
        const ViewPosition source = hero.getProjectileSpawnPosition(&*cast.skill->projectile);
        cast.complexFx(
            makeFx<TailedBurstParticle>(source, hero.getCurrentDirection(), *cast.target, cast.skill),
            Fx::BULLET, {}, flight);
    }
};

/// Stops just behind the nearest enemy and pulses on those who stood there when it did.
struct TailedSphere : SkillScript {
    double extraDistance = 60;

    void tuning(const Tuning& field) override { field("extraDistance", extraDistance); }

    void applyCast(SkillCast& cast) override {
        const Hero* nearest = nearestEnemyOrStop(cast);
        if (!nearest)
            return;
        const double aim = nearest->position();
        // The flight itself does nothing to those it passes; the damage comes from open().
        ProjectileEntity& sphere = shootThrough(cast, [] {});
        // With the caster at 100, an aim of 400 stops the sphere at 460 and an aim of 40 stops it
        // at -20. The end is fixed at the cast and does not follow the enemy.
        sphere.moveTill(aim > cast.caster().position() ? aim + extraDistance : aim - extraDistance,
                        [&sphere] { open(sphere); });
    }

    static void open(ProjectileEntity& sphere) {
        SkillCast& cast = *sphere.skillCast;
        scene().addProjectileFx(sphere, Fx::FX1, cast.skill, 60);
        // Selects the targets once. The pulses below reuse this selection and do not search the
        // area again.
        cast.enemyArea->inArea(cast, sphere.position(), cast.skill->area);
        cast.deferredUninterruptedAction(0.1, [](SkillCast& cast) {
            cast.deferredUninterruptedSequence(0.1, cast.skill->hits, [](SkillCast& cast) {
                // Each pulse deals an equal part, so the whole sequence adds up to one prime
                // damage: with 5 hits, 0.2 each.
                cast.primeDamageMultiply(1.0 / cast.skill->hits);
            });
        });
        // Comes last because the lines above read the sphere's cast and position; the pending
        // pulses need only the cast.
        sphere.dispose();
    }
};

} // namespace

void registerTailedScripts(ScriptTable& table) {
    table.skill<TailedBurst>("TailedBurst");
    table.skill<TailedPassive<Edition::plain>>("TailedPassive");
    table.skill<TailedSphere>("TailedSphere");
    table.skill<UltTailed<Edition::plain>>("UltTailed");
    table.effect<EffectCharm<Edition::plain>>("Charm");
    table.effect<EffectTailedPassive<Edition::plain>>("TailedPassive");

    table.skill<TailedBurst>("MTailedBurst");
    table.skill<TailedPassive<Edition::M>>("MTailedPassive");
    table.skill<TailedSphere>("MTailedSphere");
    table.skill<UltTailed<Edition::M>>("MUltTailed");
    table.effect<EffectCharm<Edition::M>>("MCharm");
    table.effect<EffectTailedPassive<Edition::M>>("MTailedPassive");
}

} // namespace velmora::battle
