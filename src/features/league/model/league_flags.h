#pragma once

#include "features/league/model/league_lib.h"

#include <string>
#include <vector>

namespace velmora {

/// What one flag of a league says: its zone's condition, caption and reward, and how it is drawn.
struct LeagueFlagState {
    enum Frame { ACTIVE = 0, OWN_LEAGUE = 1, OTHER_LEAGUE = 2 };

    /// "ARENA_LEAGUE_MAIN_" and the league's ident in capitals, then the zone's suffix.
    std::string topKey;
    std::vector<int> topArgs;
    /// Empty keeps the clip's own caption.
    std::string bottomKey;
    /// Null keeps what the flag showed.
    const RewardData* reward = nullptr;
    Frame frame = OTHER_LEAGUE;
};

/// The flags of one league, one a zone in which the player can end the period, by the league's strategy. In
/// the player's league one flag is active, the zone he stands in, with his progress through it.
class LeagueFlagSet {
public:
    LeagueFlagSet(const ArenaLeagueDescription& league, const ArenaLib& lib);

    /// `groupSize` is that of the player's group, which the fights-and-places strategy counts with.
    void update(const ArenaLeagueDescription* playerLeague, int place, int fights, int groupSize);

    const ArenaLeagueDescription& league() const { return _league; }
    const std::vector<LeagueFlagState>& flags() const { return _flags; }
    int getFlagsNumber() const { return static_cast<int>(_flags.size()); }
    /// -1 when none is active.
    int getActiveFlagIndex() const { return _active; }
    /// Through the active flag's zone, from 0 to 1.
    double progress() const { return _progress; }

private:
    enum class Kind { Down, Stay, Up, Place };

    void calcActiveFlag(int place, int fights, int groupSize);
    void updateFlagState(size_t index, bool ownLeague);
    /// The texts of the flag of staying in the league, which differ by the strategy.
    void describeStay(LeagueFlagState& flag, bool own) const;
    std::string key(const char* suffix) const;

    const ArenaLeagueDescription& _league;
    const ArenaLib& _lib;
    const ArenaLeagueFlagsStrategy* _strategy;
    std::vector<Kind> _kinds;
    /// For the rewarded-places strategy: the place of each place flag, from the third flag on.
    std::vector<int> _flagToRewardPlace;
    /// The worst rewarded place plus one; 0 with none.
    int _stayUpLimit = 0;
    std::vector<LeagueFlagState> _flags;
    int _active = -1;
    double _progress = 0;
};

} // namespace velmora
