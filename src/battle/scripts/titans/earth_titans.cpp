// The skills of the earth titans.

#include "battle/scripts/titans/titan_moves.h"

namespace velmora::battle {
namespace {

/// Stands still and sends a wave through the ground every second.
struct TitanEarthMeleeUlt : SkillScript {
    void startCast(SkillCast& cast) override {
        // From version 109 the titan is rooted as soon as the cast starts, before that only when
        // it is applied. The opposite check in applyCast() makes sure it is planted once.
        if (sinceVersion(109))
            plant(cast);
    }

    void applyCast(SkillCast& cast) override {
        if (!sinceVersion(109))
            plant(cast);
        // Older versions send half the waves, rounded down: 9 hits give 4.
        const int waves = sinceVersion(109) ? cast.skill->hits : cast.skill->hits / 2;
        auto& cracks = makeFx<StaticMapFxBack>(cast.caster(), 0);
        // The first wave is sent by the direct call to tick() below, so the sequence has one
        // fewer: 8 waves are 1 now and 7 at intervals of one second. Its end stops the cast and
        // closes the cracks.
        cast.deferredSequence(1, waves - 1.0, {this, &TitanEarthMeleeUlt::tick}, [&cracks](SkillCast& cast) {
            cast.stop();
            cracks.end("FX_END");
        });
        cast.complexFx(cracks, Fx::FX1, {}, 8);
        tick(cast);
    }

    void tick(SkillCast& cast) {
        ProjectileFactory& launcher = cast.projectile();
        // The projectile itself gets no picture; the ground effect below stands for the wave.
        launcher.fxSkill = nullptr;
        launcher.disposeRange = 1100;
        launcher.straight([](SkillCast& cast, ProjectileEntity&) { cast.primeDamage(); });
        cast.complexFx(makeFx<StaticMapFxBack>(cast.caster(), 0), Fx::FX2);
    }

    static void plant(SkillCast& cast) {
        Hero& hero = cast.caster();
        cast.block(hero.canWalk);
        hero.adjustToTarget();
        hero.setVelocity(0);
        cast.block(hero.skills->canCast);
    }
};

struct TitanEarthRangeProjectile : SkillScript {
    void startCast(SkillCast& cast) override {
        // Held by the cast, which stops right after the shot.
        cast.block(cast.caster().canWalk, cast.caster().skills->canCast);
        cast.caster().adjustToTarget();
    }

    void applyCast(SkillCast& cast) override {
        shootWithRecoil(cast);
        cast.stop();
    }
};

/// Hangs in the air, turning towards its target, then darts at it.
class TitanEarthRangeUltArrowFx : public IViewTransformProviderBehavior {
public:
    TitanEarthRangeUltArrowFx(double startUpDelay, const ViewPosition& source, const Hero& target,
                              const BattleSkillDescription* hitSkill)
        : _startUpDelay(startUpDelay), _source(source), _target(target), _hitSkill(hitSkill) {}

    const ViewTransform* getTransform(ViewTransformProvider& provider) override {
        const double time = provider.getRelativeTime();
        // The delay is a share of the whole lifetime and has to lie strictly between 0 and 1, as
        // both it and its remainder are divisors. With a delay of 0.2, a time of 0.6 gives a
        // flight of 0.5.
        const double flight = std::max(0.0, (time - _startUpDelay) / (1 - _startUpDelay));
        const ViewPosition chest = _target.anchors().chest;
        _m.moveTo(ViewPosition::interpolate(_source, chest, std::pow(flight, 1.5)));
        // The vertical part grows from 0 to full over the delay, so the arrow starts level and has
        // turned to the target when it darts off.
        _m.directByVector(chest.x - _source.x, (chest.y - _source.y) * std::min(1.0, time / _startUpDelay));
        _upright = _m;
        // Stretches the arrow along its length from 1.16 to 4.64 as it speeds up. This comes after
        // the copy to _upright, so the hit picture is not stretched.
        _m.scale(1.16 * (1 + 3 * flight * flight), 1.16);
        return &_m;
    }

    void finish(ViewTransformProvider& provider) override {
        // Brings the transform up to the final moment, as the last drawn frame may lie short of
        // the target.
        getTransform(provider);
        showFxAt(_upright, _hitSkill, Fx::BULLET_HIT);
    }

private:
    double _startUpDelay;
    ViewPosition _source;
    const Hero& _target;
    const BattleSkillDescription* _hitSkill;
    ViewTransform _m;
    /// `_m` before it is stretched.
    ViewTransform _upright;
};

/// Six arrows, each at a random enemy.
struct TitanEarthRangeUlt : SkillScript {
    /// Where the arrows appear, in the units of the titan's art.
    static constexpr ViewPosition arrowPositions[] = {{144, -44}, {132, -353}, {79, -99},
                                                      {90, -457}, {-79, 44},   {-78, -462}};
    struct TitanEarthRangeUltData {
        int arrowNum = 0;
        // The time until the next arrow hits. With the increment the six arrows land after 0.5,
        // 0.6 and so on up to 1.0.
        double hitDelay = 0.5;
        double hitDelayIncrement = 0.1;
    };

