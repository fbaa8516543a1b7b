/*
 * Connects the raids to the server, the account and the clan. RaidsManager follows the player's
 * clan membership: on joining, the controller builds the models and starts its timer, then the
 * service asks for the clan's raids; on leaving, models and controller are reset. Raid records
 * from replies and pushes go through CommandClanRaidGetAll::parseRaidData into the models. A
 * battle starts in RaidsService::startBattle, waits on a BattleExpectant for the reply and goes on
 * in onStarted, which creates the battle with the command that ends it. A reading of stale figures
 * reaches RaidsController::requestStat, and the reply fills the raids that asked.
 */
#include "features/raids/model/raids_manager.h"

#include "base/game_timer.h"
#include "base/milliseconds.h"
#include "features/battles/model/battle_expectant.h"
#include "features/battles/model/battle_results.h"
#include "features/battles/model/invalid_battle.h"
#include "features/battles/model/mode_threads.h"
#include "features/battles/model/multi_battle_result.h"
#include "features/boss/model/boss_description.h"
#include "features/clan/model/clan_records.h"
#include "features/clan/model/own_clan.h"
#include "features/clan/model/player_clan.h"
#include "features/heroes/model/hero_description.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/ratings/model/ratings.h"
#include "features/teams/model/teams_manager.h"
#include "game/config/lib.h"
#include "game/core/game_core.h"
#include "game/data/mechanic_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/server/account/account_manager.h"
#include "game/server/command_manager.h"
#include "game/server/push_client.h"
#include "game/tutorial/events.h"
#include "game/tutorial/tutorial.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <stdexcept>

