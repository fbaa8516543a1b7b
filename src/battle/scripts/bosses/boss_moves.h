#pragma once

#include "battle/scripts/common/common.h"

#include <deque>

// What several bosses and their minions share.

namespace velmora::battle {

using Idents = std::vector<std::string>;

/// The effects that would carry a boss off or turn it against its team, and `more`.
Idents captureEffects(const Idents& more = {});

/// An effect on the caster that lasts the whole battle and is not shown.
void applyTrait(SkillCast& cast, std::string_view ident, EffectParams params = {});

void stopCastAfter(SkillCast& cast, double delay);
/// The caster starts no other skill for that long, unless the cast is cut short.
void occupyCaster(SkillCast& cast, double duration);
/// Until the cast stops the caster neither casts nor turns.
void standFast(SkillCast& cast);

/// Plays the variant of the skill's animation that has this postfix.
void playSkillAnimation(const SkillCast& cast, std::string_view postfix, bool looping = false);

double clampToField(const Hero& hero, double x);

/// The points at which a cast has announced minions that have yet to appear, oldest first.
class SpawnPoints {
public:
    struct Point {
        double x;
        double y;
    };

    /// Starts the cast's record and runs `announce` for each of the skill's `hits`, at least once.
    static void begin(SkillCast& cast, const CastStep& announce);
    /// Marks the point on the ground.
    static void announce(SkillCast& cast, Point point);
    static Point take(SkillCast& cast);

private:
    std::deque<Point> _points;
};

/// The share, in percent by the skill's prime value, of the caster's hp.
int minionHp(const SkillCast& cast);
/// The share, in percent by the skill's secondary value, of the caster's attack.
double minionAttack(const SkillCast& cast);
/// Gives a minion a plain physical auto attack with the script of that name.
BattleSkillDescription& addMinionAttack(BattleHeroDescription& minion, std::string_view behavior, int range,
                                        double area);

} // namespace velmora::battle
