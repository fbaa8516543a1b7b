// A hunter who hooks the enemy furthest ahead and drags it in, and stands in his own poison cloud.

#include "battle/scripts/common/common.h"
#include "battle/scripts/heroes/movement_protection.h"

#include <cmath>
#include <numbers>

namespace velmora::battle {
namespace {

// Runs a thrown hook as one cast with two fixed deadlines, next to a plain strike and a cloud that
// deals its damage in ticks. Hero24Ult keeps the state of a throw in a Hero24UltData inside
// cast.behavior, where the collision, pull, return and stop handlers look it up. Hero24Hook and
// Hero24HookChain only compute transforms for drawing, and the chain builds on what the hook
// computed last. A throw ends through cast.stop(), whose handler disposes of the projectile and
// the catcher and then clears the state.
constexpr double CATCH_RADIUS = 5;
constexpr double FX_DURATION = 10;

double heroScale(const Hero& hero) {
    return ASSET_SCALE * hero.desc->scale;
}

/// The hook's head: on the flying projectile, then on the caught enemy's chest, then on its way home.
class Hero24Hook : public IViewTransformProviderBehavior {
public:
    Hero24Hook(const Hero& hero, SkillCast& cast) : _source(hero), _direction(hero.getVisualDirection()) {
        cast.addOnStop({this, &Hero24Hook::dispose});
    }

    // Exactly one of the two targets is set while the hook follows something, so setting one
    // clears the other. With both null, getTransform takes the way home.
    void setProjectile(const ProjectileEntity& projectile) {
        _targetProjectile = &projectile;
        _targetHero = nullptr;
    }

    void setHero(const Hero& hero) {
        _targetHero = &hero;
        _targetProjectile = nullptr;
    }

    void startComeBack(double startTime, double catchTime) {
        // dispose() drops the targets but leaves _m alone, so the way home starts from the pose
        // computed last.
        dispose();
        _startComeBackTime = startTime;
        _catchTime = catchTime;
        _release = _m.position();
        // Multiplying by _direction undoes the mirroring, so the angle is measured as if the hero
        // faced right. Facing left with a = -1 and b = 0 gives atan2(0, 1) = 0, not a half turn.
        _releaseAngle = std::atan2(_m.b, _m.a * _direction);
    }

    const ViewTransform& getLastTransform() const { return _m; }

    const ViewTransform* getTransform(ViewTransformProvider& provider) override {
        if (!_source.isAvailable())
            return nullptr;
        if (_targetProjectile || _targetHero) {
            const ViewPosition point = _targetProjectile ? _targetProjectile->viewProxy->getViewPosition()
                                                         : _targetHero->anchors().chest;
            const ViewPosition& marker = _source.anchors().marker;
            _m.moveTo(point);
            _m.directByVector(point.x - marker.x, point.y - marker.y);
            _m.c *= _direction;
            _m.d *= _direction;
            return &_m;
        }
        const double now = provider.timeline->time;
        // Written as a negation so that NaN fails too: before startComeBack has set the times, a
        // hook without a target has no transform. The same test hides it once the catch time has
        // come.
        if (!(now < _catchTime))
            return nullptr;
        const double s = heroScale(_source);
        const int e = _source.getVisualDirection();
        const ViewPosition home = _source.anchors().ground + ViewPosition{103 * s * e, -135 * s};
        // The exponent below 1 makes the hook leave fast and slow down: halfway through the time f
        // is about 0.62. The subtraction cannot give zero here, as now is already known to be
        // below _catchTime.
        const double f = std::pow((now - _startComeBackTime) / (_catchTime - _startComeBackTime), 0.7);
        _m.moveTo(ViewPosition::interpolate(_release, home, f));
        // Blends the release angle into -48 degrees, which is reached at f = 1. The mirroring by
        // the current facing must follow, because the angle itself is kept unmirrored.
        _m.setRotationAngle(-0.26666666666666666 * std::numbers::pi * f + _releaseAngle * (1 - f));
        _m.a *= e;
        _m.c *= e;
        return &_m;
    }

