#include "features/boss/model/boss_commands.h"

#include "features/boss/model/player_boss.h"
#include "game/player/player.h"
#include "game/server/rpc/rpc_request.h"

namespace velmora {

void CommandBossGetCurrent::clientExecute(Player& player) {
    RPCCommandBase::clientExecute(player);
    player.boss->updateCurrent(body());
}

CommandBossGetAll::CommandBossGetAll() : RPCCommandBase("bossGetAll") {
    rpcRequest.writeRequest(RpcRequest("bossGetCurrent"));
    rpcRequest.writeRequest(RpcRequest("bossGetChestInfo"));
}

void CommandBossGetAll::clientExecute(Player& player) {
    RPCCommandBase::clientExecute(player);
    PlayerBossData& boss = *player.boss;
    boss.updateAll(body());
    boss.updateCurrent(result().data["bossGetCurrent"]);
    boss.updateChestInfo(result().data["bossGetChestInfo"]);
}

Ref<CommandBossGetCurrent> BossCommandList::bossGetCurrent() {
    return sendCommand<CommandBossGetCurrent>();
}

Ref<CommandBossGetAll> BossCommandList::bossGetAll() {
    return sendCommand<CommandBossGetAll>();
}

} // namespace velmora
