// A knight whose ultimate is a shockwave that rolls through the enemy line.

#include "battle/scripts/common/common.h"

namespace velmora::battle {
namespace {

/// Seven overlapping steps; the knight stands rooted and cannot be targeted until the last.
struct UltKnight : SkillScript {
    // Seven steps of 0.117 make 0.819, which is also how long the screen shakes.
    static constexpr double STEP_INTERVAL = 0.117;
    static constexpr int STEPS = 7;

    struct UltKnightData {
        double position;
        double delta;
    };

    double radius = 37.24;

    void tuning(const Tuning& field) override { field("radius", radius); }

    // From version 126 the knight is held from the start of the cast. Older versions block him
    // only in applyCast, so exactly one of the two places does it.
    void startCast(SkillCast& cast) override {
        if (sinceVersion(126))
            holdCaster(cast);
    }

    void applyCast(SkillCast& cast) override {
        Hero& hero = cast.caster();
        if (!sinceVersion(126))
            cast.block(hero.skills->canCast, hero.canWalk, hero.canMove);
        // Needed in both branches, as the older block above does not cover targeting.
        cast.block(hero.canBeTargeted);
        const int direction = hero.getCurrentDirection();
        showWave(cast, direction);
        // The first centre lies one radius ahead and each next one two radii further. With the
        // default radius, a knight at 100 facing towards higher positions strikes around 137.24,
        // 211.72 and so on up to 584.12.
        cast.behavior.emplace<UltKnightData>(
            UltKnightData{hero.position() + direction * radius + 1e-7, direction * radius * 2 + 1e-7});
        cast.deferredUninterruptedSequence(STEP_INTERVAL, STEPS, {this, &UltKnight::step},
                                           [](SkillCast& cast) { cast.stop(); });
    }

    void step(SkillCast& cast) {
        auto& wave = cast.behavior.get<UltKnightData>();
        cast.enemyArea->inArea(cast, wave.position, 2 * radius);
        cast.primeDamage();
        // Moved only after the strike, so the first step uses the starting centre.
        wave.position += wave.delta;
    }

    static void showWave(const SkillCast& cast, int direction) {
        static constexpr std::pair<Fx, double> LAYERS[] = {
            {Fx::FX1, 10}, {Fx::FX2, 200}, {Fx::FX3, -220}, {Fx::FX4, -130}, {Fx::FX5, 50}};
        for (const auto& [picture, depth] : LAYERS)
            showFxAt(ViewTransform::at({cast.caster().position(), 0, depth}, direction), cast.skill, picture);
        scene().shakeScreen(2, STEP_INTERVAL * STEPS * 30, STEP_INTERVAL * STEPS);
    }
};

} // namespace

void registerKnightScripts(ScriptTable& table) {
    table.skill<UltKnight>("UltKnight");
}

} // namespace velmora::battle
