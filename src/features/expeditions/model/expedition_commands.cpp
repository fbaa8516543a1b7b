#include "features/expeditions/model/expedition_commands.h"
#include "features/expeditions/model/expedition_value_object.h"
#include "features/expeditions/model/player_expedition.h"
#include "game/player/player.h"

namespace velmora {

void CommandExpeditionGet::clientExecute(Player& player) {
    player.expedition->updateExpeditions(body());
    RPCCommandBase::clientExecute(player);
}

CommandExpeditionSendHeroes::CommandExpeditionSendHeroes(int expeditionId, std::vector<int> heroes)
    : RPCCommandBase("expeditionSendHeroes"), _expeditionId(expeditionId), _heroes(std::move(heroes)) {
    rpcRequest.writeParam("expeditionId", _expeditionId);
    rpcRequest.writeParam("heroes", Json(_heroes));
}

void CommandExpeditionSendHeroes::clientExecute(Player& player) {
    player.expedition->handleHeroesSent(_expeditionId, _heroes, body()["endTime"].asInt64());
    RPCCommandBase::clientExecute(player);
}

CommandExpeditionFarm::CommandExpeditionFarm(const ExpeditionValueObject& expedition)
    : CostCommand("expeditionFarm"), _expedition(&expedition), _expeditionId(expedition.entry().id) {
    rpcRequest.writeParam("expeditionId", _expeditionId);
}

void CommandExpeditionFarm::clientExecute(Player& player) {
    _reward.emplace(body()["reward"]);
    CostCommand::clientExecute(player);
    player.expedition->handleFarm(_expeditionId, body()["newExpedition"]);
}

Ref<CommandExpeditionGet> ExpeditionCommandList::expeditionGet() {
    return sendCommand<CommandExpeditionGet>();
}

Ref<CommandExpeditionSendHeroes> ExpeditionCommandList::expeditionSendHeroes(int expeditionId,
                                                                             const std::vector<int>& heroes) {
    return sendCommand<CommandExpeditionSendHeroes>(expeditionId, heroes);
}

Ref<CommandExpeditionFarm> ExpeditionCommandList::expeditionFarm(const ExpeditionValueObject& expedition) {
    return sendCommand<CommandExpeditionFarm>(expedition);
}

} // namespace velmora
