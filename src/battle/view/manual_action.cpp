/*
 * Routes a button press to the action's owner, and runs the held action that has the pressed id. A
 * holder keeps pointers without owning them, at most one for each id, so actions must outlive it.
 */
#include "battle/view/manual_action.h"

#include "battle/data/battle_data.h"
#include "battle/engine/battle_engine.h"
#include "battle/engine/hero.h"
#include "battle/engine/team.h"

#include <algorithm>

namespace velmora::battle {

void CustomManualAction::manualTrigger() const {
    if (hero) {
        hero->customActionUserInput(actionId);
    } else if (team) {
        team->customActionTeamInput(actionId);
    }
}

void CustomManualAction::execute() const {
    if (condition->isEnabled())
        callback();
}

void InputActionHolder::add(CustomManualAction& action) {
    const auto held = std::ranges::find(_actions, action.actionId, &CustomManualAction::actionId);
    if (held != _actions.end()) {
        *held = &action;
    } else {
        _actions.push_back(&action);
    }
}

void InputActionHolder::trigger(int actionId) const {
    const auto held = std::ranges::find(_actions, actionId, &CustomManualAction::actionId);
    // An unknown id leaves before anything is prepared or logged.
    if (held == _actions.end())
        return;

    _team.prepareInput();
    const Timeline& timeline = _team.engine->timeline;
    // Movement is brought up to the timeline before the callback can look at positions.
    _team.engine->movement.update(timeline);
    // Logged ahead of `execute()`, so the record carries the time and event index from before the
    // callback runs.
    if (_team.desc->logInput) {
        if (_hero) {
            _team.desc->logCustomEvent(*_hero->desc, actionId, timeline.time, timeline.eventIndex);
        } else {
            _team.desc->logTeamInput(actionId, timeline.time, timeline.eventIndex);
        }
    }
    (*held)->execute();
}

} // namespace velmora::battle
