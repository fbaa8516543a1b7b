/*
 * Sends the dungeon's requests to the server and applies what comes back to the player. A battle's
 * start carries the chosen units and the enemy team; its end carries the result, and the answer
 * then updates the team states, the reward and the clan's activity. The command list at the end
 * creates and sends each command and returns it, so that callers can read its outcome later.
 */
#include "features/dungeon/model/dungeon_commands.h"

#include "base/collections.h"
#include "features/battles/model/invalid_battle.h"
#include "features/clan/model/own_clan.h"
#include "features/clan/model/player_clan.h"
#include "features/dungeon/model/player_dungeon.h"
#include "features/heroes/model/hero_entry.h"
#include "game/player/player.h"

namespace velmora {

// The base is initialised before the members, so the ids are read from the units before they are
// moved into the field. Units 4 and 9 against team 1 give heroes [4, 9] and teamNum 1.
CommandDungeonStartBattle::CommandDungeonStartBattle(std::vector<Ref<UnitEntry>> units, int enemyIndex)
    : RPCCommandBase(
          "dungeonStartBattle",
          Json::object({{"heroes", mapped(units, [](const Ref<UnitEntry>& unit) { return unit->id(); })},
                        {"teamNum", enemyIndex}})),
      _units(std::move(units)),
      _enemyIndex(enemyIndex) {}

void CommandDungeonStartBattle::startBattle(Player& player) {
    player.dungeon->action_startBattle(_units, battleInfo());
}

// The parameter is empty once moved from, so the body must read the field.
CommandDungeonEndBattle::CommandDungeonEndBattle(Ref<MultiBattleResult> result, bool autoBattle)
    : CostCommand("dungeonEndBattle"), _result(std::move(result)), _autoBattle(autoBattle) {
    rpcRequest.writeParam("result", _result->result());
    rpcRequest.writeParam("progress", _result->progress());
    rpcRequest.writeParam("autoBattle", autoBattle);
}

void CommandDungeonEndBattle::clientExecute(Player& player) {
    CostCommand::clientExecute(player);
    // Made before the early returns, so that it is there even when the answer is empty or an
    // error.
    _commandResult = make<DungeonBattleResultValueObject>(_result);
    if (!body().hasValue())
        return;
    // A refused battle changes neither the team states nor the reward.
    if (body()["error"].hasValue()) {
        InvalidBattleHandler::dungeon(*_result, body());
        return;
    }
    player.dungeon->teamState_heroes->parse(body()["states"]["heroes"]);
    player.dungeon->teamState_titans->parse(body()["states"]["titans"]);
    takeReward(player);
    _rewardMultiplier = body()["rewardMultiplier"].asInt(1);
}

/// Titanite is the clan's: the player's inventory never holds it, while the victory window still shows it.
void CommandDungeonEndBattle::takeReward(Player& player) {
    int titanite = 0;
    if (const Json reward = body()["reward"]; reward.hasValue()) {
        _reward.emplace(reward);
        // Taken out while the player is paid, then put back. A reward of 5 titanite reaches the
        // player as 0, and the stored reward shows 5 again.
        titanite = std::exchange(_reward->dungeonActivity, 0);
        player.takeReward(*_reward);
        _reward->dungeonActivity = titanite;
    }
    // A separate figure from the reward's titanite. When it is 0, or the player has no clan, the
    // personal titanite is not counted either.
    const int clanPoints = body()["dungeonActivity"].asInt();
    ClanPrivateInfoValueObject* clan = player.clan->clan();
    if (clanPoints != 0 && clan) {
        clan->stat.addPersonalDungeonActivity(titanite);
        clan->updateDungeonActivityOnly(clanPoints);
    }
}

// The fields are filled before the base handler runs, so whatever it calls can already read them.
void CommandDungeonSaveProgress::successHandler() {
    _respawnFloor = body()["dungeon"]["respawnFloor"].asInt();
    _reward.emplace(body()["reward"]);
    CostCommand::successHandler();
}

Ref<CommandDungeonGetInfo> DungeonCommandList::dungeonGetInfo() {
    return sendCommand<CommandDungeonGetInfo>();
}

Ref<CommandDungeonStartBattle> DungeonCommandList::dungeonStartBattle(std::vector<Ref<UnitEntry>> units,
                                                                      int enemyTeamIndex) {
    return sendCommand<CommandDungeonStartBattle>(std::move(units), enemyTeamIndex);
}

Ref<CommandDungeonEndBattle> DungeonCommandList::dungeonEndBattle(Ref<MultiBattleResult> result) {
    return sendCommand<CommandDungeonEndBattle>(std::move(result), false);
}

// Differs from the method above only in the autoBattle flag that is sent.
Ref<CommandDungeonEndBattle> DungeonCommandList::dungeonAutoEndBattle(Ref<MultiBattleResult> result) {
    return sendCommand<CommandDungeonEndBattle>(std::move(result), true);
}

Ref<CommandDungeonSaveProgress> DungeonCommandList::dungeonSaveProgress() {
    return sendCommand<CommandDungeonSaveProgress>();
}

} // namespace velmora
