#pragma once

#include "controls/list_collection.h"
#include "features/clan/ui/clan_popup_base.h"
#include "features/dungeon/ui/dungeon_floor_groups.h"
#include "features/dungeon/ui/dungeon_transitions.h"
#include "game/ui/navigation/key_navigator.h"

namespace velmora {

class InventoryItem;
class PlayerQuestEntry;
class PlayerQuestValueObject;

/// The clan dungeon's screen: rows of rooms down which the party walks, the clan's titanite and the
/// dungeon quest. It asks for the state the first time it opens, and closes with a message while the
/// dungeon is not open to the player.
class DungeonScreenMediator : public ClanPopupMediatorBase {
public:
    static constexpr const char* WINDOW_NAME = "clan_dungeon";

    using FloorList = ListCollection<Ref<DungeonFloorGroupValueObject>>;

    /// The rooms have taken a new current floor.
    Signal<> signal_floorUpdate;
    Signal<> signal_currentQuestProgressUpdate;

    /// The rows from the top, lowest floors first. Rows are only ever added, at the bottom.
    const Ref<FloorList> floorList = make<FloorList>();
    DungeonScreenState state;

    // The titanite: the player's own of today, the clan's, the next threshold and its reward.
    IntProperty property_playerDungeonActivityPoints;
    IntProperty property_dungeonActivityPoints;
    IntProperty property_dungeonMaxActivityPoints;
    Property<Ref<InventoryItem>> property_nextTitaniteReward;
    /// The quest of the dungeon's deepest floor, the last of them in the player's list; null without one.
    Property<Ref<PlayerQuestValueObject>> property_currentQuest;
    /// Some titan can be raised: the titans button's red dot.
    BooleanProperty property_titanWatcherIconState;

    explicit DungeonScreenMediator(Player& player);
    Ref<PopupBase> createPopup() override;
    void dispose() override;

    /// The way in from the clan city, past the clan's gate and the titan count.
    static void navigate(const PopupStashEventParams& source);
    /// The open dungeon screen's mediator, or null.
    static DungeonScreenMediator* current();

    PlayerDungeonData& dungeon() const;
    /// The player whose dungeon it is.
    Player& owner() const { return player; }
    /// Made once the dungeon state is in; null before.
    DungeonScreenFloorTransitionController* transitionController() const { return _transitionController; }
    /// Calls back at once when the state is in, else once it comes.
    void whenDataReady(const Delegate<>& callback);

    /// The current floor's battle window, whichever room was tapped.
    void action_selectFloor(DungeonFloorValueObject* room = nullptr);
    /// Plays the save's opening, then sends the save.
    void action_initiateSaving(DungeonFloorValueObject* room = nullptr);
    void action_save();
    /// Collects the dungeon quest's reward, when it can be collected.
    void action_farmCurrentQuest();
    void action_showGuide();
    void action_showTitans();
    void action_initUIValues();

    int currentFloor() const;
    int currentFloorColumnIndex() const { return getFloorColumnIndex(currentFloor()); }
    int prevFloorColumnIndex() const { return getFloorColumnIndex(currentFloor() - 1); }
    /// The index in `floorList` of the current floor's row.
    int currentFloorGroupIndex() const;
    static int getFloorColumnIndex(int floor) { return DungeonScreenConfig::columnOf(floor); }
    /// Null for a floor outside the list.
    DungeonFloorValueObject* findFloorValueObject(int floor) const;

    /// A save has been sent and its answer has not moved the party yet.
    bool saving() const { return _saving; }
    /// The current floor's lever may be pulled now.
    bool leverIsUsable() const;

private:
    void onNotOpen();
    void onDataReady();
    void buildList();
    void addRow();
    void onFloorChange(int floor);
    void startTransition();
    void onBattleEnd();
    void onSaveFailed();
    void updateTitanite(int clanPoints);
    void updateQuest();
    void setCurrentQuest(PlayerQuestEntry* entry);

    Ref<DungeonScreenFloorTransitionController> _transitionController;
    int _firstFloor = 0;
    int _lastFloor = 0;
    bool _saving = false;
    /// The quest's collection until its answer: a second tap would find it taken.
    Ref<RPCCommandBase> _collecting;
};

} // namespace velmora
