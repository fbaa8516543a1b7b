/*
 * Keeps the player's state of the adventures and moves it by the server's data and clock.
 * applyAdventureInfo gets or makes a model, has the service fill the actions' payloads, then lets
 * updateState evaluate the phases' dates. Changes travel upwards by signals: an action tells its
 * model, which counts the change and passes it on, and a model tells AdventureModels, which
 * maintains the active set and announces starts and completions.
 */
#include "features/adventures/model/adventure_models.h"

#include "base/collections.h"
#include "base/game_timer.h"
#include "base/logger.h"
#include "base/strings.h"
#include "base/tree_map.h"
#include "features/adventures/model/adventures_service.h"

namespace velmora {

std::string_view toString(AdventureActionState state) {
    switch (state) {
    case AdventureActionState::ACTIVE: return "active";
    case AdventureActionState::READY_TO_FARM: return "readyToFarm";
    case AdventureActionState::COMPLETED: return "completed";
    case AdventureActionState::INACTIVE: break;
    }
    return "inactive";
}

AdventureActionPlacementFilter& AdventureActionPlacementFilter::addPlacement(const std::string& placement) {
    _placements.insert(placement);
    return *this;
}

// A filter without placements matches nothing; an action that is placed nowhere matches only if
// the empty string was added.
bool AdventureActionPlacementFilter::isCompatible(const AdventureAction& action) const {
    return _placements.contains(action.desc->placement);
}

AdventureActionStateFilter& AdventureActionStateFilter::addState(AdventureActionState state) {
    _states.insert(state);
    return *this;
}

bool AdventureActionStateFilter::isCompatible(const AdventureAction& action) const {
    return _states.contains(action.state());
}

AdventureActionPlacementWindowFilter&
AdventureActionPlacementWindowFilter::addWindowName(const std::string& name) {
    _names.insert(name);
    return *this;
}

// On a sector, windowName is the window that the action opens, so this filter alone lets such
// actions through too.
bool AdventureActionPlacementWindowFilter::isCompatible(const AdventureAction& action) const {
    return _names.contains(action.desc->windowName);
}

bool AdventurePhaseFilter::isCompatible(const AdventurePhaseDesc& phase) const {
    return _types.contains(phase.type);
}

int AdventureAction::timeToStart() const {
    return secondsUntil(desc->phase()->startTime);
}

int AdventureAction::timeLeft() const {
    return secondsUntil(desc->phase()->endTime);
}

void AdventureAction::setState(AdventureActionState state) {
    if (state == _state)
        return;
    _state = state;
    stateUpdate.dispatch(*this);
}

void AdventureAction::dispose() {
    _payload = nullptr;
    stateUpdate.clear();
    Object::dispose();
}

AdventureGrowingItem::AdventureGrowingItem(const AdventureModel& model,
                                           const AdventurePhaseDesc& growingPhase)
    : phase(growingPhase), _model(model) {
    for (const AdventureActionDesc* action : phase.actions())
        if (!action->hidden)
            _keyActions.push_back(action);
}

// Recounts only when the model's change counter has moved; -1 in _computedAt makes the first call
// count. With the states completed, completed but hidden, active, completed, it finds 2 completed,
// 1 key action and the third as nearest, since the fourth lies behind the gap. When all are
// completed, nearest is null.
const AdventureGrowingItem& AdventureGrowingItem::compute() const {
    if (_computedAt == _model.actionsChangeCount())
        return *this;
    _computedAt = _model.actionsChangeCount();
    _completed = _keyActionsCompleted = 0;
    _nearest = nullptr;
    for (const AdventureActionDesc* desc : phase.actions()) {
        AdventureAction* action = _model.getAction(desc->id);
        if (!action || action->state() != AdventureActionState::COMPLETED) {
            _nearest = action;
            break;
        }
        ++_completed;
        if (!desc->hidden)
            ++_keyActionsCompleted;
    }
    return *this;
}

AdventureModel::AdventureModel(const AdventureDesc& description, AdventuresService& service)
    : desc(&description) {
    for (const AdventureActionDesc* actionDesc : desc->actions()) {
        const auto action = make<AdventureAction>(*actionDesc, desc->id);
        // Comes before the subscription, so a state set while the payload is made neither raises
        // the change counter nor signals.
        service.initPayload(*action);
        action->stateUpdate.add(this, &AdventureModel::onActionState);
        _byId.put(action->id(), action.get());
        _actions.push_back(action);
    }
}

void AdventureModel::onActionState(AdventureAction& action) {
    // Raised first, because a listener that asks the growing item would otherwise get the counts
    // from before this change.
    ++_actionsChangeCount;
    actionStateChange.dispatch(action);
}

AdventureAction* AdventureModel::getAction(const AdventureActionId& actionId) const {
    AdventureAction* const* found = _byId.get(actionId);
    return found ? *found : nullptr;
}

AdventureGrowingItem* AdventureModel::growingItem() {
    if (!_growingItem && desc && desc->growingPhaseId)
        if (const AdventurePhaseDesc* phase = desc->getPhase(*desc->growingPhaseId))
            _growingItem = make<AdventureGrowingItem>(*this, *phase);
    return _growingItem.get();
}

int AdventureModel::timeToStart() const {
    return _state == AdventureState::WAITING ? secondsUntil(desc->startTime) : 0;
}

int AdventureModel::timeLeft() const {
    return secondsUntil(desc->endTime);
}

int AdventureModel::nearestUpdateTime() const {
    return _nearestUpdateTime > 0 ? secondsUntil(_nearestUpdateTime) : 0;
}

// With phases of 100 to 200 and 200 to 300, a call at 150 announces the first and sets the next
// boundary to 200; calls until then return at once. From 300 on no boundary is left and each call
// evaluates anew, but _started and the comparison with _state keep signals from repeating. A phase
// that begins and ends between two calls is not announced.
void AdventureModel::updateState(bool setReady) {
    const int64_t now = serverNow();
    if (_nearestUpdateTime > now)
        return;
    _nearestUpdateTime = 0;
    TreeMap<int64_t, int64_t> boundaries;
    for (const AdventurePhaseDesc* phase : desc->phases()) {
        boundaries[phase->startTime] = phase->startTime;
        boundaries[phase->endTime] = phase->endTime;
        if (phase->runsAt(now) && _started.insert(phase).second)
            phaseStart.dispatch(*phase);
    }
    if (const std::optional<int64_t> next = boundaries.higherKey(now))
        _nearestUpdateTime = *next;
    // Goes by the whole adventure's dates, so a pause between phases still counts as active. With
    // an end of 300, 299 is active and 300 is completed.
    const AdventureState state = desc->startTime <= now && now < desc->endTime ? AdventureState::ACTIVE
                                 : desc->endTime <= now                        ? AdventureState::COMPLETED
                                                                               : AdventureState::WAITING;
    if (state != _state) {
        _state = state;
        stateChange.dispatch(*this);
    }
    if (setReady)
        _ready.setReady();
}

void AdventureModel::setFarmedReward(const std::vector<int>& places) {
    // Replaces the whole set, so places added by addFarmedReward stay only if the list has them
    // too.
    _farmed = {places.begin(), places.end()};
}

void AdventureModel::setBestPlace(int place) {
    _bestPlace = place;
    bestPlaceChange.dispatch();
}

void AdventureModel::dispose() {
    for (const Ref<AdventureAction>& action : _actions)
        action->dispose();
    _actions.clear();
    _byId.clear();
    stateChange.clear();
    actionStateChange.clear();
    bestPlaceChange.clear();
    phaseStart.clear();
    _ready.destroy();
    _farmed.clear();
    _growingItem = nullptr;
    Object::dispose();
}

AdventureModel* AdventureModels::byId(AdventureId id) const {
    const Ref<AdventureModel>* found = _models.get(id);
    return found ? found->get() : nullptr;
}

AdventureModel& AdventureModels::get(AdventureId id) const {
    AdventureModel* model = byId(id);
    ensure(model, concat("no model of adventure ", id));
    return *model;
}

AdventureModel* AdventureModels::getActive() const {
    return _active.empty() ? nullptr : _active.values().front();
}

std::vector<AdventureModel*> AdventureModels::getAll() const {
    return mapped(_models, [](const auto& entry) { return entry.second.get(); });
}

AdventureModel* AdventureModels::getOrInit(AdventureId id) {
    if (AdventureModel* model = byId(id))
        return model;
    const AdventureDesc* desc = _lib.byId(id);
    if (!desc)
        return nullptr;
    const auto model = make<AdventureModel>(*desc, _service);
    // Filed and subscribed to before the signal, so that listeners of add can look the model up.
    // It is still WAITING; the caller has to run updateState.
    _models.put(id, model);
    model->stateChange.add(this, &AdventureModels::onStateChange);
    add.dispatch(*model);
    return model.get();
}

AdventureModel* AdventureModels::beginNextRun(AdventureId id) {
    if (AdventureModel* ended = byId(id)) {
        // Has to leave the active set before _models lets go of it, which may free it. It is
        // unsubscribed but not disposed, since windows may still hold it.
        _active.remove(ended);
        ended->stateChange.removeAll(this);
        _models.remove(id);
    }
    return getOrInit(id);
}

// The active set changes before either signal, so listeners see it current. A model first
// evaluated after its end goes straight to COMPLETED and signals complete without a start.
void AdventureModels::onStateChange(AdventureModel& model) {
    if (model.state() == AdventureState::ACTIVE && _active.add(&model))
        start.dispatch(model);
    else if (model.state() == AdventureState::COMPLETED) {
        _active.remove(&model);
        complete.dispatch(model);
    }
}

// Disposing clears each model's stateChange, so no completion is signalled; the listeners of
// start, complete and add stay.
void AdventureModels::reset() {
    _active.clear();
    for (auto& [id, model] : _models)
        model->dispose();
    _models.clear();
}

void applyAdventureInfo(AdventureModels& models, AdventuresService& service, const Json& data) {
    if (!data.hasValue())
        return;
    AdventureModel* model = models.getOrInit(data["id"].asInt());
    // An adventure that the static data lacks has nothing to show.
    if (!model)
        return;
    for (const Json& entry : data["actions"].items()) {
        const std::string type = entry["type"].asString();
        const Json payload = entry["payload"];
        const std::string id = service.getId(type, payload);
        // The type "quest" with the id "301" looks up the action "quest_301".
        service.applyPayload(model->getAction(adventureActionId(type, id)), payload);
    }
    model->setFarmedReward(data["farmedRewards"].asInts());
    model->setBestPlace(data["bestPlace"].asInt());
    // Comes last, so that listeners of the start and phase signals find this answer's payloads,
    // farmed places and best place already set.
    model->updateState(true);
}

// Makes one description per id on first use and owns it, so equal ids yield the same pointer,
// valid as long as the parser lives.
const AdventurePointDescription* AdventurePointRewardDataParser::pointOf(AdventureId id) const {
    std::unique_ptr<AdventurePointDescription>& point = _points[id];
    if (!point)
        point = std::make_unique<AdventurePointDescription>(id);
    return point.get();
}

// The keys are adventure ids as text: {"7": 50} becomes 50 points of adventure 7.
std::vector<ItemAmount> AdventurePointRewardDataParser::parse(const Json& raw) const {
    std::vector<ItemAmount> amounts;
    for (const auto& [id, amount] : raw.members())
        amounts.push_back({pointOf(Json(id).asInt()), amount.asInt()});
    return amounts;
}

Ref<InventoryItem> AdventurePointRewardDataParser::createItem(const InventoryItemDescription* description,
                                                              int amount) const {
    // The cast checks nothing, so the description has to be of the kind that pointOf makes.
    const auto* point = static_cast<const AdventurePointDescription*>(description);
    const AdventureDesc* adventure = _lib.byId(point->adventureId);
    // Points of an adventure that has no item of its own show as themselves.
    return make<InventoryItem>(
        adventure && adventure->adventurePointType ? adventure->adventurePointType : description, amount);
}

} // namespace velmora
