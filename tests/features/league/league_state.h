#pragma once

#include "base/json.h"
#include "features/league/model/league_manager.h"
#include "game/core/game_core.h"

namespace velmora::test {

/// The league's standing as a fresh login would have it. Tests that let days pass compare only this, since
/// other features' models are not meant to follow the calendar unasked.
inline Json leagueState() {
    const ArenaModel& league = core().arena->model();
    Json defence = Json::array();
    for (const HeroEntrySourceData& hero : league.defence())
        defence.push(hero.id);
    return Json::object({{"league", league.leagueId() ? league.leagueId()->alias : 0},
                         {"group", league.groupNum()},
                         {"points", league.points()},
                         {"tries", league.tries()},
                         {"bought", league.bought()},
                         {"fights", league.battlesPassed()},
                         {"defence", defence}});
}

} // namespace velmora::test
