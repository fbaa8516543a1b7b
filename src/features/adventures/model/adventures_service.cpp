/*
 * Routes adventure work either to the server as commands or to the action service registered under
 * an action's type. Calls about a single action look up one service and fall back to a harmless
 * default when the type has none, while parsing hands the same data to each service in turn.
 * Services must therefore be registered before static data is parsed.
 */
#include "features/adventures/model/adventures_service.h"

#include "features/adventures/model/action_services.h"
#include "features/adventures/model/adventure_models.h"
#include "game/core/game_core.h"
#include "game/server/command_manager.h"

namespace velmora {

void AdventuresService::update() {
    core().commandManager->request("adventureGetInfo");
}

AdventureActionRun AdventuresService::runAction(AdventureAction& action) {
    IActionService* service = getServiceLib(action.type());
    // An unknown type counts as done at once: the result is already complete and its null command
    // makes sent() false.
    return service ? service->run(action, {}) : AdventureActionRun{Expectant::COMPLETED, nullptr};
}

Ref<RPCCommandBase> AdventuresService::farmReward(AdventureId adventure, AdventureRewardId reward) {
    return sendCommand<RPCCommandAdventureRatingRewardFarm>(adventure, reward);
}

Ref<CostCommand> AdventuresService::skipBoss(AdventureAction& bossAction) {
    const auto* boss = bossAction.payloadAs<AdventureActionPayloadBoss>();
    // The action must carry a boss payload, since its description and skip price are read
    // unchecked.
    const auto skip = make<RPCCommandAdventureBossSkip>(*boss->desc, bossAction.adventureId, boss->skipCost);
    // Hooked up before the command is handed over, so that the refresh is in place when execution
    // starts.
    skip->executeStarted().isReady(this, &AdventuresService::update);
    executeRPCCommand(skip);
    return skip;
}

void AdventuresService::registerActionService(const std::string& type, Ref<IActionService> service) {
    _services.put(type, std::move(service));
}

IActionService* AdventuresService::getServiceLib(const std::string& type) const {
    const Ref<IActionService>* found = _services.get(type);
    return found ? found->get() : nullptr;
}

std::string AdventuresService::getId(const std::string& type, const Json& payload) const {
    IActionService* service = getServiceLib(type);
    // Without a service the whole payload's text serves as the id, so entries with different text
    // get different ids.
    return service ? service->getId(payload) : payload.toString();
}

void AdventuresService::initPayload(AdventureAction& action) {
    if (IActionService* service = getServiceLib(action.type()))
        service->initPayload(action);
}

void AdventuresService::applyPayload(AdventureAction* action, const Json& payload) {
    if (!action)
        return;
    if (IActionService* service = getServiceLib(action->type()))
        service->applyPayload(*action, payload);
}

void AdventuresService::parseActions(AdventurePhaseDesc& phase, const Json& phaseData) {
    for (auto& [type, service] : _services)
        service->parseActions(phase, phaseData);
}

void AdventuresService::parseLib(const Json& libData) {
    for (auto& [type, service] : _services)
        service->parseLib(libData);
}

} // namespace velmora
