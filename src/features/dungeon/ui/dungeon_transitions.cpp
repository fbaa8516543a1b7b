/*
 * Drives the dungeon view by putting scrolls and delayed calls on one animation clock and keeping
 * a reference to each, so that a pending sequence can be dropped as a whole. A floor change first
 * drops what is pending, then picks one of three courses: an instant placement when the previous
 * floor isn't found, the stairs when the party leaves by the row's exit room, the bridge
 * otherwise. Rows scroll through the floor list and columns through a position shared by the rows.
 * initialize() has to come before addToJuggler(), which scrolls at once and needs both the list
 * and the horizontal shift.
 */
#include "features/dungeon/ui/dungeon_transitions.h"

#include "base/global.h"
#include "base/logger.h"
#include "display/tween.h"
#include "features/dungeon/ui/dungeon_floor_list.h"
#include "features/dungeon/ui/dungeon_screen.h"
#include "game/ui/popups/popup_background.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

using Config = DungeonScreenConfig;

const Logger& logger() {
    static const Logger log = Logger::getLogger("DungeonScreenFloorTransitionController");
    return log;
}

/// The room stands at the end of its row by which the party leaves it.
bool isExitRoom(const DungeonFloorValueObject& floor) {
    // In a row left to the right the exit room is the rightmost one, in a row left to the left the
    // leftmost; a rightmost room in a row left to the left is no exit, so it leads over a bridge.
    return floor.rightExit ? floor.isRightmost : floor.isLeftmost;
}

// Held through global<>, not by a controller, so the count carries on when a screen and its
// controller are replaced by new ones.
struct BridgeCount : Object {
    int value = 0;
};

} // namespace

int& DungeonScreenFloorTransitionController::numBridgeTransitionsInSession() {
    return global<BridgeCount>().value;
}

DungeonScreenFloorTransitionController::DungeonScreenFloorTransitionController(
    DungeonScreenMediator& mediator)
    : _mediator(mediator) {}

void DungeonScreenFloorTransitionController::initialize(DungeonFloorGroupList& floorList) {
    _list = &floorList;
    // Half the width the application has beyond the base width: 200 units more give a shift of
    // 100. columnPosition() subtracts it, so a column scroll made before this line would land off
    // by that much.
    _horizontalShift = (FullScreenPopupParams().localAppWidth - Config::SCREEN_WIDTH) / 2;
    floorList.setScrollEase(Ease::InOutQuad);
}

void DungeonScreenFloorTransitionController::addToJuggler(AnimationClock& clock) {
    _clock = &clock;
    // No floor is looked for under a real number here: -1 stands for "no previous floor", which
    // leads action_transition() to firstPlacement().
    action_transition(-1, _mediator.currentFloor());
}

double DungeonScreenFloorTransitionController::columnPosition(int column) const {
    // Neighbouring columns lie one room width plus one gap apart. A shift of 100 moves every
    // column's position 100 to the left, which keeps the room centred on the wider screen.
    return Config::FLOOR_PADDING_LEFT - _horizontalShift +
           column * (Config::RENDERER_WIDTH + Config::HORIZONTAL_GAP);
}

/// The floor list starts with a padding of the screen's vertical shift, so that its first row, too, can stand
/// that far below the top: a row's top in the list, less the shift, is its own place.
double DungeonScreenFloorTransitionController::rowPosition(int row) const {
    return row * (Config::RENDERER_HEIGHT + Config::VERTICAL_GAP);
}

DungeonScreenState& DungeonScreenFloorTransitionController::state() const {
    return _mediator.state;
}

int DungeonScreenFloorTransitionController::currentRow() const {
    return _mediator.currentFloorGroupIndex();
}

int DungeonScreenFloorTransitionController::currentColumn() const {
    return _mediator.currentFloorColumnIndex();
}

void DungeonScreenFloorTransitionController::keep(Motion* motion) {
    // A null motion is skipped, so action_reset() and pendingSteps() can use each entry without a
    // check. Entries stay here after they have finished, until the next reset.
    if (motion)
        animatables.emplace_back(motion);
}

template <class F>
void DungeonScreenFloorTransitionController::at(double seconds, F step) {
    // Without a clock the step is dropped, not run at once. The steps capture the controller
    // itself, which is why dispose() has to take them off the clock.
    if (_clock)
        keep(_clock->delayCall(seconds, this, step));
}

void DungeonScreenFloorTransitionController::verticalScroll(int row, double seconds) {
    DungeonFloorGroupList* list = _list.get();
    if (!_clock || !list)
        return;
    keep(_clock->tween(list, seconds, Ease::InOutQuad)
             ->animate([list] { return list->verticalScrollPosition(); },
                       [list](double position) { list->setVerticalScrollPosition(position); },
                       rowPosition(row)));
}

