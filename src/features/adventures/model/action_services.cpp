/*
 * Gives adventure actions their behaviour: each service reads its kind of action from the static
 * data, and those for quests and bosses also turn server payloads into action states. Running an
 * action returns what to wait for together with the command, which is null when nothing was sent.
 * The quest farm, the boss start and skip, and the gift command carry a deadline at the end of the
 * action's phase. Answers are applied in clientExecute or successHandler, where rewards are read
 * before the base class finishes the command. Boss data must be loaded before the phases, since
 * each boss action looks up its boss while it is being built.
 */
#include "features/adventures/model/action_services.h"

#include "base/collections.h"
#include "base/logger.h"
#include "features/adventures/model/adventures_manager.h"
#include "features/battles/model/battle_expectant.h"
#include "features/battles/model/battle_storages.h"
#include "features/battles/model/invalid_battle.h"
#include "features/battles/model/mode_threads.h"
#include "features/boss/model/boss_description.h"
#include "features/clan/model/clan_records.h"
#include "features/clan/model/player_clan.h"
#include "features/quests/model/commands.h"
#include "features/quests/model/player_quests.h"
#include "features/teams/model/teams_manager.h"
#include "game/config/config_manager.h"
#include "game/config/locale.h"
#include "game/core/game_core.h"
#include "game/core/resource_manager.h"
#include "game/data/data_storage.h"
#include "game/data/description.h"
#include "game/offers/offer_manager.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/server/command_manager.h"

#include <algorithm>

