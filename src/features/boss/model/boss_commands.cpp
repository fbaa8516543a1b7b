/*
 * Carries the boss feature's requests to the server and puts the answers into the player's boss
 * data. BossCommandList makes and sends the commands; a command writes its parameters in its
 * constructor and applies the answer in clientExecute. Some take further requests along, whose
 * answers are read from result().data by request name, while body() holds the command's own.
 * Attacking and opening chests have more steps: an attack starts the battle before it is sent, and
 * a chest is priced before it is sent.
 */
#include "features/boss/model/boss_commands.h"

#include "base/collections.h"
#include "base/game_timer.h"
#include "features/battles/model/battle_expectant.h"
#include "features/battles/model/battle_storages.h"
#include "features/battles/model/battle_thread.h"
#include "features/battles/model/invalid_battle.h"
#include "features/boss/model/boss_description.h"
#include "features/boss/model/player_boss.h"
#include "game/data/data_storage.h"
#include "game/data/rule_storage.h"
#include "game/offers/cost_replace.h"
#include "game/offers/offer_manager.h"
#include "game/offers/player_offers.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/refillables.h"
#include "game/server/rpc/rpc_request.h"

namespace velmora {

namespace {

// Both the name of the request taken along and the key of its answer in result().data, so one
// constant keeps the two alike.
constexpr const char* GET_CURRENT = "bossGetCurrent";

Json heroIds(const PlayerHeroList& heroes) {
    return mapped(heroes, [](const Ref<PlayerHeroEntry>& hero) { return hero->id(); });
}

} // namespace

// The rule lists prices under the amount written as text, so 10 is looked up as "10". One chest
// keeps its regular price, with 0 for the offer. Apart from 1 and 100, an amount goes through the
// offer for 10.
ReplacedCost bossChestCost(int amount) {
    const ResourceListData regular(DataStorage::rule().getValue("bossChest")["cost"][std::to_string(amount)]);
    if (amount == 1)
        return {regular, 0};
    // A running boss chest sale sells the packs cheaper.
    const PlayerSpecialOfferCostReplaceData& offers = *GameModel::player().specialOffer->costReplace;
    return amount == 100 ? offers.bossChestX100(regular) : offers.bossChestX10(regular);
}

void CommandBossGetCurrent::clientExecute(Player& player) {
    RPCCommandBase::clientExecute(player);
    player.boss->updateCurrent(body());
}

CommandBossGetAll::CommandBossGetAll() : RPCCommandBase("bossGetAll") {
    rpcRequest.writeRequest(RpcRequest(GET_CURRENT));
    rpcRequest.writeRequest(RpcRequest("bossGetChestInfo"));
}

// The progress of the bosses comes from this command's own body; today's bosses and the chests
// come from the two requests written in the constructor.
void CommandBossGetAll::clientExecute(Player& player) {
    RPCCommandBase::clientExecute(player);
    PlayerBossData& boss = *player.boss;
    boss.updateAll(body());
    boss.updateCurrent(result().data[GET_CURRENT]);
    boss.updateChestInfo(result().data["bossGetChestInfo"]);
}

CommandBossAttack::CommandBossAttack(const PlayerBossEntry& boss, const PlayerHeroList& heroes)
    : RPCCommandBase("bossAttack", Json::object({{"heroes", heroIds(heroes)}, {"bossId", boss.type()->id}})),
      _expectant(make<BattleExpectant>(DataStorage::battleConfig().boss())) {
    // The battle and this command share one expectant: the battle waits on it, and clientExecute
    // or an error fills it. It is made in the initializer list because startBattle needs it here.
    GameModel::player().boss->startBattle(heroes, *boss.type(), _expectant);
    // A refused start closes the preloader instead of leaving it waiting for good.
    onError(_expectant, &BattleExpectant::setError);
    // Errors arrive by two ways, and both have to reach the expectant.
    signal_soft_error.add(_expectant, &BattleExpectant::setError);
}

void CommandBossAttack::clientExecute(Player& player) {
    RPCCommandBase::clientExecute(player);
    _expectant->setData(body());
}

// `result` is moved into _result, so the body reads the member and not the emptied parameter. The
// boss is held by reference and has to outlive the command.
CommandBossEndBattle::CommandBossEndBattle(Ref<MultiBattleResult> result, PlayerBossEntry& boss)
    : RPCCommandBase("bossEndBattle"), _result(std::move(result)), _boss(boss) {
    rpcRequest.writeParam("result", _result->result());
    rpcRequest.writeParam("progress", _result->progress());
    if (victory())
        rpcRequest.writeRequest(RpcRequest(GET_CURRENT));
    // A failed request leaves no battle to go back to.
    onError(this, [] { closeBattleScreen(); });
}

void CommandBossEndBattle::clientExecute(Player& player) {
    RPCCommandBase::clientExecute(player);
    // Made before updateCurrent below can move the boss on, so it keeps the level that was fought:
    // a win at level 7 reports 7 even if the boss then stands at 8. A boss without a level gives
    // 0.
    _commandResult = make<BossBattleResultValueObject>(_result, _boss.level() ? _boss.level()->level : 0);
    PlayerBossData& boss = *player.boss;
    // A try and the cooldown are spent here for a victory the server accepts; a defeat or a
    // rejected result leaves both alone. The answer for today's bosses exists just for a victory,
    // as the constructor asks for it then.
    if (victory() && !rejected()) {
        player.refillable->spend(boss.tries(), 1);
        player.refillable->spend(boss.cooldown(), 1);
        boss.updateCurrent(result().data[GET_CURRENT]);
    }
    if (const Json chests = body()["chests"]; chests.hasValue())
        boss.updateChestInfo(chests);
    if (rejected())
        InvalidBattleHandler::boss(*_result, body(), body()["error"].asString());
}

CommandBossOpenChest::CommandBossOpenChest(PlayerBossEntry& boss, int amount, bool free)
    : CostCommand("bossOpenChest",
                  Json::object({{"bossId", boss.type()->id}, {"amount", amount}, {"free", free}})),
      _boss(boss),
      _amount(amount) {
    // Both conditions count: `free` with an amount of 10 still goes on to be priced.
    if (amount == 1 && free)
        return; // a free chest costs nothing
    const ReplacedCost price = bossChestCost(amount);
    _cost = price;
    endWithSale(*this, price.offerId());
}

// Runs from successHandler and again from clientExecute. The second run replaces the reward with
// the same one, and an answer without a reward leaves _reward as it was.
void CommandBossOpenChest::readReward() {
    if (const Json reward = body()["reward"]; reward.hasValue())
        _reward.emplace(reward);
}

void CommandBossOpenChest::successHandler() {
    // Whoever listens to the completion sees the reward.
    readReward();
    // What the server says it charged is taken over before the base handler runs.
    takeCharged(body()["cost"]);
    CostCommand::successHandler();
}

void CommandBossOpenChest::clientExecute(Player& player) {
    if (const Json chests = body()["chests"]; chests.hasValue())
        player.boss->updateChestInfo(chests);
    if (body().hasValue()) {
        // Only a boss that is the opened one: another's, or none, would leave it with no type under its
        // window.
        if (const Json boss = body()["boss"]; _boss.type() && boss["id"].asInt() == _boss.type()->id)
            _boss.update(boss);
        readReward();
    }
    CostCommand::clientExecute(player);
    // Comes last, so the boss hears of the opened chest when the chest information, the reward and
    // the base command's changes are in place.
    if (body().hasValue())
        _boss.handleOpenedChest(*this);
}

PlayerRefillableEntry* CommandBossBuyTries::getPlayerRefillable(Player& player) const {
    return player.boss->tries();
}

Ref<CommandBossGetCurrent> BossCommandList::bossGetCurrent() {
    return sendCommand<CommandBossGetCurrent>();
}

Ref<CommandBossGetAll> BossCommandList::bossGetAll() {
    return sendCommand<CommandBossGetAll>();
}

// Today's bosses go with the day: an attack that comes after its turn is told plainly, and today's are
// fetched.
Ref<CommandBossAttack> BossCommandList::bossAttack(const PlayerBossEntry& boss,
                                                   const PlayerHeroList& heroes) {
    const Ref<CommandBossAttack> command = make<CommandBossAttack>(boss, heroes);
    // Set before the command is executed, which is why this method makes and executes it in two
    // steps where the others call sendCommand. The callback captures this list, so the list has to
    // outlive the command.
    command->setDeadline({GameTimer::instance().nextDayTimestamp(),
                          "UI_DIALOG_BOSS_ATTACK_GONE",
                          {nullptr, [this] { bossGetCurrent(); }}});
    executeRPCCommand(command);
    return command;
}

Ref<CommandBossEndBattle> BossCommandList::bossEndBattle(Ref<MultiBattleResult> result,
                                                         PlayerBossEntry& boss) {
    return sendCommand<CommandBossEndBattle>(std::move(result), boss);
}

Ref<CommandBossOpenChest> BossCommandList::bossOpenChest(PlayerBossEntry& boss, int amount, bool free) {
    return sendCommand<CommandBossOpenChest>(boss, amount, free);
}

Ref<CommandBossBuyTries> BossCommandList::refillableBossBuyTries() {
    return sendCommand<CommandBossBuyTries>();
}

} // namespace velmora