    /// Lets go of whatever it follows.
    void dispose() {
        _targetProjectile = nullptr;
        _targetHero = nullptr;
    }

private:
    const Hero& _source;
    // The facing at the moment of the throw, used while the hook follows a target; the way home
    // reads the hero's current facing instead.
    int _direction;
    ViewTransform _m;
    const ProjectileEntity* _targetProjectile = nullptr;
    const Hero* _targetHero = nullptr;
    double _startComeBackTime = NaN;
    double _catchTime = NaN;
    ViewPosition _release;
    double _releaseAngle = 0;
};

/// The chain, stretched from the hook back to the hero's hand.
class Hero24HookChain : public IViewTransformProviderBehavior {
public:
    Hero24HookChain(const Hero& hero, const Hero24Hook& hook, SkillCast& cast) : _source(hero), _hook(&hook) {
        // The chain only borrows the hook, so it lets go when the cast stops and reports no
        // transform from then on.
        cast.addOnStop([this] { _hook = nullptr; });
    }

    const ViewTransform* getTransform(ViewTransformProvider& provider) override {
        if (!_hook)
            return nullptr;
        const ViewTransform& last = _hook->getLastTransform();
        const double s = heroScale(_source);
        const ViewPosition& marker = _source.anchors().marker;
        // The chain is attached 123 scaled units behind the hook's origin, measured along the
        // hook's own axis.
        const double x = last.tx + last.a * (-123 * s);
        const double y = last.ty + last.b * (-123 * s);
        const double length = std::hypot(marker.x - x, marker.y - y);
        const double ux = (marker.x - x) / length;
        const double uy = (marker.y - y) / length;
        const double width = provider.assetBounds.width;
        // The first axis points at the marker and is stretched to span the gap: a length of 300
        // with an asset 100 wide gives a factor of 3. The second axis stays a unit vector, so the
        // thickness does not change, and the origin is shifted sideways by 10.5 scaled units. In
        // depth the chain lies midway when the hook has the larger z (40 and 20 give 30), and at
        // the marker otherwise.
        _m = {ux * length / width,
              uy * length / width,
              -uy,
              ux,
              x + uy * 10.5 * s,
              y - ux * 10.5 * s,
              last.tz > marker.z ? (marker.z + last.tz) / 2 : marker.z};
        return &_m;
    }

private:
    const Hero& _source;
    const Hero24Hook* _hook;
    ViewTransform _m;
};

/// One throw of the hook: when the enemy is pulled and when the hook is back in hand.
struct Hero24UltData {
    Hero24UltData(double comeBackTime, double catchTime)
        : hookComeBackTime(comeBackTime), hookCatchTime(catchTime) {}

    /// The hook is back in hand, or lost: the throw is over.
    void onCatch() { projectile->skillCast->stop(); }

    // A hook that has to turn again gets a new range, so the former one is disposed of first and
    // cannot end the throw later.
    void catchProjectile(ImpactRange& range) {
        if (catcher)
            catcher->dispose();
        catcher = &range;
        range.onOccupied.add({this, &Hero24UltData::onCatch});
    }

    double hookComeBackTime;
    double hookCatchTime;
    bool targetIsImmovable = false;
    ProjectileEntity* projectile = nullptr;
    Hero24Hook* hook = nullptr;
    ImpactRange* catcher = nullptr;
};

/// Hooks the furthest enemy ahead, and drags it to `finalDistance` of the hero by the time the hook is back.
struct Hero24Ult : SkillScript {
    double hookMaxFlyTime = 0.636;
    double hookNotInArmsTime = 1.07;
    double finalDistance = 150;

    void tuning(const Tuning& field) override {
        field("hookMaxFlyTime", hookMaxFlyTime);
        field("hookNotInArmsTime", hookNotInArmsTime);
        field("finalDistance", finalDistance);
    }