namespace velmora {

RaidsManager& raids() {
    return *core().raids;
}

namespace {

std::optional<int> parseKey(std::string_view key) {
    int value = 0;
    if (std::from_chars(key.data(), key.data() + key.size(), value).ec != std::errc())
        return std::nullopt;
    return value;
}

/// The model of a raid of the static data, and its stage; null for ids that the static data lacks.
RaidStage* stageOf(int raidId, int stageId) {
    // Looks up and never creates: after a reset, when there are no models, late records fall away
    // here.
    RaidModel* model = raids().model().getById(RaidId::valueOf(raidId));
    return model ? model->getStage(RaidStageId::valueOf(stageId)) : nullptr;
}

std::vector<Ref<UserInfo>> clanMembers() {
    std::vector<Ref<UserInfo>> users;
    if (const ClanPrivateInfoValueObject* clan = GameModel::player().clan->clan())
        for (const auto& member : clan->members())
            users.emplace_back(member);
    return users;
}

// The team is stored under the boss's id, so stages with the same boss share it.
UnitList raidTeam(const RaidStage& stage) {
    return core().teams->model.getTeam({std::string(RaidsLib::MECHANIC_ID)}, stage.desc.bossId->toString());
}

} // namespace

const RaidId* CommandClanRaidGetAll::parseRaidData(const Json& record) {
    RaidStage* stage = stageOf(record["raidId"].asInt(), record["stageId"].asInt());
    // A record about a raid or stage that the static data lacks is ignored.
    if (!stage)
        return nullptr;
    // A record without an enemy leaves the boss as it was; a defeated boss takes the remaining
    // tries with it.
    if (const Json enemy = record["enemy"][0]; enemy.hasValue()) {
        stage->updateBoss(enemy);
        if (stage->bossDead())
            stage->setTries(0);
    }
    const int blocking = record["blockUserId"].asInt();
    stage->setBlockUserId(blocking > 0 ? UserId::valueOf(Json(blocking)) : UserId());
    return stage->raidId;
}

void CommandClanRaidGetAll::clientExecute(Player& player) {
    RPCCommandBase::clientExecute(player);
    for (const Json& record : body()["raids"].items())
        parseRaidData(record);
    // The counts are keyed by raid, then stage: key 3 holding key 7 with the value 2 gives stage 7
    // of raid 3 two tries. They are read after the records, so a count sent here replaces the 0
    // that a dead boss has set.
    for (const JsonMember& raid : body()["tries"].members())
        for (const JsonMember& stage : raid.value.members()) {
            const auto raidId = parseKey(raid.key);
            const auto stageId = parseKey(stage.key);
            if (RaidStage* known = raidId && stageId ? stageOf(*raidId, *stageId) : nullptr)
                known->setTries(stage.value.asInt());
        }
    // Comes last, because true opens the models' ready() latch, and its waiters should find bosses
    // and tries filled in.
    for (const Ref<RaidModel>& model : raids().model().getAll())
        model->updateState(true);
}

// If a time has changed and the player is in a clan, this disposes of the current models and
// builds new ones, so a bare RaidModel pointer mustn't be kept across it.
void CommandRaidStageTimes::clientExecute(Player& player) {
    RPCCommandBase::clientExecute(player);
    raids().updateStageTimes(Lib::mergedSplits(body())["raid"]);
}

void CommandClanGetRaidStat::clientExecute(Player& player) {
    RPCCommandBase::clientExecute(player);
    _stat = body()["stat"];
}

void CommandClanGetRaidStat::updateRaidStat(const std::vector<RaidModel*>& models) const {
    if (!GameModel::player().clan->clan())
        return;
    const std::vector<Ref<UserInfo>> members = clanMembers();
    // Zeroes the rows first, because the totals below are sums: stages with 2 tries and 500 damage
    // and 1 try and 300 damage give 3 and 800.
    for (RaidModel* model : models)
        model->resetStat(members);
    for (const Json& entry : _stat.items()) {
        const UserId user = UserId::valueOf(entry["id"]);
        for (RaidModel* model : models) {
            const Json raid = entry["raidData"][model->id->toString()];
            // Only the clan's current members have rows.
            const auto total = model->stats().find(user);
            if (!raid.hasValue() || total == model->stats().end())
                continue;
            for (const JsonMember& figures : raid.members()) {
                const auto stageId = parseKey(figures.key);
                RaidStage* stage = stageId ? model->getStage(RaidStageId::valueOf(*stageId)) : nullptr;
                if (!stage)
                    continue;
                RaidStat& own = stage->stats()[user];
                own.tries = figures.value["tries"].asInt();
                own.damage = figures.value["damage"].asInt();
                total->second.tries += own.tries;
                total->second.damage += own.damage;
            }
        }
    }
    for (RaidModel* model : models) {
        // Set valid before the signal: a listener that calls getStat on statUpdate would otherwise
        // ask for the figures again.
        model->setStatValid(true);
        model->statUpdate.dispatch();
        model->setStatReady();
    }
}

CommandClanRaidStartBattle::CommandClanRaidStartBattle(RaidStage& stage, const UnitList& team,
                                                       Ref<BattleExpectant> expectant)
    : RPCCommandBase("clanRaidStartBattle",
                     Json::object({{"raidId", stage.raidId->alias}, {"heroes", TeamsUtils::toIds(team)}})),
      _stage(&stage),
      _expectant(std::move(expectant)) {
    // A failed start must not leave the next one waiting for good; this runs before the error's own handling,
    // which may end the flow for good.
    signal_error.add(_expectant, &BattleExpectant::setError);
    signal_soft_error.add(_expectant, &BattleExpectant::setError);
}

void CommandClanRaidStartBattle::clientExecute(Player& player) {
    RPCCommandBase::clientExecute(player);
    // Read before the error is looked at, so a refusal also brings the boss's present state and
    // holder.
    CommandClanRaidGetAll::parseRaidData(body()["raid"]);
    if (const Json error = body()["error"]; error.hasValue()) {
        _stage->setBattleStartErrorCode(RaidStartBattleErrorCode::valueOf(body()["errorCode"].asString()));
        _expectant->setError();
        return;
    }
    // parseRaidData reads no count of tries for a living boss, so the used try is taken off here:
    // 3 becomes 2. An invalid battle gets it back in CommandClanRaidEndBattle.
    _stage->setTries(_stage->tries() - 1);
    // The battle's limit lies BATTLE_END_TIME_GAP before the server's: an endTime of 1000 is
    // passed on as 995.
    _expectant->setData(body()["battle"], body()["endTime"].asNumber() - RaidsLib::BATTLE_END_TIME_GAP);
    Tutorial::events().triggerEqualDataCondition("raidBattleStart", double(_stage->raidId->alias));
    Tutorial::events().triggerEqualDataCondition("raidBattleStart", double(_stage->id->alias));
}

CommandClanRaidEndBattle::CommandClanRaidEndBattle(RaidBossBattleThread& thread, RaidStage& stage)
    : RPCCommandBattleEnd("clanRaidEndBattle", Json::object({{"id", thread.bossDescription()->id}}), thread),
      _thread(&thread),
      _stage(&stage) {}

CommandRequirement CommandClanRaidEndBattle::prerequisiteCheck(Player& player) {
    // The clan's damage changes with this battle.
    core().ratings->setRatingInvalid(RatingType::RAID_BOSS_DAMAGE);
    return RPCCommandBattleEnd::prerequisiteCheck(player);
}

void CommandClanRaidEndBattle::clientExecute(Player& player) {
    _reward.emplace(body()["reward"]);
    _outcome->setReward(*_reward);
    if (const Json error = body()["error"]; error.hasValue()) {
        // Returns the try that the start took; the raid record isn't applied in this branch.
        _stage->setTries(_stage->tries() + 1);
        InvalidBattleHandler::boss(*_outcome, body(), error.asString());
        completeWithInvalid();
    } else {
        _damage = body()["damage"].asInt();
        // The boss is brought up to date before the result is handed over, so those who react to
        // the result read its new state.
        CommandClanRaidGetAll::parseRaidData(body()["raid"]);
        completeWithResult(make<BattleResultValueObject>(_outcome));
    }
    Tutorial::events().triggerEqualDataCondition("raidBattleEnd", double(_stage->id->alias));
    RPCCommandBattleEnd::clientExecute(player);
}

void RaidsService::getAll() {
    sendCommand<CommandClanRaidGetAll>();
}

void RaidsService::getStageTimes() {
    sendCommand<CommandRaidStageTimes>();
}

Ref<CommandClanGetRaidStat> RaidsService::getStat() {
    return sendCommand<CommandClanGetRaidStat>();
}

// One start at a time: a call while another waits is dropped before the checks. The throws guard
// what the caller has to have checked: tries left, a living boss and a team.
void RaidsService::startBattle(RaidStage& stage) {
    if (_pending)
        return;
    if (stage.tries() == 0)
        throw std::logic_error("no tries are left on the stage");
    if (stage.bossDead())
        throw std::logic_error("the stage's boss is defeated");
    const UnitList team = raidTeam(stage);
    if (team.empty())
        throw std::logic_error("the raid's team is empty");
    _pending = make<BattleExpectant>(raids().lib().battleConfig());
    // Keeps the stage alive until the answer, since a reset in the meantime drops it from its
    // model.
    const Ref<RaidStage> fought(&stage);
    // A waiter on the latch must not hold the latch's owner, or a start that never ends, as when the client
    // is killed, keeps it for ever; `_pending` holds it until it is ready.
    BattleExpectant* expectant = _pending;
    expectant->ready().isReady(this, [this, fought, expectant] { onStarted(*fought, *expectant); });
    // Sent after the waiter is attached, so an answer can't come before anyone listens.
    sendCommand<CommandClanRaidStartBattle>(stage, team, _pending);
}

void RaidsService::onStarted(RaidStage& stage, BattleExpectant& expectant) {
    // Released on failure too, or no further battle could be started.
    _pending = nullptr;
    if (expectant.isError())
        return;
    // This start has used a try, so the stored figures are stale.
    if (RaidModel* model = raids().model().getById(stage.raidId))
        model->setStatValid(false);
    const auto thread = make<RaidBossBattleThread>(Ref<BattleExpectant>(&expectant), stage.desc.boss);
    const auto end = make<CommandClanRaidEndBattle>(*thread, stage);
    make<BattleModel>(BattleType::valueOf(RaidsLib::BOSS_BATTLE_TYPE), *thread, end, Ref<RaidStage>(&stage));
}

const RaidStageDesc* RaidsUtils::getNearestStageStart(const RaidId* raidId) {
    const RaidStageDesc* nearest = nullptr;
    for (const RaidStageDesc* stage : raids().lib().getRaidStages(raidId))
        if (stage->startTime > serverNow() && (!nearest || stage->startTime < nearest->startTime))
            nearest = stage;
    return nearest;
}

bool RaidsUtils::hasRecommendedHeroes(const BossDescription& boss) {
    return std::ranges::any_of(boss.recommendedHeroes, [](const HeroDescription* hero) {
        return GameModel::player().heroes->getById(hero->id) != nullptr;
    });
}

// Reads the static stages instead of the models, so it also works while the player is in no clan.
// If two raids overlap, the stage listed first decides; between stages it gives null.
const RaidId* RaidsUtils::getActive() {
    for (const Ref<RaidStageDesc>& stage : raids().lib().getStages())
        if (stage->startTime <= serverNow() && serverNow() < stage->endTime)
            return stage->raidId;
    return nullptr;
}

void RaidsController::init() {
    for (const RaidId* raidId : raids().lib().getAll()) {
        RaidModel& model = raids().model().getOrInit(raidId);
        // Passing false leaves ready() closed until the server's records arrive. The state has to
        // be set before timerStep, which skips raids that are already over.
        model.updateState(false);
        model.validateStat.add(this, &RaidsController::requestStat);
    }
    timerStep();
    core().commandManager->messageClient().subscribe("raidEndBattle",
                                                     {this, &RaidsController::onRaidEndBattle});
}

void RaidsController::reset() {
    core().commandManager->messageClient().unsubscribe("raidEndBattle",
                                                       {this, &RaidsController::onRaidEndBattle});
    _timer.stop();
    // _waiting holds bare pointers to models that RaidsManager::reset has just disposed of.
    _waiting.clear();
    if (CommandClanGetRaidStat* pending = _pending.get())
        pending->signal_complete.removeAll(this);
    _pending = nullptr;
}

// One timer serves all raids, set for the nearest boundary: with changes due in 40 and 15 it waits
// 15 and then works the next wait out afresh.
void RaidsController::timerStep() {
    _timer.stop();
    int64_t soonest = 0;
    bool ended = false;
    for (const Ref<RaidModel>& model : raids().model().getAll()) {
        // A raid already over is skipped, so only the step that itself completes a raid asks for
        // new times, not each later one.
        if (model->state() == RaidState::COMPLETED)
            continue;
        model->updateState(false);
        ended = ended || model->state() == RaidState::COMPLETED;
        if (const int64_t next = model->nearestUpdateTime(); next > 0 && (soonest == 0 || next < soonest))
            soonest = next;
    }
    // A stage's time ages ahead must not wrap round to a wait of none.
    if (soonest > 0)
        _timer.start(millisecondsIn(soonest), {this, &RaidsController::timerStep});
    // The static data knows only the stages' times of the week it was sent in.
    if (ended)
        raids().service().getStageTimes();
}

void RaidsController::onRaidEndBattle(const SocketClientEvent& event) {
    if (const RaidId* raidId = CommandClanRaidGetAll::parseRaidData(event.body()["raid"]))
        if (RaidModel* model = raids().model().getById(raidId))
            model->setStatValid(false);
}

void RaidsController::requestStat(RaidModel& model) {
    // Raids that ask while a request is on its way join the list and are served by its reply, each
    // listed once.
    if (std::ranges::find(_waiting, &model) == _waiting.end())
        _waiting.push_back(&model);
    if (_pending)
        return;
    const Ref<CommandClanGetRaidStat> command = raids().service().getStat();
    _pending = command;
    command->onClientExecute(this, &RaidsController::onStat);
    // A failed request is forgotten too, so that the next reading asks again. This runs before the error's
    // own handling, which may end the flow for good.
    command->signal_error.add(this, [this] {
        _pending = nullptr;
        _waiting.clear();
    });
}

void RaidsController::onStat(CommandClanGetRaidStat& command) {
    command.updateRaidStat(std::exchange(_waiting, {}));
    _pending = nullptr;
}

void RaidsManager::init(const Json& libData) {
    _lib.init(libData);
    core().ratings->registerExtraIdProvider(RatingType::RAID_BOSS_DAMAGE, []() -> std::optional<int> {
        const RaidId* open = RaidsUtils::getActive();
        return open ? std::optional<int>(open->alias) : std::nullopt;
    });
    core().account->model().loginComplete().isReady(this, &RaidsManager::onLogin);
}

void RaidsManager::onLogin() {
    AccountsModel& account = core().account->model();
    // The old account's models are dropped when the change starts, and checkClan builds the new
    // one's when it is complete. The call at the end covers a clan that was there before the
    // subscription.
    account.userChangeStart.add(this, &RaidsManager::reset);
    account.userChangeComplete.add(this, &RaidsManager::checkClan);
    GameModel::player().clan->signal_clanUpdate.add(this, &RaidsManager::checkClan);
    checkClan();
}

void RaidsManager::checkClan() {
    const bool inClan = GameModel::player().clan->clan() != nullptr;
    // Acts only when membership has changed, so an update within the same clan doesn't rebuild the
    // models.
    if (inClan == _enable)
        return;
    _enable = inClan;
    if (_enable) {
        // The controller's init must come first: the reply to getAll fills existing models and
        // creates none.
        _controller->init();
        _service->getAll();
    } else {
        reset();
    }
    enableChange.dispatch();
}

// Outside a clan the new times in the library are enough, as models built later read them.
// Otherwise the models hold limits copied from the old times; reset clears _enable, which makes
// checkClan take the joining path again.
void RaidsManager::updateStageTimes(const Json& section) {
    if (!_lib.updateStageTimes(section) || !_enable)
        return;
    reset();
    checkClan();
}

void RaidsManager::reset() {
    _model->reset();
    _controller->reset();
    _enable = false;
}

} // namespace velmora
