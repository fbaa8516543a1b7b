/*
 * Turns the static raid data into bosses and stages, and moves the clan's raids and their stages
 * through waiting, active and completed by the server clock. RaidsLib owns the descriptions;
 * RaidStage and RaidModel refer to them and add what changes: boss, tries, state and figures.
 * RaidModel::updateState compares the clock with the stage times, sets the stage states, then the
 * raid's own, and signals what changed. RaidModels hears a raid's change and passes it on as start
 * or complete. RaidsLib::init has to run before a RaidModel is built, because the model takes its
 * stages and limits from the library once.
 */
#include "features/raids/model/raids.h"

#include "base/game_timer.h"
#include "base/logger.h"
#include "base/scheduler.h"
#include "base/tree_map.h"
#include "features/battles/model/battle_storages.h"
#include "features/boss/model/boss_description.h"
#include "features/raids/model/raids_manager.h"
#include "game/assets/asset_storage.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/player/user_info.h"

#include <algorithm>
#include <climits>

namespace velmora {

namespace {

constexpr Logger logger("features.raids::RaidModel");

template <class T>
void removeFrom(std::vector<T*>& list, T* value) {
    std::erase(list, value);
}

} // namespace

std::string_view toString(RaidState state) {
    switch (state) {
    case RaidState::ACTIVE: return "active";
    case RaidState::COMPLETED: return "completed";
    case RaidState::WAITING: break;
    }
    return "waiting";
}

const RaidStartBattleErrorCode* RaidStartBattleErrorCode::valueOf(const std::string& text) {
    return interned<RaidStartBattleErrorCode>(text);
}

// Goes through valueOf, so that a code read from a server reply is the same instance and can be
// compared by address.
const RaidStartBattleErrorCode* RaidStartBattleErrorCode::BLOCKED() {
    return valueOf("blocked");
}

const RaidStartBattleErrorCode* RaidStartBattleErrorCode::DEFEATED() {
    return valueOf("defeated");
}

RaidStageDesc::RaidStageDesc(const Json& raw)
    : id(RaidStageId::valueOf(raw["id"].asInt())),
      raidId(RaidId::valueOf(raw["raidId"].asInt())),
      bossId(RaidBossId::valueOf(raw["stageData"]["raidboss"].asInt())),
      startTime(raw["startDate"].asInt64()),
      endTime(raw["endDate"].asInt64()),
      tries(raw["attack"].asInt()),
      reward(raw["battleReward"]) {
    if (const Json bg = raw["clientData"]["bgData"]; bg.hasValue())
        bgData = PopupBgData{AssetStorage::rsx().getByName(bg["asset"].asString()), bg["clipName"].asString(),
                             bg["mirror"].asBool()};
}

RaidsLib::RaidsLib() = default;
RaidsLib::~RaidsLib() = default;

// Bosses are read before stages, because each stage looks up its boss by id as it is read.
void RaidsLib::init(const Json& libData) {
    const Json section = libData["raid"];
    for (const Json& raw : section["boss"].items()) {
        // The maps keep bare pointers; these stay valid while the vector grows, since each boss
        // has its own allocation.
        const auto& boss = _bosses.emplace_back(std::make_unique<BossDescription>(raw));
        _byId[boss->id] = boss.get();
        _byUnit[boss->heroId] = boss.get();
    }
    for (const Json& raw : section["stage"].items()) {
        const auto stage = make<RaidStageDesc>(raw);
        stage->boss = getById(stage->bossId->alias);
        // A stage without a boss to fight is left out.
        if (!stage->boss || !stage->boss->battleStats)
            continue;
        // A later stage with a known id replaces the earlier one and goes to the end of the list.
        std::erase_if(_stages, [&](const Ref<RaidStageDesc>& known) { return known->id == stage->id; });
        _stages.push_back(stage);
        if (std::ranges::find(_raids, stage->raidId) == _raids.end())
            _raids.push_back(stage->raidId);
    }
    _ready.setReady();
}

// Changes the descriptions in place; a stage with either date missing keeps both its old times. A
// RaidModel has copied its raid's limits when built, so after a true result the models must be
// built anew, as RaidsManager::updateStageTimes does.
bool RaidsLib::updateStageTimes(const Json& section) {
    bool changed = false;
    for (const Ref<RaidStageDesc>& stage : _stages) {
        const Json times = section["stage"][stage->id->toString()];
        if (!times.has("startDate") || !times.has("endDate"))
            continue;
        const int64_t start = times["startDate"].asInt64();
        const int64_t end = times["endDate"].asInt64();
        changed = changed || start != stage->startTime || end != stage->endTime;
        stage->startTime = start;
        stage->endTime = end;
    }
    return changed;
}

const BossDescription* RaidsLib::getById(int id) const {
    const auto found = _byId.find(id);
    return found == _byId.end() ? nullptr : found->second;
}

const BossDescription* RaidsLib::getByUnitId(int id) const {
    const auto found = _byUnit.find(id);
    return found == _byUnit.end() ? nullptr : found->second;
}

std::vector<const RaidStageDesc*> RaidsLib::getRaidStages(const RaidId* raidId) const {
    std::vector<const RaidStageDesc*> stages;
    for (const Ref<RaidStageDesc>& stage : _stages)
        if (stage->raidId == raidId)
            stages.push_back(stage);
    return stages;
}

const RaidStageDesc* RaidsLib::getStage(const RaidStageId* stageId) const {
    const auto found =
        std::ranges::find(_stages, stageId, [](const Ref<RaidStageDesc>& stage) { return stage->id; });
    return found == _stages.end() ? nullptr : found->get();
}

const battle::BattleConfig* RaidsLib::battleConfig() const {
    const MechanicDescription* raid = DataStorage::mechanic().getByType(MECHANIC_ID);
    return raid ? DataStorage::battleConfig().getByName(raid->battleConfig) : nullptr;
}

// Stages

RaidStage::RaidStage(const RaidStageDesc& description)
    : id(description.id), raidId(description.raidId), desc(description), _tries(description.tries) {
    if (auto boss = UnitSourceData::createFromBossDescription(*description.boss))
        _boss = std::move(*boss);
}

bool RaidStage::bossDead() const {
    return _boss.state && (_boss.state->isDead || _boss.state->hp <= 0);
}

void RaidStage::updateBoss(const Json& record) {
    _boss.parse(record);
    bossUpdate.dispatch();
}

void RaidStage::setTries(int tries) {
    if (std::exchange(_tries, tries) != tries)
        triesChange.dispatch();
}

// Gives whether the state changed, which RaidModel::updateState gathers. A new stage is already
// WAITING, so setting that first signals nothing.
bool RaidStage::setState(RaidStageState state) {
    if (_state == state)
        return false;
    _state = state;
    stateChange.dispatch(id);
    return true;
}

void RaidStage::dispose() {
    bossUpdate.clear();
    triesChange.clear();
    stateChange.clear();
    startBattleError.clear();
    _stats.clear();
    Object::dispose();
}

// Raids

RaidModel::RaidModel(const RaidId* raidId) : id(raidId), _start(INT_MAX), _end(INT_MIN) {
    // The raid runs from its earliest start to its latest end: stages of 100 to 200 and 300 to 400
    // give 100 to 400, so at 250 the raid is active while getActive gives null.
    for (const RaidStageDesc* desc : core().raids->lib().getRaidStages(raidId)) {
        _stages.push_back(make<RaidStage>(*desc));
        _start = std::min(_start, desc->startTime);
        _end = std::max(_end, desc->endTime);
    }
}

RaidStage* RaidModel::getStage(const RaidStageId* stageId) const {
    const auto found =
        std::ranges::find(_stages, stageId, [](const Ref<RaidStage>& stage) { return stage->id; });
    return found == _stages.end() ? nullptr : found->get();
}

int64_t RaidModel::timeToStart() const {
    return _state == RaidState::WAITING ? std::max<int64_t>(_start - serverNow(), 0) : 0;
}

int64_t RaidModel::timeLeft() const {
    return std::max<int64_t>(_end - serverNow(), 0);
}

int64_t RaidModel::nearestUpdateTime() const {
    return std::max<int64_t>(_nextChange - serverNow(), 0);
}

// Does nothing before the next boundary unless setReady forces it. _nextChange starts at 0, so the
// first call goes through. A start belongs to its stage and an end doesn't: with stages of 100 to
// 200 and 200 to 300, at 200 the first is completed, the second active, and the next change is at
// 300.
void RaidModel::updateState(bool setReady) {
    const int64_t time = serverNow();
    if (_nextChange > time && !setReady)
        return;
    _nextChange = 0;
    bool changed = false;
    TreeMap<int64_t, int64_t> boundaries;
    for (const Ref<RaidStage>& stage : _stages) {
        boundaries[stage->desc.startTime] = stage->desc.startTime;
        boundaries[stage->desc.endTime] = stage->desc.endTime;
        if (stage->desc.startTime > time) {
            removeFrom(_active, stage.get());
            // setState stands before changed in the condition so that it runs even when an earlier
            // stage has already changed.
            changed = stage->setState(RaidStageState::WAITING) || changed;
        } else if (stage->desc.endTime <= time) {
            removeFrom(_active, stage.get());
            changed = stage->setState(RaidStageState::COMPLETED) || changed;
        } else {
            changed = stage->setState(RaidStageState::ACTIVE) || changed;
            if (std::ranges::find(_active, stage.get()) == _active.end())
                _active.push_back(stage.get());
            // A forced update can meet a running stage again; _started lets stageStart go out once
            // for each stage in the life of the model.
            if (std::ranges::find(_started, stage->id) == _started.end()) {
                _started.push_back(stage->id);
                stageStart.dispatch(stage->id);
            }
        }
    }
    _nextChange = boundaries.higherKey(time).value_or(0);
    const RaidState state = _start <= time && time < _end ? RaidState::ACTIVE
                            : _end <= time                ? RaidState::COMPLETED
                                                          : RaidState::WAITING;
    if (changed)
        stageStateChange.dispatch();
    if (std::exchange(_state, state) != state) {
        logger.debug(concat("raid ", id->toString(), " is ", toString(state)));
        stateChange.dispatch(*this);
    }
    // CommandClanRaidGetAll passes true once it has applied the server's records; the controller's
    // clock updates pass false and leave the latch alone.
    if (setReady)
        _ready.setReady();
}

bool RaidModel::getStatValid() const {
    return double(Scheduler::instance().now()) < _validUntil;
}

// With the scheduler at 1000000, true makes the figures valid until 1180000; false sets 0, which
// makes the next reading ask again.
void RaidModel::setStatValid(bool valid) {
    _validUntil = valid ? double(Scheduler::instance().now()) + VALIDATE_TIME : 0;
}

void RaidModel::askForStat() {
    if (!getStatValid())
        validateStat.dispatch(*this);
}

// Doesn't wait: an out-of-date reading dispatches validateStat and returns the old figures at
// once; the new ones are announced by statUpdate.
const RaidStats& RaidModel::getStat() {
    askForStat();
    return _stats;
}

const RaidStats& RaidModel::getStageStat(const RaidStageId* stageId) {
    askForStat();
    static const RaidStats none;
    RaidStage* stage = getStage(stageId);
    return stage ? stage->stats() : none;
}

// CommandClanGetRaidStat::updateRaidStat takes a user without a row here for someone outside the
// clan, so each member needs one even with no tries.
void RaidModel::resetStat(const std::vector<Ref<UserInfo>>& users) {
    _stats.clear();
    for (const Ref<RaidStage>& stage : _stages)
        stage->stats().clear();
    for (const Ref<UserInfo>& user : users) {
        _stats[user->uid()] = RaidStat{user};
        for (const Ref<RaidStage>& stage : _stages)
            stage->stats()[user->uid()] = RaidStat{user};
    }
}

void RaidModel::dispose() {
    for (const Ref<RaidStage>& stage : _stages)
        stage->dispose();
    _stages.clear();
    _active.clear();
    stateChange.clear();
    stageStart.clear();
    stageStateChange.clear();
    validateStat.clear();
    statUpdate.clear();
    _ready.destroy();
    _statReady.destroy();
    _stats.clear();
    Object::dispose();
}

// The collection

RaidModel* RaidModels::getById(const RaidId* raidId) const {
    const auto found =
        std::ranges::find(_models, raidId, [](const Ref<RaidModel>& model) { return model->id; });
    return found == _models.end() ? nullptr : found->get();
}

RaidModel& RaidModels::getOrInit(const RaidId* raidId) {
    if (RaidModel* model = getById(raidId))
        return *model;
    const auto model = make<RaidModel>(raidId);
    // Subscribed before the first updateState, or the start of a raid that is already running
    // would be missed.
    model->stateChange.add(this, &RaidModels::onStateChange);
    _models.push_back(model);
    return *model;
}

void RaidModels::onStateChange(RaidModel& model) {
    if (model.state() == RaidState::ACTIVE) {
        if (std::ranges::find(_active, &model) == _active.end())
            _active.push_back(&model);
        start.dispatch(model);
    } else if (model.state() == RaidState::COMPLETED) {
        removeFrom(_active, &model);
        complete.dispatch(model);
    }
}

void RaidModels::reset() {
    _active.clear();
    // _models is emptied before the models are disposed of, so a lookup during disposal finds
    // none. The start and complete signals keep their listeners for the next set of raids.
    for (const Ref<RaidModel>& model : std::exchange(_models, {}))
        model->dispose();
}

} // namespace velmora