/// The rows follow the shared position, the first room list among them; a list that its row gives new rooms
/// starts at its left end, so the position lives in the shared value rather than in one list.
void DungeonScreenFloorTransitionController::horizontalScroll(double position, double seconds, Ease ease) {
    // The room list only serves as the object the tween runs on; the value that moves is the
    // shared property. With no room list there is no scroll at all.
    Scroller* rooms = DungeonFloorGroupValueObject::listToTween();
    if (!_clock || !rooms)
        return;
    IntProperty& shared = DungeonFloorGroupValueObject::property_horizontalScrollPosition();
    keep(_clock->tween(rooms, seconds, ease)
             ->animate([&shared] { return shared.value(); },
                       [&shared](double at) { shared.setValue(static_cast<int>(std::round(at))); },
                       position));
}

void DungeonScreenFloorTransitionController::scrollToColumn(int column, double seconds, Ease ease) {
    // The list is fetched here for the log line alone; horizontalScroll() fetches it again and
    // makes its own check.
    if (Scroller* rooms = DungeonFloorGroupValueObject::listToTween())
        logger().debug("scroll to column ", column, ": ", columnPosition(column), " of at most ",
                       rooms->maxHorizontalScrollPosition());
    horizontalScroll(columnPosition(column), seconds, ease);
}

void DungeonScreenFloorTransitionController::action_transition(int prevFloor, int nextFloor) {
    // Steps of an earlier sequence would otherwise go on pulling the view elsewhere and send their
    // signals in the middle of this one.
    action_reset();
    _prevFloor = _mediator.findFloorValueObject(prevFloor);
    _nextFloor = _mediator.findFloorValueObject(nextFloor);
    // The first placement returns before the travel signal below: with no room to come from, no
    // walk is started.
    if (!_prevFloor)
        return firstPlacement(nextFloor);
    if (isExitRoom(*_prevFloor))
        stairsSequence();
    else
        bridgeSequence();
    state().signal_startHeroTravel.dispatch();
}

void DungeonScreenFloorTransitionController::firstPlacement(int floor) {
    verticalScroll(currentRow(), 0);
    // Validated after the vertical scroll and before the horizontal one, since the latter does
    // nothing while there is no room list to tween.
    if (_list)
        _list->validate();
    scrollToColumn(DungeonScreenMediator::getFloorColumnIndex(floor), 0, Ease::InOutQuad);
}

/// To the end of the row, down the stairs, and along the new row to the room.
void DungeonScreenFloorTransitionController::stairsSequence() {
    const double side = 0.15;
    // The times count from the start of the sequence: sideways at 0.15 s, down at 1.15, figures
    // placed anew at 1.525, halfway through the descent, and the last scroll from 3.4 to 4.9.
    const double down = side + STAIRS_SIDE_MOVEMENT_DELAY;
    const bool toTheRight = _prevFloor->rightExit;
    // The steps ask for the current row and column when they run, not when they are set, so they
    // follow the mediator's floor at that moment.
    at(side, [this, toTheRight] {
        const double rowEnd =
            toTheRight ? columnPosition(currentColumn()) + Config::FLOOR_PADDING_LEFT - _horizontalShift : 0;
        horizontalScroll(rowEnd, STAIRS_SIDE_MOVEMENT_DELAY, Ease::InOutQuad);
    });
    at(down, [this] { verticalScroll(currentRow(), STAIRS_VERTICAL_MOVEMENT_DURATION); });
    at(down + STAIRS_VERTICAL_MOVEMENT_DURATION / 2,
       [this] { state().signal_cheatTeleportHeroes.dispatch(); });
    at(down + STAIRS_VERTICAL_MOVEMENT_DURATION + STAIRS_SIDE_MOVEMENT_BACK_DURATION, [this] {
        verticalScroll(currentRow(), STAIRS_SIDE_MOVEMENT_BACK_DURATION);
        scrollToColumn(currentColumn(), STAIRS_SIDE_MOVEMENT_BACK_DURATION, Ease::InOutQuad);
    });
}

