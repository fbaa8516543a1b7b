// A crossbowman who is the more dangerous the worse he is hurt.

#include "battle/scripts/common/common.h"

#include <deque>

namespace velmora::battle {
namespace {

/// A bolt at the nearest enemy; a modifier adds damage in proportion to the hp that the hero has lost.
struct ArbalesterAutoAttack : SkillScript {
    /// Below this share of his hp the bolts take the modifier's look.
    double visualHpLeftGlowLimit = NaN;
    // Null until modify() is called; without a modifier the bolts deal plain prime damage.
    BattleSkillDescription* modifier = nullptr;

    void tuning(const Tuning& field) override { field("visualHpLeftGlowLimit", visualHpLeftGlowLimit); }
    void modify(BattleSkillDescription& desc) override { modifier = &desc; }

    // Turns the crossbow to the enemy's chest, converted into the hero's local coordinates;
    // applyCast() turns it back.
    void startCast(SkillCast& cast) override {
        const Hero& hero = cast.caster();
        if (const Hero* enemy = hero.getTargetHero()) {
            const ViewPosition chest = hero.globalToLocal(enemy->anchors().chest);
            hero.viewProxy->setWeaponRotation(ViewPosition::getRotation(*cast.skill->projectile, chest), 0.3,
                                              1, 0.3);
        }
    }

    void applyCast(SkillCast& cast) override {
        Hero& hero = cast.caster();
        // Only the look depends on this limit, as the extra damage grows from the first lost hp.
        // An untuned limit is NaN, which compares false, so the bolts then keep their usual look.
        const bool glows = modifier && hero.getRelativeHealth() < visualHpLeftGlowLimit;
        ProjectileFactory& launcher = cast.projectile();
        // Has to be set before closest() launches the bolt.
        if (glows)
            launcher.fxSkill = modifier;
        launcher.closest({this, &ArbalesterAutoAttack::onHit});
        if (hero.getTargetHero())
            hero.viewProxy->setWeaponRotation(0, 0.25, 1, 0.25);
    }

    // The lost share is measured when the bolt hits: a hero at 25% hp with a modifier value of 200
    // adds 0.75 * 200 = 150.
    void onHit(SkillCast& cast, ProjectileEntity& bolt) {
        if (modifier) {
            const double lost = 1 - cast.caster().getRelativeHealth();
            cast.primeDamageAdd(lost * cast.skillPrimeValue(*modifier));
        } else {
            cast.primeDamage();
        }
        bolt.dispose();
    }
};

class HommingArrow;

// Shared by the ricochet's logic, which changes the target, and by the arrow's picture, which
// follows it. It lives in the cast's behavior.
struct ArbalesterHommingArrowData {
    int hits = 0;
    /// Null when the ricochet is over.
    Hero* currentTarget = nullptr;
    HommingArrow* fx = nullptr;
};

/// An arrow that swerves so as to meet its target's chest at the end of each `delay`.
class HommingArrow : public IViewTransformProviderBehavior {
public:
    // Public because the skill places its hit fx at the arrow's present transform.
    ViewTransform m;

    HommingArrow(Hero& hero, const ProjectileParam& projectile, double delay,
                 const ArbalesterHommingArrowData& data)
        : _data(data), _delay(delay), _phaseTime(delay) {
        const ViewPosition start = hero.getProjectileSpawnPosition(&projectile);
        m.moveTo({start.x, start.y, 0});
        if (data.currentTarget) {
            const ViewPosition chest = data.currentTarget->anchors().chest;
            m.directTo(chest.x, chest.y);
        } else {
            m.directByVector(hero.getCurrentDirection(), 0);
        }
        // After the directing above, a and b hold the unit direction, so this is the launch
        // velocity at the projectile's speed.
        _vx = m.a * projectile.speed;
        _vy = m.b * projectile.speed;
    }

    const ViewTransform* getTransform(ViewTransformProvider& provider) override {
        if (!_data.currentTarget)
            return nullptr;
        const double time = provider.getLifetime();
        // The exchange stores the new time and returns the old one, so dt is the time since the
        // previous call: 0.50 after 0.46 gives 0.04.
        const double dt = time - std::exchange(_oldTime, time);
        // A phase spans one jump. It restarts at the full delay, which is also the interval at
        // which the skill strikes.
        if ((_phaseTime -= dt) <= 0)
            _phaseTime = _delay;

        const ViewPosition chest = _data.currentTarget->anchors().chest;
        const double dx = chest.x - m.tx, dy = chest.y - m.ty;
        // Close to the end of a phase the correction would grow without bounds.
        if (_phaseTime > 0.2 * _delay) {
            // Solves d = v * t + a * t * t / 2 for a. With 100 to go, a speed of 100 and 0.5
            // seconds left: (100 - 50) / 0.25 * 2 = 400. In the last fifth of a phase the previous
            // acceleration is kept.
            _ax = (dx - _vx * _phaseTime) / _phaseTime / _phaseTime * 2;
            _ay = (dy - _vy * _phaseTime) / _phaseTime / _phaseTime * 2;
        }
        // Facing the target for a moment makes c and d the sideways axis, along which the swerve
        // pushes. The arrow is turned to its real velocity once it has moved.
        m.directByVector(dx, dy);
        _vx += (_ax + m.c * SWERVE) * dt;
        _vy += (_ay + m.d * SWERVE) * dt;
        m.tx += _vx * dt;
        m.ty += _vy * dt;
        if (_vx != 0 && _vy != 0)
            m.directByVector(_vx, _vy);
        return &m;
    }

private:
    static constexpr double SWERVE = 700;

