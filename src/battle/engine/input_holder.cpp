/*
 * Replays a team's recorded input in stored order, through an index that only moves forward. The
 * time and index of the pending event can be read without consuming it; `next` consumes it.
 */
#include "battle/engine/input_holder.h"

#include "battle/engine/battle_engine.h"
#include "battle/engine/hero.h"
#include "battle/engine/team.h"

namespace velmora::battle {

namespace {
constexpr int NO_INDEX = 1'000'000;
}

double InputEventHolder::getNextTime() const {
    return _index < _queue.size() ? _queue[_index].time : INFINITY_TIME;
}

int InputEventHolder::getNextIndex() const {
    return _index < _queue.size() ? _queue[_index].i : NO_INDEX;
}

double InputEventHolder::next() {
    if (_index < _queue.size()) {
        // The index moves on before the replay, so a query made while the event is being applied
        // already describes the following one.
        const InputEventDescription& event = _queue[_index++];
        // Set first, so that the input acts at its recorded time.
        _team.engine->timeline.setupTime(event.time);
        replayEvent(event);
    }
    return getNextTime();
}

void InputEventHolder::replayEvent(const InputEventDescription& event) const {
    using Act = InputEventDescription::Act;
    Hero* hero = _team.getHeroById(event.hero);
    switch (event.act) {
    case Act::cast:
        if (hero)
            hero->actionUserInput();
        break;
    case Act::custom:
        if (hero)
            hero->customActionUserInput(event.id);
        break;
    case Act::teamCustom: _team.customActionTeamInput(event.id); break;
    case Act::autoToggled: _team.toggleAutoFight(); break;
    case Act::unknown: break;
    }
}

} // namespace velmora::battle
