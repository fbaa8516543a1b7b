/*
 * Works out the flags of one league and, if the player is in it, which flag is active and how far
 * he is through its zone. The constructor fixes the strategy and the order of the flags; update
 * picks the active flag and then fills the states, which depend on it. The order in _kinds ties it
 * together: 0 is Down, 1 is Stay, and from 2 come Up or the place flags. The set refers to the
 * league and the library and its states point at their rewards, so both must outlive it.
 */
#include "features/league/model/league_flags.h"

#include "base/strings.h"

#include <algorithm>

namespace velmora {

namespace {

/// A zone that its bounds make zero wide counts as passed.
double fraction(double done, double width) {
    return width == 0 ? 1 : done / width;
}

} // namespace

LeagueFlagSet::LeagueFlagSet(const ArenaLeagueDescription& league, const ArenaLib& lib)
    : _league(league), _lib(lib), _strategy(league.flagsStrategy) {
    // The four known strategies come first in the list, because valueOf registers them before any
    // other alias. One found later has no rules here and is replaced, as is a missing one.
    const auto& strategies = ArenaLeagueFlagsStrategy::getAll();
    if (!_strategy ||
        std::ranges::find(strategies.begin(), strategies.begin() + 4, _strategy) == strategies.begin() + 4)
        _strategy = ArenaLeagueFlagsStrategy::PLACES_DOWN_UP();
    _kinds = {Kind::Down, Kind::Stay};
    if (_strategy == ArenaLeagueFlagsStrategy::PLACES_DOWN_PLACES_REWARDS()) {
        // The rewarded places from the worst to the first.
        for (int place = league.groupSize; place >= 1; --place)
            if (league.getPlaceReward(place)) {
                // The loop meets the worst rewarded place first, and only that one sets the limit.
                // With rewards for places 1, 2 and 5 the limit is 6, and the flags after Stay
                // stand for 5, 2 and 1.
                if (_stayUpLimit == 0)
                    _stayUpLimit = place + 1;
                _kinds.push_back(Kind::Place);
                _flagToRewardPlace.push_back(place);
            }
    } else {
        _kinds.push_back(Kind::Up);
    }
    _flags.resize(_kinds.size());
}

std::string LeagueFlagSet::key(const char* suffix) const {
    return concat("ARENA_LEAGUE_MAIN_", toUpper(_league.ident), suffix);
}

void LeagueFlagSet::update(const ArenaLeagueDescription* playerLeague, int place, int fights, int groupSize) {
    // Leagues are compared by address, so playerLeague must come from the same library as this
    // league. Null matches none.
    const bool own = playerLeague == &_league;
    // Reset each time, because a place may have no flag. _progress is not reset, so it has meaning
    // only while a flag is active.
    _active = -1;
    if (own)
        calcActiveFlag(place, fights, groupSize);
    for (size_t index = 0; index < _flags.size(); ++index)
        updateFlagState(index, own);
}

void LeagueFlagSet::calcActiveFlag(int place, int fights, int groupSize) {
    const int size = _league.groupSize;
    // Both limits are used as numbers of places, not points: with a size of 50, 10 down and 5 up,
    // places 41 to 50 go down, 1 to 5 go up and 6 to 40 stay.
    const int down = _league.downPointsLimit;
    const int up = _league.upPointsLimit;
    // At least one fight is needed: with a limit of 0, a player who has not fought is still in the
    // Down zone.
    const int lowFights = std::max(1, _league.downFightsLimit);
    const int upFights = _league.upFightsLimit;
    const int stayFrom = size - down;
    // Finds the first flag of a kind, which is enough for Down, Stay and Up, as each occurs at
    // most once.
    auto activate = [this](Kind kind, double progress) {
        _active = static_cast<int>(std::ranges::find(_kinds, kind) - _kinds.begin());
        _progress = progress;
    };
    if (_strategy == ArenaLeagueFlagsStrategy::FIGHTS_DOWN_UP()) {
        // With limits 3 and 10, 2 fights are 2/3 through Down, 5 are 2/7 through Stay, and 10 fill
        // Up.
        if (fights < lowFights)
            activate(Kind::Down, fraction(fights, lowFights));
        else if (fights < upFights)
            activate(Kind::Stay, fraction(fights - lowFights, upFights - lowFights));
        else
            activate(Kind::Up, 1);
    } else if (_strategy == ArenaLeagueFlagsStrategy::FIGHTS_DOWN_PLACES_UP()) {
        // Too few fights mean Down whatever the place. After that, in a group of 30 with 5 going
        // up, place 6 is 24/25 through Stay and place 1 is 4/4 through Up.
        if (fights < lowFights)
            activate(Kind::Down, fraction(fights, lowFights));
        else if (place > up)
            activate(Kind::Stay, fraction(groupSize - place, groupSize - up));
        else
            activate(Kind::Up, fraction(up - place, up - 1));
    } else if (_strategy == ArenaLeagueFlagsStrategy::PLACES_DOWN_PLACES_REWARDS()) {
        // Down is tested first, so it wins over a reward for a place in the bottom zone. Without
        // any rewarded place _stayUpLimit is 0 and all other places are Stay.
        if (place > stayFrom) {
            activate(Kind::Down, fraction(size - place, down));
        } else if (place >= _stayUpLimit) {
            activate(Kind::Stay, fraction(stayFrom - place, stayFrom - up));
        } else {
            // Among the rewarded places; one without a reward of its own has no flag.
            const auto found = std::ranges::find(_flagToRewardPlace, place);
            // With flags for places 5, 2 and 1, place 2 has offset 1 and so flag 3, while place 4
            // leaves _active at -1.
            if (found != _flagToRewardPlace.end())
                _active = 2 + static_cast<int>(found - _flagToRewardPlace.begin());
            _progress = 1;
        }
    } else {
        // With 50 places and 10 going down, place 50 is at 0 and place 41 at 9/10 of Down.
        if (place > stayFrom)
            activate(Kind::Down, fraction(size - place, down));
        else if (place <= up)
            activate(Kind::Up, fraction(up - place, up - 1));
        else
            activate(Kind::Stay, fraction(stayFrom - place, stayFrom - up));
    }
}

void LeagueFlagSet::updateFlagState(size_t index, bool own) {
    LeagueFlagState& flag = _flags[index];
    flag.frame = !own                                 ? LeagueFlagState::OTHER_LEAGUE
                 : static_cast<int>(index) == _active ? LeagueFlagState::ACTIVE
                                                      : LeagueFlagState::OWN_LEAGUE;
    const int size = _league.groupSize;
    const int down = _league.downPointsLimit;
    const int up = _league.upPointsLimit;
    const ArenaLeagueDescription* prev = _lib.getPrevLeague(_league.id);
    const ArenaLeagueDescription* next = _lib.getNextLeague(_league.id);
    // Null when there is no such league or it has no daily reward; otherwise it points into the
    // library's description.
    auto daily = [](const ArenaLeagueDescription* league) {
        return league && league->dailyReward ? &*league->dailyReward : nullptr;
    };
    const bool fightsDown = _strategy == ArenaLeagueFlagsStrategy::FIGHTS_DOWN_UP() ||
                            _strategy == ArenaLeagueFlagsStrategy::FIGHTS_DOWN_PLACES_UP();
    switch (_kinds[index]) {
    case Kind::Down:
        flag.topKey = key("_DOWN_DESC");
        // Places are given from the worst on: a size of 50 with 10 down gives 50 and 41.
        flag.topArgs = fightsDown ? std::vector{_league.downFightsLimit} : std::vector{size, size - down + 1};
        if (_strategy != ArenaLeagueFlagsStrategy::FIGHTS_DOWN_UP())
            flag.bottomKey = "ARENA_LEAGUE_MAIN_AREA_DOWN";
        flag.reward = _strategy == ArenaLeagueFlagsStrategy::FIGHTS_DOWN_PLACES_UP() ? nullptr : daily(prev);
        break;
    case Kind::Stay:
        flag.reward = daily(&_league);
        describeStay(flag, own);
        break;
    case Kind::Up:
        flag.topKey = key("_UP_DESC");
        flag.topArgs = {_strategy == ArenaLeagueFlagsStrategy::FIGHTS_DOWN_UP() ? _league.upFightsLimit : up};
        flag.bottomKey = "ARENA_LEAGUE_MAIN_AREA_UP";
        flag.reward = daily(next);
        break;
    case Kind::Place: {
        const int place = _flagToRewardPlace[index - 2];
        flag.topKey = key("_PLACE_DESC");
        flag.topArgs = {place};
        flag.reward = _league.getTotalPlaceReward(place);
        break;
    }
    }
}

void LeagueFlagSet::describeStay(LeagueFlagState& flag, bool own) const {
    const int up = _league.upPointsLimit;
    if (_strategy == ArenaLeagueFlagsStrategy::FIGHTS_DOWN_UP()) {
        flag.topKey = key("_STAY_DESC");
        flag.topArgs = {_league.downFightsLimit + 1, _league.upFightsLimit - 1};
    } else if (_strategy == ArenaLeagueFlagsStrategy::FIGHTS_DOWN_PLACES_UP()) {
        // Relies on calcActiveFlag having run. The order of the arguments changes with the text:
        // fights come first if the Down flag is active, otherwise the place does.
        const bool downActive = own && _active == 0;
        const bool upActive = own && _active == 2;
        flag.topKey = key(downActive ? "_STAY_DOWN_DESC" : upActive ? "_STAY_UP_DESC" : "_STAY_DESC");
        flag.topArgs = downActive ? std::vector{_league.downFightsLimit, up + 1}
                                  : std::vector{up + 1, _league.downFightsLimit};
    } else {
        flag.topKey = key("_STAY_DESC");
        // The worst staying place, then the best: 40 and 6 for a size of 50 with 10 down and 5 up.
        flag.topArgs = {_league.groupSize - _league.downPointsLimit,
                        _strategy == ArenaLeagueFlagsStrategy::PLACES_DOWN_PLACES_REWARDS() ? _stayUpLimit
                                                                                            : up + 1};
    }
}

} // namespace velmora
