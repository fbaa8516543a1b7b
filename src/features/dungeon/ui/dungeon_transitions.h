#pragma once

#include "display/easing.h"
#include "features/dungeon/ui/dungeon_floor_groups.h"

namespace velmora {

class AnimationClock;
class DungeonFloorGroupList;
class DungeonScreenMediator;
class Motion;

/// Moves the dungeon's view: onto the current floor, from floor to floor over a bridge or down the
/// stairs, through a save and to a lever that may be pulled. Each sequence is a set of scrolls and
/// delayed calls on the screen's own clock, and tells the walking figures when to set off and when to be
/// placed anew.
class DungeonScreenFloorTransitionController : public Object {
public:
    static constexpr double SPEED = 0.5;
    static constexpr double STAIRS_SIDE_MOVEMENT_DELAY = 1;
    static constexpr double STAIRS_VERTICAL_MOVEMENT_DURATION = 0.75;
    static constexpr double STAIRS_SIDE_MOVEMENT_BACK_DURATION = 1.5;
    static constexpr double DURATION_BRIDGE_INTRO = 1.5;
    static constexpr double DURATION_BRIDGE_DELAY = 0.25;
    static constexpr double DURATION_BRIDGE_OUTRO = 1;
    static constexpr double DURATION_BRIDGE_INTRO_FAST = 0.65;
    static constexpr double DURATION_BRIDGE_DELAY_FAST = 0.25;
    static constexpr double DURATION_BRIDGE_OUTRO_FAST = 0.75;
    /// Bridges are crossed fast once more than this many were crossed in the application's run.
    static constexpr int NUM_BRIDGE_TRANSITIONS_BEFORE_FAST = -1;
    static constexpr double DURATION_SAVE_UP = 0.75;
    static constexpr double DURATION_SAVE_DELAY = 0.75;
    static constexpr double DURATION_SAVE_DOWN = 2.25;

    /// The bridges crossed in this run of the application.
    static int& numBridgeTransitionsInSession();

    explicit DungeonScreenFloorTransitionController(DungeonScreenMediator& mediator);

    void initialize(DungeonFloorGroupList& floorList);
    /// Takes the screen's clock, and places the view on the current floor at once.
    void addToJuggler(AnimationClock& clock);

    void action_transition(int prevFloor, int nextFloor);
    /// The lever's and the entrance's save animations, and the view up to the row above; then the state's
    /// `signal_readyToSave`.
    void action_startSave(int saveLeverFloor, int saveEntranceFloor);
    /// From the save's row down to the party's new floor.
    void action_completeSave(int prevFloor, int nextFloor);
    void action_scrollToSaveLever();
    /// Drops every pending step.
    void action_reset();

    /// The horizontal position that centres room `column` of any row, and the vertical one of row `row`.
    double columnPosition(int column) const;
    double rowPosition(int row) const;
    DungeonFloorValueObject* prevFloor() const { return _prevFloor; }
    DungeonFloorValueObject* nextFloor() const { return _nextFloor; }
    /// The steps still on the clock.
    size_t pendingSteps() const;

    void dispose() override;

private:
    void firstPlacement(int floor);
    void stairsSequence();
    void bridgeSequence();
    void verticalScroll(int row, double seconds);
    void horizontalScroll(double position, double seconds, Ease ease);
    void scrollToColumn(int column, double seconds, Ease ease);
    template <class F>
    void at(double seconds, F step);
    void keep(Motion* motion);
    DungeonScreenState& state() const;
    int currentRow() const;
    int currentColumn() const;

    DungeonScreenMediator& _mediator;
    WeakRef<DungeonFloorGroupList> _list;
    WeakRef<AnimationClock> _clock;
    WeakRef<DungeonFloorValueObject> _prevFloor;
    WeakRef<DungeonFloorValueObject> _nextFloor;
    std::vector<Ref<Motion>> animatables;
    /// How far the rows reach beyond the base width on either side of the screen that the list is for.
    int _horizontalShift = 0;
};

} // namespace velmora
