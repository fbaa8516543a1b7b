#pragma once

#include "base/collections.h"
#include "base/property.h"
#include "features/heroes/model/player_hero_entry.h"
#include "features/tower/model/tower_floors.h"

#include <map>

namespace velmora {

class BattleExpectant;
class BattleThread;
class CoinDescription;
class CommandTowerEndBattle;
class Player;
class RPCCommandBase;

/// The keys under which the tower's windows are opened, so that the model need not know them.
struct TowerWindowKeys {
    /// Each takes the current floor of its kind.
    static constexpr const char* BATTLE_FLOOR = "towerBattleFloor";
    static constexpr const char* BUFF_FLOOR = "towerBuffFloor";
    static constexpr const char* CHEST_FLOOR = "towerChestFloor";
    static constexpr const char* SKIP_FLOOR = "towerSkipFloor";
    static constexpr const char* FULL_SKIP = "towerFullSkip";
    /// Take the end command of a won or a lost battle.
    static constexpr const char* VICTORY = "towerReward";
    static constexpr const char* DEFEAT = "towerDefeat";
};

/// A hero's health and energy as they carry over from one tower battle to the next.
struct TowerHeroState {
    TowerHeroState() = default;
    explicit TowerHeroState(const Json& record) { setup(record); }
    void setup(const Json& record);

    int hp = 0;
    double energy = 0;
    bool isDead = false;
    int maxHp = 0;
};

class PlayerTowerHeroStates {
public:
    /// A hero that the object no longer lists is whole again.
    void parse(const Json& heroes);
    /// Null for a hero that has not fought today.
    const TowerHeroState* getHeroState(int heroId) const { return findValue(_states, heroId); }
    void clear() { _states.clear(); }
    /// Every tower hero has a state that says dead; true without tower heroes.
    bool allDead(const Player& player) const;

private:
    std::map<int, TowerHeroState> _states;
};

/// A buff effect owned today: its kind and its whole-number value.
struct PlayerTowerBuffEffect {
    std::string type;
    int value = 0;
};

class PlayerTowerEffects {
public:
    Signal<> signal_update;

    /// Listed effects take their new values, others stay.
    void parse(const Json& effects);
    void clear() { _effects.clear(); }
    std::vector<PlayerTowerBuffEffect> getList() const;

private:
    std::map<std::string, PlayerTowerBuffEffect> _effects;
};

/// The player's tower for the day: the floor, points, skips, the heroes' carried-over state, the buffs and
/// the rewards, and the current floor with its own state.
class PlayerTowerData : public Object {
public:
    /// A state has been applied to a model that had none.
    Signal<> signal_init;
    /// A whole day's climb has been applied, as at the turn of the day: what showed the one before is stale.
    Signal<> signal_climbRenewed;
    /// A tower battle's end has been handled.
    Signal<> signal_battleComplete;
    Signal<> openedChestSignal;

    explicit PlayerTowerData(Player& player);

    /// The day's first state; none, while the tower is closed to the player, changes nothing.
    void init(const Json& state);
    /// The day has changed: a new climb, and the skull coins are gone.
    void reset(const Json& state);
    void parseNewState(const Json& state);
    void parseNewFloor(const Json& state);
    void parseEffects(const Json& effects) { _effects.parse(effects); }
    void parseRewards(const Json& state);
    void updateChestReward(int chestNum, std::optional<RewardData> reward, bool opened,
                           double critMultiplier);
    void chooseDifficulty(std::optional<TowerBattleDifficulty> difficulty);
    /// Tells that every hero has fallen, once, counting the battle floors passed.
    void towerEndMessage();

    const IntProperty& points() const { return _points; }
    const IntProperty& maySkipUpToFloor() const { return _maySkipUpToFloor; }
    const IntProperty& floor() const { return _floor; }
    PlayerTowerHeroStates& heroes() { return _heroes; }
    const PlayerTowerHeroStates& heroes() const { return _heroes; }
    std::vector<PlayerTowerBuffEffect> getEffectList() const { return _effects.getList(); }
    Signal<>& signal_effectsUpdated() { return _effects.signal_update; }
    /// Null before the first state.
    PlayerTowerFloor* currentFloor() const { return _currentFloor; }

    bool mayBuySkip() const { return _mayBuySkip; }
    bool skipBought() const { return _skipBought; }
    void setSkipBought(bool bought) { _skipBought = bought; }
    /// A skip bought: as the server now has it, the battle floors up to `lastFloor` may be skipped and no
    /// other skip is for sale today.
    void takeBoughtSkip(int lastFloor);
    bool mayFullSkip() const { return _mayFullSkip; }
    bool chestSkip() const { return _chestSkip; }
    int crownsCount() const { return _crownsCount; }
    const std::optional<ResourceListData>& fullSkipCost() const { return _fullSkipCost; }
    const std::vector<RewardData>& rewardsList() const { return _rewardsList; }
    int openedChest() const { return _openedChest; }

    const CoinDescription* coin() const;
    const CoinDescription* skullCoin() const;
    bool initialized() const { return _floor.value() > 0; }
    bool canSkipCurrentFloor() const;

    /// The living heroes of the saved tower team, else up to five living tower heroes.
    UnitList getActiveHeroes() const;

    // Requests, none of which waits for its answer.
    /// Asks for the state, which `init` takes before the command's other listeners hear of it.
    Ref<RPCCommandBase> initRequest();
    /// To the next chest floor while chest skip is on.
    void nextFloor();
    void action_skipFull();
    void action_skipSelect();

    /// Opens the window of the current floor.
    void openFloorPopup();

    /// Opens the battle that a start command has asked for; the heroes travel in its request.
    void startBattle(const PlayerHeroList& team, Ref<BattleExpectant> expectant);

private:
    void onBattleComplete(BattleThread& thread, int64_t dayEnd);
    void onBattleEnd(CommandTowerEndBattle& end);

    Player& _player;
    IntProperty _points;
    IntProperty _maySkipUpToFloor;
    IntProperty _floor;
    PlayerTowerHeroStates _heroes;
    PlayerTowerEffects _effects;
    Ref<PlayerTowerFloor> _currentFloor;
    bool _mayBuySkip = false;
    bool _skipBought = false;
    bool _mayFullSkip = false;
    bool _chestSkip = false;
    int _crownsCount = 0;
    std::optional<ResourceListData> _fullSkipCost;
    std::vector<RewardData> _rewardsList;
    int _openedChest = 0;
    /// The highest floor at which the end of the climb was told today.
    int _maxFloor = 0;
};

} // namespace velmora
