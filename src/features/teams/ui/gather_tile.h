#pragma once

#include "base/property.h"
#include "features/heroes/model/unit_value_object.h"

#include <optional>

namespace velmora {

class TeamGatherPopupMediator;

/// Why a unit cannot be picked.
struct TeamGatherHeroBlockReason {
    static TeamGatherHeroBlockReason levelNeeded(int minLevel);

    /// Translated.
    std::string text;
};

using BlockReason = std::optional<TeamGatherHeroBlockReason>;

/// One tile of a team picker's grid or strip: a unit that may be picked, or an empty place.
class TeamGatherPopupHeroValueObject : public Object {
public:
    /// `selected` has changed.
    Signal<TeamGatherPopupHeroValueObject&> signal_update;

    /// Whether `a` stands behind `b`, so that a sorted team ends with its front line.
    static bool sortByBattleOrder(const TeamGatherPopupHeroValueObject* a,
                                  const TeamGatherPopupHeroValueObject* b) {
        return a->battleOrder() > b->battleOrder();
    }

    explicit TeamGatherPopupHeroValueObject(TeamGatherPopupMediator* picker,
                                            Ref<UnitEntryValueObject> unit = nullptr);

    /// Both are null for an empty tile.
    UnitEntryValueObject* unitEntryVo() const { return _unit; }
    const UnitDescription* desc() const { return _unit ? _unit->unit() : nullptr; }
    /// Shows another hero, or none. The power stays.
    void setHeroEntry(HeroEntry* hero);

    bool isEmpty() const { return !desc(); }
    bool isOwned() const { return _unit && _unit->owned(); }
    bool isAvailable() const { return !isEmpty() && !_blockReason; }
    const BooleanProperty& property_isAvailable() const { return _isAvailable; }
    const BlockReason& blockReason() const { return _blockReason; }
    void setUnavailable(BlockReason reason);

    /// As it was when the tile was made.
    int power() const { return _power; }
    int level() const { return _unit ? _unit->level() : 0; }
    int battleOrder() const { return _unit ? _unit->battleOrder() : 0; }
    /// With markup.
    std::string roleString() const;

    /// Ticks each second, for tiles that count down.
    static Signal<>& signal_timer();

    /// Whether the unit stands in a team.
    bool selected() const { return _selected; }
    void setSelected(bool selected);
    /// Asks the picker to pick or unpick it.
    void select();

protected:
    WeakRef<TeamGatherPopupMediator> _picker;

private:
    Ref<UnitEntryValueObject> _unit;
    int _power;
    bool _selected = false;
    BlockReason _blockReason;
    BooleanProperty _isAvailable;
};

using TeamGatherTile = TeamGatherPopupHeroValueObject;
using TeamGatherTiles = std::vector<Ref<TeamGatherTile>>;

/// A tile of a picker of several teams.
class MultiTeamGatherPopupHeroValueObject : public TeamGatherPopupHeroValueObject {
public:
    /// The last team that the unit was put in, or -1. Only `selected` says whether it is still there.
    int currentTeam = -1;

    using TeamGatherPopupHeroValueObject::TeamGatherPopupHeroValueObject;

    std::string currentTeamString() const { return std::to_string(currentTeam + 1); }
    /// Whether that is the team being edited.
    bool inCurrentTeam() const;
};

} // namespace velmora
