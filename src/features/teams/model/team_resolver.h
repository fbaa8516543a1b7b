#pragma once

#include "features/heroes/model/player_hero_entry.h"

namespace velmora {

class PlayerHeroData;

UnitList descriptionsOf(const PlayerHeroList& heroes);

/// Picks the heroes for a game mode when the player has not. While all of them fit in one team there is
/// nothing to choose; with more, the player is asked.
class PlayerHeroTeamResolver : public Object {
public:
    explicit PlayerHeroTeamResolver(PlayerHeroData& heroes);

    int countHeroesOfLevel(int level) const;
    bool needMissionTeamGathering() const;
    PlayerHeroList gatherDefaultMissionTeam() const;
    bool needArenaTeamGathering() const;
    UnitList gatherDefaultArenaTeam() const;
    UnitList getArenaDefenders() const { return gatherDefaultArenaTeam(); }
    /// Every hero that may enter the tower, strongest first.
    PlayerHeroList getTowerHeroes() const;
    UnitList getTowerHeroesDescriptions() const;

    /// Strongest first.
    PlayerHeroList strongest(size_t count, int minLevel = 0) const;

private:
    WeakRef<PlayerHeroData> _heroes;
};

} // namespace velmora
