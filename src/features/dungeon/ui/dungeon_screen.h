#pragma once

#include "features/clan/ui/clan_popup_base.h"
#include "features/dungeon/ui/dungeon_floor_groups.h"
#include "game/ui/navigation/key_navigator.h"

namespace velmora {

class InventoryItem;
class PlayerQuestEntry;
class PlayerQuestValueObject;

/// The clan dungeon: the current floor with its enemy teams, and the save points around it. It asks for the
/// state the first time it opens, and closes with a message while the dungeon is not open to the player.
class DungeonScreenMediator : public ClanPopupMediatorBase {
public:
    static constexpr const char* WINDOW_NAME = "clan_dungeon";

    /// Fires when a state has been read.
    Signal<> signal_update;
    /// The rooms have taken a new current floor.
    Signal<> signal_floorUpdate;

    /// The rows from the top, lowest floors first. Rows are only ever added, at the bottom.
    std::vector<Ref<DungeonFloorGroupValueObject>> floorList;
    DungeonScreenState state;

    // The titanite: the player's own of today, the clan's, the next threshold and its reward.
    IntProperty property_playerDungeonActivityPoints;
    IntProperty property_dungeonActivityPoints;
    IntProperty property_dungeonMaxActivityPoints;
    Property<Ref<InventoryItem>> property_nextTitaniteReward;
    /// The quest of the dungeon's deepest floor, the last of them in the player's list; null without one.
    Property<Ref<PlayerQuestValueObject>> property_currentQuest;
    Signal<> signal_currentQuestProgressUpdate;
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
    std::string floorLabel() const;
    std::string saveLabel() const;
    /// Who walks on this floor: titans on a titan floor, else heroes.
    UnitList party() const;
    /// Who walks on this floor, with the health that they carry from battle to battle.
    std::string partyLabel() const;
    /// What fights the enemy team, and what it is weak to.
    static std::string enemyLabel(const PlayerDungeonBattleEnemy& enemy);

    /// The current floor's battle window, whichever room was tapped.
    void action_selectFloor();
    /// Pulls the current floor's lever.
    void action_initiateSaving();
    void action_save();
    /// Collects the dungeon quest's reward, when it can be collected.
    void action_farmCurrentQuest();
    void action_showGuide();
    void action_showTitans();

    int currentFloor() const;
    int currentFloorColumnIndex() const { return getFloorColumnIndex(currentFloor()); }
    int prevFloorColumnIndex() const { return getFloorColumnIndex(currentFloor() - 1); }
    /// The index in `floorList` of the current floor's row.
    int currentFloorGroupIndex() const;
    static int getFloorColumnIndex(int floor) { return DungeonScreenConfig::columnOf(floor); }
    /// Null for a floor outside the list.
    DungeonFloorValueObject* findFloorValueObject(int floor) const;
    void action_initUIValues();

    /// A save has been sent and its answer has not moved the party yet.
    bool saving() const { return _saving; }
    /// The current floor's lever may be pulled now.
    bool leverIsUsable() const;

private:
    void onNotOpen();
    void buildList();
    void addRow();
    void onFloorChange(int floor);
    void onSaveFailed();
    void updateTitanite(int clanPoints);
    void updateQuest();
    void setCurrentQuest(PlayerQuestEntry* entry);

    int _firstFloor = 0;
    int _lastFloor = 0;
    bool _saving = false;
};

} // namespace velmora
