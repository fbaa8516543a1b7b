// An artillerist who rains rockets on the sturdiest enemies.

#include "battle/scripts/common/common.h"

namespace velmora::battle {
namespace {

/// Marks the three enemies with the most hp, then fires rockets at them in turn.
struct UltOrion : SkillScript {
    struct UltOrionData {
        // Taken once at the start, so the whole volley keeps its side even if the caster turns.
        int direction;
        // Counts only rockets that had a victim.
        std::size_t rocketIndex = 0;
        /// From a launch to its hit.
        double rocketDelay = 1.1;
    };

    void startCast(SkillCast& cast) override {
        cast.enemyTeam->maxHp(cast, 3);
        if (!sinceVersion(157)) {
            // These steps move the very cursor that the rockets use.
            cast.deferredSequence(0.1, cast.targetsCount(), [](SkillCast& cast) {
                while (cast.getNextTargetOnce())
                    cast.fxOn(*cast.target, Fx::FX1);
            });
            return;
        }
        // Walks the targets at once and delays only the pictures, at 0.1, 0.2 and 0.3. Each
        // picture keeps its own hero, because the cast's target has moved on by then.
        for (int place = 1; cast.getNextTargetOnce(); ++place)
            cast.deferredDisplayAction(
                place * 0.1, [marked = cast.target](SkillCast& cast) { cast.fxOn(*marked, Fx::FX1); });
    }

    void applyCast(SkillCast& cast) override {
        // Marking has moved the cursor through the targets; this rewinds it so that the rockets
        // begin with the first one.
        cast.index = -1;
        cast.behavior.emplace<UltOrionData>(UltOrionData{cast.caster().getCurrentDirection()});
        cast.deferredSequence(0.07, cast.skill->hits, {this, &UltOrion::launch},
                              [](SkillCast& cast) { cast.stop(); });
    }

    // Plans the picture and the hit of one rocket. The victim is kept by pointer, since the next
    // launch changes the cast's target long before this rocket lands.
    void launch(SkillCast& cast) {
        static constexpr Fx rocketFxs[] = {Fx::FX3, Fx::FX4, Fx::FX5, Fx::FX6, Fx::FX7, Fx::FX8};
        auto& volley = cast.behavior.get<UltOrionData>();
        cast.getNextTarget();
        Hero* victim = cast.target;
        const int direction = volley.direction;
        // The rockets fan out from -0.3 in steps of 0.1: the fourth falls at angle 0, the seventh
        // at 0.3. The direction mirrors the fan.
        const double angle = (0.1 * volley.rocketIndex - 0.3) * direction;
        if (victim) {
            const ViewPosition behind = cast.caster().anchors().ground + ViewPosition{0, 0, -20};
            // The six pictures repeat, so the seventh rocket looks like the first.
            showFxAt(ViewTransform::at(behind, direction), cast.skill,
                     rocketFxs[volley.rocketIndex++ % std::size(rocketFxs)]);
        }
        // The falling picture starts 0.41 before the hit, which is at 0.69 for the first rocket.
        cast.deferredUninterruptedAction(
            volley.rocketDelay - 0.41, [victim, angle, direction](SkillCast& cast) {
                if (victim)
                    cast.complexFx(fallingRocket(*victim, angle, direction), Fx::FX2);
            });
        cast.deferredUninterruptedAction(volley.rocketDelay, [victim](SkillCast& cast) {
            if (victim) {
                cast.primeDamageCurrent(*victim);
                scene().shakeScreen(3, 9, 0.15);
            }
        });
        // Launches are 0.07 apart and each flight is 0.23 longer than the last, so hits come 0.3
        // apart. The delay grows even when a launch found no victim.
        volley.rocketDelay += 0.23;
    }

    static IViewTransformProviderBehavior& fallingRocket(const Hero& victim, double angle, int direction) {
        return frameFx([&victim, angle, direction](ViewTransform& m, const ViewTransformProvider&) {
            // Rebuilds the whole transform before moving it, so turns do not add up from call to
            // call and the rocket follows its victim.
            m = {std::cos(angle) * direction, std::sin(angle) * direction, -std::sin(angle), std::cos(angle)};
            m.moveTo(victim.anchors().ground + ViewPosition{0, 0, 20});
            return true;
        });
    }
};

/// Blasts the ground around the furthest enemy.
struct OrionFurthestAoe : SkillScript {
    void applyCast(SkillCast& cast) override {
        // Null means that there is no enemy and that the cast has already been stopped.
        const Hero* furthest = furthestEnemyOrStop(cast);
        if (!furthest)
            return;
        cast.sceneFx(furthest->position(), Fx::FX2);
        // This replaces the cast's targets, so the damage and the disabling below reach everyone
        // in the area and not just the furthest enemy.
        cast.enemyArea->inArea(cast, furthest->position(), cast.skill->area);
        cast.primeDamage();
        cast.primeDisable();
    }
};

} // namespace

void registerOrionScripts(ScriptTable& table) {
    table.skill<OrionFurthestAoe>("OrionFurthestAoe");
    table.skill<UltOrion>("UltOrion");
}

} // namespace velmora::battle
