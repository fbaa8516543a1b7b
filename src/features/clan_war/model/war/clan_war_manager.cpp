#include "features/clan_war/model/war/clan_war_manager.h"

#include "base/game_timer.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "features/battles/model/battle_expectant.h"
#include "features/battles/model/battle_thread.h"
#include "features/battles/model/mode_threads.h"
#include "features/clan/model/player_clan.h"
#include "features/clan_war/model/war/clan_war_global_commands.h"
#include "features/clan_war/model/war/clan_war_lib.h"
#include "features/heroes/model/hero_description.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/requirements/requirements.h"
#include "game/server/account/account_manager.h"
#include "game/server/account/user_id.h"
#include "game/server/command_manager.h"
#include "game/server/push_client.h"

#include <algorithm>

namespace velmora::clan_war {

const ClanWarType* ClanWarType::valueOf(std::string_view alias) {
    for (const ClanWarType* type : {&LOCAL, &GLOBAL})
        if (type->_alias == alias)
            return type;
    return nullptr;
}

std::string ClanWarType::addPrefix(std::string_view name) const {
    return StringUtils::addPrefix(_prefix, name);
}

std::string ClanWarType::upperAlias() const {
    return toUpper(_alias);
}

void ClanWarServiceLocal::init() {
    core().commandManager->addNonBlockingRequest(WARLORD_INFO);
    core().commandManager->addNonBlockingRequest(BRIEF_INFO);
    // The war's data of the login under way come with the reset that follows it; until then the last
    // user's do not count as loaded.
    core().account->model().userChangeStart.add(this, &ClanWarServiceLocal::expectLoad);
}

void ClanWarServiceLocal::expectLoad() {
    _loading = nullptr;
    if (_loaded.isReady())
        _loaded = Expectant();
}

namespace {

bool inFlight(const RPCCommandBase* command) {
    return command && !command->isAnswered();
}

/// Calls back once the command has ended, well or not.
template <class Callback>
void onEnd(RPCCommandBase& command, Object* owner, Callback callback) {
    command.onComplete(owner, callback)->onRefused(owner, callback);
}

} // namespace

void ClanWarServiceBase::askAgainAtTheWarsLevel() {
    stopWaitingForTheWarsLevel();
    const Requirements* requirements = warRequirements(_model.type);
    if (!requirements || core().requirements->isMet(*requirements))
        return;
    _warsLevel = core().requirements->subscrube(*requirements);
    _waitingForTheWarsLevel = true;
    _warsLevel.isReady(this, &ClanWarServiceBase::onTheWarsLevel);
}

void ClanWarServiceBase::stopWaitingForTheWarsLevel() {
    if (_waitingForTheWarsLevel && !_warsLevel.isDestroyed())
        _warsLevel.isReady(this, &ClanWarServiceBase::onTheWarsLevel, false);
    _waitingForTheWarsLevel = false;
}

void ClanWarServiceBase::onTheWarsLevel() {
    _waitingForTheWarsLevel = false;
    askAgain();
}

void ClanWarServiceLocal::reset() {
    expectLoad();
    auto batch = make<RPCCommandBase>(WARLORD_INFO);
    batch->rpcRequest.writeRequest(RpcRequest(BRIEF_INFO));
    batch->onClientExecute(this, [](RPCCommandBase& command) {
        const auto brief = ClanWarBriefInfoData::parse(command.result().data[BRIEF_INFO]);
        GameModel::player().clan->clanWarData->init(command.body(), brief.value_or(ClanWarBriefInfoData{}));
    });
    _loading = batch;
    RPCCommandBase* sent = batch.get();
    onEnd(*batch, this, [this, sent] {
        if (_loading.get() == sent)
            _loaded.setReady();
    });
    executeRPCCommand(batch);
    askAgainAtTheWarsLevel();
}

namespace {

Ref<UserInfo> ownCard() {
    return GameModel::player().getUserInfo();
}

/// One team for each defending team of the slot, in its order; a defending team already beaten is met by
/// none.
std::vector<UnitList> teamsAgainst(const ClanWarSlot& slot, const std::vector<UnitList>& teams) {
    if (!slot.teams())
        return teams;
    std::vector<UnitList> facing;
    for (size_t index = 0; index < slot.teams()->size(); ++index) {
        const bool beaten = ClanWarUtils::isBeaten((*slot.teams())[index]);
        facing.push_back(beaten || index >= teams.size() ? UnitList{} : teams[index]);
    }
    return facing;
}

// Saturated: a time ages ahead would not fit, and its wait must not come out as none.
int64_t toMs(double seconds) {
    return toInt64(std::ceil(seconds * 1000));
}

} // namespace

void ClanWarServiceGlobal::init() {
    core().commandManager->addNonBlockingRequest(CommandClanWarGetBriefInfo::getRequest(_model.type));
    core().account->model().userChangeStart.add(this, &ClanWarServiceGlobal::dropUnansweredStart);
}

const Requirements* warRequirements(const ClanWarType& type) {
    // The war of one server keeps no static data of its own.
    const ClanWarLib* lib = core().clanWar->lib().getLib(type);
    const MechanicDescription* mechanic =
        type == ClanWarType::LOCAL ? MechanicStorage::CLAN_PVP
        : lib                      ? core().mechanics->getById(MechanicId::valueOf(lib->mechanicId))
                                   : nullptr;
    return mechanic ? mechanic->requirements.get() : nullptr;
}

void ClanWarServiceGlobal::reset() {
    sendCommand<CommandClanWarGetBriefInfo>(_model);
    _fill = _enable = _setDefence = _takeEmpty = nullptr;
    askAgainAtTheWarsLevel();
}

void ClanWarServiceGlobal::refreshBriefInfo() {
    sendCommand<CommandClanWarGetBriefInfo>(_model);
}

void ClanWarServiceGlobal::getNextWarDefence() {
    sendCommand<CommandClanWarGetDefence>(_model);
}

void ClanWarServiceGlobal::getCurrentWar() {
    sendCommand<CommandClanWarGetInfo>(_model);
}

void ClanWarServiceGlobal::getTourneyDayInfo() {
    sendInvalidatingOnFailure(make<CommandClanWarGetTourneyDayInfo>(_model), *_model.tourneyDayInfo);
}

void ClanWarServiceGlobal::getTourneyInfo() {
    sendInvalidatingOnFailure(make<CommandClanWarGetTourneyInfo>(_model), *_model.tourneyInfo);
}

void ClanWarServiceGlobal::finishBattles() {
    sendCommand<CommandClanWarFinishBattles>(_model);
}

void ClanWarServiceGlobal::getHistory() {
    sendCommand<CommandClanWarGetHistory>(_model);
}

void ClanWarServiceGlobal::getHistoryDay(ClanWarTourneyDay& day) {
    sendInvalidatingOnFailure(make<CommandClanWarGetDayHistory>(_model, day), day);
}

template <class Part>
void ClanWarServiceGlobal::sendInvalidatingOnFailure(const Ref<RPCCommandBase>& command, Part& part) {
    // A failed answer must not leave the part valid for good: the next reading asks again. This runs before
    // the error's own handling, which may end the flow for good.
    const Ref<Part> held(&part);
    const auto invalidate = [held] {
        if constexpr (std::is_same_v<Part, ClanWarTourneyDay>)
            held->setRecordsValid(false);
        else
            held->setValid(false);
    };
    command->signal_error.add(this, invalidate);
    command->signal_soft_error.add(this, invalidate);
    executeRPCCommand(command);
}

template <class Command, class... Args>
void ClanWarServiceGlobal::sendGated(WeakRef<RPCCommandBase>& gate, Args&&... args) {
    if (inFlight(gate.get()))
        return;
    const auto command = make<Command>(_model, std::forward<Args>(args)...);
    gate = command;
    executeRPCCommand(command);
}

std::optional<IExpectant> ClanWarServiceGlobal::fillSlot(const ClanWarSlotId* slotId, const UserId& userId) {
    sendGated<CommandClanWarFillFortification>(_fill, slotId, userId);
    // A change that could not be sent, as one past the plan's lock, has ended already and is gone.
    if (const RPCCommandBase* fill = _fill.get())
        return fill->completeExpectant();
    return std::nullopt;
}

void ClanWarServiceGlobal::enableMember(const UserId& userId, bool enable) {
    sendGated<CommandClanWarEnableWarrior>(_enable, userId, enable);
}

void ClanWarServiceGlobal::setDefenceTeam(const std::vector<UnitList>& teams, const UnitType& unitType) {
    sendGated<CommandClanWarSetDefenceTeam>(_setDefence, teams, unitType);
}

void ClanWarServiceGlobal::takeEmptySlots() {
    sendGated<CommandClanWarTakeEmptySlots>(_takeEmpty);
}

Ref<BattleExpectant> ClanWarServiceGlobal::makeBattle(const UnitType& unitType, Ref<UserInfo> defender) {
    const auto expectant =
        make<BattleExpectant>(core().clanWar->lib().getBattleConfig(_model.type, unitType));
    _battleThread = unitType == UnitType::HERO ? Ref<BattleThread>(make<ClanWarHeroBattleThread>(expectant))
                                               : Ref<BattleThread>(make<ClanWarTitanBattleThread>(expectant));
    _start = expectant;
    expectant->setDefender(std::move(defender))->setAttacker(ownCard());
    // A waiter on the latch must not hold the latch's owner, or a start that never ends, as when the client
    // is killed, keeps it for ever; the thread holds it until it is ready.
    expectant->ready().isReady(this, [this, raw = expectant.get()] { onBattleReady(*raw); });
    return expectant;
}

void ClanWarServiceGlobal::attack(const ClanWarSlotId* slotId, const std::vector<UnitList>& teams) {
    if (_battleThread || _model.briefInfo->currentBattle().haveBattle())
        return;
    ClanWarSlot& slot = _model.currentWar->attack->getSlot(slotId);
    const Ref<BattleExpectant> expectant =
        makeBattle(slot.desc.unitType, _model.currentWar->getUser(slot.defenderId()));
    sendCommand<CommandClanWarAttack>(_model, slotId, teamsAgainst(slot, teams), expectant);
}

void ClanWarServiceGlobal::advanceToNextBattle() {
    ClanWarCurrentBattle& battle = _model.briefInfo->currentBattle();
    if (inFlight(_advance.get()) || _battleThread || !battle.haveBattle())
        return;
    // Every battle after the first of an attack is fought by the hero rules.
    const Ref<BattleExpectant> expectant = makeBattle(UnitType::HERO, battle.defender());
    _advance = make<CommandClanWarAdvanceToNextBattle>(_model, expectant);
    executeRPCCommand(_advance);
    expectant->setData(battle.battleConfig().clone(), battle.endTime());
}

void ClanWarServiceGlobal::onBattleReady(BattleExpectant& expectant) {
    if (expectant.isError()) {
        _battleThread = nullptr;
        _advance = nullptr;
        return;
    }
    const auto end = make<CommandClanWarEndBattle>(_model, *_battleThread);
    onEnd(*end, this, [this] {
        _battleThread = nullptr;
        _advance = nullptr;
    });
    make<BattleModel>(BattleType::valueOf(ClanWarLibs::BATTLE_TYPE), *_battleThread, end, &_model.type);
}

// A start whose answer a lost connection took never comes after a new login, and would hold back every attack
// of it. One that came has its battle shown, which the battle's end request closes.
void ClanWarServiceGlobal::dropUnansweredStart() {
    if (_start && !_start->ready().isReady())
        _start->setError();
}

void ClanWarServiceGlobal::replayBattle(ClanWarBattleResult& result) {
    if (_replayThread)
        return;
    const UnitDescription* first =
        result.attackers().empty() ? nullptr : DataStorage::hero().getUnitById(result.attackers().front().id);
    const bool titan = first && first->unitType == UnitType::TITAN;
    const auto expectant = make<BattleExpectant>(
        core().clanWar->lib().getBattleConfig(_model.type, titan ? UnitType::TITAN : UnitType::HERO));
    _replayThread = titan ? Ref<BattleThread>(make<ClanWarTitanBattleThread>(expectant))
                          : Ref<BattleThread>(make<ClanWarHeroBattleThread>(expectant));
    _replayThread->onComplete.addOnce(this, [this] { endReplay(); });
    _replayThread->onRetreat.addOnce(this, [this] { endReplay(); });
    expectant->setAttacker(result.attacker())
        ->setDefender(result.defender())
        ->setData(result.rawBattle().clone());
}

void ClanWarServiceGlobal::endReplay() {
    if (_replayThread) {
        _replayThread->onComplete.removeAll(this);
        _replayThread->onRetreat.removeAll(this);
    }
    _replayThread = nullptr;
    closeBattleScreen();
}

// The controller.

ClanWarController::ClanWarController(ClanWarModel& model, ClanWarServiceGlobal& service)
    : _model(model), _service(service) {
    const auto validate = [this](auto& part, auto request) {
        return [this, &part, request] {
            if (part.getValid())
                return;
            part.setValid(true);
            (_service.*request)();
        };
    };
    model.briefInfo->infoUpdate.add(this, &ClanWarController::rearmClocks);
    model.validateCurrentWar.add(this, validate(*model.currentWar, &ClanWarServiceBase::getCurrentWar));
    model.validateNextWarDefence.add(this,
                                     validate(*model.nextWarDefence, &ClanWarServiceBase::getNextWarDefence));
    model.validateTourneyDayInfo.add(this,
                                     validate(*model.tourneyDayInfo, &ClanWarServiceBase::getTourneyDayInfo));
    model.validateTourneyInfo.add(this, validate(*model.tourneyInfo, &ClanWarServiceBase::getTourneyInfo));
    model.validateHistory.add(this, validate(*model.history, &ClanWarServiceBase::getHistory));
    model.history->validateDayRecords.add(this, [this](ClanWarTourneyDay& day) {
        if (day.getRecordsValid())
            return;
        day.setRecordsValid(true);
        _service.getHistoryDay(day);
    });
}

void ClanWarController::init() {
    WSSClient& client = core().commandManager->messageClient();
    const ClanWarType& type = _model.type;
    client.subscribe(CommandClanWarFillFortification::getRequest(type), {this, &ClanWarController::onFill});
    client.subscribe(CommandClanWarSetDefenceTeam::getRequest(type),
                     {this, &ClanWarController::onSetDefenceTeam});
    client.subscribe("clanWarGuardsman", {this, &ClanWarController::onGuardsman});
    client.subscribe(CommandClanWarAttack::getRequest(type), {this, &ClanWarController::onAttack});
    client.subscribe(type.addPrefix("clanWarEndBattle"), {this, &ClanWarController::onEndBattle});
    client.subscribe(type.addPrefix("clanWarFarmEmpty"), {this, &ClanWarController::onFarmEmpty});
}

void ClanWarController::reset() {
    for (Timer* timer : {&_warStart, &_warEnd, &_lock, &_finish})
        timer->stop();
    _finishAsked = false;
    _model.briefInfo->currentBattle().update.removeAll(this);
    GameModel::player().clan->ready().isReady(this, [this] {
        membersFromClan();
        followOwnClan();
    });
    _model.briefInfo->ready().isReady(this, [this] { startClock(); });
    _model.briefInfo->readyInternal().isReady(this, [this] { lockDefence(); });
}

void ClanWarController::onFill(const SocketClientEvent& event) {
    for (const JsonMember& entry : event.body()["slots"].members()) {
        const ClanWarSlotId* slotId = ClanWarSlotId::fromKey(entry.key);
        if (slotId && _model.lib->getSlotById(slotId))
            _model.nextWarDefence->setMemberAtSlot(
                slotId, entry.value.isString() ? UserId::valueOf(entry.value) : UserId());
    }
}

void ClanWarController::onSetDefenceTeam(const SocketClientEvent& event) {
    const Json body = event.body();
    for (const UnitType& type : UnitType::getTypes())
        if (CommandClanWarSetDefenceTeam::teamType(_model.type, type) == body["type"].asString()) {
            _model.nextWarDefence->updateTeams(UserId::valueOf(body["userId"]), type,
                                               parseClanWarTeams(body["team"]["units"], _model.type, type));
            return;
        }
}

void ClanWarController::onGuardsman(const SocketClientEvent& event) {
    const UserId user = UserId::valueOf(event.body()["userId"]);
    ClanWarNextWarDefence& defence = *_model.nextWarDefence;
    if (event.body()["isGuardsman"].asBool())
        defence.addMember(user);
    else
        defence.release(user);
}

/// A champion who goes from the clan, as he leaves or is dismissed, leaves the plan, as the server's does
/// without a word of its own.
void ClanWarController::onMemberGone(ClanMemberValueObject& member) {
    _model.nextWarDefence->release(member.uid());
}

ClanWarMap& ClanWarController::mapOfDefence(const Json& body) {
    ClanWarCurrentWar& war = *_model.currentWar;
    const ClanPrivateInfoValueObject* clan = GameModel::player().clan->clan();
    if (clan && clan->id() == body["defenceClanId"].asInt())
        return *war.defense;
    _model.briefInfo->setArePointsMax(body["arePointsMax"].asBool());
    return *war.attack;
}

void ClanWarController::onAttack(const SocketClientEvent& event) {
    ClanWarCurrentWar& war = *_model.currentWar;
    if (!war.ready().isReady())
        return;
    const Json body = event.body();
    war.setTries(UserId::valueOf(body["attackerId"]), body["attackerTries"].asInt());
    const ClanWarSlotId* slotId = ClanWarSlotId::valueOf(body["slot"].asInt());
    if (_model.lib->getSlotById(slotId))
        war.mapOfClan(body["defenceClanId"].asInt()).getSlot(slotId).setState(ClanWarSlotState::IN_BATTLE);
}

void ClanWarController::onEndBattle(const SocketClientEvent& event) {
    ClanWarCurrentWar& war = *_model.currentWar;
    if (!war.ready().isReady())
        return;
    const Json body = event.body();
    war.setTries(UserId::valueOf(body["attackerId"]), body["attackerTries"].asInt());
    ClanWarMap& map = mapOfDefence(body);
    map.setPoints(body["points"].asInt());
    if (ClanWarSlot* slot = CommandClanWarGetInfo::parseSlot(body["state"], map, _model))
        if (slot->state() == ClanWarSlotState::DEFEATED)
            map.updateUnlockedTiers(slot->desc.fortificationId);
    _model.history->setValid(false);
}

void ClanWarController::onFarmEmpty(const SocketClientEvent& event) {
    if (!_model.currentWar->ready().isReady())
        return;
    const Json body = event.body();
    ClanWarMap& map = mapOfDefence(body);
    map.setPoints(body["points"].asInt());
    CommandClanWarTakeEmptySlots::takeEmptySlots(map, *_model.lib);
    _model.history->setValid(false);
}

void ClanWarController::membersFromClan() {
    const ClanPrivateInfoValueObject* clan = GameModel::player().clan->clan();
    if (!clan || _model.nextWarDefence->ready().isReady())
        return;
    _model.nextWarDefence->setMembers({clan->guardsmen.begin(), clan->guardsmen.end()});
}

// The clan's record goes with a change of clan, and its signals with it.
void ClanWarController::followOwnClan() {
    Player& player = GameModel::player();
    // The war's users name the player as its last answer did: the next reading asks anew.
    for (const Signal<>* signal : player.looksSignals())
        signal->add(this, &ClanWarController::onOwnProfile);
    if (ClanPrivateInfoValueObject* clan = player.clan->clan()) {
        for (Signal<>* signal : {&clan->signal_titleUpdated, &clan->signal_iconUpdated})
            signal->add(this, &ClanWarController::onOwnClanLooks);
        clan->signal_dismissedMember.add(this, &ClanWarController::onMemberGone);
    }
}

void ClanWarController::onOwnProfile() {
    _model.currentWar->setValid(false);
}

/// The war's copy of the clan shows its new title and flag at once; the tourney's lists, which name it too,
/// are asked for anew when next read.
void ClanWarController::onOwnClanLooks() {
    const ClanPrivateInfoValueObject* clan = GameModel::player().clan->clan();
    _model.tourneyInfo->setValid(false);
    _model.history->setValid(false);
    ClanWarCurrentWar& war = *_model.currentWar;
    const Ref<ClanBasicInfoValueObject>& ours = war.defense->clan();
    if (!clan || !ours || ours->id() != clan->id())
        return;
    ours->setupFromArguments(clan->id(), clan->title(), clan->icon());
    war.update.dispatch();
}

// The game's clock runs up to a second behind the server's, which counts whole seconds, and a change that
// reached it after its lock would be refused: the plan locks here a second early, read to the millisecond.
void ClanWarController::lockDefence() {
    ClanWarBriefInfo& brief = *_model.briefInfo;
    const double left = brief.nextWarTime() - _model.lib->lockNextWarDefenceDuration - 1 -
                        GameTimer::instance().currentServerTimeFrac();
    if (left > 0) {
        brief.setNextWarDefenceEnable(true);
        _lock.start(toMs(left), {this, [this] { _model.briefInfo->setNextWarDefenceEnable(false); }});
    } else {
        // Also for a war without a next time.
        brief.setNextWarDefenceEnable(false);
    }
}

void ClanWarController::armWarClock() {
    const ClanWarBriefInfo& brief = *_model.briefInfo;
    _warStart.stop();
    _warEnd.stop();
    if (const double start = brief.nextWarTime() - serverNow(); start > 0)
        _warStart.start(toMs(start), {this, &ClanWarController::onWarStart});
    if (const double end = brief.nearestWarEndTime() - serverNow(); end > 0)
        _warEnd.start(toMs(end), {this, &ClanWarController::onWarEnd});
}

// The first answer after a reset arms the clocks through its readiness. A later one, such as a reactivated
// device's, arms them again: an answer that came late after a long sleep carries the time of its request,
// and the clocks armed from it would lock the plan and start the war hours late.
void ClanWarController::rearmClocks() {
    const ClanWarBriefInfo& brief = *_model.briefInfo;
    if (!brief.ready().isReady() || !brief.readyInternal().isReady())
        return;
    _lock.stop();
    lockDefence();
    _warStart.stop();
    _warEnd.stop();
    if (brief.clanWarEnable())
        armWarClock();
}

void ClanWarController::startClock() {
    ClanWarBriefInfo& brief = *_model.briefInfo;
    if (!brief.clanWarEnable())
        return;
    armWarClock();
    brief.currentBattle().update.add(this, &ClanWarController::checkBattle);
    checkBattle();
}

void ClanWarController::checkBattle() {
    _finish.stop();
    const ClanWarCurrentBattle& battle = _model.briefInfo->currentBattle();
    if (!battle.haveBattle()) {
        _finishAsked = false;
        return;
    }
    if (const double left = battle.endTime() - serverNow(); left > 0) {
        _finishAsked = false;
        _finish.start(toMs(left), {this, &ClanWarController::finish});
    } else if (!_finishAsked) {
        finish();
    }
}

void ClanWarController::finish() {
    _finishAsked = true;
    const Ref<BattleModel>& shown = core().battles->model().currentBattle;
    if (!shown) {
        _service.finishBattles();
        return;
    }
    // The finish request never leaves before the end request of the battle still on screen.
    shown->battleResult->executeStarted().isReady(this, [this] { _service.finishBattles(); });
}

void ClanWarController::onWarStart() {
    ClanWarBriefInfo& brief = *_model.briefInfo;
    // What was read before the start is stale before anyone hears of the war: a card that reads the war as it
    // learns of it would otherwise take the empty answer of the hours without one, and keep it.
    _model.tourneyDayInfo->setValid(false);
    _model.tourneyInfo->setValid(false);
    _model.currentWar->reset();
    _model.currentWar->setValid(false);
    brief.setNextWarDefenceEnable(true);
    if (_model.nextWarDefence->isUserMember(core().account->model().currentUserId()))
        brief.setMyTries(_model.lib->personalAttackLimit);
    brief.setHasCurrentWar(true);
    // The brief info that armed this clock knew neither this war's end nor the next war's start: without its
    // answer the next day's war would count down to this one's end, and run on past it.
    _service.refreshBriefInfo();
}

void ClanWarController::onWarEnd() {
    _model.currentWar->reset();
    _model.briefInfo->setMyTries(0);
    _model.briefInfo->setHasCurrentWar(false);
    _service.refreshBriefInfo();
}

} // namespace velmora::clan_war

namespace velmora {

using namespace clan_war;

void ClanWarManager::construct() {
    CoreManager::construct();
    SessionDataItem::registerItem(this);
}

void ClanWarManager::init(const Json& libData) {
    _lib.init(libData);
    _localService->init();
    _globalService->init();
    _controller->init();
}

ClanWarModel& ClanWarManager::getModel(const ClanWarType& type) {
    return type == ClanWarType::LOCAL ? *_local : *_global;
}

IClanWarService& ClanWarManager::getService(const ClanWarType& type) {
    return service(type);
}

ClanWarServiceBase& ClanWarManager::service(const ClanWarType& type) {
    return type == ClanWarType::LOCAL ? static_cast<ClanWarServiceBase&>(*_localService) : *_globalService;
}

void ClanWarManager::reloadLocalWar() {
    _localService->reset();
}

void ClanWarManager::reset() {
    _local->reset();
    _global->reset();
    _localService->reset();
    _globalService->reset();
    _controller->reset();
    GameModel::player().clan->signal_clanUpdate.add(this, &ClanWarManager::reset);
}

} // namespace velmora
