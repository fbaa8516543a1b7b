#pragma once

#include "features/battles/model/battle_results.h"
#include "features/heroes/model/player_hero_entry.h"
#include "features/tower/model/tower_description.h"
#include "game/server/cost_command.h"

namespace velmora {

class BattleExpectant;
class TowerChestValueObject;

/// Takes the answer's tower state.
class CommandTowerStateUpdate : public RPCCommandBase {
public:
    using RPCCommandBase::RPCCommandBase;

    void clientExecute(Player& player) override;
};

class CommandTowerNextFloor : public CommandTowerStateUpdate {
public:
    CommandTowerNextFloor() : CommandTowerStateUpdate("towerNextFloor") {}
};

/// Straight on to the next chest floor, while chest skip is on.
class CommandTowerNextChest : public CommandTowerStateUpdate {
public:
    CommandTowerNextChest() : CommandTowerStateUpdate("towerNextChest") {}
};

/// Begins the day's climb again, for a player of the VIP level of the rule "vip"."towerReset". The answer is
/// the new climb's state, taken as a login takes it.
class CommandTowerReset : public RPCCommandBase {
public:
    CommandTowerReset() : RPCCommandBase("towerReset") {}

    void clientExecute(Player& player) override;
};

class CommandTowerChooseDifficulty : public RPCCommandBase {
public:
    explicit CommandTowerChooseDifficulty(TowerBattleDifficulty difficulty);

    void clientExecute(Player& player) override;

private:
    TowerBattleDifficulty _difficulty;
};

/// Asks for the battle of the current floor. Making it opens the battle, whose preloader waits for the
/// answer.
class CommandTowerStartBattle : public RPCCommandBase {
public:
    /// `dayEnd` is the turn of the day after the floor was shown (server seconds, 0 for none): the server
    /// renews the climb then, and yesterday's floor is no longer there to fight.
    explicit CommandTowerStartBattle(const PlayerHeroList& heroes, int64_t dayEnd = 0);

    /// Sends "towerChooseDifficulty" first, in the same request; a second call changes nothing.
    void setupDifficulty(TowerBattleDifficulty difficulty);
    const std::optional<TowerBattleDifficulty>& difficulty() const { return _difficulty; }
    /// The start call's own answer.
    Json battleData() const;

    void clientExecute(Player& player) override;

private:
    const UnitList _team;
    Ref<BattleExpectant> _expectant;
    std::optional<TowerBattleDifficulty> _difficulty;
};

/// Submits a finished battle; the server judges it by replaying it.
class CommandTowerEndBattle : public RPCCommandBase {
public:
    /// `dayEnd` is the turn of the day after the battle began (server seconds, 0 for none): the server
    /// renews the climb then and refuses the end of a battle begun before it.
    explicit CommandTowerEndBattle(Ref<MultiBattleResult> result, int64_t dayEnd = 0);

    const Ref<MultiBattleResult>& battleResult() const { return _result; }
    bool victory() const { return _result->victory(); }
    /// The server took the battle.
    bool success() const { return body().hasValue() && !body()["error"].hasValue(); }
    /// Null until the answer.
    TowerBattleResultValueObject* commandResult() const { return _commandResult; }
    const std::optional<RewardData>& reward() const { return _reward; }
    int towerPoint() const { return _towerPoint; }

    void clientExecute(Player& player) override;

private:
    Ref<MultiBattleResult> _result;
    Ref<TowerBattleResultValueObject> _commandResult;
    std::optional<RewardData> _reward;
    int _towerPoint = 0;
};

class CommandTowerBuyBuff : public CostCommand {
public:
    /// `heroId` is sent only for a buff of type "hero".
    CommandTowerBuyBuff(const TowerBuffDescription& buff, int heroId);

    void clientExecute(Player& player) override;
};

/// Skips a battle floor with the reward of its hard enemy.
class CommandTowerSkipFloor : public CostCommand {
public:
    CommandTowerSkipFloor();

    CommandRequirement prerequisiteCheck(Player& player) override;
    void clientExecute(Player& player) override;

protected:
    void onRpc_errorHandler(const CommandResultError& error) override;
};

/// Buys the right to skip the battle floors up to the rule's last skippable one.
class CommandTowerBuySkipFloor : public CostCommand {
public:
    explicit CommandTowerBuySkipFloor(const ResourceListData& cost);

    void clientExecute(Player& player) override;
};

/// Skips the whole tower for gems.
class CommandTowerFullSkip : public CostCommand {
public:
    explicit CommandTowerFullSkip(const std::optional<ResourceListData>& cost);

    void clientExecute(Player& player) override;
};

class CommandTowerOpenChest : public CostCommand {
public:
    explicit CommandTowerOpenChest(const TowerChestValueObject& chest);

    void clientExecute(Player& player) override;

private:
    int _num;
};

/// The tower's requests; `towerCommands()` reaches them.
class TowerCommandList : public Object {
public:
    /// Its caller applies the answer.
    Ref<RPCCommandBase> towerGetInfo();
    Ref<RPCCommandBase> towerNextFloor();
    Ref<RPCCommandBase> towerNextChest();
    Ref<CommandTowerChooseDifficulty> towerChooseDifficulty(TowerBattleDifficulty difficulty);
    Ref<CommandTowerStartBattle> towerStartBattle(const PlayerHeroList& heroes, int64_t dayEnd = 0);
    Ref<CommandTowerStartBattle> towerStartBattleWithDifficulty(const PlayerHeroList& heroes,
                                                                TowerBattleDifficulty difficulty,
                                                                int64_t dayEnd = 0);
    Ref<CommandTowerEndBattle> towerEndBattle(Ref<MultiBattleResult> result, int64_t dayEnd = 0);
    Ref<CommandTowerBuyBuff> towerBuyBuff(const TowerBuffDescription& buff, int heroId = 0);
    Ref<CommandTowerSkipFloor> towerSkipFloor();
    Ref<CommandTowerBuySkipFloor> towerBuySkipFloor(const ResourceListData& cost);
    Ref<CommandTowerFullSkip> towerFullSkip(const std::optional<ResourceListData>& cost);
    Ref<CommandTowerOpenChest> towerOpenChest(const TowerChestValueObject& chest);
    /// No window sends it yet.
    Ref<CommandTowerReset> towerReset();
};

/// `tower` of the command manager.
TowerCommandList& towerCommands();

} // namespace velmora
