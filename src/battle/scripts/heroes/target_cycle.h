#pragma once

#include "battle/engine/hero.h"

#include <span>
#include <vector>

namespace velmora::battle {

/// Takes a fixed list of targets in turn, round and round, whatever the cast selects meanwhile.
class TargetCycle {
public:
    TargetCycle(std::span<Hero* const> targets, std::size_t first)
        : _targets(targets.begin(), targets.end()), _next(first) {}

    /// Steps to the next available target; false when there is none.
    bool next() {
        for (std::size_t probe = 0; probe < _targets.size(); ++probe) {
            Hero* hero = _targets[_next++ % _targets.size()];
            if (hero->isAvailable()) {
                currentTarget = hero;
                return true;
            }
        }
        return false;
    }

    Hero* currentTarget = nullptr;

private:
    std::vector<Hero*> _targets;
    std::size_t _next;
};

} // namespace velmora::battle
