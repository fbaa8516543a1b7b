#include "features/dungeon/ui/dungeon_floor_groups.h"

#include "base/scheduler.h"

namespace velmora {

int DungeonScreenConfig::columnOf(int floorNumber) {
    const int index = (floorNumber - 1) % ROOMS_PER_FLOOR;
    return isRightExit(floorNumber) ? index : ROOMS_PER_FLOOR - 1 - index;
}

DungeonFloorValueObject::DungeonFloorValueObject(const DungeonFloorDescription* desc, int number,
                                                 bool firstRoom, bool lastRoom)
    : number(number),
      desc(desc),
      saveInteractionType(desc ? desc->saveInteractionType : std::nullopt),
      rightExit(DungeonScreenConfig::isRightExit(number)),
      isLeftmost(rightExit ? firstRoom : lastRoom),
      isRightmost(rightExit ? lastRoom : firstRoom) {}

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
    return rightExit ? "dungeon_floor_any_battle_right" : "dungeon_floor_any_battle_left";
}

void DungeonFloorValueObject::setPlayerFloor(PlayerDungeonBattleFloor* record) {
    if (_record) {
        _record->state_battle.signal_update.removeAll(this);
        _record->state_save.signal_update.removeAll(this);
    }
    _record = record;
    property_isCurrent.setValue(record != nullptr);
    if (!record)
        return;
    _elements = record->elements();
    state_battle.setValue(record->state_battle.value());
    record->state_battle.signal_update.add(
        this, [this](const DungeonFloorBattleState& state) { state_battle.setValue(state); });
    followSaveState(record->state_save.value());
    record->state_save.signal_update.add(this, &DungeonFloorValueObject::followSaveState);
}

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
    _saveAnimationStartTime = Scheduler::instance().now();
    signal_animateSave.dispatch();
}

void DungeonFloorValueObject::dispose() {
    setPlayerFloor(nullptr);
    signal_playBridge.clear();
    signal_animateSave.clear();
    Object::dispose();
}

void DungeonFloorGroupValueObject::dispose() {
    for (const Ref<DungeonFloorValueObject>& room : data)
        room->dispose();
    Object::dispose();
}

} // namespace velmora