namespace velmora {

namespace {

AdventuresService& service() {
    return *adventures().service;
}

/// A call on an action ends with the action's phase. A phase that this client's data leaves undated belongs
/// to a run it never learnt of, which for it is over: its deadline is long past, where 0 would mean none.
CommandDeadline phaseDeadline(const AdventureActionDesc& action) {
    // An endTime of 0 becomes 1, while any positive one passes unchanged.
    const int64_t end = std::max<int64_t>(action.phase()->endTime, 1);
    return {end, "UI_ADVENTURE_PHASE_GONE", {nullptr, [] { service().update(); }}};
}

} // namespace

PlayerQuestEntry* AdventureActionPayloadQuest::getModel() const {
    return questId ? GameModel::player().questData->get(*questId) : nullptr;
}

void ActionService::updateAdventureData() {
    service().update();
}

// The number comes from the server unchecked. One that matches no case falls to the default, so an
// unknown quest state makes the action inactive.
AdventureActionState ActionServiceQuest::stateOf(int questState) {
    switch (static_cast<QuestState>(questState)) {
    case QuestState::AVAILABLE: return AdventureActionState::ACTIVE;
    case QuestState::CAN_BE_FARMED: return AdventureActionState::READY_TO_FARM;
    case QuestState::FARMED: return AdventureActionState::COMPLETED;
    default: return AdventureActionState::INACTIVE;
    }
}

void ActionServiceQuest::parseLib(const Json& libData) {
    DataStorage::quest().initWithData<QuestAdventureDescription>(libData["quest"],
                                                                 QuestAdventureDescription::TYPE);
}

void ActionServiceQuest::parseActions(AdventurePhaseDesc& phase, const Json& phaseData) {
    for (const Json& row : tableRows(phaseData[AdventureActionType::QUEST]))
        addAction(phase, make<AdventureActionDescQuest>(row["id"].asInt(), row["clientData"]));
}

void ActionServiceQuest::initPayload(AdventureAction& action) {
    action.setPayload(make<AdventureActionPayloadQuest>());
}

void ActionServiceQuest::applyPayload(AdventureAction& action, const Json& payload) {
    auto* quest = action.payloadAs<AdventureActionPayloadQuest>();
    quest->questId = payload["id"].asInt();
    quest->questState = payload["state"].asInt();
    // The state from the payload applies at once; the listener added next carries the player's
    // later progress over to the action without waiting for another payload.
    setState(action, stateOf(quest->questState));
    if (PlayerQuestEntry* entry = quest->getModel())
        entry->signal_progressUpdate.add(&action, [&action](PlayerQuestEntry& changed) {
            setState(action, stateOf(static_cast<int>(changed.state().state)));
        });
}

// A quest without a payload, without an entry or not ready to farm counts as completed with a null
// command, so callers must not assume that there is a command.
AdventureActionRun ActionServiceQuest::run(AdventureAction& action, const PopupStashEventParams&) {
    const auto* quest = action.payloadAs<AdventureActionPayloadQuest>();
    PlayerQuestEntry* entry = quest ? quest->getModel() : nullptr;
    if (!entry || !entry->canFarm())
        return {Expectant::COMPLETED, nullptr};
    const Ref<CommandQuestFarm> farm = GameModel::instance().actionManager().quest->questFarm(*entry);
    // The quest manager builds this command, so its deadline is set here, whereas the boss start,
    // boss skip and gift commands set theirs in their constructors.
    farm->setDeadline(phaseDeadline(*action.desc));
    updateAdventureData();
    return {farm->completeExpectant(), farm};
}

void ActionServiceBoss::parseLib(const Json& libData) {
    for (const Json& row : tableRows(libData["boss"]["list"])) {
        auto boss = std::make_unique<BossDescription>(row);
        // Indexed first, while the local pointer still owns the boss; the next assignment empties
        // it. std::move itself is only a cast, so boss->id on that line is read before ownership
        // passes.
        _byUnit[boss->heroId] = boss.get();
        _byId[boss->id] = std::move(boss);
    }
}

void ActionServiceBoss::parseActions(AdventurePhaseDesc& phase, const Json& phaseData) {
    for (const Json& row : tableRows(phaseData[AdventureActionType::BOSS])) {
        const int id = row["id"].asInt();
        // The one number serves both as the battle id and as the key of the boss. An unknown boss
        // leaves a null description, which does not stop the parsing but is caught in run().
        addAction(phase, make<AdventureActionDescBoss>(BattleId::valueOf(id), RewardData(row["reward"]),
                                                       ResourceListData(row["cost"]), getById(id),
                                                       row["clientData"]));
    }
}

const BossDescription* ActionServiceBoss::getById(int battleId) const {
    const auto* found = findValue(_byId, battleId);
    return found ? found->get() : nullptr;
}

const BossDescription* ActionServiceBoss::getByUnitId(int unitId) const {
    const auto* found = findValue(_byUnit, unitId);
    return found ? *found : nullptr;
}

void ActionServiceBoss::initPayload(AdventureAction& action) {
    // static_cast checks nothing here, so the action must carry a boss description.
    action.setPayload(
        make<AdventureActionPayloadBoss>(static_cast<const AdventureActionDescBoss&>(*action.desc)));
}

void ActionServiceBoss::applyPayload(AdventureAction& action, const Json& payload) {
    auto* boss = action.payloadAs<AdventureActionPayloadBoss>();
    boss->id = BattleId::valueOf(payload["id"].asInt());
    boss->level = payload["level"].asInt();
    boss->skipCost = ResourceListData(payload["skipCost"]);
    // Only state 1 while phaseRuns() holds gives ACTIVE. State 1 outside the phase, or any other
    // number, gives INACTIVE.
    setState(action, action.phaseRuns() && payload["state"].asInt() == 1 ? AdventureActionState::ACTIVE
                                                                         : AdventureActionState::INACTIVE);
}

// Checks the team, the boss and the cost before it creates any battle object, then wires three
// parts together: the start command, the battle thread that waits for its data, and the end
// command that submits the outcome.
AdventureActionRun ActionServiceBoss::run(AdventureAction& action, const PopupStashEventParams&) {
    const auto* payload = action.payloadAs<AdventureActionPayloadBoss>();
    const AdventureActionDescBoss& desc = *payload->desc;
    // The lookup goes by the action's own mechanic, whose type carries the boss id, so each known
    // boss has its own saved team.
    const UnitList team = core().teams->model.getTeamByMechanicDescription(&desc.mechanic);
    ensure(!team.empty(), "team is empty");
    ensure(desc.boss, "the boss of the action is not in the static data");
    // A cost the player cannot pay ends the run as uncompleted, before a battle or a command
    // exists.
    if (!core().resources->checkCost(desc.cost))
        return {Expectant::UNCOMPLETED, nullptr};
    // Shared by the thread and the start command: the command fills it with the server's answer or
    // marks it as failed, and the thread is built on the same object.
    const auto battle = make<BattleExpectant>(DataStorage::battleConfig().boss());
    const auto thread = make<BossBattleThread>(battle, desc.boss);
    thread->onRetreat.addOnce(thread, [] { closeBattleScreen(); });
    const auto start =
        sendCommand<RPCCommandAdventureBossStart>(desc, action.adventureId, TeamsUtils::toIds(team), battle);
    // Built before the fight, because the battle model takes it along with the thread whose result
    // it submits.
    const auto end = make<RPCCommandAdventureBossEnd>(*thread, *payload, action.adventureId);
    end->executeStarted().isReady(&service(), &AdventuresService::update);
    make<BattleModel>(AdventuresLib::BOSS_BATTLE_TYPE, *thread, end, action.adventureId);
    // Completion follows the start command, not the fight, so a caller can see this run complete
    // while the battle is still going on.
    return {start->completeExpectant(), start};
}

void ActionServiceGifts::parseActions(AdventurePhaseDesc& phase, const Json& phaseData) {
    // Gifts come as an object, and the member's name is the gift's key. The other kinds come as
    // table rows that carry their own id.
    for (const auto& [key, row] : phaseData[AdventureActionType::GIFT].members())
        addAction(phase,
                  make<AdventureActionDescGift>(key, ResourceListData(row["cost"]), RewardData(row["reward"]),
                                                row["forClan"].asBool(), row["clientData"]));
}

void ActionServiceGifts::initPayload(AdventureAction& action) {
    action.setPayload(make<AdventureActionPayloadGift>());
}

AdventureActionRun ActionServiceGifts::run(AdventureAction& action, const PopupStashEventParams&) {
    const auto gift = sendCommand<RPCCommandAdventureGiftSend>(action);
    updateAdventureData();
    return {gift->completeExpectant(), gift};
}

void ActionServiceShop::parseActions(AdventurePhaseDesc& phase, const Json& phaseData) {
    for (const Json& row : tableRows(phaseData[AdventureActionType::SHOP]))
        addAction(phase, make<AdventureActionDescShop>(row["id"].asString(), row["clientData"]));
}

RPCCommandAdventureBossStart::RPCCommandAdventureBossStart(const AdventureActionDescBoss& boss,
                                                           AdventureId adventure,
                                                           const std::vector<int>& heroes,
                                                           Ref<BattleExpectant> battle)
    : CostCommand(
          "adventureBossStart",
          Json::object({{"adventureId", adventure}, {"bossId", boss.battleId.alias}, {"heroes", heroes}})),
      _battle(std::move(battle)) {
    _cost = boss.cost;
    // A team gather left open overnight may start a fight that its phase no longer holds.
    setDeadline(phaseDeadline(boss));
    // A refused start closes the preloader instead of leaving it waiting for good.
    onError(_battle, &BattleExpectant::setError);
    // The soft error signal is a separate path from onError, so it needs its own hook to reach the
    // same handler.
    signal_soft_error.add(_battle, &BattleExpectant::setError);
}

void RPCCommandAdventureBossStart::clientExecute(Player& player) {
    // The base does its part first, so it is done by the time the waiting battle receives the
    // answer.
    CostCommand::clientExecute(player);
    _battle->setData(body());
}

RPCCommandAdventureBossEnd::RPCCommandAdventureBossEnd(const BossBattleThread& thread,
                                                       const AdventureActionPayloadBoss& boss,
                                                       AdventureId adventure)
    : RPCCommandBattleEnd("adventureBossEnd",
                          Json::object({{"adventureId", adventure}, {"bossId", boss.desc->battleId.alias}}),
                          thread) {
    // A failed request leaves no battle to go back to.
    onError(this, [] { closeBattleScreen(); });
}

void RPCCommandAdventureBossEnd::clientExecute(Player& player) {
    // An answer with an error returns early: no reward is read, the base step is skipped and the
    // command completes as invalid.
    if (const Json error = body()["error"]; error.hasValue()) {
        InvalidBattleHandler::boss(*_outcome, body(), error.asString());
        return completeWithInvalid();
    }
    if (const Json reward = body()["reward"]; reward.hasValue())
        _reward.emplace(reward);
    // Names CostCommand rather than the direct base RPCCommandBattleEnd, so an override in the
    // latter would be passed over. The result is then delivered by completeWithResult.
    CostCommand::clientExecute(player);
    completeWithResult(make<BattleResultValueObject>(_outcome));
}

// A clan of 30 gives 29 receivers, and a clan of one gives 0. The lower bound keeps a member count
// of 0 from giving -1, and a player without a clan has no receivers.
int RPCCommandAdventureGiftSend::clanReceivers() {
    const ClanPrivateInfoValueObject* clan = GameModel::player().clan->clan();
    return clan ? std::max(0, clan->membersCount() - 1) : 0;
}

RPCCommandAdventureGiftSend::RPCCommandAdventureGiftSend(AdventureAction& gift)
    : CostCommand("adventureGiftSend",
                  Json::object({{"adventureId", gift.adventureId},
                                {"key", static_cast<const AdventureActionDescGift&>(*gift.desc).key}})),
      _gift(&gift) {
    const auto& desc = static_cast<const AdventureActionDescGift&>(*gift.desc);
    _cost = desc.cost;
    // With a price of 20 and a clan of 30, the cost becomes 20 * 29 = 580. This is the client's
    // own count, which the answer's cost replaces later.
    if (desc.forClan)
        _cost->multiply(clanReceivers());
    setDeadline(phaseDeadline(*gift.desc));
}

void RPCCommandAdventureGiftSend::clientExecute(Player& player) {
    std::vector<RewardData> rewards =
        mapped(body()["rewards"].items(), [](const Json& raw) { return RewardData(raw); });
    // Created even when the list is empty, so the command then holds an empty total. The separate
    // rewards are kept beside the sum because the payload's listeners receive the list.
    _reward.emplace();
    for (const RewardData& reward : rewards)
        _reward->add(reward);
    // A clan present is charged for the members in the clan as it arrives.
    takeCharged(body()["cost"]);
    CostCommand::clientExecute(player);
    // Listeners are told only after the base has run. The payload may be null, and then nobody is
    // notified.
    if (auto* payload = _gift->payloadAs<AdventureActionPayloadGift>())
        payload->onRewardTake(rewards, *_gift);
}

RPCCommandAdventureRatingRewardFarm::RPCCommandAdventureRatingRewardFarm(AdventureId adventure,
                                                                         AdventureRewardId place)
    : RPCCommandBase("adventureRatingRewardFarm",
                     Json::object({{"adventureId", adventure}, {"place", place}})),
      _adventure(adventure),
      _place(place) {}

void RPCCommandAdventureRatingRewardFarm::successHandler() {
    // The rating window reads both when the completion reaches it.
    if (AdventureModel* model = adventures().model->byId(_adventure))
        model->addFarmedReward(_place);
    // This command derives from RPCCommandBase, not CostCommand, and credits the prize to the
    // player itself.
    _reward.emplace(body()["reward"]);
    GameModel::player().takeReward(*_reward);
    RPCCommandBase::successHandler();
}

RPCCommandAdventureBossSkip::RPCCommandAdventureBossSkip(const AdventureActionDescBoss& boss,
                                                         AdventureId adventure, ResourceListData skipCost)
    : CostCommand("adventureBossSkip",
                  Json::object({{"adventureId", adventure}, {"bossId", boss.battleId.alias}})) {
    // The price of skipping is passed in by the caller; boss.cost is what the fight costs and
    // plays no part here.
    _cost = std::move(skipCost);
    setDeadline(phaseDeadline(boss));
}

void RPCCommandAdventureBossSkip::clientExecute(Player& player) {
    // Read before the base step runs, since _reward is inherited from it. Without a reward in the
    // answer the field stays empty.
    if (const Json reward = body()["reward"]; reward.hasValue())
        _reward.emplace(reward);
    CostCommand::clientExecute(player);
}

} // namespace velmora
