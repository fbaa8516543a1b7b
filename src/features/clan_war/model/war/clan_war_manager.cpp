#include "features/clan_war/model/war/clan_war_manager.h"

#include "base/game_timer.h"
#include "base/strings.h"
#include "features/clan/model/player_clan.h"
#include "game/core/game_core.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/server/account/user_id.h"
#include "game/server/command_manager.h"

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

std::optional<ClanWarBriefInfoData> ClanWarBriefInfoData::parse(const Json& raw) {
    if (!raw.isObject() || raw.empty())
        return std::nullopt;
    ClanWarBriefInfoData record;
    record.myTries = raw["myTries"].asInt();
    if (raw["nextWarTime"].isNumber())
        record.nextWarTime = raw["nextWarTime"].asNumber();
    if (raw["nearestWarEndTime"].isNumber())
        record.nearestWarEndTime = raw["nearestWarEndTime"].asNumber();
    record.hasActiveWar = raw["hasActiveWar"].asBool();
    record.arePointsMax = raw["arePointsMax"].asBool();
    record.hasBothTeams = raw["hasBothTeams"].asBool();
    return record;
}

double ClanWarBriefInfo::getTimeLeftToEnabeNextWarDefence() const {
    if (_nextWarDefenceEnable || std::isnan(_nextWarTime))
        return 0;
    return std::max(_nextWarTime - static_cast<double>(GameTimer::instance().currentServerTime()), 0.0);
}

void ClanWarBriefInfo::setInfo(const std::optional<ClanWarBriefInfoData>& record) {
    if (record) {
        setMyTries(record->myTries);
        _nextWarTime = record->nextWarTime;
        _nearestWarEndTime = record->nearestWarEndTime;
        setHasCurrentWar(record->hasActiveWar);
        setClanWarEnable(true);
        _arePointsMax = record->arePointsMax;
        _defendersSetted = record->hasBothTeams;
    } else {
        setMyTries(0);
        _nextWarTime = _nearestWarEndTime = std::nan("");
        setHasCurrentWar(false);
        setClanWarEnable(false);
    }
    _readyInternal.setReady();
    _ready.setReady();
}

void ClanWarBriefInfo::setMyTries(int tries) {
    if (std::exchange(_myTries, tries) != tries)
        myTriesUpdate.dispatch();
}

void ClanWarBriefInfo::setHasCurrentWar(bool has) {
    if (std::exchange(_hasCurrentWar, has) != has)
        hasCurrentWarChange.dispatch();
}

void ClanWarBriefInfo::setNextWarDefenceEnable(bool enable) {
    if (std::exchange(_nextWarDefenceEnable, enable) != enable)
        nextWarDefenceEnableChange.dispatch();
}

void ClanWarBriefInfo::setArePointsMax(bool max) {
    _arePointsMax = max;
    arePointsMaxChange.dispatch();
}

void ClanWarBriefInfo::setDefendersSetted(bool setted) {
    _defendersSetted = setted;
    defendersSettedChange.dispatch();
}

void ClanWarBriefInfo::setClanWarEnable(bool enable) {
    if (std::exchange(_clanWarEnable, enable) != enable)
        clanWarEnableChange.dispatch();
}

void ClanWarBriefInfo::reset() {
    // A latch that still waits keeps its callers for the next answer.
    for (Expectant* latch : {&_readyInternal, &_ready})
        if (latch->isReady()) {
            latch->destroy();
            *latch = Expectant();
        }
    setClanWarEnable(false);
    setMyTries(0);
    _nextWarTime = _nearestWarEndTime = std::nan("");
    setHasCurrentWar(false);
}

void ClanWarServiceLocal::init() {
    core().commandManager->addNonBlockingRequest(WARLORD_INFO);
    core().commandManager->addNonBlockingRequest(BRIEF_INFO);
}

void ClanWarServiceLocal::reset() {
    auto batch = make<RPCCommandBase>(WARLORD_INFO);
    batch->rpcRequest.writeRequest(RpcRequest(BRIEF_INFO));
    batch->onClientExecute(this, [](RPCCommandBase& command) {
        const auto brief = ClanWarBriefInfoData::parse(command.result().data[BRIEF_INFO]);
        GameModel::player().clan->clanWarData->init(command.body(), brief.value_or(ClanWarBriefInfoData{}));
    });
    executeRPCCommand(batch);
}

namespace {

std::string briefInfoRequest(const ClanWarType& type) {
    return type.addPrefix(ClanWarServiceLocal::BRIEF_INFO);
}

} // namespace

void ClanWarServiceGlobal::init() {
    core().commandManager->addNonBlockingRequest(briefInfoRequest(_model.type));
}

void ClanWarServiceGlobal::reset() {
    auto command = make<RPCCommandBase>(briefInfoRequest(_model.type));
    command->onClientExecute(this, [this](RPCCommandBase& answer) {
        _model.briefInfo->setInfo(ClanWarBriefInfoData::parse(answer.body()));
    });
    executeRPCCommand(command);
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

void ClanWarManager::reset() {
    _local->reset();
    _global->reset();
    _localService->reset();
    _globalService->reset();
    GameModel::player().clan->signal_clanUpdate.add(this, &ClanWarManager::reset);
}

} // namespace velmora
