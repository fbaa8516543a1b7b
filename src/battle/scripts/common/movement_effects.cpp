// Effects that push a unit along the battle line, lead it, or pin it in place.

#include "battle/scripts/common/common.h"

namespace velmora::battle {
namespace {

/// A push that slows to nothing. Parameters: the position that it comes from, the distance, the seconds.
struct EffectPush : EffectScript {
    static constexpr double STEP = 0.04;

    double sourcePosition = effect.readParamNumber();
    double distance = effect.readParamNumber();
    double duration = effect.readParamNumber();
    double v = 0;

    explicit EffectPush(Effect& effect) : EffectScript(effect) {
        effect.hooks.removed = [](Hero& unit) {
            unit.setVelocity(0);
            unit.adjustToTarget();
        };
        if (target().canMove.isEnabled()) {
            start();
        }
    }

    void start() {
        const int direction = sourcePosition < target().position() ? 1 : -1;
        const double steps = skillInt(duration / STEP);
        const double dv = -direction * distance / (steps + 1) / (steps + 2) * 2 / STEP;
        v = -dv * (steps + 1);
        effect.deferredSequence(STEP, steps, [this, dv] { target().setVelocityInBoundaries(v += dv, STEP); });
        target().setVelocityInBoundaries(v, STEP);
    }

    void planEnd() { effect.deferredAction(duration, {&effect, &Effect::dispose}); }
};

struct EffectKnockback : EffectPush {
    explicit EffectKnockback(Effect& effect) : EffectPush(effect) {
        Hero& unit = target();
        // Blocking `canMove` fixes the facing: towards the enemy if walking is blocked by then, else along
        // the push.
        if (sinceVersion(151)) {
            effect.block(unit.canWalk, unit.canMove, unit.canUseSkills);
        } else {
            effect.block(unit.canMove, unit.canWalk, unit.canUseSkills);
        }
        planEnd();
    }
};

/// The unit keeps casting while it slides.
struct EffectSlideback : EffectPush {
    explicit EffectSlideback(Effect& effect) : EffectPush(effect) {
        effect.block(target().canMove, target().canWalk);
        planEnd();
    }
};

/// Keeps the unit at another's heels. Parameters: that `Hero*`, how far behind, how far below, how closely.
struct EffectFollowAlly : EffectScript {
    Hero& leader = *effect.readParam<Hero*>();
    double xOffset = effect.readParamNumber();
    double yOffset = effect.readParamNumber();
    MovingBody point{1};
    PrimeRange range{effect.timeline, target().body, effect.readParamNumber()};

    explicit EffectFollowAlly(Effect& effect) : EffectScript(effect) {
        Hero& unit = target();
        effect.listen(leader.body.onMove, {this, &EffectFollowAlly::placePoint});
        placePoint();
        unit.engine->movement.add(point);
        range.addObject(point);
        follow(&range, &leader, 5, yOffset);
        unit.hooks.getCurrentDirection.addFor(effect, [this](int& direction) {
            direction = range.isOccupied() ? leader.getCurrentDirection() : direction;
        });
        unit.hooks.getVisualDirection.addFor(effect, [this](int& direction) {
            direction = range.isOccupied() ? leader.getVisualDirection() : direction;
        });
        effect.hooks.removed = {this, &EffectFollowAlly::onRemoved};
        unit.adjustToTarget();
    }

    void placePoint() {
        point.setVxQuietly(leader.body.vx());
        point.setX(leader.position() - leader.getCurrentDirection() * xOffset);
    }

    void follow(PrimeRange* walkingRange, const Hero* inHeight, double stiffness, double offset) {
        if (IBattleBodyProxy* view = scene().getBodyProxy(target())) {
            view->setYTargetBody(inHeight, stiffness, offset);
        }
        if (target().movement) {
            target().movement->setRange(walkingRange);
        }
    }

    void onRemoved(Hero& unit) {
        const Skill* autoAttack = unit.skills->getAutoAttack();
        follow(autoAttack ? autoAttack->range : nullptr, nullptr, 0, 0);
        range.dispose();
        unit.engine->movement.remove(point);
        unit.adjustToTarget();
    }
};

/// A wall that a whole team cannot walk into, for the rest of the battle. Parameters: its centre and
/// half-width.
struct EffectObstacle : EffectScript {
    static constexpr double EPSILON = 1e-12;

    struct Walker {
        Hero* unit;
        double previousX;
    };

    double x = effect.readParamNumber();
    double size = effect.readParamNumber();

    explicit EffectObstacle(Effect& effect) : EffectScript(effect) {
        for (Hero* unit : TeamEffect::from(effect).targetTeam->heroes) {
            watch(*unit);
        }
        effect.hooks.add = [this] { watch(target()); };
    }

    void watch(Hero& unit) {
        Walker& walker = Context::make<Walker>(Walker{&unit, unit.position()});
        unit.body.onMove.add([this, &walker] { check(walker); });
    }