    void startCast(SkillCast& cast) override { standAndCast(cast); }

    void applyCast(SkillCast& cast) override {
        cast.behavior.emplace<TitanEarthRangeUltData>();
        cast.deferredUninterruptedSequence(0.001, std::size(arrowPositions),
                                           {this, &TitanEarthRangeUlt::tick},
                                           [](SkillCast& cast) { cast.stop(); });
    }

    void tick(SkillCast& cast) {
        Hero* victim = randomEnemyOrStop(cast);
        if (!victim)
            return;
        auto& volley = cast.behavior.get<TitanEarthRangeUltData>();
        const double delay = std::exchange(volley.hitDelay, volley.hitDelay + volley.hitDelayIncrement);
        // The cast stops once the last arrow is launched, well before the first hit, so the action
        // has to be an uninterrupted one.
        cast.deferredUninterruptedAction(delay, [victim](SkillCast& cast) {
            // Later ticks pick other enemies long before this hit lands, so the arrow's own victim
            // has to be selected again.
            cast.select(victim);
            cast.primeDamage();
        });

        const Hero& hero = cast.caster();
        // The index stays in bounds because the sequence is as long as the table.
        const ViewPosition offset = arrowPositions[volley.arrowNum++];
        const double scale = ASSET_SCALE * hero.desc->scale;
        const ViewPosition source =
            hero.anchors().ground +
            ViewPosition{offset.x * scale * hero.getVisualDirection(), offset.y * scale};
        // The waiting share is chosen so that the dart itself lasts 0.4 for each arrow: a delay of
        // 0.5 gives 0.2, a delay of 1.0 gives 0.6.
        cast.complexFx(makeFx<TitanEarthRangeUltArrowFx>((delay - 0.4) / delay, source, *victim, cast.skill),
                       Fx::BULLET, {}, delay);
    }
};

/// The ultimate's earlier form: a random enemy every half second.
struct TitanEarthRangeUltOld : SkillScript {
    void applyCast(SkillCast& cast) override {
        standAndCast(cast);
        cast.deferredUninterruptedSequence(0.5, cast.skill->hits, [](SkillCast& cast) {
            if (randomEnemyOrStop(cast)) {
                cast.primeDamage();
                cast.fx(Fx::FX1);
            }
        });
        // Counts from the start of the cast and does not depend on the number of hits.
        cast.deferredAction(2.25, [](SkillCast& cast) {
            cast.stop();
            cast.caster().viewProxy->setAnimation(skillByTier(cast.skill->tier), "_END");
        });
    }
};

struct TitanEarthSpecialAttack : SkillScript {
    void applyCast(SkillCast& cast) override {
        cast.enemyTeam->nearest(cast, cast.caster().position());
        cast.primeDamage();
        cast.fx(Fx::FX1);
    }
};

// Shared by all shields of one cast: the pool they drain and the list through which one of them
// can end the rest.
struct TitanEarthSpecialUltData {
    AbsorbPool pool;
    std::vector<Effect*> effects = {};
};

/// Shields all allies from one pool.
struct TitanEarthSpecialUlt : SkillScript {
    void applyCast(SkillCast& cast) override {
        cast.allyTeam->all(cast);
        auto& shared = Context::make<TitanEarthSpecialUltData>(
            TitanEarthSpecialUltData{AbsorbPool(cast.primeValueInt())});
        cast.effect("TitanEarthSpecialUlt", {&shared}, Fx::FX1);
    }
};

struct EffectTitanEarthSpecialUlt : EffectScript {
    TitanEarthSpecialUltData& data = *effect.readParam<TitanEarthSpecialUltData*>();

    explicit EffectTitanEarthSpecialUlt(Effect& effect) : EffectScript(effect) {
        data.effects.push_back(&effect);
        effect.hooks.applyDamage = {this, &EffectTitanEarthSpecialUlt::onApplyDamage};
        target().effects.removeEffectDuplicate(effect);
    }

    std::optional<double> getVisibleProgress() const override { return data.pool.progress(); }

    void onApplyDamage(DamageValue& damage) {
        // Before version 115 only the shield that was hit goes. The others remain with an empty
        // pool and fall at their own next hit, when 0 is again no more than the damage.
        if (data.pool.hp <= damage.resultValue) {
            for (Effect* shield : data.effects)
                if (sinceVersion(115) || shield == &effect)
                    shield->dispose();
        }
        data.pool.absorb(damage);
    }
};

// The holder is either the cast or the effect, so the same blocks can be held first by one and
// then by the other.
template <class Holder>
void trap(Holder& holder, Hero& victim) {
    holder.block(victim.canUseSkills, victim.canBeTargeted, victim.canWalk);
    victim.adjustToTarget();
    holder.block(victim.canMove);
}

/// Shuts a random enemy in stone. The last enemy is only stunned, so that there is somebody left to fight.
struct TitanEarthUltraSkill : UndisturbedSkill {
    void applyCast(SkillCast& cast) override {
        Hero* victim = randomEnemyOrStop(cast);
        if (!victim)
            return;
        cast.sceneFx(victim->position(), Fx::FX3, victim, victim->getVisualDirection(), 10);
        // The stone closes 0.333 later, and the victim is trapped by the cast in the meantime. The
        // action has to be uninterrupted, since from version 122 the cast stops at once.
        cast.deferredUninterruptedAction(0.333, {this, &TitanEarthUltraSkill::applyEffect});
        trap(cast, *victim);
        if (sinceVersion(122))
            cast.stop();
    }

