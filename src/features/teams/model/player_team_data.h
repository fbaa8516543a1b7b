#pragma once

#include "base/expectant.h"
#include "base/signal.h"
#include "features/heroes/model/unit_description.h"

#include <map>
#include <set>

namespace velmora {

class MechanicDescription;

/// The key under which a team is saved.
struct PlayerTeamType {
    static constexpr std::string_view CLAN_DEFENCE_TITANS = "clanDefence_titans";
    static constexpr std::string_view CLAN_DEFENCE_HEROES = "clanDefence_heroes";

    bool operator==(std::string_view other) const { return alias == other; }
    std::string toString() const { return alias; }

    std::string alias;
};

/// The team that the player last chose for each game mode.
///
/// Saving sends nothing: the server keeps a team when a mode's own request names it.
class PlayerTeamData : public Object {
public:
    static constexpr size_t GRAND_TEAMS_COUNT = 3;
    using ExtraId = std::optional<std::string>;

    /// Takes the answer of "teamGetAll".
    void init(const Json& data);
    IExpectant ready() const { return _ready; }

    // These three leave out the units that the player does not own or that are below the mode's level, and
    // answer nothing when no team is saved.
    std::optional<UnitList> getByActivity(const MechanicDescription* mechanic,
                                          const ExtraId& extraId = {}) const;
    std::optional<UnitList> getByBossType(int bossId) const;
    /// By the ident of the floor's element; an empty one stands for the hero floors.
    std::optional<UnitList> getByDungeonElement(std::string_view element) const;
    const UnitList& getClanWarTeam(bool defense, bool titans) const;
    std::vector<UnitList>& grandTeams() { return _grandTeams; }

    void saveTeam(UnitList list, const MechanicDescription* mechanic, const ExtraId& extraId = {});
    /// A team that only the client holds until the mode's own request names it: one proposed for a mode
    /// without a team, or one picked outside a battle. A fresh login does not know it, so it is no state of
    /// the server's.
    void suggestTeam(UnitList list, const MechanicDescription* mechanic);
    bool isSuggested(const MechanicDescription* mechanic) const;
    void saveTeamByBossDescription(UnitList list, int bossId);
    void saveTeamByDungeonElement(UnitList list, std::string_view element);
    void saveClanWarsTeam(UnitList list, bool defense, bool titans);
    /// Ignores anything but three teams.
    void setGrandTeams(std::vector<UnitList> teams);

    Signal<const PlayerTeamType&> updateTeam;

private:
    std::optional<UnitList> usableTeam(const std::string& key, const MechanicDescription* mechanic) const;
    void store(const std::string& key, UnitList list);

    std::map<std::string, UnitList> _teams;
    std::set<std::string> _suggested;
    std::vector<UnitList> _grandTeams;
    Expectant _ready;
};

} // namespace velmora