    void check(Walker& walker) {
        Hero& unit = *walker.unit;
        const bool inside = x - size - EPSILON <= unit.position() && unit.position() <= x + size + EPSILON;
        if (inside ? putOnEdge(walker) : awaitArrival(walker)) {
            unit.canWalk.unblock(&effect);
        } else {
            const bool wasWalking = unit.canWalk.isEnabled();
            unit.canWalk.block(&effect);
            if (wasWalking) {
                unit.adjustToTarget();
            }
            unit.setVelocity(0);
        }
        walker.previousX = unit.position();
    }

    /// Tells whether the unit is free, as it is while it moves out of the wall.
    bool putOnEdge(const Walker& walker) const {
        MovingBody& body = walker.unit->body;
        const bool pressing = (body.x() > x && body.vx() <= 0) || (body.x() < x && body.vx() >= 0);
        if (walker.previousX != x) {
            body.placeQuietly(walker.previousX < x ? x - size : x + size);
        }
        return !pressing;
    }

    /// Tells whether the unit is free. Only one that comes from the left is expected; replays rely on it.
    bool awaitArrival(Walker& walker) {
        const MovingBody& body = walker.unit->body;
        const double wait = body.vx() > 0 && body.x() < x ? (x - size - body.x()) / body.vx() : 0;
        if (wait > EPSILON) {
            effect.add([this, &walker] { check(walker); }, effect.now() + wait + EPSILON);
        }
        return wait > EPSILON || wait <= 0;
    }
};

/// Pins the unit for good where it next comes to a stop.
struct EffectPermanentStop : EffectScript {
    Hero& unit = target();

    explicit EffectPermanentStop(Effect& effect) : EffectScript(effect) {
        unit.body.onMove.add({this, &EffectPermanentStop::onMove});
    }

    void onMove() {
        if (unit.body.vx() != 0) {
            return;
        }
        unit.body.onMove.remove({this, &EffectPermanentStop::onMove});
        unit.canWalk.block(&effect);
        unit.adjustToTarget();
        unit.canMove.block(&effect);
        unit.canBeMoved.block(&effect);
    }
};

void shiftForward(Hero& unit, double offset) {
    unit.setPosition(unit.position() + offset * unit.team->direction);
}

/// Moves the unit once. Parameter: how far towards the enemy.
struct EffectPositionOffset : EffectScript {
    explicit EffectPositionOffset(Effect& effect) : EffectScript(effect) {
        shiftForward(target(), effect.readParamNumber());
    }
};

/// Pins a boss for good and plays its entrance. Parameter: how far towards the enemy it stands.
struct EffectBossStance : EffectScript {
    EffectBossStance(Effect& effect, bool immovable) : EffectScript(effect) {
        Hero& boss = target();
        boss.speed.multiply(0, &effect);
        shiftForward(boss, effect.readParamNumber());
        boss.canWalk.block(&effect);
        boss.canMove.block(&effect);
        if (immovable) {
            boss.canBeMoved.block(&effect);
        }
        boss.engine->addStartListener([&boss] { playIntroAnimation(boss); });
    }

    static void playIntroAnimation(const Hero& boss) { boss.viewProxy->setAnimation(Animation::RUN); }
};

struct EffectBoss : EffectBossStance {
    explicit EffectBoss(Effect& effect) : EffectBossStance(effect, sinceVersion(143)) {
        effect.hooks.applyEffect = [](Effect& incoming) { refuseDisplacement(incoming); };
    }

    /// The spellings are exact: "Knockback" gets through, and replays rely on it.
    static void refuseDisplacement(Effect& incoming) {
        const std::string& ident = incoming.ident;
        if (ident.starts_with("knockback") || ident == "Levitation" || ident == "levitation" ||
            ident == "UltGlutton") {
            incoming.cancel();
        }
    }
};

/// Second parameter: the factor on the duration of every effect that arrives.
struct EffectBossControlReduce : EffectBoss {
    double controlReduce = effect.readParamNumber();

    explicit EffectBossControlReduce(Effect& effect) : EffectBoss(effect) {
        effect.hooks.applyEffect = [this](Effect& incoming) {
            refuseDisplacement(incoming);
            incoming.durationMultiplier *= controlReduce;
        };
    }
};

struct EffectEpicBoss : EffectBossStance {
    explicit EffectEpicBoss(Effect& effect) : EffectBossStance(effect, true) {
        scene().addBossHpBar(target());
    }
};

} // namespace

void registerMovementEffects(ScriptTable& table) {
    table.effect<EffectKnockback>("Knockback");
    table.effect<EffectSlideback>("Slideback");
    table.effect<EffectFollowAlly>("FollowAlly");
    table.effect<EffectObstacle>("Obstacle");
    table.effect<EffectPermanentStop>("PermanentStop");
    table.effect<EffectPositionOffset>("PositionOffset");
    table.effect<EffectBoss>("Boss");
    table.effect<EffectBossControlReduce>("BossControlReduce");
    table.effect<EffectEpicBoss>("EpicBoss");
}

} // namespace velmora::battle
