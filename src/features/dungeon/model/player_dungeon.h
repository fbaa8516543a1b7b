#pragma once

#include "base/property.h"
#include "base/signal.h"
#include "features/dungeon/model/dungeon_description.h"
#include "features/tower/model/player_tower.h"
#include "game/server/stash_params.h"

#include <map>
#include <vector>

namespace velmora {

class BattleThread;
class CommandDungeonEndBattle;
class CommandDungeonSaveProgress;
class MultiBattleResult;
class Player;
class RPCCommandBase;
class UnitEntry;

/// The keys under which the dungeon's windows open, so that the model need not know them.
struct DungeonWindowKeys {
    /// Takes the current `PlayerDungeonBattleFloor`.
    static constexpr const char* BATTLE_FLOOR = "dungeonBattleFloor";
    /// These take the end command of a won or lost battle.
    static constexpr const char* VICTORY = "dungeonVictory";
    static constexpr const char* DEFEAT = "dungeonDefeat";
    /// Takes the save command; the window hands it back to `action_saveRewardTaken`.
    static constexpr const char* SAVE_REWARD = "dungeonSaveReward";
};

/// The element of a titan floor's enemy; a hero enemy is `NEUTRAL`.
enum class DungeonFloorElement { NEUTRAL, EARTH, FIRE, WATER };
/// "neutral", or the titan element names "earth", "fire" and "water".
std::string_view identOf(DungeonFloorElement element);
std::optional<DungeonFloorElement> dungeonElementByIdent(std::string_view ident);

/// Where a floor stands against the last captured save lever.
enum class DungeonFloorSaveState { ALREADY_SAVED = 1, CAN_SAVE = 2, NOT_SAVED_YET = 3 };

enum class DungeonFloorBattleState { BATTLE_CAN_NOT_START_YET, BATTLE_CAN_START, BATTLE_FINISHED };
/// From the floor's "state": "locked", "open" or "finished".
std::optional<DungeonFloorBattleState> dungeonBattleStateByIdent(std::string_view ident);

/// The elements that one room shows.
struct DungeonFloorElementalGroup {
    explicit DungeonFloorElementalGroup(DungeonFloorElement element = DungeonFloorElement::NEUTRAL)
        : element(element) {}
    DungeonFloorElement element;
};

/// One enemy team of a floor, as the floor object's "enemies" list it: "team", "attacker", "defender"
/// (absent for heroes) and "kind".
struct PlayerDungeonBattleEnemy {
    explicit PlayerDungeonBattleEnemy(const Json& raw);

    /// The number that "dungeonStartBattle" sends as "teamNum".
    int teamNum;
    /// Which of the player's titans may fight it.
    DungeonFloorElement attackerType;
    std::optional<DungeonFloorElement> defenderType;
    DungeonFloorType floorType;
    /// The enemy's units: "id", "level", "star", "color" and "power".
    Json units;
    int power;
};

class PlayerDungeonFloor : public Object {
public:
    const DungeonFloorDescription* desc() const { return _desc; }
    /// Missing where the floor has no description.
    std::optional<DungeonFloorType> type() const { return _desc ? _desc->type : std::nullopt; }
    void updateDescription(const DungeonFloorDescription* desc) { _desc = desc; }
    void parseRawData(const Json& raw) { updateState(raw); }

protected:
    virtual void updateState(const Json&) {}

private:
    const DungeonFloorDescription* _desc = nullptr;
};

/// Every dungeon floor is a battle floor. Its object holds "state", "element" and "enemies".
class PlayerDungeonBattleFloor : public PlayerDungeonFloor {
public:
    Property<DungeonFloorBattleState> state_battle{DungeonFloorBattleState::BATTLE_CAN_START};
    Property<DungeonFloorSaveState> state_save{DungeonFloorSaveState::NOT_SAVED_YET};

    void setSaveState(DungeonFloorSaveState state) { state_save.setValue(state); }
    void setCompleted() { state_battle.setValue(DungeonFloorBattleState::BATTLE_FINISHED); }
    const DungeonFloorElementalGroup& elements() const { return _elements; }
    /// Null when the floor has no such enemy.
    const PlayerDungeonBattleEnemy* enemy_1() const { return enemy(0); }
    const PlayerDungeonBattleEnemy* enemy_2() const { return enemy(1); }

protected:
    void updateState(const Json& raw) override;

private:
    const PlayerDungeonBattleEnemy* enemy(size_t index) const {
        return index < _enemies.size() ? &_enemies[index] : nullptr;
    }

