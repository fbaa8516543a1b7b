#pragma once

namespace velmora::battle {

class BattleEngine;
class SkillSet;

/// Cuts idle time out of a battle: when nobody would act soon, everybody's plans move earlier.
class GlobalCooldownWatcher {
public:
    /// The pause that an animation is left before the next decision.
    static constexpr double cooldownAfterAnimation = 0.2;

    explicit GlobalCooldownWatcher(BattleEngine& engine) : _engine(engine) {}

    /// Plans the set's next decision, then closes the gap before the earliest decision of all.
    void update(SkillSet& skillSet, double targetTime, double animationDelay) const;

private:
    BattleEngine& _engine;
};

} // namespace velmora::battle
