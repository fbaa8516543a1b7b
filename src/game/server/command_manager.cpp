#include "game/server/command_manager.h"

#include "base/logger.h"
#include "base/translate.h"
#include "features/battles/model/battle_thread.h"
#include "features/quests/model/player_quests.h"
#include "features/shops/model/special_shop.h"
#include "game/config/config_manager.h"
#include "game/config/game_context.h"
#include "game/config/lib.h"
#include "game/core/critical_error.h"
#include "game/core/error_reports.h"
#include "game/core/game_core.h"
#include "game/data/reward.h"
#include "game/device/mobile_network.h"
#include "game/device/platform_facade.h"
#include "game/player/player.h"
#include "game/server/account/account_manager.h"
#include "game/server/command_requirement.h"
#include "game/server/push_client.h"
#include "game/server/rpc/rpc_client.h"
#include "game/server/stash.h"

namespace velmora {

namespace {

constexpr Logger logger("game.server::CommandManager");

RPCClientInitializerParams paramsOf(const GameContext& context) {
    return {context.rpcURL(), context.networkIdent(), context.appId(), context.appVersion()};
}

} // namespace

bool executeRPCCommand(Ref<RPCCommandBase> command) {
    return core().commandManager->executeRPCCommand(std::move(command));
}

CommandManager::CommandManager()
    : _messageClient(make<WSSClient>()),
      _rpcClient(make<RpcClient>(paramsOf(*core().context))),
      _stashEventAggregator(make<StashEventAggregator>(Delegate<>(this, &CommandManager::stashEvent_flush))) {
    _rpcClient->updateBlockingSignal.add(
        this, [this] { signal_screenLock.dispatch(_rpcClient->hasBlockingRequests()); });
    _rpcClient->deadlinePassedSignal.add(this, &CommandManager::endPastDeadline);
    for (const char* name :
         {"stashClient", "tutorialSaveProgress", "missionStart", "battleGetReplay", "trialStart",
          "arenaAttack", "towerStartBattle", "reactivateApp", "clanGetOnline"})
        addNonBlockingRequest(name);
}

void CommandManager::init() {
    core().config->lib().ready().isReady(this, [this] {
        _rpcClient->setRequestTimeout(core().config->lib().getRule("timeoutSetting").asInt());
    });
    createCommandLists();
}

void CommandManager::setPlayer(Player& player) {
    _player = &player;
}

void CommandManager::initMessageClient(const Player& player) {
    _messageClient->initialize(player.id());
}

// Each login brings the player's model from the server, which has taken whatever was unpaid here: also a
// purchase whose answer broke, which never completes and ends on the error screen, whose reload logs in
// again.
void CommandManager::clearSession() {
    _rpcClient->resetSessionId();
    _unpaid.clear();
}

bool CommandManager::executeRPCCommand(Ref<RPCCommandBase> command) {
    if (command->isPastDeadline()) {
        endPastDeadline(*command);
        return false;
    }
    if (_player) {
        const CommandRequirement requirement = command->prerequisiteCheck(*_player);
        if (_player->isInited()) {
            // The way to more is shown for the whole shortfall, which may be one only with the unpaid costs.
            if (const auto check = _player->checkRequirement(withUnpaidCosts(requirement)); !check.valid()) {
                refuse(*command, check);
                return false;
            }
        }
        if (requirement.cost && command->isImmediate())
            _unpaid.emplace_back(command, *requirement.cost);
    }
    send(*command);
    return true;
}

// A purchase whose answer is slow, or met a broken network and is sent again, has not yet been spent in the
// model, though the server has taken it: a purchase after it must leave room for it.
CommandRequirement CommandManager::withUnpaidCosts(CommandRequirement requirement) {
    std::erase_if(_unpaid, [](const auto& entry) {
        const RPCCommandBase& command = *entry.first;
        return command.errorExpectant().isDestroyed() || command.errorExpectant().isReady() ||
               command.softErrorExpectant().isReady() || command.completeExpectant().isReady();
    });
    if (requirement.cost)
        for (const auto& [command, cost] : _unpaid)
            requirement.cost->add(cost);
    return requirement;
}

void CommandManager::send(RPCCommandBase& command) {
    command.signal_error.addOnce(this, &CommandManager::displayError);
    command.signal_soft_error.addOnce(this, &CommandManager::displaySoftError);
    if (_player)
        command._postComplete.add(this, &CommandManager::applyUpdates);
    command.onClientExecute(this, &CommandManager::clientExecuteCommand);
    command.onComplete(this, &CommandManager::execute);
    if (_byHand)
        command.takeRefusalsWith(_byHand);

    _rpcClient->executeCommand(&command);
    if (!command.isImmediate())
        command.dispatchClientExecute();
}

void CommandManager::refuse(RPCCommandBase& command, const CommandRequirementCheckResult& check) {
    if (check.insufficientCost)
        signal_shortage.dispatch(*check.requirement.cost);
    else
        signal_refusal.dispatch(check.debugMessage());
    command.completeWithError();
    logger.error("prerequisiteCheck false", command.type());
}

Ref<RPCCommandBase> CommandManager::request(std::string name, Json params) {
    Ref<RPCCommandBase> command = make<RPCCommandBase>(std::move(name), std::move(params));
    executeRPCCommand(command);
    return command;
}

void CommandManager::executeSocialCommand(PlatformCommand& command) {
    command.onClientCommand.addOnce(this, [this](PlatformCommand& done) {
        if (_player)
            done.clientExecute(*_player);
    });
    command.execute();
}

void CommandManager::clientExecuteCommand(RPCCommandBase& command) {
    std::erase_if(_unpaid, [&](const auto& entry) { return entry.first.get() == &command; });
    if (_player)
        command.clientExecute(*_player);
}

void CommandManager::applyUpdates(RPCCommandBase& command) {
    if (!_player)
        return;
    _player->questData->onRpc_checkQuestUpdates(command);
    _player->specialShop->controller->onRpc_checkUpdates(command);
}

void CommandManager::execute(RPCCommandBase& command) {
    runExecutors(command.type(), command, command.body());
    for (const auto& [key, value] : command.result().data.members())
        runExecutors(key, command, value);
}

void CommandManager::runExecutors(const std::string& key, RPCCommandBase& command, const Json& data) {
    if (const auto* executors = findValue(_executors, key))
        for (const Executor& executor : std::vector(*executors))
            executor({command}, data);
}

void CommandManager::displayError(RPCCommandBase& command) {
    // One that ended unsent, past its deadline, has been told of already.
    if (!command.error())
        return;
    const CommandResultError& error = *command.error();
    if (command.missedDeadline(error))
        return tellDeadlinePassed(command);
    if (command.overfills(error)) {
        logger.warn("would pass the largest amount", command.type(), error.message);
        // A battle's screen waits for its end's answer to close, so a fresh login leaves it.
        tellNothingApplied(command, overfillNotice(command, error), "tooMuch", isBattleShown());
        return;
    }
    if (const auto* executor = findValue(_errorExecutors, error.name); executor && *executor)
        return (*executor)({command});
    // A developer's own mistake is reported as the error screen's would be, and the game goes on.
    if (const RPCCommandBase::Listener& taker = command.refusalTaker()) {
        reportError(command.errorTitle(), concat("message: ", error.message));
        return taker({command});
    }
    throw CriticalError(command.errorTitle(), error.message, error.name);
}

// What is full is named as the reward windows name it.
CommandManager::Notice CommandManager::overfillNotice(const RPCCommandBase& command,
                                                      const CommandResultError& error) {
    const InventoryItemList full = RewardData(error.resource).outputDisplay();
    if (full.empty())
        return {command.overfillNotice()};
    return {command.overfillNotice() + "_OF", {full.front()->name()}};
}

void CommandManager::tellDeadlinePassed(RPCCommandBase& command) {
    logger.warn("too late for its deadline", command.type());
    const CommandDeadline& deadline = *command.deadline();
    if (!tellNothingApplied(command, {deadline.notice}, "deadlinePassed") && deadline.refresh)
        deadline.refresh();
}

// The server has applied nothing. A command whose effect went ahead of its answer has changed the model all
// the same, and only a fresh login takes that out again, with what the feature shows; the player is told once
// it is in.
bool CommandManager::tellNothingApplied(RPCCommandBase& command, const Notice& notice,
                                        const std::string& reason, bool afresh) {
    AccountService& account = core().account->service();
    const bool undo = afresh || command._clientExecuted;
    const IExpectant told =
        undo && !account.isBusy() ? account.restart(reason) : core().config->staticReady();
    told.isReady(this, [this, notice] {
        signal_softError.dispatch(Translate::translateArgs(notice.key, notice.arguments), {});
    });
    return undo;
}

void CommandManager::endPastDeadline(RPCCommandBase& command) {
    tellDeadlinePassed(command);
    command.completeWithError();
}

void CommandManager::displaySoftError(RPCCommandBase& command) {
    core().config->staticReady().isReady(this, [this, message = command.softError()->message] {
        signal_softError.dispatch(message, Translate::translate("UI_DIALOG_CRITICAL_ERROR_HEADER"));
    });
}

void CommandManager::registerExecutor(const std::string& key, const Executor& executor) {
    _executors[key].push_back(executor);
}

size_t CommandManager::executorCount(const std::string& key) const {
    const auto* executors = findValue(_executors, key);
    return executors ? executors->size() : 0;
}

void CommandManager::registerErrorExecutor(const std::string& errorCode,
                                           const RPCCommandBase::Listener& executor) {
    _errorExecutors[errorCode] = executor;
}

void CommandManager::sendByHand(const RPCCommandBase::Listener& taker, const std::function<void()>& code) {
    const RPCCommandBase::Listener outer = std::exchange(_byHand, taker);
    try {
        code();
    } catch (...) {
        _byHand = outer;
        throw;
    }
    _byHand = outer;
}

void CommandManager::addNonBlockingRequest(std::string name) {
    _rpcClient->addNonBlockingRequest(std::move(name));
}

void CommandManager::stashEvent(StashEventDescription event) {
    _stashEventAggregator->add(Json::object({{"type", event.type}, {"params", event.params.serialize()}}));
}

void CommandManager::stashEvent_flush() {
    _stashEventAggregator->flush("stashClient");
}

RPCClientInitializerParams& CommandManager::initializer() const {
    return _rpcClient->initializer;
}

const BooleanProperty& CommandManager::networkEnabled() const {
    return core().context->deviceNetwork().networkEnabled();
}

} // namespace velmora
