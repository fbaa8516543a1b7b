// The shaman who rules the winter lands.

#include "battle/scripts/bosses/boss_moves.h"

namespace velmora::battle {
namespace {

// Seven frames at 60 per second: the flash starts this long before its hit.
constexpr double HIT_ANIMATION_DURATION = 7.0 / 60;
/// How far beyond its victim the charge turns.
constexpr double OVERSHOOT_DISTANCE = 200;

/// When, from its start, the charge turns and when it passes through its victim.
struct ChargeTimes {
    // Half of the whole flight, in seconds. `hit1` lies before it and `hit2` after it.
    double turnTime;
    double hit1;
    double hit2;
};

/// The charge: out through the victim, slowing down, and back at an even pace.
class WinterShamanBossAttackFx : public IViewTransformProviderBehavior {
public:
    // The starting point is fixed here, while the victim is kept by reference and its position is
    // read on every frame.
    WinterShamanBossAttackFx(const SkillCast& cast, const Hero& victim, const ChargeTimes& times)
        : _skill(cast.skill),
          _victim(victim),
          _times(times),
          _source(cast.caster().getProjectileSpawnPosition(_skill->projectile ? &*_skill->projectile
                                                                              : nullptr)) {}

    const ViewTransform* getTransform(ViewTransformProvider& provider) override {
        // The relative time covers the way out and back, so 0.5 is the turn.
        const double time = provider.getRelativeTime() * 2 * _times.turnTime;
        const bool outbound = time < _times.turnTime;
        const double u = (outbound ? time : time - _times.turnTime) / _times.turnTime;
        // The parabola is 0 at both ends of a leg and peaks in its middle, at -40 on the way out
        // and at 40 on the way back, so the two legs bend to opposite sides.
        const double arc = (outbound ? 40 : -40) * 4 * u * (u - 1);
        const ViewPosition end = turningPoint();
        // Must run before `_oldTime` is updated, since it compares this frame with the last one.
        flashOnPassing(time, end, arc);
        _m.moveTo(ViewPosition::interpolate(_source, end, shareOfWay(time)) + ViewPosition{0, arc, 500});
        // The last two points give the direction of the way back. They move on only when both
        // coordinates have changed, so a repeated frame keeps the old direction.
        if (_m.tx != _directionTo.x && _m.ty != _directionTo.y)
            _directionFrom = std::exchange(_directionTo, _m.position());
        if (outbound)
            _m.directTo(end.x, end.y);
        else
            _m.directByVector(_directionTo.x - _directionFrom.x, _directionTo.y - _directionFrom.y);
        shape(time);
        _oldTime = time;
        return &_m;
    }

private:
    ViewPosition turningPoint() const {
        // With the victim 400 away the factor is 1.5, which puts the turn 200 behind it. At
        // distance 0 there is no direction to extend, and the division is avoided.
        const ViewPosition chest = _victim.anchors().chest;
        const double distance = chest.flatDistanceTo(_source);
        return distance > 0 ? ViewPosition::interpolate(_source, chest, 1 + OVERSHOOT_DISTANCE / distance)
                            : chest;
    }

    double shareOfWay(double time) const {
        // With a turn after 1 s, the share is 0.75 at 0.5 s, 1 at the turn, 0.5 at 1.5 s and 0 at
        // 2 s. The formulas for the hits in `applyCast` are the inverse of this and must change
        // with it.
        const double u = time / _times.turnTime;
        return u < 1 ? 1 - (1 - u) * (1 - u) : 2 - u;
    }

    void flashOnPassing(double time, const ViewPosition& end, double arc) const {
        for (const double hit : {_times.hit2, _times.hit1}) {
            const double start = hit - HIT_ANIMATION_DURATION;
            // True only on the frame that crosses the start, so a flash is not repeated.
            if (time >= start && _oldTime < start && _victim.isAvailable()) {
                // A copy, so that placing the flash leaves the charge's own transform alone.
                ViewTransform flash = _m;
                flash.moveTo(ViewPosition::interpolate(_source, end, shareOfWay(hit)) +
                             ViewPosition{0, arc, 1000});
                showFxAt(flash, _skill, Fx::FX1);
                return;
            }
        }
    }