    // A reference, so a new target set by the skill shows in the next frame, and null hides the
    // arrow.
    const ArbalesterHommingArrowData& _data;
    double _delay;
    double _phaseTime;
    double _oldTime = 0;
    double _vx = 0, _vy = 0, _ax = 0, _ay = 0;
};

/// Strikes the nearest enemy, then jumps on to somebody near the last victim, who may be that victim again.
struct ArbalesterRicochet : SkillScript {
    double delay = 0.6;

    void tuning(const Tuning& field) override { field("delay", delay); }

    void applyCast(SkillCast& cast) override {
        Hero& hero = cast.caster();
        cast.incrementCreatedObjects();
        auto& data = cast.behavior.emplace<ArbalesterHommingArrowData>();
        data.hits = cast.skill->hits;
        // The target must be set before the arrow is built, because the arrow's constructor aims
        // at it.
        setTarget(cast, hero.getTargetHero());
        data.fx = &makeFx<HommingArrow>(hero, *cast.skill->projectile, delay, data);
        // The picture lasts for all the jumps: 5 hits at 0.6 seconds each make 3 seconds.
        cast.complexFx(*data.fx, Fx::BULLET, {}, data.hits * delay);
    }

    // Each target set here schedules exactly one hit, and onHit() calls back with the next one, so
    // a null target ends the chain.
    void setTarget(SkillCast& cast, Hero* target) {
        cast.behavior.get<ArbalesterHommingArrowData>().currentTarget = target;
        if (target)
            cast.deferredUninterruptedAction(delay, {this, &ArbalesterRicochet::onHit});
    }

    void onHit(SkillCast& cast) {
        auto& data = cast.behavior.get<ArbalesterHommingArrowData>();
        Hero* const victim = data.currentTarget;
        if (!victim)
            return;
        // The victim comes from the shared data, so it is selected again before prime damage is
        // dealt to the selection.
        cast.select(victim);
        cast.primeDamage();
        data.fx->m.tz += victim->body.size + 1;
        showFxAt(data.fx->m, cast.skill, Fx::FX1);

        // With 3 hits the strikes fall at 0.6, 1.2 and 1.8 seconds; the third finds the counter at
        // 1 and sets no further target.
        if (data.hits <= 1) {
            setTarget(cast, nullptr);
            return;
        }
        --data.hits;
        cast.enemyTeam->inArea(cast, victim->position(), cast.skill->area);
        cast.shuffleTargets(1);
        setTarget(cast, cast.getNextTargetOrStop() ? cast.target : nullptr);
    }
};

/// A rain of arrows, each of which hurts only an enemy who still stands where it was aimed.
struct UltArbalester : SkillScript {
    struct UltArbalesterData {
        /// Where the arrows in the air will land, oldest first.
        std::deque<double> positions;
    };

    // Half the width of the strip that an arrow hits, measured from its landing spot.
    double arrowHitRange = 10;
    double flightTime = 1;
    double delay = 0.3;

    void tuning(const Tuning& field) override {
        field("arrowHitRange", arrowHitRange);
        field("flightTime", flightTime);
        field("delay", delay);
    }

    void applyCast(SkillCast& cast) override {
        cast.enemyTeam->inAreaAround(cast, cast.hero, cast.skill->area);
        cast.incrementCreatedObjects();
        cast.behavior.emplace<UltArbalesterData>();
        // The cast stops when the sequence ends, while the last arrows are still in the air; they
        // land because their falls are uninterrupted actions.
        cast.deferredSequence(delay, cast.skill->hits, {this, &UltArbalester::arrowShoot},
                              {&cast, &SkillCast::stop});
        cast.block(cast.caster().skills->canCast);
    }

    void arrowShoot(SkillCast& cast) {
        if (!cast.getNextTargetOrStop())
            return;
        // Every arrow flies equally long, so arrows land in the order they were shot and a plain
        // queue pairs each landing with its spot.
        cast.behavior.get<UltArbalesterData>().positions.push_back(cast.target->position());
        // The random part only varies the arc of the picture; the fx lifetime and the landing both
        // use flightTime.
        const double steepness = flightTime + randomUnit() + 1;
        cast.complexFx(makeFx<BallisticBullet>(steepness, 125, cast.caster(), *cast.target, cast.skill),
                       Fx::BULLET, {}, flightTime);
        cast.deferredUninterruptedAction(flightTime, {this, &UltArbalester::arrowFall});
    }

    void arrowFall(SkillCast& cast) {
        std::deque<double>& positions = cast.behavior.get<UltArbalesterData>().positions;
        if (positions.empty())
            return;
        const double spot = positions.front();
        positions.pop_front();
        // This selection is also what the remaining shots aim at.
        cast.enemyTeam->nearest(cast, spot);
        if (!cast.getNextTargetOrStop())
            return;
        Hero& victim = *cast.target;
        const double miss = victim.position() - spot;
        // Squaring drops the sign, so both sides count alike. With a range of 10 and the spot at
        // 200, a victim at 193 is hit (49 < 100), but one at exactly 190 is not.
        if (miss * miss < arrowHitRange * arrowHitRange) {
            cast.primeDamageCurrent(victim);
            cast.fxOn(victim, Fx::HIT);
        }
    }
};

} // namespace

void registerArbalesterScripts(ScriptTable& table) {
    table.skill<ArbalesterAutoAttack>("ArbalesterAutoAttack");
    table.skill<ArbalesterRicochet>("ArbalesterRicochet");
    table.skill<UltArbalester>("UltArbalester");
}

} // namespace velmora::battle
