#pragma once

#include "base/property.h"
#include "base/signal.h"
#include "features/dungeon/model/player_dungeon.h"

#include <algorithm>
#include <map>

namespace velmora {

class DisplayObject;
class Scroller;
class Sprite;

/// The dungeon screen's layout, in pixels of the base screen: rows of five rooms, walked to the right and to
/// the left by turns, with bridges between the rooms and stairs between the rows.
struct DungeonScreenConfig {
    static constexpr int SCREEN_WIDTH = 1000;
    static constexpr int SCREEN_HEIGHT = 640;
    static constexpr int FLOOR_PADDING_LEFT = 290;
    static constexpr int FLOOR_PADDING_RIGHT = 290;
    static constexpr int RENDERER_WIDTH = 1000;
    static constexpr int RENDERER_HEIGHT = 490;
    static constexpr int HORIZONTAL_GAP = 300;
    static constexpr int VERTICAL_GAP = 650;
    static constexpr int HORIZONTAL_BRIDGE_CAMERA_OFFSET = 150;
    static constexpr int ROOMS_PER_FLOOR = 5;
    /// Only the transitions scroll the dungeon.
    static constexpr bool MANUAL_SCROLL = false;

    /// Floors 1 to 5, 11 to 15 and so on are walked to the right; the others to the left.
    static bool isRightExit(int floorNumber) { return ((floorNumber - 1) / ROOMS_PER_FLOOR) % 2 == 0; }
    /// Counted from 0 at the left.
    static int columnOf(int floorNumber);
    /// The largest horizontal scroll of a row, on a screen of that width.
    static int maxRowScroll(int appWidth) {
        return FLOOR_PADDING_LEFT + ROOMS_PER_FLOOR * RENDERER_WIDTH +
               (ROOMS_PER_FLOOR - 1) * HORIZONTAL_GAP + FLOOR_PADDING_RIGHT - appWidth;
    }
    /// The back layer crosses its width less one screen while the rows cross from their first room to their
    /// last.
    static double backLayerX(int horizontalScroll, double layerWidth, int appWidth = SCREEN_WIDTH);
    /// It rises at a quarter of the rows' speed, with a pattern that repeats every `BACK_LAYER_PERIOD`.
    static int backLayerY(int verticalScroll);
    static constexpr int BACK_LAYER_PERIOD = 563;
    /// How far below the top of a taller screen the current row stands, leaving the lower part to the panel.
    static int verticalShift(int appHeight) { return std::max(0, appHeight - SCREEN_HEIGHT - 40); }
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

struct DungeonScreenState;

/// One row of five rooms, left to right as the screen shows them. All rows share one horizontal scroll
/// position, which the room lists of the rows on screen follow.
class DungeonFloorGroupValueObject : public Object {
public:
    std::vector<Ref<DungeonFloorValueObject>> data;
    DungeonScreenState* const commonState;

    explicit DungeonFloorGroupValueObject(DungeonScreenState& state) : commonState(&state) {}

    static IntProperty& property_horizontalScrollPosition();
    /// A room list joins once, while its row is on screen.
    static void action_registerList(Scroller& list);
    static void action_unregisterList(Scroller& list);
    /// The room list that the transitions scroll, the first registered one; null without one.
    static Scroller* listToTween();
    /// Forgets the room lists and the listeners of the shared position.
    static void action_dispose();

    void dispose() override;
};

/// Where the party stands, and the party's own signals: its row, its room and the room's column, and the
/// container of each row on screen that the party's figures stand in.
struct DungeonScreenState {
    DungeonFloorGroupValueObject* rowVo = nullptr;
    DungeonFloorValueObject* itemVo = nullptr;
    int columnIndex = 0;
    /// The scroll position that the party's container follows.
    IntProperty property_horizontalScrollPosition;

    /// The party is about to walk to a new floor.
    Signal<> signal_prepareHeroesToMovement;
    Signal<> signal_battleEnd;
    /// The walk starts.
    Signal<> signal_startHeroTravel;
    /// The party jumps into its new row.
    Signal<> signal_cheatTeleportHeroes;
    /// The save animation's lead-in is over.
    Signal<> signal_readyToSave;

    void setCurrentState(DungeonFloorGroupValueObject* row, DungeonFloorValueObject* item, int column) {
        rowVo = row;
        itemVo = item;
        columnIndex = column;
    }
    void setScrollPosition(double value);
    /// Files a row's container for the party; the party moves into it if it stands in that row.
    void registerHeroContainer(const DungeonFloorGroupValueObject* row, Sprite& container);
    /// The party, as the display object `units`, now stands in `row`.
    void addHeroes(const DungeonFloorGroupValueObject* row, DisplayObject& units);
    void dispose();

private:
    void follow(Sprite* container);

    std::map<const DungeonFloorGroupValueObject*, WeakRef<Sprite>> _containers;
    WeakRef<Sprite> _current;
    WeakRef<DisplayObject> _units;
    const DungeonFloorGroupValueObject* _unitsRow = nullptr;
};

} // namespace velmora
