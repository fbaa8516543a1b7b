/*
 * Builds the server requests that collect a quest, refetch all quests and repeat an event chain,
 * and applies the first two to the player's quest data. A collect takes its cost and announced
 * reward from the quest, then swaps in the reward from the answer. The deadline it may carry holds
 * a refresh that sends the full fetch.
 */
#include "features/quests/model/commands.h"

#include "base/game_timer.h"
#include "features/billing/model/subscription.h"
#include "features/quests/model/player_quests.h"
#include "game/core/game_core.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/server/command_manager.h"
#include "game/tutorial/tutorial.h"

namespace velmora {

namespace {

bool renewsWithTheDay(const QuestDescription& quest) {
    const auto* special = dynamic_cast<const QuestSpecialDescription*>(&quest);
    return quest.type == QuestType::DAILY || (special && special->daily);
}

} // namespace

CommandQuestFarm::CommandQuestFarm(PlayerQuestEntry& quest)
    : CostCommand("questFarm", Json::object({{"questId", quest.id()}})), entry(&quest) {
    _cost = quest.desc()->cost;
    _reward = quest.reward();
    const Delegate<> refresh(nullptr, [] { core().commandManager->quest->questGetAll(); });
    // The server renews the daily quests, and the daily chains of events, as the day turns: a collect of
    // today's that reaches it later is refused.
    const int64_t dayEnd = renewsWithTheDay(*quest.desc()) ? GameTimer::instance().nextDayTimestamp() : 0;
    const PlayerQuestEventEntry* event = GameModel::player().questData->eventOf(quest);
    const auto* hours = dynamic_cast<const PlayerDayTimeQuestEntry*>(&quest);
    // The event's end is the deadline when the quest does not renew daily or the event closes no
    // later than the day does. With the day ending at 1000, an event ending at 900 wins, while one
    // ending at 1500, or with no end time (0), leaves the choice to the quest's hours and then to
    // the day.
    if (event && (dayEnd <= 0 || (event->endTime > 0 && event->endTime <= dayEnd)))
        setDeadline({static_cast<int64_t>(event->endTime), "UI_QUEST_EVENT_GONE", refresh});
    else if (hours)
        setDeadline({hours->hoursEnd(), "UI_QUEST_HOURS_GONE", refresh});
    else if (dayEnd > 0)
        setDeadline({dayEnd, "UI_QUEST_DAY_GONE", refresh});
}

void CommandQuestFarm::successHandler() {
    _reward.emplace(body());
    entry->setReward(*_reward);
    onComplete(this, [this] { Tutorial::events().triggerEvent_farmQuest(entry->desc()); });
    CostCommand::successHandler();
}

void CommandQuestFarm::clientExecute(Player& player) {
    player.questData->onRpc_questFarm(*entry);
    if (entry->reward().farmSubscription)
        player.subscription->action_markDailyRewardFarmed();
    CostCommand::clientExecute(player);
}

CommandQuestGetAll::CommandQuestGetAll() : RPCCommandBase("questGetAll") {
    // The events travel as a second call in the same request, so clientExecute finds the quests in
    // body() and the events under their own key.
    rpcRequest.writeRequest(RpcRequest("questGetEvents"));
}

void CommandQuestGetAll::clientExecute(Player& player) {
    RPCCommandBase::clientExecute(player);
    player.questData->reset(body());
    player.questData->updateEvents(result().data["questGetEvents"]);
}

CommandQuestRepeatChain::CommandQuestRepeatChain(const SpecialQuestEventChainElementDescription& chain)
    : CostCommand("questRepeatChain", Json::object({{"chainId", chain.id}})), chainId(chain.id) {
    _cost = chain.repeatCost;
}

} // namespace velmora
