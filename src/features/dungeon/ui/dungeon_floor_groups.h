#pragma once

#include "base/property.h"
#include "base/signal.h"
#include "features/dungeon/model/player_dungeon.h"

namespace velmora {

/// The dungeon screen's layout: rows of five rooms, walked to the right and to the left by turns.
struct DungeonScreenConfig {
    static constexpr int ROOMS_PER_FLOOR = 5;

    /// Floors 1 to 5, 11 to 15 and so on are walked to the right; the others to the left.
    static bool isRightExit(int floorNumber) { return ((floorNumber - 1) / ROOMS_PER_FLOOR) % 2 == 0; }
    /// Counted from 0 at the left.
    static int columnOf(int floorNumber);
};

/// One room of the dungeon screen: one floor, as the rows show it.
class DungeonFloorValueObject : public Object {
public:
    const int number;
    /// Null for a floor that the static data lacks.
    const DungeonFloorDescription* const desc;
    const std::optional<SaveInteractionType> saveInteractionType;
    const bool rightExit;
    const bool isLeftmost;
    const bool isRightmost;

    Property<DungeonFloorBattleState> state_battle{DungeonFloorBattleState::BATTLE_CAN_NOT_START_YET};
    /// The room's save point is captured.
    BooleanProperty state_saveIsCaptured{true};
    /// The room's lever may be pulled now.
    BooleanProperty state_saveCanBeCaptured{true};
    /// The party stands here.
    BooleanProperty property_isCurrent{false};
    Signal<> signal_playBridge;
    Signal<> signal_animateSave;

    /// `firstRoom` and `lastRoom`: the floor is the lowest or the highest of its row.
    DungeonFloorValueObject(const DungeonFloorDescription* desc, int number, bool firstRoom, bool lastRoom);

    const DungeonFloorElementalGroup& elements() const { return _elements; }
    /// The name of the room's clip in the dungeon's floor art.
    std::string createAsset() const;
    /// The room follows the player's floor record; null leaves it a room that the party is not in.
    void setPlayerFloor(PlayerDungeonBattleFloor* record);
    void setFloorState(bool isPassed, bool saveIsPassed);
    void action_playBridgeAnimation() { signal_playBridge.dispatch(); }
    void action_playSaveAnimation();
    /// The runtime's milliseconds when the save animation began; 0 before.
    int64_t saveAnimationStartTime() const { return _saveAnimationStartTime; }

    void dispose() override;

private:
    void followSaveState(DungeonFloorSaveState state);

    DungeonFloorElementalGroup _elements;
    Ref<PlayerDungeonBattleFloor> _record;
    int64_t _saveAnimationStartTime = 0;
};

/// One row of five rooms, left to right as the screen shows them.
class DungeonFloorGroupValueObject : public Object {
public:
    std::vector<Ref<DungeonFloorValueObject>> data;

    void dispose() override;
};

/// Where the party stands: its row, its room and the room's column.
struct DungeonScreenState {
    DungeonFloorGroupValueObject* rowVo = nullptr;
    DungeonFloorValueObject* itemVo = nullptr;
    int columnIndex = 0;

    void setCurrentState(DungeonFloorGroupValueObject* row, DungeonFloorValueObject* item, int column) {
        rowVo = row;
        itemVo = item;
        columnIndex = column;
    }
};

} // namespace velmora
