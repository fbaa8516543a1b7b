#pragma once

#include "features/tower/model/player_tower.h"

#include <map>

namespace velmora {

/// The states of one kind of unit in the clan dungeon, by unit id. A unit without one is alive and whole.
class PlayerDungeonHeroTeamState : public Object {
public:
    void parse(const Json& raw);
    /// Null for a unit that has not fought in the dungeon.
    const TowerHeroState* getHeroState(int id) const;

private:
    std::map<int, TowerHeroState> _states;
};

/// The player's clan dungeon: so far the units' states, which the team gatherings read.
class PlayerDungeonData : public Object {
public:
    const Ref<PlayerDungeonHeroTeamState> teamState_heroes = make<PlayerDungeonHeroTeamState>();
    const Ref<PlayerDungeonHeroTeamState> teamState_titans = make<PlayerDungeonHeroTeamState>();
};

} // namespace velmora
