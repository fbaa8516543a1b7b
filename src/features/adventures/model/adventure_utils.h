#pragma once

#include "features/adventures/model/adventure_models.h"
#include "game/requirements/requirements.h"

namespace velmora {

class AdventuresManager;
class CoinDescription;

/// Met while the adventure of its id is active: {"adventure": {"id": 7}} or a list of such objects.
class RequirementAdventureActive : public IRequirement {
public:
    static constexpr RequireType REQUIRE_TYPE = "adventure";

    RequirementAdventureActive(AdventureModels& models, AdventureId id) : id(id), _models(models) {}

    /// Registers the type with the requirements.
    static void init(AdventureModels& models);

    const AdventureId id;

    RequireType type() const override { return REQUIRE_TYPE; }
    std::string parameters() const override { return std::to_string(id); }
    bool isCompleted() const override;
    void subscribe(RequirementWatch& watch) const override;

private:
    AdventureModels& _models;
};

/// Questions about the adventures that their windows ask.
class AdventureUtils : public Object {
public:
    explicit AdventureUtils(AdventuresManager& manager) : _manager(manager) {}

    /// The prizes earned and not taken, by ascending place.
    std::vector<const AdventureRewardData*> isModelHaveRattingReward(const AdventureModel& model) const;
    /// The running phases that were never shown.
    std::vector<const AdventurePhaseDesc*> isModelHaveNewPhase(const AdventureModel& model) const;
    std::vector<const AdventurePhaseDesc*> getActivePhases(const AdventureModel& model) const;
    /// The running phase that started last; null when none runs.
    const AdventurePhaseDesc* getCurrentPhase(AdventureId adventureId) const;
    /// Until the phase ends or a later one starts.
    int getPhaseTimeLeft(AdventurePhaseId phaseId, AdventureId adventureId) const;
    AdventureModel* getModelByCoin(const CoinDescription* coin) const;
    /// Whether one of the quests is the next of a chain whose previous quest the player is doing.
    bool isSectorNext(const std::vector<AdventureAction*>& sectorActions) const;

private:
    AdventuresManager& _manager;
};

} // namespace velmora
