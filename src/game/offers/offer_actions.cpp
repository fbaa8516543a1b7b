/*
 * Makes an offer's action by its type and keeps at most one running per type, from executeAction
 * until the action is ready or reset disposes it.
 */
#include "game/offers/offer_actions.h"

namespace velmora {

IExpectant SpecialOfferAction::ready() {
    if (!_ready)
        _ready.emplace();
    return *_ready;
}

void SpecialOfferAction::complete() {
    if (_ready)
        _ready->setReady();
}

Ref<SpecialOfferAction> SpecialOfferActions::getAction(const OfferType* type) const {
    const auto found = _types.find(type);
    if (found == _types.end())
        return nullptr;
    Ref<SpecialOfferAction> action = found->second();
    action->setOfferType(type);
    return action;
}

bool SpecialOfferActions::executeAction(const Ref<SpecialOfferAction>& action) {
    const OfferType* type = action->offerType();
    if (_running.contains(type))
        return false;
    _running[type] = action;
    // Forgotten before the action's other waiters hear of it, so that they may start the next one.
    action->ready().isReady(this, [this, type, raw = action.get()] {
        if (const auto found = _running.find(type); found != _running.end() && found->second.get() == raw)
            _running.erase(found);
    });
    // Comes last: ready() above has already made the state that complete() sets, so an action that
    // completes inside execute() still leaves _running.
    action->execute();
    return true;
}

void SpecialOfferActions::reset() {
    for (const auto& [type, action] : std::exchange(_running, {}))
        action->dispose();
}

} // namespace velmora
