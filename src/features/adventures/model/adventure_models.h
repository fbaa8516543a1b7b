#pragma once

#include "base/expectant.h"
#include "base/hash_map.h"
#include "base/signal.h"
#include "features/adventures/model/adventure_lib.h"
#include "game/data/item_description.h"

#include <set>

namespace velmora {

class AdventuresService;

enum class AdventureState { WAITING, ACTIVE, COMPLETED };

enum class AdventureActionState { INACTIVE, ACTIVE, READY_TO_FARM, COMPLETED };

std::string_view toString(AdventureActionState state);

/// The player's data of an action, which the action's service makes and fills.
class IAdventureActionPayload : public Object {};

/// The player's state of one action.
class AdventureAction : public Object {
public:
    Signal<AdventureAction&> stateUpdate;

    AdventureAction(const AdventureActionDesc& desc, AdventureId adventureId)
        : desc(&desc), adventureId(adventureId) {}

    const AdventureActionDesc* desc;
    const AdventureId adventureId;

    const AdventureActionId& id() const { return desc->id; }
    const std::string& type() const { return desc->type; }
    AdventureActionState state() const { return _state; }
    IAdventureActionPayload* payload() const { return _payload.get(); }
    template <class T>
    T* payloadAs() const {
        return dynamic_cast<T*>(_payload.get());
    }
    /// Seconds until its phase starts, and until it ends; at least 0.
    int timeToStart() const;
    int timeLeft() const;
    bool phaseRuns() const { return timeToStart() == 0 && timeLeft() > 0; }

    // For the action services.
    void setPayload(Ref<IAdventureActionPayload> payload) { _payload = std::move(payload); }
    /// Signals only a change.
    void setState(AdventureActionState state);
    void dispose() override;

private:
    AdventureActionState _state = AdventureActionState::INACTIVE;
    Ref<IAdventureActionPayload> _payload;
};

class AdventureModel;

/// How far the growing phase has come: the unbroken run of completed actions from its start.
class AdventureGrowingItem : public Object {
public:
    AdventureGrowingItem(const AdventureModel& model, const AdventurePhaseDesc& phase);

    const AdventurePhaseDesc& phase;

    int total() const { return phase.actionsTotal(); }
    int completed() const { return compute()._completed; }
    int keyActionsCompleted() const { return compute()._keyActionsCompleted; }
    AdventureAction* nearestAction() const { return compute()._nearest; }
    const std::vector<const AdventureActionDesc*>& keyActions() const { return _keyActions; }

private:
    const AdventureGrowingItem& compute() const;

    const AdventureModel& _model;
    std::vector<const AdventureActionDesc*> _keyActions;
    mutable int _computedAt = -1;
    mutable int _completed = 0;
    mutable int _keyActionsCompleted = 0;
    mutable AdventureAction* _nearest = nullptr;
};

/// The player's state of one adventure, which follows the server's clock at the boundaries of its phases.
/// Keeps the actions placed in one of the given places (a sector, or a window).
class AdventureActionPlacementFilter {
public:
    AdventureActionPlacementFilter& addPlacement(const std::string& placement);
    bool isCompatible(const AdventureAction& action) const;

private:
    std::set<std::string> _placements;
};

/// Keeps the actions in one of the given states.
class AdventureActionStateFilter {
public:
    AdventureActionStateFilter& addState(AdventureActionState state);
    bool isCompatible(const AdventureAction& action) const;

private:
    std::set<AdventureActionState> _states;
};

/// Keeps the actions that belong to one of the given windows.
class AdventureActionPlacementWindowFilter {
public:
    AdventureActionPlacementWindowFilter& addWindowName(const std::string& name);
    bool isCompatible(const AdventureAction& action) const;

private:
    std::set<std::string> _names;
};

/// Keeps the phases of the given types.
class AdventurePhaseFilter {
public:
    explicit AdventurePhaseFilter(std::set<std::string> types) : _types(std::move(types)) {}
    bool isCompatible(const AdventurePhaseDesc& phase) const;

private:
    const std::set<std::string> _types;
};

class AdventureModel : public Object {
public:
    Signal<AdventureModel&> stateChange;
    Signal<AdventureAction&> actionStateChange;
    Signal<> bestPlaceChange;
    Signal<const AdventurePhaseDesc&> phaseStart;