/// Over the bridge, which is laid as the view reaches it, to the next room.
void DungeonScreenFloorTransitionController::bridgeSequence() {
    // The count is raised before it is compared. With the limit at -1 the first crossing, count 1,
    // is already a fast one.
    const bool fast = ++numBridgeTransitionsInSession() > NUM_BRIDGE_TRANSITIONS_BEFORE_FAST;
    const double toBridge = fast ? DURATION_BRIDGE_INTRO_FAST : DURATION_BRIDGE_INTRO;
    const double pause = fast ? DURATION_BRIDGE_DELAY_FAST : DURATION_BRIDGE_DELAY;
    const double toRoom = fast ? DURATION_BRIDGE_OUTRO_FAST : DURATION_BRIDGE_OUTRO;
    const double leadIn = fast ? 0 : 0.15;
    const int direction = _prevFloor->rightExit ? 1 : -1;
    // From the centre of the room being left, half a room's width plus the camera offset towards
    // the exit side; direction turns the sum to the left for a left exit. Unlike the stairs'
    // targets, it is worked out now and not when the step runs.
    const double bridgeMiddle =
        columnPosition(_mediator.prevFloorColumnIndex()) +
        (Config::RENDERER_WIDTH / 2.0 + Config::HORIZONTAL_BRIDGE_CAMERA_OFFSET) * direction;
    at(leadIn, [this, bridgeMiddle, toBridge, fast] {
        horizontalScroll(bridgeMiddle, toBridge, fast ? Ease::OutQuad : Ease::InOutQuad);
    });
    // Starts before the view arrives: at 0.5 s of 0.65 in a fast crossing, at 0.65 s of 1.65 in a
    // slow one. The room is held weakly, hence the check when the step runs.
    at(leadIn + 0.5, [this] {
        if (_prevFloor)
            _prevFloor->action_playBridgeAnimation();
    });
    at(leadIn + toBridge + pause,
       [this, toRoom] { scrollToColumn(currentColumn(), toRoom, Ease::InOutQuad); });
    // A tenth of a second before the view comes to rest on the new room: at 1.55 s in a fast
    // crossing, at 2.8 s in a slow one.
    at(leadIn + toBridge + pause + toRoom - 0.1, [this] { state().signal_cheatTeleportHeroes.dispatch(); });
}

void DungeonScreenFloorTransitionController::action_startSave(int saveLeverFloor, int saveEntranceFloor) {
    // A floor without a room object is passed over, and the save goes on without its animation.
    for (int floor : {saveEntranceFloor, saveLeverFloor})
        if (DungeonFloorValueObject* room = _mediator.findFloorValueObject(floor))
            room->action_playSaveAnimation();
    _prevFloor = _mediator.findFloorValueObject(saveLeverFloor);
    _nextFloor = _mediator.findFloorValueObject(saveEntranceFloor);
    // The scroll up takes 0.75 s and the pause after it as long, so signal_readyToSave goes out
    // 1.5 s after the call.
    verticalScroll(currentRow() - 1, DURATION_SAVE_UP);
    at(DURATION_SAVE_UP + DURATION_SAVE_DELAY, [this] { state().signal_readyToSave.dispatch(); });
}

/// Past the row's left end, where the entrance stands, down to the new room.
void DungeonScreenFloorTransitionController::action_completeSave(int prevFloor, int nextFloor) {
    _prevFloor = _mediator.findFloorValueObject(prevFloor);
    _nextFloor = _mediator.findFloorValueObject(nextFloor);
    state().signal_startHeroTravel.dispatch();
    verticalScroll(currentRow(), DURATION_SAVE_DOWN);
    horizontalScroll(0, DURATION_SAVE_DOWN, Ease::InOutQuad);
    at(DURATION_SAVE_DOWN, [this] { state().signal_cheatTeleportHeroes.dispatch(); });
    // The figures are placed when the way down ends at 2.25 s; the view rests at the row's left
    // end until 3 s and then moves to the room until 4.5 s.
    at(DURATION_SAVE_DOWN + 0.75, [this] {
        verticalScroll(currentRow(), STAIRS_SIDE_MOVEMENT_BACK_DURATION);
        scrollToColumn(currentColumn(), STAIRS_SIDE_MOVEMENT_BACK_DURATION, Ease::InOutQuad);
    });
}

void DungeonScreenFloorTransitionController::action_scrollToSaveLever() {
    // A quarter of a second, along the row only: the vertical position is left as it is.
    scrollToColumn(currentColumn(), SPEED * 0.5, Ease::OutQuad);
}

void DungeonScreenFloorTransitionController::action_reset() {
    if (_list)
        _list->setTouchable(true);
    // The list and the clock are both held weakly, so a reset works before they are set and after
    // they are gone. The references are let go only once the clock has been told to remove the
    // steps.
    if (AnimationClock* clock = _clock.get())
        for (const Ref<Motion>& step : animatables)
            clock->remove(step);
    animatables.clear();
}

size_t DungeonScreenFloorTransitionController::pendingSteps() const {
    // Counts running steps, not entries, because finished ones stay in the list until a reset.
    return static_cast<size_t>(
        std::ranges::count_if(animatables, [](const Ref<Motion>& step) { return step->isRunning(); }));
}

void DungeonScreenFloorTransitionController::dispose() {
    // Has to come before the clock is let go, as the reset needs it to remove the steps. With the
    // clock null, later scrolls and delayed steps do nothing.
    action_reset();
    _clock = nullptr;
    Object::dispose();
}

} // namespace velmora
