#pragma once

#include "features/battles/model/battle_results.h"
#include "game/server/cost_command.h"

namespace velmora {

class UnitEntry;

/// The dungeon state, or an empty body while the dungeon is not open to the player.
class CommandDungeonGetInfo : public RPCCommandBase {
public:
    CommandDungeonGetInfo() : RPCCommandBase("dungeonGetInfo") {}
};

/// Asks for the battle against one enemy team of the current floor. The units are heroes on a hero floor and
/// titans on a titan floor; the request names both "heroes".
class CommandDungeonStartBattle : public RPCCommandBase {
public:
    CommandDungeonStartBattle(std::vector<Ref<UnitEntry>> units, int enemyIndex);

    const std::vector<Ref<UnitEntry>>& units() const { return _units; }
    int enemyIndex() const { return _enemyIndex; }
    /// The answer: the battle's record.
    const Json& battleInfo() const { return body(); }
    /// Opens the battle screen on the answer.
    void startBattle(Player& player);

private:
    std::vector<Ref<UnitEntry>> _units;
    int _enemyIndex;
};

/// Submits a finished battle, fought on the screen or computed at once; the server judges it by replaying
/// it. The answer's new unit states, reward and titanite are applied here; its new state is the model's to
/// read.
class CommandDungeonEndBattle : public CostCommand {
public:
    CommandDungeonEndBattle(Ref<MultiBattleResult> result, bool autoBattle);

    const Ref<MultiBattleResult>& battleResult() const { return _result; }
    bool autoBattle() const { return _autoBattle; }
    /// The client's own outcome.
    bool victory() const { return _result->victory(); }
    /// The server took the battle.
    bool success() const { return body().hasValue() && !body()["error"].hasValue(); }
    /// Null until the answer.
    DungeonBattleResultValueObject* commandResult() const { return _commandResult; }
    int rewardMultiplier() const { return _rewardMultiplier; }

    void clientExecute(Player& player) override;

private:
    void takeReward(Player& player);

    Ref<MultiBattleResult> _result;
    bool _autoBattle;
    Ref<DungeonBattleResultValueObject> _commandResult;
    int _rewardMultiplier = 1;
};

/// Pulls the lever of the current floor.
class CommandDungeonSaveProgress : public CostCommand {
public:
    CommandDungeonSaveProgress() : CostCommand("dungeonSaveProgress") {}

    /// Both read from the answer.
    int respawnFloor() const { return _respawnFloor; }

protected:
    void successHandler() override;

private:
    int _respawnFloor = 0;
};

/// `core().commandManager->dungeon`.
class DungeonCommandList : public Object {
public:
    Ref<CommandDungeonGetInfo> dungeonGetInfo();
    /// "heroes" lists the units' ids in team order, "teamNum" is the enemy team's number.
    Ref<CommandDungeonStartBattle> dungeonStartBattle(std::vector<Ref<UnitEntry>> units, int enemyTeamIndex);
    Ref<CommandDungeonEndBattle> dungeonEndBattle(Ref<MultiBattleResult> result);
    Ref<CommandDungeonEndBattle> dungeonAutoEndBattle(Ref<MultiBattleResult> result);
    Ref<CommandDungeonSaveProgress> dungeonSaveProgress();
};

} // namespace velmora