    AdventureModel(const AdventureDesc& desc, AdventuresService& service);

    const AdventureDesc* desc;

    AdventureId id() const { return desc->id; }
    AdventureState state() const { return _state; }
    /// In the adventure's order of actions.
    const std::vector<Ref<AdventureAction>>& actions() const { return _actions; }
    AdventureAction* getAction(const AdventureActionId& id) const;
    const std::set<AdventureRewardId>& farmedReward() const { return _farmed; }
    int bestPlace() const { return _bestPlace; }
    int actionsChangeCount() const { return _actionsChangeCount; }
    /// Null unless the adventure has a growing phase that it knows.
    AdventureGrowingItem* growingItem();
    IExpectant ready() const { return _ready; }

    int timeToStart() const;
    int timeLeft() const;
    /// Seconds to the next phase boundary; 0 when none lies ahead.
    int nearestUpdateTime() const;

    /// Evaluates the model at the server's time; does nothing before the next boundary.
    void updateState(bool setReady);
    void setFarmedReward(const std::vector<int>& places);
    void addFarmedReward(AdventureRewardId place) { _farmed.insert(place); }
    void setBestPlace(int place);
    void dispose() override;

private:
    void onActionState(AdventureAction& action);

    AdventureState _state = AdventureState::WAITING;
    std::vector<Ref<AdventureAction>> _actions;
    HashMap<AdventureActionId, AdventureAction*> _byId;
    std::set<AdventureRewardId> _farmed;
    int _bestPlace = 0;
    int64_t _nearestUpdateTime = 0;
    std::set<const AdventurePhaseDesc*> _started;
    int _actionsChangeCount = 0;
    Ref<AdventureGrowingItem> _growingItem;
    Expectant _ready;
};

/// Every adventure's model, and the ones that run.
class AdventureModels : public Object {
public:
    Signal<AdventureModel&> start;
    Signal<AdventureModel&> complete;
    Signal<AdventureModel&> add;

    AdventureModels(const AdventuresLib& lib, AdventuresService& service) : _lib(lib), _service(service) {}

    AdventureModel* byId(AdventureId id) const;
    /// Throws for an adventure that has no model yet.
    AdventureModel& get(AdventureId id) const;
    /// The first to have become active of those that are; null when none is.
    AdventureModel* getActive() const;
    const std::vector<AdventureModel*>& getAllActive() const { return _active.values(); }
    std::vector<AdventureModel*> getAll() const;

    /// Null for an id that the static data lacks.
    AdventureModel* getOrInit(AdventureId id);
    /// A model of the adventure's next run in place of the ended one's, which the windows that hold it keep.
    AdventureModel* beginNextRun(AdventureId id);
    void reset();

private:
    void onStateChange(AdventureModel& model);

    const AdventuresLib& _lib;
    AdventuresService& _service;
    OrderedMap<AdventureId, Ref<AdventureModel>> _models;
    HashSet<AdventureModel*> _active;
};

/// Applies an answer of "adventureGetInfo", from its own request or from another command's extra data.
void applyAdventureInfo(AdventureModels& models, AdventuresService& service, const Json& data);

/// The pseudo item that stands for an adventure's points in a reward, under "adventurePoint".
class AdventurePointDescription : public InventoryItemDescription {
public:
    static constexpr std::string_view PARSER_KEY = "adventurePoint";

    explicit AdventurePointDescription(AdventureId id) : adventureId(id) {}

    const AdventureId adventureId;

    std::string getParserKey() const override { return std::string(PARSER_KEY); }
};

class AdventurePointRewardDataParser : public IRewardDataParser {
public:
    explicit AdventurePointRewardDataParser(const AdventuresLib& lib) : _lib(lib) {}

    std::vector<ItemAmount> parse(const Json& raw) const override;
    Ref<InventoryItem> createItem(const InventoryItemDescription* description, int amount) const override;

private:
    const AdventurePointDescription* pointOf(AdventureId id) const;

    const AdventuresLib& _lib;
    mutable std::map<AdventureId, std::unique_ptr<AdventurePointDescription>> _points;
};

} // namespace velmora
