// A swordsman who shakes off control to charge, drops a sword from the sky and sweeps the field.

#include "battle/scripts/common/common.h"

namespace velmora::battle {
namespace {

// Gives a hero a charge, a falling sword and a sweep of strikes. The charge strikes at once if an
// enemy is close, and otherwise runs until a range attached to the hero is occupied or the time to
// reach the border is up. The record in the cast's behavior settles which of the two ends the run:
// the first to come clears it, and the other finds nothing. The sword and the sweep show their
// pictures at once and schedule their damage.
constexpr double END_PAUSE = 0.7;

/// Breaks free of control effects and rushes ahead until the first enemy, then strikes all in front.
struct Hero02Charge : SkillScript {
    struct Hero02ChargeData {
        ImpactRange& range;
    };

    double _speed = 400;

    void tuning(const Tuning& field) override { field("_speed", _speed); }
    // Neither stuns nor silences hold the charge back: its start frees the hero.
    void initSkillConditions(Skill& /*skill*/, Hero& /*hero*/) override {}

    void startCast(SkillCast& cast) override {
        Hero& hero = cast.caster();
        hero.effects.removeEffects(cast.engine->config.controllEffects);
        if (sinceVersion(157))
            hero.effects.removeEffectByName("MovementProtectionSave");
        // Tested only now, after the removal: whatever still forbids skills was not lifted by it,
        // and the cast is given up.
        if (!hero.canUseSkills.isEnabled()) {
            cast.stop();
            return;
        }
        hero.setVelocity(0);
        cast.block(hero.skills->canCast);
    }

    void applyCast(SkillCast& cast) override {
        Hero& hero = cast.caster();
        // Must be read before the block below, which would disable canMove and so rule out each
        // charge.
        const bool canMoveNow = hero.canMove.isEnabled();
        int direction = sinceVersion(152) ? hero.getCurrentDirection() : 0;
        cast.block(hero.canWalk, hero.canMove);
        cast.enemyArea->inTouchWithFront(cast, hero, reach(cast, 25));
        if (cast.getNextTargetOnce()) {
            impact(cast);
        } else if (canMoveNow) {
            if (!sinceVersion(152))
                direction = hero.getCurrentDirection();
            charge(cast, direction);
        } else {
            end(cast);
        }
    }

    void charge(SkillCast& cast, int direction) {
        Hero& hero = cast.caster();
        const BattleConfig& config = cast.engine->config;
        hero.setVelocity(direction * _speed);
        // Gives the time the run may take: from 600 to a right border at 1000 at speed 400 it is
        // one second. _speed has to be above zero.
        const double distance = direction > 0 ? config.rightBattleBorder - hero.position()
                                              : hero.position() - config.leftBattleBorder;
        cast.deferredAction(distance / _speed, {this, &Hero02Charge::handler_timeoutStop});

        auto& range = Context::make<ImpactRange>(cast.timeline, hero.body, reach(cast, 25));
        if (sinceVersion(152)) {
            hero.skills->enemyTeam->addRange(range);
            // Stored before the listener is added, because disposeRange reaches the range through
            // this record. The stop handler covers a cast that ends in the middle of the run.
            cast.behavior.emplace<Hero02ChargeData>(range);
            range.onOccupied.add([this, &cast] { onRangeHit(cast); });
            cast.addOnStop({this, &Hero02Charge::disposeRange});
            return;
        }
        // The old range outlives the cast, and strikes only while the charge is on.
        hero.enemyTeam->addRange(range);
        cast.behavior.emplace<Hero02ChargeData>(range);
        range.onOccupied.add([&cast, &range] {
            if (!cast.behavior.find<Hero02ChargeData>())
                return;
            // Cleared before the strike, so that neither another contact nor the border timer ends
            // the same charge again.
            cast.behavior.clear();
            impact(cast);
            cast.caster().setVelocity(0);
            range.dispose();
            range.onOccupied.removeAll();
        });
    }

    void disposeRange(SkillCast& cast) {
        // After a hit this runs once more when the cast stops, finds no record and does nothing.
        // The record is cleared last, since data points into it.
        if (auto* data = cast.behavior.find<Hero02ChargeData>()) {
            data->range.dispose();
            data->range.onOccupied.removeAll();
            cast.behavior.clear();
        }
    }

    void onRangeHit(SkillCast& cast) {
        disposeRange(cast);
        impact(cast);
        cast.caster().setVelocity(0);
    }

    /// At the border the charge ends, but its range stays where it is.
    void handler_timeoutStop(SkillCast& cast) {
        // Without a record a hit has already ended the run; going on would play the end animation
        // twice.
        if (!cast.behavior.find<Hero02ChargeData>())
            return;
        cast.behavior.clear();
        cast.caster().setVelocity(0);
        end(cast);
    }

