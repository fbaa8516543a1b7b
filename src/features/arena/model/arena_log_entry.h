#pragma once

#include "features/battles/model/battle_results.h"
#include "features/heroes/model/unit_value_object.h"

namespace velmora {

class Player;

/// One logged battle as the player sees it: from his own side, against whom, and what it did to his place.
class ArenaLogEntryVOProxy : public Object {
public:
    static Ref<ArenaLogEntryVOProxy> create(Ref<ArenaBattleResultValueObject> vo, const Player& player);

    const ArenaBattleResultValueObject& source() const { return *_source; }
    const Ref<ArenaBattleResultValueObject>& sourceRef() const { return _source; }
    bool isDefensiveBattle() const { return _isDefensiveBattle; }
    bool win() const { return _source->win != _isDefensiveBattle; }
    /// The opponent; null when the log has no record of him.
    UserInfo* displayedUser() const { return _isDefensiveBattle ? attacker() : defender(); }
    /// +1 for a won attack, -1 for a lost defence.
    int placeDirection() const;
    /// The place won, or the one the player lost to his attacker.
    int place() const;
    UserInfo* attacker() const { return _source->attacker; }
    UserInfo* defender() const { return _source->defender; }
    std::vector<Ref<UnitEntryValueObject>> attackers() const;
    std::vector<Ref<UnitEntryValueObject>> defenders() const;
    /// The text of what happened: a defence or attack, won or lost.
    std::string getLabel() const;

private:
    Ref<ArenaBattleResultValueObject> _source;
    bool _isDefensiveBattle = false;
};

} // namespace velmora
