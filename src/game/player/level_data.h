#pragma once

#include "base/signal.h"

namespace velmora {

struct PlayerTeamLevel;
struct VIPLevel;

/// The team level and the experience within it.
class PlayerTeamLevelData {
public:
    /// Carries the level before the change, or null when the level was set and not gained.
    Signal<const PlayerTeamLevel*> signal_levelUp;

    /// An unknown level number is found from the experience.
    void init(int level, int experience);

    /// Null until the first `init`.
    const PlayerTeamLevel* level() const { return _level; }
    int experience() const { return _experience; }
    /// A surplus raises the level; at the last level it is dropped.
    void setExperience(int experience);
    int nextLeveLExpirience() const;

private:
    void carrySurplus();

    const PlayerTeamLevel* _level = nullptr;
    int _experience = 0;
};

/// The VIP points and the level that follows from them.
class PlayerVIPLevelData {
public:
    Signal<> signal_vipLevelUpdate;

    void init(int vipPoints) { _vipPoints = vipPoints; }
    void addPoints(int vipPoints);

    int vipPoints() const { return _vipPoints; }
    /// Null only until the static data is in.
    const VIPLevel* level() const;

private:
    int _vipPoints = 0;
};

} // namespace velmora