    static void impact(SkillCast& cast) {
        Hero& hero = cast.caster();
        // Looks 50 ahead where the contact test used 25, so enemies slightly behind the first are
        // reached too. The cast moves on to end even if nobody is found.
        cast.enemyArea->inTouchWithFront(cast, hero, reach(cast, 50));
        if (cast.getNextTargetOnce()) {
            cast.primeDamage();
            cast.primeDisable({hero.position()});
            cast.fx(Fx::FX1);
        }
        end(cast);
    }

    static void end(SkillCast& cast) {
        cast.caster().viewProxy->setAnimation(skillByTier(cast.skill->tier), "_END");
        cast.deferredAction(END_PAUSE, [](SkillCast& cast) { cast.stop(); });
    }

    static double reach(const SkillCast& cast, double ahead) {
        // The tiny surplus keeps an enemy standing exactly at the limit from being missed through
        // rounding.
        return cast.engine->config.heroSize + ahead + 1e-7;
    }
};

/// A sword falls on the enemy with the least health.
struct Hero02LowestHpTargetAttack : SkillScript {
    int _fallenSwordFrame = 20;

    void tuning(const Tuning& field) override { field("_fallenSwordFrame", _fallenSwordFrame); }

    void applyCast(SkillCast& cast) override {
        cast.enemyTeam->minHp(cast);
        if (!cast.getNextTarget())
            return;
        // 20 frames at 60 a second make a third of a second; dividing by a whole 60 would give 0.
        // The picture below is placed where the target stands at the cast, while the damage goes
        // to the target itself when the time is up.
        cast.deferredUninterruptedAction(_fallenSwordFrame / 60.0, [](SkillCast& cast) {
            cast.fxOn(*cast.target, Fx::HIT);
            cast.primeDamage();
        });
        const Hero& target = *cast.target;
        cast.sceneFx(target.position(), Fx::FX1, &target, cast.caster().getVisualDirection(), 1);
    }
};

/// Seven strikes sweep forward from the hero, each reaching half into the next.
struct Hero02Ult : SkillScript {
    static constexpr double STRIKE_INTERVAL = 0.117;
    static constexpr int STRIKES = 7;

    struct Hero02UltData {
        double position;
        double delta;
        double radius;
    };

    double _radius = 37.24;
    BattleSkillDescription* _modifier = nullptr;

    void tuning(const Tuning& field) override { field("_radius", _radius); }
    void modify(BattleSkillDescription& desc) override { _modifier = &desc; }

    void startCast(SkillCast& cast) override { holdCaster(cast); }

    void applyCast(SkillCast& cast) override {
        Hero& hero = cast.caster();
        const int direction = hero.getCurrentDirection();
        showSweep(cast, direction);
        // Fixed at the cast, so the sweep does not follow the hero. Facing right from 0 with
        // radius 37.24, the strikes are centred at 37.24, 111.72, 186.2 and so on up to 484.12.
        cast.behavior.emplace<Hero02UltData>(Hero02UltData{hero.position() + direction * _radius + 1e-7,
                                                           direction * _radius * 2 + 1e-7, _radius});
        cast.deferredUninterruptedSequence(STRIKE_INTERVAL, STRIKES, {this, &Hero02Ult::strike},
                                           [](SkillCast& cast) { cast.stop(); });
    }

    void strike(SkillCast& cast) {
        auto& sweep = cast.behavior.get<Hero02UltData>();
        cast.enemyArea->inArea(cast, sweep.position, 2 * sweep.radius);
        cast.primeDamage();
        if (_modifier)
            cast.primeDamageProxy(*_modifier);
        // Advances only after the damage, so that the first strike uses the starting centre.
        sweep.position += sweep.delta;
    }

    static void showSweep(const SkillCast& cast, int direction) {
        const double x = cast.caster().position();
        const std::pair<Fx, double> layers[] = {
            {Fx::FX1, 10}, {Fx::FX2, 200}, {Fx::FX3, -220}, {Fx::FX4, -130}, {Fx::FX5, 50}};
        for (const auto& [ident, depth] : layers) {
            // Facing left makes a equal to -1, which mirrors the layer.
            const ViewTransform m{.a = static_cast<double>(direction), .tx = x, .ty = 0, .tz = depth};
            cast.complexFx(makeFx<CustomTransformFx>(m), ident);
        }
        scene().shakeScreen(2, STRIKE_INTERVAL * STRIKES * 30, STRIKE_INTERVAL * STRIKES);
    }
};

} // namespace

void registerHero02Scripts(ScriptTable& table) {
    table.skill<Hero02Charge>("Hero02Charge");
    table.skill<Hero02LowestHpTargetAttack>("Hero02LowestHpTargetAttack");
    table.skill<Hero02Ult>("Hero02Ult");
}

} // namespace velmora::battle
