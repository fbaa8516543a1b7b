/*
 * Carries expedition requests to the server and their answers into the player's expedition model.
 * Each constructor writes the request's parameters; clientExecute() later reads the answer's body
 * and hands it to the model, together with the ids and heroes kept from the request. The command
 * list at the end is where the commands are made and sent.
 */
#include "features/expeditions/model/expedition_commands.h"
#include "features/billing/model/subscription.h"
#include "features/expeditions/model/expedition_slots.h"
#include "features/expeditions/model/expedition_value_object.h"
#include "features/expeditions/model/player_expedition.h"
#include "game/data/data_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"

namespace velmora {

void CommandExpeditionGet::clientExecute(Player& player) {
    player.expedition->updateExpeditions(body());
    RPCCommandBase::clientExecute(player);
}

CommandExpeditionSendHeroes::CommandExpeditionSendHeroes(const PlayerExpeditionEntry& expedition,
                                                         std::vector<int> heroes)
    : RPCCommandBase("expeditionSendHeroes"), _expeditionId(expedition.id), _heroes(std::move(heroes)) {
    rpcRequest.writeParam("expeditionId", _expeditionId);
    // Read from the member: the parameter has been moved from by now and may be empty.
    rpcRequest.writeParam("heroes", Json(_heroes));
    // A slot of the subscription is open while the subscription runs: a team sent after its end, as from a
    // team window left open over it, is told so, whether before it goes or by the server's refusal.
    const ExpeditionSlotDescription* slot = DataStorage::expeditionSlot().getById(expedition.slotId);
    if (slot && slot->unlockRequirementSubscription) {
        const PlayerSubscriptionInfoValueObject& subscription =
            GameModel::player().subscription->subscriptionInfo();
        // A running subscription sets its own end as the deadline; with one that isn't active the
        // deadline lies in the past from the start. Slots without this requirement get no deadline
        // here.
        setDeadline({.endTime = subscription.isActive() ? subscription.endTime() : CommandDeadline::LONG_PAST,
                     .notice = "UI_EXPEDITION_SUBSCRIPTION_ENDED",
                     .refusal = "NoSubscription"});
    }
}

void CommandExpeditionSendHeroes::clientExecute(Player& player) {
    // The end time comes from the answer and not from the expedition's duration, so the server's
    // clock decides; the heroes are those that were sent.
    player.expedition->handleHeroesSent(_expeditionId, _heroes, body()["endTime"].asInt64());
    RPCCommandBase::clientExecute(player);
}

CommandExpeditionFarm::CommandExpeditionFarm(const ExpeditionValueObject& expedition)
    : CostCommand("expeditionFarm"), _expedition(&expedition), _expeditionId(expedition.entry().id) {
    rpcRequest.writeParam("expeditionId", _expeditionId);
}

void CommandExpeditionFarm::clientExecute(Player& player) {
    // The reward belongs to the base class and is filled before its clientExecute() runs. The
    // model comes last, when the farmed expedition gives way to the new one in the answer.
    _reward.emplace(body()["reward"]);
    CostCommand::clientExecute(player);
    player.expedition->handleFarm(_expeditionId, body()["newExpedition"]);
}

Ref<CommandExpeditionGet> ExpeditionCommandList::expeditionGet() {
    return sendCommand<CommandExpeditionGet>();
}

Ref<CommandExpeditionSendHeroes>
ExpeditionCommandList::expeditionSendHeroes(const PlayerExpeditionEntry& expedition,
                                            const std::vector<int>& heroes) {
    return sendCommand<CommandExpeditionSendHeroes>(expedition, heroes);
}

Ref<CommandExpeditionFarm> ExpeditionCommandList::expeditionFarm(const ExpeditionValueObject& expedition) {
    return sendCommand<CommandExpeditionFarm>(expedition);
}

} // namespace velmora
