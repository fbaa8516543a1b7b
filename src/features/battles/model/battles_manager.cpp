/*
 * Sends the end request of each registered battle when its thread completes, and opens the battles
 * of accepted challenges. Making a BattleModel hands it to the service, which dispatches `start`,
 * waits for the thread, sends the request and dispatches `complete` once the answer has been
 * handled. Valid and invalid ends take this same path, as both go through `completeWithResult`.
 * Replays and challenges are guarded by weak references to their last command.
 */
#include "features/battles/model/battles_manager.h"

#include "base/collections.h"
#include "base/logger.h"
#include "features/battles/model/arena_threads.h"
#include "features/battles/model/battle_storages.h"
#include "features/battles/model/mode_threads.h"
#include "features/battles/model/replay_commands.h"
#include "features/chat/model/chat_commands.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/server/command_manager.h"

namespace velmora {
namespace {

// Null means that nothing was sent yet or that the weakly held command is gone. Both leave the way
// free, as does an answered command that still exists.
bool isOnItsWay(const RPCCommandBase* command) {
    return command && !command->isAnswered();
}

// One flag picks both the configuration and the thread class, so the two have to change together.
// Both sides are set before the record, so that whatever reacts to the data finds them in place.
void showChallenge(const Json& record, bool isTitanBattle, Ref<UserInfo> attacker, Ref<UserInfo> defender) {
    const BattleConfigStorage& configs = DataStorage::battleConfig();
    const auto expectant = make<BattleExpectant>(isTitanBattle ? configs.titanPvp() : configs.pvp());
    const Ref<BattleThread> thread = isTitanBattle
                                         ? Ref<BattleThread>(make<TitanArenaBattleThread>(expectant))
                                         : Ref<BattleThread>(make<ReplayBattleThread>(expectant));
    thread->onComplete.addOnce(nullptr, [] { closeBattleScreen(); });
    expectant->setAttacker(std::move(attacker))->setDefender(std::move(defender))->setData(record);
}

} // namespace

// A soft answer, such as the one to a member who has left his clan as he fought its boss, ends the battle
// with no result, as an invalid one does: its screen closes under the server's message.
RPCCommandBattleEnd::RPCCommandBattleEnd(std::string name, Json args, const BattleThread& thread)
    : CostCommand(std::move(name), std::move(args)), _outcome(thread.battleResult()) {
    softErrorExpectant().isReady(this, [this] { completeWithInvalid(); });
}

// The constructor keeps the thread's result object, not its contents, because the battle is still
// to be fought then. The values are read only here.
CommandRequirement RPCCommandBattleEnd::prerequisiteCheck(Player& player) {
    rpcRequest.writeParam("result", _outcome->result());
    rpcRequest.writeParam("progress", _outcome->progress());
    return CostCommand::prerequisiteCheck(player);
}

void RPCCommandBattleEnd::completeWithResult(Ref<BattleResultValueObject> result) {
    // The result is stored before the signal, since handlers of `dataReady` look at `isValid` and
    // `battleResult`.
    _battleResult = std::move(result);
    _dataReady.setReady();
}

BattleModel::BattleModel(BattleType type, BattleThread& thread, Ref<RPCCommandBattleEnd> endCommand,
                         std::any context)
    : battleType(std::move(type)),
      battleResult(std::move(endCommand)),
      context(std::move(context)),
      _thread(&thread) {}

void BattleModel::construct() {
    core().battles->service().onBattleStart(*this);
}

Ref<BattleThread> BattlesService::startBattle(const BattleType& type, BattleId id, const UnitList& team) {
    // Registering a type again replaces its starter, so the last one counts.
    const Starter* start = findValue(_starters, type);
    ensure(start, concat("nobody starts battles of type ", type));
    return (*start)(id, team);
}

void BattlesService::onBattleStart(BattleModel& battle) {
    // Set before the dispatch, so that listeners of `start` already find the battle in the model.
    _model.currentBattle = &battle;
    _model.start.dispatch(battle);
    const auto sendEnd = [this, &battle] {
        executeRPCCommand(battle.battleResult);
        battle.battleResult->dataReady().isReady(&battle, [this, &battle] { onBattleComplete(battle); });
    };
    // A battle whose end time has passed may be over before its feature has registered it.
    if (battle.thread()->completed())
        sendEnd();
    else
        battle.thread()->onComplete.addOnce(&battle, sendEnd);
}

void BattlesService::onBattleComplete(BattleModel& battle) {
    // Cleared before the dispatch: a listener that registers the next battle would otherwise see
    // it wiped from the model. Listeners take the finished battle from the argument.
    _model.currentBattle.reset();
    _model.complete.dispatch(battle);
}

void BattlesService::replay(const std::string& replayId) {
    if (!isOnItsWay(_replay))
        _replay = sendCommand<CommandBattleStartReplay>(replayId);
}

void BattlesService::acceptChallenge(int messageId, const UnitList& heroes, bool isTitanBattle,
                                     Ref<UserInfo> attacker, Ref<UserInfo> defender) {
    if (isOnItsWay(_acceptChallenge))
        return;
    const std::vector<int> ids = mapped(heroes, [](const UnitDescription* unit) { return unit->id; });
    _acceptChallenge =
        core().commandManager->chat->chatAcceptChallenge(messageId, ids, isTitanBattle, attacker, defender);
    // The handler runs after this method has returned, so it copies the flag and both user
    // references.
    _acceptChallenge->onComplete(this, [=](RPCCommandBase& command) {
        if (const Json record = command.body()["battle"])
            showChallenge(record, isTitanBattle, attacker, defender);
    });
}

} // namespace velmora