    /// Keeps the picture upright, squashes it at the turn and turns it round for the landing.
    void shape(double time) {
        // A negative `a` means the picture points left and would stand on its head; negating the
        // other axis mirrors it upright.
        if (_m.a < 0) {
            _m.c = -_m.c;
            _m.d = -_m.d;
        }
        double length = time > 2 * _times.turnTime - 0.08 ? -1 : 1;
        // The length jumps to 0.7 at the turn and grows back within 0.1 s: after 0.05 s it is
        // 0.85.
        if (const double sinceTurn = time - _times.turnTime; sinceTurn > 0 && sinceTurn < 0.1)
            length *= 0.7 + 0.3 * sinceTurn / 0.1;
        _m.a *= length;
        _m.b *= length;
    }

    const BattleSkillDescription* _skill;
    const Hero& _victim;
    ChargeTimes _times;
    ViewPosition _source;
    ViewPosition _directionFrom;
    ViewPosition _directionTo;
    ViewTransform _m;
    // Starts beyond all times, so the first frame cannot count as crossing a flash's start.
    double _oldTime = INFINITY_TIME;
};

/// Charges through a random enemy and back. It also sets the shaman in place when the battle starts.
struct WinterShamanBossAttack : SkillScript {
    void initCast(SkillCast& cast) override {
        Hero& boss = cast.caster();
        // This listener is never removed here, so it answers whenever the shaman's movement is
        // reported at zero speed.
        boss.body.onMove.add([&boss] {
            if (boss.body.vx() == 0)
                boss.viewProxy->setAnimation(Animation::IDLE, "_IN");
        });
        applyTrait(cast, "ControlReduce", {0.2});
        // Moves him against his team's direction: with direction 1, from 900 to 750.
        boss.setPosition(boss.position() - 150 * boss.team->direction);
    }

    void applyCast(SkillCast& cast) override {
        const Hero* victim = randomEnemyOrStop(cast);
        if (!victim)
            return;
        const Hero& boss = cast.caster();
        const double distance = victim->distanceTo(boss.position());
        const double turnTime = 0.5 + distance / 1000;
        // For a distance of 600 the turn comes after 1.1 s and the victim sits at 600 / 800 = 0.75
        // of the way. It is hit at 1.1 * (1 - 0.5) = 0.55 s and again at 1.1 * 1.25 = 1.375 s.
        // These times are fixed at the start, even if the victim moves later.
        const double share = distance / (distance + OVERSHOOT_DISTANCE);
        const ChargeTimes times{turnTime, turnTime * (1 - std::sqrt(1 - share)),
                                turnTime * (1 + (1 - share))};
        standFast(cast);
        cast.complexFx(makeFx<WinterShamanBossAttackFx>(cast, *victim, times), Fx::BULLET, {}, 2 * turnTime);
        cast.deferredAction(times.hit1, [&boss](SkillCast& cast) {
            cast.primeDamage();
            slide(cast, boss.position(), 40);
        });
        cast.deferredAction(times.hit2, [&boss, victim](SkillCast& cast) {
            cast.primeDamage();
            // The push starts from the shaman's place mirrored at the victim: with him at 100 and
            // the victim at 400 it comes from 700, so the returning charge pushes the other way.
            slide(cast, boss.position() + 2 * (victim->position() - boss.position()), 25);
        });
        cast.deferredAction(2 * turnTime, [&boss](SkillCast& cast) {
            boss.viewProxy->stopAnimation(skillByTier(cast.skill->tier), false);
            boss.viewProxy->setAnimation(Animation::RUN, "_FROM_HIT");
        });
        // Leaves 35 frames after the return for the landing animation.
        stopCastAfter(cast, 2 * turnTime + 35.0 / 60);
    }

