#pragma once

#include "support/battle/test_battle.h"

#include <vector>

namespace velmora::test {

/// A skill for engine tests: deals its prime damage, if it has one, to the nearest enemy, and notes when.
class Strike : public battle::SkillScript {
public:
    static Strike& of(battle::Hero& hero, int tier) {
        return dynamic_cast<Strike&>(battle::scriptOf(*hero.skills->getSkillByTier(tier)->desc));
    }

    void startCast(battle::SkillCast& cast) override { started.push_back(cast.now()); }

    void applyCast(battle::SkillCast& cast) override {
        applied.push_back(cast.now());
        if (cast.skill->prime && nearestEnemyOrStop(cast))
            cast.primeDamage();
    }

    std::vector<double> started;
    std::vector<double> applied;
};

/// A `TestBattle` that knows the skill "Strike".
class StrikeBattle : public TestBattle {
public:
    explicit StrikeBattle(int version = battle::Version::last) : TestBattle(version) {
        scripts().skill<Strike>("Strike");
    }
};

} // namespace velmora::test
