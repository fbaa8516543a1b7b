/*
 * Places floors in the zigzag of rows, mirrors the player's floor records into the rooms'
 * observable states, and keeps the party's figures in the container of the row they stand in. A
 * room copies its record's values once, then follows the record's signals until another record,
 * null or dispose() detaches it. One scroll position and one set of room lists serve all rows. The
 * figures and their row's container may be filed in either order: addHeroes() and
 * registerHeroContainer() each finish the pairing when the other has gone first.
 */
#include "features/dungeon/ui/dungeon_floor_groups.h"

#include "base/global.h"
#include "base/scheduler.h"
#include "base/strings.h"
#include "controls/scroller.h"
#include "display/sprite.h"

#include <algorithm>

namespace velmora {

int DungeonScreenConfig::columnOf(int floorNumber) {
    // Floor 6 has index 0 on a leftward row and lands in column 4, right below floor 5; floor 7
    // lands in column 3.
    const int index = (floorNumber - 1) % ROOMS_PER_FLOOR;
    return isRightExit(floorNumber) ? index : ROOMS_PER_FLOOR - 1 - index;
}

double DungeonScreenConfig::backLayerX(int horizontalScroll, double layerWidth, int appWidth) {
    // The cast keeps the ratio from being cut to 0 by integer division. On a 1000 wide screen the
    // largest scroll is 5780, so a scroll of 2890 moves a 3000 wide layer to -1000.
    return -(horizontalScroll / static_cast<double>(maxRowScroll(appWidth))) * (layerWidth - appWidth);
}

int DungeonScreenConfig::backLayerY(int verticalScroll) {
    int rise = verticalScroll / 4;
    // A rise of exactly one period is kept. A scroll of 4000 gives 1000, less 563 is 437, so the
    // layer stands at -437.
    while (rise > BACK_LAYER_PERIOD)
        rise -= BACK_LAYER_PERIOD;
    return -rise;
}

// Turns walking order into screen sides: on a leftward row the first room is the rightmost, as
// floor 6 is. Both side flags read rightExit, so it has to stay declared ahead of them.
DungeonFloorValueObject::DungeonFloorValueObject(const DungeonFloorDescription* desc, int number,
                                                 bool firstRoom, bool lastRoom)
    : number(number),
      desc(desc),
      saveInteractionType(desc ? desc->saveInteractionType : std::nullopt),
      rightExit(DungeonScreenConfig::isRightExit(number)),
      isLeftmost(rightExit ? firstRoom : lastRoom),
      isRightmost(rightExit ? lastRoom : firstRoom) {}

// The order of the tests decides where several apply: a rightmost room with an entrance still gets
// the battle clip, and a leftmost room with id 1 keeps its own. A room without a description falls
// through to the plain clip of its direction.
std::string DungeonFloorValueObject::createAsset() const {
    if (desc && desc->id == 1)
        return "dungeon_floor_first";
    if (desc && isRightmost)
        return "dungeon_floor_battle_right";
    if (saveInteractionType == SaveInteractionType::ENTRANCE)
        return "dungeon_floor_entrance";
    if (saveInteractionType == SaveInteractionType::LEVER)
        return "dungeon_floor_lever";
    if (desc && isLeftmost)
        return "dungeon_floor_10";
    return concat("dungeon_floor_any_battle", rightExit ? "_right" : "_left");
}

void DungeonFloorValueObject::setPlayerFloor(PlayerDungeonBattleFloor* record) {
    // The old record is let go first, so it can no longer write into this room, and setting the
    // same record twice does not double the listeners.
    if (_record) {
        _record->state_battle.signal_update.removeAll(this);
        _record->state_save.signal_update.removeAll(this);
    }
    _record = record;
    property_isCurrent.setValue(record != nullptr);
    // Without a record the room keeps its last battle state, save states and elements; only the
    // current flag drops.
    if (!record)
        return;
    // Taken before the battle state changes, because the room renderer reads elements() while it
    // reacts to that change.
    _elements = record->elements();
    state_battle.setValue(record->state_battle.value());
    record->state_battle.signal_update.add(
        this, [this](const DungeonFloorBattleState& state) { state_battle.setValue(state); });
    followSaveState(record->state_save.value());
    record->state_save.signal_update.add(this, &DungeonFloorValueObject::followSaveState);
}

// Splits one state into two flags; a state other than these two leaves both false.
void DungeonFloorValueObject::followSaveState(DungeonFloorSaveState state) {
    state_saveIsCaptured.setValue(state == DungeonFloorSaveState::ALREADY_SAVED);
    state_saveCanBeCaptured.setValue(state == DungeonFloorSaveState::CAN_SAVE);
}

void DungeonFloorValueObject::setFloorState(bool isPassed, bool saveIsPassed) {
    state_battle.setValue(isPassed ? DungeonFloorBattleState::BATTLE_FINISHED
                                   : DungeonFloorBattleState::BATTLE_CAN_NOT_START_YET);
    state_saveIsCaptured.setValue(saveIsPassed);
    state_saveCanBeCaptured.setValue(false);
}

void DungeonFloorValueObject::action_playSaveAnimation() {
    state_saveCanBeCaptured.setValue(false);
    // Stored before the signal goes out, so a renderer bound later can work out how far the
    // animation has come.
    _saveAnimationStartTime = Scheduler::instance().now();
    signal_animateSave.dispatch();
}

void DungeonFloorValueObject::dispose() {
    setPlayerFloor(nullptr);
    signal_playBridge.clear();
    signal_animateSave.clear();
    Object::dispose();
}

namespace {

/// What all rows share: the horizontal position, and the room lists on screen that follow it.
struct DungeonRowScroll : Object {
    IntProperty position;
    // Weak, so a list that has gone leaves an empty entry, which listToTween() skips and the next
    // unregistering sweeps out.
    std::vector<WeakRef<Scroller>> lists;
};

DungeonRowScroll& rowScroll() {
    return global<DungeonRowScroll>();
}

} // namespace

IntProperty& DungeonFloorGroupValueObject::property_horizontalScrollPosition() {
    return rowScroll().position;
}

void DungeonFloorGroupValueObject::action_registerList(Scroller& list) {
    auto& lists = rowScroll().lists;
    if (std::ranges::none_of(lists, [&](const WeakRef<Scroller>& known) { return known.get() == &list; }))
        lists.emplace_back(&list);
}

void DungeonFloorGroupValueObject::action_unregisterList(Scroller& list) {
    std::erase_if(rowScroll().lists,
                  [&](const WeakRef<Scroller>& known) { return !known || known.get() == &list; });
}

Scroller* DungeonFloorGroupValueObject::listToTween() {
    for (const WeakRef<Scroller>& list : rowScroll().lists)
        if (list)
            return list.get();
    return nullptr;
}

void DungeonFloorGroupValueObject::action_dispose() {
    rowScroll().lists.clear();
    rowScroll().position.dispose();
}

void DungeonFloorGroupValueObject::dispose() {
    for (const Ref<DungeonFloorValueObject>& room : data)
        room->dispose();
    Object::dispose();
}

void DungeonScreenState::setScrollPosition(double value) {
    property_horizontalScrollPosition.setValue(static_cast<int>(value));
    follow(_current);
}

void DungeonScreenState::registerHeroContainer(const DungeonFloorGroupValueObject* row, Sprite& container) {
    // A recycled row renderer brings its container to another row; the party does not go along.
    std::erase_if(_containers, [&](const auto& filed) { return filed.second.get() == &container; });
    _containers[row] = &container;
    // The container now belongs to a row without the party. If the figures were in it they are
    // taken out, but _units still holds them, ready for their own row's container.
    if (row != _unitsRow) {
        if (_current.get() == &container) {
            if (_units)
                _units->removeFromParent();
            _current = nullptr;
        }
        return;
    }
    _current = &container;
    follow(&container);
    if (_units)
        container.addChild(_units.get());
}

void DungeonScreenState::addHeroes(const DungeonFloorGroupValueObject* row, DisplayObject& units) {
    _unitsRow = row;
    _units = &units;
    // If the row has no live container yet, the figures go into the one that was current, if there
    // is one, until registerHeroContainer() files the row's own.
    if (const auto filed = _containers.find(row); filed != _containers.end() && filed->second) {
        _current = filed->second;
        follow(_current);
    }
    if (_current)
        _current->addChild(&units);
}

void DungeonScreenState::follow(Sprite* container) {
    // The content moves left as the scroll grows: a scroll of 1300 puts the container at x -1300.
    if (container)
        container->setX(-property_horizontalScrollPosition.value());
}

void DungeonScreenState::dispose() {
    property_horizontalScrollPosition.dispose();
    for (Signal<>* signal : {&signal_prepareHeroesToMovement, &signal_battleEnd, &signal_startHeroTravel,
                             &signal_cheatTeleportHeroes, &signal_readyToSave})
        signal->clear();
    _containers.clear();
}

} // namespace velmora
