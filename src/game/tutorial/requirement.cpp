/*
 * Answers from the tutorial's flags whether a chain is complete, and otherwise has a listener
 * complete the watch when the chain's event fires.
 */
#include "game/tutorial/requirement.h"

#include "game/tutorial/tutorial.h"

namespace velmora {

namespace {

/// Completes a watch when the chain's "chainComplete" fires.
class ChainCompleteListener : public Object, public ITutorialConditionListener {
public:
    explicit ChainCompleteListener(RequirementWatch& watch) : _watch(&watch) {}

    void triggerCondition(TutorialCondition&) override {
        if (RequirementWatch* watch = _watch.get())
            watch->complete();
    }

private:
    // Weak, because the watch keeps this listener; a strong reference back would form a cycle.
    WeakRef<RequirementWatch> _watch;
};

} // namespace

bool TutorialRequirement::isCompleted() const {
    return Tutorial::flags().checkChainComplete(_chain);
}

void TutorialRequirement::subscribe(RequirementWatch& watch) const {
    // A chain that is already complete settles the watch here, without waiting for an event.
    if (isCompleted())
        return watch.complete();
    const auto listener = make<ChainCompleteListener>(watch);
    const auto condition = make<TutorialLibCondition>(TutorialEvents::CHAIN_COMPLETE, _chain);
    condition->listener = listener.get();
    Tutorial::events().addCondition(condition);
    watch.keep(listener);
}

} // namespace velmora
