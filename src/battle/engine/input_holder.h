#pragma once

#include "battle/data/input.h"

#include <cstddef>

namespace velmora::battle {

class Team;

/// Feeds one team's recorded input back into a running engine.
class InputEventHolder {
public:
    InputEventHolder(Team& team, InputEventList queue) : _team(team), _queue(std::move(queue)) {}

    /// `INFINITY_TIME` and 1000000 when nothing is left.
    double getNextTime() const;
    int getNextIndex() const;

    /// Sets the clock to the next event, applies it, and gives the time of the one after it.
    double next();
    void replayEvent(const InputEventDescription& event) const;

private:
    Team& _team;
    InputEventList _queue;
    std::size_t _index = 0;
};

} // namespace velmora::battle
