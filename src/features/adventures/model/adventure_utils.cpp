/*
 * Answers questions about adventures from the player's models, the static descriptions and the
 * stored times at which phases were shown. The requirement class plugs into the generic
 * requirements system: it tests a model's state and names the signals that call for a new test.
 * The helper methods keep no results between calls, and those about phases compare start and end
 * times with the server clock each time, so answers can change between two calls around a phase
 * boundary.
 */
#include "features/adventures/model/adventure_utils.h"

#include "base/game_timer.h"
#include "features/adventures/model/action_services.h"
#include "features/adventures/model/adventure_view_manager.h"
#include "features/adventures/model/adventures_manager.h"
#include "features/quests/model/quest_entries.h"
#include "game/core/game_core.h"
#include "game/ui/game_view.h"

namespace velmora {

namespace {

// Null as soon as one link is absent: the quest payload, the player's entry in it, or a
// description of the adventure kind. A non-null result therefore proves that the payload and the
// entry exist.
const QuestAdventureDescription* questOf(const AdventureAction& action) {
    const auto* payload = action.payloadAs<AdventureActionPayloadQuest>();
    PlayerQuestEntry* entry = payload ? payload->getModel() : nullptr;
    return entry ? dynamic_cast<const QuestAdventureDescription*>(entry->desc()) : nullptr;
}

} // namespace

void RequirementAdventureActive::init(AdventureModels& models) {
    // The parser keeps a reference to the models, so they must outlive the registration. A lone
    // object is wrapped into a list of one, and each entry adds a requirement of its own.
    core().requirements->registerType(REQUIRE_TYPE, [&models](Requirements& target, const Json& data) {
        for (const Json& entry : data.isArray() ? data.items() : std::vector<Json>{data})
            target.add(make<RequirementAdventureActive>(models, entry["id"].asInt()));
    });
}

bool RequirementAdventureActive::isCompleted() const {
    const AdventureModel* model = _models.byId(id);
    return model && model->state() == AdventureState::ACTIVE;
}

void RequirementAdventureActive::subscribe(RequirementWatch& watch) const {
    // The start signal is watched in either case, since the model may be absent at this moment; a
    // state signal can be hooked only to a model that exists.
    watch.recheckOn(_models.start);
    if (AdventureModel* model = _models.byId(id))
        watch.recheckOn(model->stateChange);
}

std::vector<const AdventureRewardData*>
AdventureUtils::isModelHaveRattingReward(const AdventureModel& model) const {
    std::vector<const AdventureRewardData*> earned;
    // Without this exit a place of 0 would earn each tier with a positive place, as the test below
    // looks for places no better than the best one. A best place of 3 earns the tiers for 3 and
    // 10, but not the one for 1.
    if (model.bestPlace() == 0)
        return earned;
    for (const AdventureRewardData& tier : model.desc->rewards)
        if (tier.place >= model.bestPlace() && !model.farmedReward().contains(tier.place))
            earned.push_back(&tier);
    return earned;
}

std::vector<const AdventurePhaseDesc*>
AdventureUtils::isModelHaveNewPhase(const AdventureModel& model) const {
    std::vector<const AdventurePhaseDesc*> fresh;
    for (const AdventurePhaseDesc* phase : getActivePhases(model))
        if (view().events->adventure->getPhaseShownTime(phase->id, model.id()) <= 0)
            fresh.push_back(phase);
    return fresh;
}

std::vector<const AdventurePhaseDesc*> AdventureUtils::getActivePhases(const AdventureModel& model) const {
    std::vector<const AdventurePhaseDesc*> running;
    for (const AdventurePhaseDesc* phase : model.desc->phases())
        if (phase->runsAt(serverNow()))
            running.push_back(phase);
    return running;
}

const AdventurePhaseDesc* AdventureUtils::getCurrentPhase(AdventureId adventureId) const {
    const AdventureDesc* adventure = _manager.lib->byId(adventureId);
    const AdventurePhaseDesc* current = nullptr;
    // If phases that started at 100 and 200 both run at 250, the second wins. On equal start times
    // the one listed first stays, because the comparison is strict.
    if (adventure)
        for (const AdventurePhaseDesc* phase : adventure->phases())
            if (phase->runsAt(serverNow()) && (!current || phase->startTime > current->startTime))
                current = phase;
    return current;
}

int AdventureUtils::getPhaseTimeLeft(AdventurePhaseId phaseId, AdventureId adventureId) const {
    const AdventureDesc* adventure = _manager.lib->byId(adventureId);
    const AdventurePhaseDesc* phase = adventure ? adventure->getPhase(phaseId) : nullptr;
    const int64_t time = serverNow();
    if (!phase || phase->endTime <= time)
        return 0;
    int64_t until = phase->endTime;
    // At time 100, for a phase ending at 400 with others starting at 250 and 300, the limit drops
    // to 250 and the result is 150.
    for (const AdventurePhaseDesc* other : adventure->phases())
        if (other->startTime > time && other->startTime < until)
            until = other->startTime;
    return static_cast<int>(until - time);
}

AdventureModel* AdventureUtils::getModelByCoin(const CoinDescription*) const {
    return _manager.model->getActive();
}

bool AdventureUtils::isSectorNext(const std::vector<AdventureAction*>& sectorActions) const {
    const AdventureModel* active = _manager.model->getActive();
    if (!active)
        return false;
    for (const AdventureAction* action : sectorActions) {
        const QuestAdventureDescription* quest = questOf(*action);
        if (!quest)
            continue;
        for (const Ref<AdventureAction>& other : active->actions()) {
            // Orders are compared within one phase only: a sector quest of order 4 looks for order
            // 3 among the active adventure's actions of the same phase.
            if (other->desc->phase() != action->desc->phase())
                continue;
            const QuestAdventureDescription* previous = questOf(*other);
            const auto* payload = other->payloadAs<AdventureActionPayloadQuest>();
            PlayerQuestEntry* entry = payload ? payload->getModel() : nullptr;
            // Testing previous first also guards the entry, which is non-null whenever questOf
            // found a description.
            if (previous && previous->chainOrder == quest->chainOrder - 1 && entry->ready().isReady() &&
                entry->available())
                return true;
        }
    }
    return false;
}

} // namespace velmora
