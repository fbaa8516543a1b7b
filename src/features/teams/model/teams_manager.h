#pragma once

#include "features/heroes/model/unit_value_object.h"
#include "features/teams/model/player_team_data.h"
#include "game/core/core_manager.h"

namespace velmora {

struct MechanicId;

/// Reads the saved teams; a mode with none has an empty team.
class TeamsModel {
public:
    UnitList getTeam(const MechanicId& mechanicId, const PlayerTeamData::ExtraId& extraId = {}) const;
    UnitList getTeamByMechanicDescription(const MechanicDescription* mechanic,
                                          const PlayerTeamData::ExtraId& extraId = {}) const;
    IExpectant ready() const;
};

class TeamsService {
public:
    void saveTeam(const MechanicId& mechanicId, UnitList team) const;
};

/// Turns teams from one form into another.
class TeamsUtils {
public:
    static constexpr int DEFAULT_TEAM_SIZE = 5;
    using HeroValueObjects = std::vector<Ref<HeroEntryValueObject>>;

    static UnitList toVector(const std::vector<HeroId>& team);
    /// As requests send a team.
    static std::vector<int> toIds(const UnitList& team);
    static std::vector<Ref<UnitEntryValueObject>> toUnitVO(const std::vector<HeroEntrySourceData>& team);
    static HeroValueObjects toHeroVO(const std::vector<HeroEntrySourceData>& team);
    /// Leaves out the heroes that the player does not own.
    static HeroValueObjects toPlayerHeroVO(const UnitList& team);
    static int getPower(const HeroValueObjects& list);
    /// The power of the player's own heroes.
    static int getTeamPower(const UnitList& team) { return getPower(toPlayerHeroVO(team)); }
    static UnitList getStrongerTeam(int size = DEFAULT_TEAM_SIZE);
};

/// The game modes' way to the saved teams.
class TeamsManager : public CoreManager {
public:
    TeamsService service;
    TeamsModel model;
    TeamsUtils utils;
};

} // namespace velmora
