/*
 * Plans one set's next decision on the timeline, then looks over the skill sets of all teams and
 * pulls their cooldowns forward when the earliest coming decision lies beyond the allowed wait.
 */
#include "battle/skills/cooldown_watcher.h"

#include "battle/engine/battle_engine.h"
#include "battle/engine/hero.h"
#include "battle/engine/team.h"
#include "battle/skills/skill_set.h"

namespace velmora::battle {

void GlobalCooldownWatcher::update(SkillSet& skillSet, double targetTime, double animationDelay) const {
    _engine.timeline.update(skillSet, targetTime);
    if (targetTime == INFINITY_TIME)
        return;

    const auto forEachSet = [this](auto function) {
        for (const Team* team : _engine.objects.teams) {
            team->forEachHeroBackwards([&](const Hero& hero) {
                if (hero.skills)
                    function(*hero.skills);
            });
        }
    };

    const double now = _engine.timeline.time;
    const double longestWait = _engine.config.maxGlobalCooldown;
    double minTime = INFINITY_TIME;
    double maxTime = longestWait > animationDelay + cooldownAfterAnimation
                         ? now + longestWait
                         : now + animationDelay + cooldownAfterAnimation;
    forEachSet([&](const SkillSet& set) {
        // Times at or before now are passed over, or they would hide a gap ahead.
        if (set.time > now && set.time < minTime)
            minTime = set.time;
        if (set.animationEndTime > maxTime)
            maxTime = set.animationEndTime;
    });

    // With a latest time of 13 and the earliest decision at 15, every set gets -2; with no
    // decision planned minTime stays infinite and nothing moves.
    if (minTime > maxTime && minTime < INFINITY_TIME) {
        forEachSet([&](SkillSet& set) { set.tweakCooldowns(-(minTime - maxTime)); });
    }
}

} // namespace velmora::battle
