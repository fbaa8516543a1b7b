#pragma once

#include "base/signal.h"
#include "game/offers/offer_models.h"

namespace velmora {

/// The place of an offer among its group's: still to come, running, or over.
enum class OfferIconState { HIDDEN, OPEN, DISABLED };

/// One offer's icon in a group window.
class OfferIconValueObject : public Object {
public:
    Signal<> stateUpdate;

    OfferIconValueObject(SpecialOfferModel& offer, int offerIndex, OfferIconState state)
        : offer(&offer), offerIndex(offerIndex), _state(state) {}

    const WeakRef<SpecialOfferModel> offer;
    /// From 1.
    const int offerIndex;
    OfferIconState state() const { return _state; }
    /// Fires `stateUpdate` only for a new state.
    void setState(OfferIconState state) {
        if (_state == state)
            return;
        _state = state;
        stateUpdate.dispatch();
    }

private:
    OfferIconState _state;
};

} // namespace velmora