    void applyCast(SkillCast& cast) override {
        finalDistance = cast.skill->area;
        Hero& hero = cast.caster();
        // With nobody ahead the cast stops here, before anything is blocked or any state exists.
        cast.enemyTeam->furthestInFront(cast, hero);
        if (!cast.getNextTargetOrStop())
            return;
        Hero& target = *cast.target;
        cast.block(hero.canWalk);
        if (sinceVersion(122))
            hero.adjustToTarget();
        cast.block(hero.skills->canCast);

        // Both deadlines are absolute and do not depend on when the hook hits. With the defaults,
        // a cast at 10 s pulls from 10.636 s at the earliest and has the hook home at 11.07 s.
        auto& data =
            cast.behavior.emplace<Hero24UltData>(cast.now() + hookMaxFlyTime, cast.now() + hookNotInArmsTime);
        cast.addOnStop({this, &Hero24Ult::onCastInterrupted});
        // Must be set before the projectile is launched, because hookCollision may run inside that
        // call and uses data->hook.
        data.hook = &makeFx<Hero24Hook>(hero, cast);

        // An enemy inside the spawn offset is hooked during the launch.
        ProjectileEntity& projectile =
            cast.projectile().singleTarget(target, {this, &Hero24Ult::hookCollision});
        projectile.range.setRadius(-20);
        data.projectile = &projectile;
        // A hook that hit during the launch is already disposed of and follows the enemy, so it
        // must not be sent flying or given back to the projectile.
        if (!projectile.disposed) {
            projectile.deferredAction(hookMaxFlyTime,
                                      [this, &cast, &projectile] { hookTurnToHero(cast, projectile); });
            // The launcher drops a hook that flew its whole range; the throw ends with it.
            projectile.onRemove.add({&data, &Hero24UltData::onCatch});
            data.hook->setProjectile(projectile);
        }

        cast.complexFx(*data.hook, Fx::FX1, {}, FX_DURATION);
        cast.tiledFx(makeFx<Hero24HookChain>(hero, *data.hook, cast), Fx::FX2, {}, FX_DURATION);
    }

private:
    void hookCollision(SkillCast& cast, ProjectileEntity& projectile) {
        Hero& target = *cast.target;
        cast.primeDamage();
        // Looked up after the damage: if the cast was stopped meanwhile, the state is gone and
        // only the projectile is left to dispose of. The listener goes before dispose(), or a hit
        // would count as a lost hook and end the throw.
        auto* data = cast.behavior.find<Hero24UltData>();
        if (data)
            projectile.onRemove.remove({data, &Hero24UltData::onCatch});
        projectile.dispose();
        if (!data)
            return;

        bool movable = true;
        // The protector is asked before canMove is checked, so it gets its say even for a target
        // that cannot be moved anyway.
        if (const Effect* protection = target.getEffect("MMovementProtection"))
            if (const auto* protector = protection->script<MovementProtector>())
                movable = !protector->trySaveFromMovement(&target, cast.caster());
        if (movable && target.canMove.isEnabled())
            cast.block(target.canWalk, target.canMove, target.canUseSkills);
        else
            data->targetIsImmovable = true;

        // An early hit waits for the common pull time, with the enemy held meanwhile; a hit after
        // that time pulls at once, in whatever time is left.
        if (data->hookComeBackTime > cast.now())
            cast.add({this, &Hero24Ult::pullHero}, data->hookComeBackTime);
        else
            pullHero(cast);
        data->hook->setHero(target);
        cast.fxOn(target, Fx::FX4);
        scene().shakeScreen(4, 12, 0.2);
    }

    void pullHero(SkillCast& cast) {
        auto& data = cast.behavior.get<Hero24UltData>();
        if (data.targetIsImmovable) {
            hookComeBack(cast);
            return;
        }
        const Hero& hero = cast.caster();
        Hero& target = *cast.target;
        const double timeLeft = data.hookCatchTime - cast.now();
        const int direction = hero.position() > target.position() ? 1 : -1;
        double distance = (hero.position() - target.position()) * direction;
        // Caught too late, or standing on the hero: nothing to pull, so the target goes free at once.
        if (!(timeLeft > 0 && distance > 0)) {
            onHookReleased(cast);
            cast.stop();
            return;
        }
        // The speed would bring the target all the way to the hero at the catch time. From 500
        // away with 0.434 s left it is about 1152, and a finalDistance of 150 ends the drag after
        // 350, or about 0.3 s; the hook covers the rest alone.
        const double velocity = distance / timeLeft;
        // A target already within finalDistance is not moved. Its distance stays whole, so the
        // division below gives all of the time left, and it is held until the catch.
        if (distance > finalDistance) {
            target.setVelocity(velocity * direction);
            distance -= finalDistance;
        }
        cast.fxOn(target, Fx::FX3);
        cast.deferredAction(distance / velocity, {this, &Hero24Ult::onHookReleased});
    }

    void onHookReleased(SkillCast& cast) {
        Hero& target = *cast.target;
        // Unblocking names this cast, so only its own hold is lifted. This also precedes
        // adjustToTarget(), which acts on a target that is no longer held.
        target.canWalk.unblock(&cast);
        target.canMove.unblock(&cast);
        target.adjustToTarget();
        if (sinceVersion(102))
            target.setVelocity(0);
        hookComeBack(cast);
    }

    static void hookComeBack(SkillCast& cast) {
        auto& data = cast.behavior.get<Hero24UltData>();
        data.hook->startComeBack(cast.now(), data.hookCatchTime);
        // The cast has to live until the hook is home, as stopping it clears the throw's state.
        if (data.hookCatchTime <= cast.now())
            cast.stop();
        else
            cast.add([](SkillCast& cast) { cast.stop(); }, data.hookCatchTime);
    }

