/*
 * Adds the sale's prices under the offer's id once the base class has started, and removes them by
 * that id before it stops.
 */
#include "game/offers/cost_replace_offer.h"

#include "game/offers/cost_replace.h"

namespace velmora {

void PlayerSpecialOfferCostReplace::start(PlayerSpecialOfferData& data) {
    PlayerSpecialOfferWithTimer::start(data);
    data.costReplace->addModifier(id(), offerData());
}

void PlayerSpecialOfferCostReplace::stop(PlayerSpecialOfferData& data) {
    data.costReplace->removeModifier(id());
    PlayerSpecialOfferWithTimer::stop(data);
}

} // namespace velmora