    void applyEffect(SkillCast& cast) {
        // Enemies are counted when the stone closes, not when the skill is cast, so a victim who
        // has become the last one by then is stunned instead.
        if (const auto& enemies = cast.enemyTeam->getHeroes(); sinceVersion(122) && enemies.size() == 1)
            cast.targetEffect(*enemies.front(), "Stun", 2, -1, {}, Fx::COMMON);
        else
            cast.effect("TitanEarthUltraSkill", {}, Fx::FX1);
        // For versions before 122 this is the stop that ends the cast.
        cast.stop();
    }
};

struct EffectTitanEarthUltraSkill : EffectScript {
    double initialTime = effect.now();
    // Kept as a field so that onRemove() can play its ending.
    OnHeroTransform& fx = makeFx<OnHeroTransform>(target());

    explicit EffectTitanEarthUltraSkill(Effect& owner) : EffectScript(owner) {
        effect.hooks.removed = {this, &EffectTitanEarthUltraSkill::onRemove};
        target().skills->castSpeed.multiply(0.01, &effect);
        trap(effect, target());
        // Runs from 1 down to 0 over the skill's duration: after 2 of 5 seconds it is 0.6.
        fx.progress = [this] { return 1 - (effect.now() - initialTime) / cast.skill->duration; };
        cast.complexFx(fx, Fx::FX2, {}, 9999);
    }

    void onRemove(Hero& freed) {
        cast.fxOn(freed, Fx::FX4);
        cast.sceneFx(freed.position(), Fx::FX5, &freed, freed.getVisualDirection(), 10);
        fx.end("FX2_END");
        // From version 122 the freed hero does not get straight back into the fight but is stunned
        // for 2 more seconds.
        if (sinceVersion(122))
            cast.targetEffect(freed, "Stun", 2, -1, {}, Fx::COMMON);
    }
};

/// Hurls a boulder at the middle of the enemy team.
struct TitanEarthUltraUlt : SkillScript {
    void startCast(SkillCast& cast) override { cast.block(cast.caster().skills->canCast); }

    void applyCast(SkillCast& cast) override {
        const double x = cast.enemyTeam->getCenter();
        // The flight grows with the distance: 400 units give 0.8 + 0.5 = 1.3. The picture and the
        // damage share this time.
        const double flight = 0.8 + cast.caster().distanceTo(x) / 800;
        const ViewPosition source = cast.caster().getProjectileSpawnPosition(&*cast.skill->projectile);
        const ViewPosition end{x, -100, 120};
        // Half the difference in height plus 50, so there is still an arc when both ends are
        // level. With y of -300 and -100 it is 150.
        const double rise = std::abs(source.y - end.y) / 2 + 50;
        cast.complexFx(makeFx<ArcFx>(source, end, 4 * rise), Fx::BULLET, {}, flight);
        // The landing point is fixed at the throw, but the enemies are picked only when the
        // boulder lands, so those who have left the area are spared.
        cast.deferredUninterruptedAction(flight, [x](SkillCast& cast) {
            cast.enemyArea->inArea(cast, x, cast.skill->area);
            cast.primeDamage();
            cast.sceneFx(x, Fx::FX1, nullptr, 0, 100);
            scene().shakeScreen(5, 18, 0.3);
        });
        // The titan is free again at once, while the boulder is still in the air.
        cast.stop();
    }
};

} // namespace

// Skills and effects are registered separately, so a skill and the effect it applies can share a
// name. These names are what the casts above pass as strings.
void registerEarthTitanScripts(ScriptTable& table) {
    table.skill<TitanEarthMeleeUlt>("TitanEarthMeleeUlt");
    table.skill<TitanEarthRangeProjectile>("TitanEarthRangeProjectile");
    table.skill<TitanEarthRangeUlt>("TitanEarthRangeUlt");
    table.skill<TitanEarthRangeUltOld>("TitanEarthRangeUltOld");
    table.skill<TitanEarthSpecialAttack>("TitanEarthSpecialAttack");
    table.skill<TitanEarthSpecialUlt>("TitanEarthSpecialUlt");
    table.skill<TitanEarthUltraSkill>("TitanEarthUltraSkill");
    table.skill<TitanEarthUltraUlt>("TitanEarthUltraUlt");
    table.effect<EffectTitanEarthSpecialUlt>("TitanEarthSpecialUlt");
    table.effect<EffectTitanEarthUltraSkill>("TitanEarthUltraSkill");
}

} // namespace velmora::battle