    static void slide(SkillCast& cast, double from, double distance) {
        cast.applyEffect("slideback", 0.2, -1, {from, distance, 0.2}, Fx::NONE);
    }
};

/// A storm around the shaman that pushes the enemies out, slows and silences them, and hurts the nearest.
struct WinterShamanBossBlizzard : SkillScript {
    // Slow, silence, the number of damage ticks and the shaking of the screen all derive from
    // this.
    double duration = 73.0 / 60;

    void tuning(const Tuning& field) override { field("duration", duration); }

    void applyCast(SkillCast& cast) override {
        Hero& boss = cast.caster();
        const double x = boss.position();
        // Grows with the shaman's scale, unlike the fixed distances in `startDamage`.
        const double radius = 650 * ASSET_SCALE * boss.desc->scale;
        cast.block(boss.skills->canCast);
        cast.enemyArea->inTouchWithArea(cast, x, radius - 100);
        cast.applyEffect("freeze", duration + 2, -1, {0.2}, Fx::COMMON);
        cast.enemyArea->inTouchWithArea(cast, x, radius);
        while (cast.getNextTargetOnce()) {
            // How deep the enemy's edge reaches into the storm. With a radius of 650, a size of 40
            // and a distance of 500 it is 190, and the push is 0.8 * 190 = 152, so those nearer
            // are pushed further.
            const double overlap = radius + cast.target->body.size - cast.target->distanceTo(x);
            cast.targetEffect(*cast.target, "slideback", -1, -1, {x, 0.8 * overlap, 0.8});
        }
        cast.deferredAction(7.0 / 60, {this, &WinterShamanBossBlizzard::startDamage});
        stopCastAfter(cast, 2.75);
    }

    void startDamage(SkillCast& cast) {
        const double x = cast.caster().position();
        cast.enemyArea->inArea(cast, x, 650);
        while (cast.getNextTargetOnce())
            cast.targetEffect(*cast.target, "freeze", duration, -1, {0.5});
        cast.applyEffect("silence", duration + 14);
        // Narrows the selection after slow and silence are given, so that the damage sequence
        // works on the inner targets.
        cast.enemyArea->inArea(cast, x, 350);
        // By default (73 + 7) / 60 / 0.1 is about 13.3, which makes 13 ticks.
        cast.deferredSequence(0.1, skillInt((duration + 7.0 / 60) / 0.1), {&cast, &SkillCast::primeDamage});
        scene().shakeScreen(4, duration * 60, duration);
    }
};

/// Encases the first two enemies in its way in ice.
struct WinterShamanBossFreeze : SkillScript {
    void applyCast(SkillCast& cast) override {
        // Counts the victims still to come. It lives in the cast, so a new cast starts again at
        // two.
        cast.behavior.emplace<int>(2);
        cast.projectile().closest({this, &WinterShamanBossFreeze::onHit});
        standFast(cast);
        stopCastAfter(cast, 1.7 - cast.skill->animationDelay);
    }

    void onHit(SkillCast& cast, ProjectileEntity& shot) {
        cast.effect("freeze", {0.01}, Fx::NONE);
        // The stun can be null, and then there is no ice to break. The action is deferred on the
        // effect itself, whose pointer it uses, and switches the picture about 1.17 s before the
        // stun ends.
        if (Effect* stun = cast.effect("stun", {}, Fx::FX1))
            stun->deferredAction(stun->getDurationLeft() - 70.0 / 60,
                                 [stun] { stun->viewProxy->switchAsset("FX_END"); });
        // The first hit leaves 1 and the shot flies on; the second leaves 0 and ends it.
        if (--cast.behavior.get<int>() == 0)
            shot.dispose();
    }
};

} // namespace

void registerWinterShamanScripts(ScriptTable& table) {
    table.skill<WinterShamanBossAttack>("WinterShamanBossAttack");
    table.skill<WinterShamanBossBlizzard>("WinterShamanBossBlizzard");
    table.skill<WinterShamanBossFreeze>("WinterShamanBossFreeze");
}

} // namespace velmora::battle