    std::vector<PlayerDungeonBattleEnemy> _enemies;
    DungeonFloorElementalGroup _elements;
};

/// The states of one kind of unit in the clan dungeon, by unit id. A unit without one is alive and whole.
class PlayerDungeonHeroTeamState : public Object {
public:
    /// Replaces the whole set: a unit that the object leaves out is whole again.
    void parse(const Json& raw);
    /// Null for a unit that has not fought in the dungeon.
    const TowerHeroState* getHeroState(int id) const;
    bool isDead(int id) const {
        const TowerHeroState* state = getHeroState(id);
        return state && state->isDead;
    }

private:
    std::map<int, TowerHeroState> _states;
};

/// The player's copy of their clan dungeon state, which the server keeps.
class PlayerDungeonData : public Object {
public:
    static constexpr int MIN_TITANS_AMOUNT_TO_START = 2;
    /// How far the save-point searches look, in floors.
    static constexpr int SEARCH_DEPTH = 100;

    const Ref<PlayerDungeonHeroTeamState> teamState_heroes = make<PlayerDungeonHeroTeamState>();
    const Ref<PlayerDungeonHeroTeamState> teamState_titans = make<PlayerDungeonHeroTeamState>();

    /// The first state has been read.
    Signal<> signal_init;
    Signal<> signal_batlleEnd;
    /// The current floor's lever may now be pulled.
    Signal<> signal_saveLeverIsAvailable;

    /// Asks for the state; an empty answer (the dungeon is not open to the player) leaves it unread and
    /// calls `notOpen`. Gives the request.
    Ref<RPCCommandBase> initRequest(Delegate<> notOpen = {});
    void reset(const Json& raw) { action_parseNewState(raw); }
    void action_parseNewState(const Json& raw);

    bool initialized() const { return _floor.value() > 0; }
    const IntProperty& floor() const { return _floor; }
    const IntProperty& maxFloorReached() const { return _maxFloorReached; }
    const IntProperty& maxFloorPassed() const { return _maxFloorPassed; }
    const IntProperty& respawnFloor() const { return _respawnFloor; }
    /// Null before the first state.
    PlayerDungeonBattleFloor* currentFloor() const { return _currentFloor.get(); }
    bool currentFloor_canSkip() const { return false; }
    /// Titans fight the current floor; heroes fight it, and any floor without a kind.
    bool currentFloorIsTitanBattle() const;
    const DungeonFloorDescription* previouseFloorDescription() const;

    // The save-point searches; each gives a floor number or -1.
    int getNextNotCapturedSaveEntrance() const;
    int findLastCapturedSaveLeverFloor() const;
    int findNextNotCapturedSaveLeverFloor() const;
    bool currentFloorIsReadyToSave() const { return _floor.value() == findNextNotCapturedSaveLeverFloor(); }

    /// Opens the battle floor window for the current floor.
    void action_openFloorPopup(const PopupStashEventParams& source) const;
    /// Opens the battle screen on the start answer.
    void action_startBattle(const std::vector<Ref<UnitEntry>>& team, const Json& serverBattleInfo);
    /// Submits a battle computed without the screen; no window follows.
    Ref<CommandDungeonEndBattle> action_instantBattle(Ref<MultiBattleResult> battleResult);
    /// Pulls the current floor's lever. The reward window comes with the answer.
    Ref<CommandDungeonSaveProgress> action_saveProgress();
    /// The save reward window has been closed: the party goes on from the answer's state.
    void action_saveRewardTaken(const CommandDungeonSaveProgress& save);

    /// The walking party: the saved dungeon hero team as it stands, else the first five living heroes.
    UnitList getActiveHeroes(const Player& player) const;
    /// The living titans of the saved dungeon teams, weakest first, else the first living ones; three at
    /// most.
    UnitList getActiveTitans(const Player& player) const;

private:
    void onBattleComplete(BattleThread& thread);
    void onBattleEnd(CommandDungeonEndBattle& end);
    void onInstantBattleEnd(CommandDungeonEndBattle& end);
    void onSaved(CommandDungeonSaveProgress& save);
    /// Marks the floor won, lights its lever if it is the next one, and reads the answer's new state.
    void handleWonBattle(const CommandDungeonEndBattle& end);
    void readFloor(const Json& raw);
    /// The first floor above `from` whose save point is `wanted`, within `SEARCH_DEPTH` floors; -1 past
    /// them, or when `stop` comes first.
    int searchSavePoint(int from, SaveInteractionType wanted, std::optional<SaveInteractionType> stop) const;

    IntProperty _floor{0};
    IntProperty _maxFloorReached{0};
    IntProperty _maxFloorPassed{0};
    IntProperty _respawnFloor{0};
    Ref<PlayerDungeonBattleFloor> _currentFloor;
};

} // namespace velmora