    void hookTurnToHero(SkillCast& cast, ProjectileEntity& projectile) {
        Hero& hero = cast.caster();
        auto* data = cast.behavior.find<Hero24UltData>();
        // Runs again after each leg, since the hero may have been displaced while the hook flew to
        // his former position. Without data the stop handler can no longer reach the projectile,
        // so it is disposed of here.
        if (projectile.distanceTo(hero.position()) <= CATCH_RADIUS || !data) {
            if (data) {
                data->onCatch();
            } else {
                cast.stop();
                projectile.dispose();
            }
            return;
        }
        // Ends the throw as soon as the hero comes within the radius, without waiting for the leg
        // to finish.
        auto& catcher = Context::make<ImpactRange>(projectile.timeline, projectile.body, CATCH_RADIUS);
        catcher.addObject(hero.body);
        data->catchProjectile(catcher);
        projectile.moveTill(hero.position(),
                            [this, &cast, &projectile] { hookTurnToHero(cast, projectile); });
    }

    // Runs on any stop of the cast, a normal end included. The listener is removed first, so that
    // disposing of the projectile does not call stop() again, and the state is cleared last
    // because the steps before still read it.
    void onCastInterrupted(SkillCast& cast) {
        auto* data = cast.behavior.find<Hero24UltData>();
        if (!data)
            return;
        data->projectile->onRemove.remove({data, &Hero24UltData::onCatch});
        if (!data->projectile->disposed)
            data->projectile->dispose();
        if (data->catcher)
            data->catcher->dispose();
        cast.behavior.clear();
    }
};

struct Hero24Strike : SkillScript {
    void applyCast(SkillCast& cast) override {
        // The disable and the damage act on this selection, so it has to come first.
        selectInMeleeReach(cast);
        cast.primeDisable();
        cast.primeDamage();
    }
};

/// A poison cloud's ticks: how many are left, where it hangs, and the damage that it deals to each victim.
struct Hero24ToxicCloudData {
    // Stays fixed as the divisor of the portions, while ticks counts down.
    int ticksTotal;
    int ticks;
    double position;
    int damage;
};

/// Hangs a cloud where the hero stands, which poisons the enemies inside it and the hero himself.
struct Hero24ToxicCloud : SkillScript {
    static constexpr double TICK = 0.5;

    void applyCast(SkillCast& cast) override {
        const Hero& hero = cast.caster();
        const int ticks = skillInt(cast.skill->duration / TICK);
        const double x = hero.position();

        const HeroViewAnchors& anchors = hero.anchors();
        const ViewTransform at{.tx = x, .ty = anchors.ground.y, .tz = anchors.ground.z + hero.body.size + 1};
        cast.complexFx(makeFx<CustomTransformFx>(at), Fx::FX1, {}, cast.skill->duration);

        // Position and damage are taken once, at the cast: the cloud does not follow the hero, and
        // later changes to his stats leave its total alone.
        auto& cloud = cast.behavior.emplace<Hero24ToxicCloudData>(ticks, ticks, x, cast.primeValueInt());
        cast.deferredUninterruptedAction(TICK, [this, &cloud](SkillCast& cast) { onTick(cast, cloud); });
    }

private:
    void onTick(SkillCast& cast, Hero24ToxicCloudData& cloud) {
        // The check comes before the division, so a duration shorter than one TICK, which gives no
        // ticks, stops here instead of dividing by zero. After the last portion one more TICK
        // passes before the cast stops.
        if (cloud.ticks-- <= 0) {
            cast.stop();
            return;
        }
        // Whole portions that add up to the damage, the larger ones first.
        const int portion = skillInt((static_cast<double>(cloud.damage) + cloud.ticks) / cloud.ticksTotal);
        cast.enemyArea->inArea(cast, cloud.position, cast.skill->area);
        for (SkillCastReversedIterator victims = cast.iterator(); victims.hasNext();)
            victims.next()->damageOverTime(portion, cast);
        // The hero takes his portion without a distance check, even after leaving the cloud.
        cast.caster().damageOverTime(portion, cast);
        cast.deferredUninterruptedAction(TICK, [this, &cloud](SkillCast& cast) { onTick(cast, cloud); });
    }
};

} // namespace

void registerHero24Scripts(ScriptTable& table) {
    table.skill<Hero24Strike>("Hero24Strike");
    table.skill<Hero24ToxicCloud>("Hero24ToxicCloud");
    table.skill<Hero24Ult>("Hero24Ult");
}

} // namespace velmora::battle
