/*
 * Sends the start of a dungeon battle and, once it is answered, hands the record either to the
 * battle screen or to an instant fight whose result is submitted at once. Both ways share `send`,
 * which announces the accepted start before it runs the chosen continuation. The callback on the
 * command keeps the routine alive meanwhile.
 */
#include "features/dungeon/model/dungeon_start_battle.h"

#include "features/battles/model/battle_storages.h"
#include "features/battles/model/instant_battle.h"
#include "features/dungeon/model/dungeon_commands.h"
#include "features/dungeon/model/player_dungeon.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/player/player.h"
#include "game/server/command_manager.h"

namespace velmora {

DungeonStartBattleRoutine::DungeonStartBattleRoutine(Player& player, std::vector<Ref<UnitEntry>> units,
                                                     int enemyIndex)
    : _player(player), _units(std::move(units)), _enemyIndex(enemyIndex) {}

void DungeonStartBattleRoutine::send(std::function<void(const Json& record)> then) {
    const Ref<CommandDungeonStartBattle> command =
        core().commandManager->dungeon->dungeonStartBattle(_units, _enemyIndex);
    // The model outlives any window, and the routine lives until the answer.
    command->onClientExecute(_player.dungeon, [self = Ref<DungeonStartBattleRoutine>(this),
                                               then](CommandDungeonStartBattle& start) {
        self->signal_battleIsInProgress.dispatch();
        then(start.battleInfo());
    });
    // Held weakly, because the command's callback already owns this routine and a strong reference
    // back would close a cycle.
    _start = command;
}

bool DungeonStartBattleRoutine::isStarting() const {
    const RPCCommandBase* start = _start.get();
    // False before anything is sent, and again once the command is answered or gone.
    return start && !start->isAnswered();
}

void DungeonStartBattleRoutine::start() {
    // The bare `this` stays valid because `send` stores `self` in the same closure as `then`.
    send([this](const Json& record) { _player.dungeon->action_startBattle(_units, record); });
}

void DungeonStartBattleRoutine::autoBattle() {
    send([this](const Json& record) {
        const battle::BattleConfig* config = _player.dungeon->currentFloorIsTitanBattle()
                                                 ? DataStorage::battleConfig().titan()
                                                 : DataStorage::battleConfig().tower();
        const auto run = make<BattleInstantPlay>(record.clone(), BattlePresets(false, false, true, *config));
        run->start();
        _player.dungeon->action_instantBattle(run->result());
    });
}

} // namespace velmora
