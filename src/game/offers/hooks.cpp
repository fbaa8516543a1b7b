/*
 * Brings on-screen objects and listening offers together in whichever order they arrive: a new
 * listener is given the objects already registered, and a new object is dispatched to the current
 * listeners. Spots refer to their objects weakly, so entries whose object has gone are dropped
 * before the list is used.
 */
#include "game/offers/hooks.h"

#include "game/offers/player_offers.h"
#include "game/player/game_model.h"
#include "game/player/player.h"

namespace velmora {

void SpecialOfferDisplayObjectHook::add(const Listener& listener) {
    _signal.add(listener);
    forgetGone();
    // Loops over a copy, because a listener may register or unregister objects and so change the
    // list under the loop.
    for (const OfferSpot& spot : std::vector(_spots))
        listener(spot);
}

void SpecialOfferDisplayObjectHook::registerObject(const OfferSpot& spot) {
    if (!spot.holder)
        return;
    // Drops an earlier entry of the same holder, so registering twice leaves one spot, though
    // listeners are called again.
    unregister(spot);
    _spots.push_back(spot);
    _signal.dispatch(spot);
}

void SpecialOfferDisplayObjectHook::unregister(const OfferSpot& spot) {
    forgetGone();
    std::erase_if(_spots, [&](const OfferSpot& other) { return other.holder.get() == spot.holder.get(); });
}

// What is still on the screen stays: a new login within the running game keeps the town, whose chest and
// resource panel register only as they are built.
void SpecialOfferDisplayObjectHook::reset() {
    _signal.clear();
    forgetGone();
}

// Nothing calls this when an object goes; its entry lingers until the next add, registration,
// unregistration or reset.
void SpecialOfferDisplayObjectHook::forgetGone() {
    std::erase_if(_spots, [](const OfferSpot& spot) {
        return !spot.holder || !spot.graphics || spot.graphics->isDisposed();
    });
}

void PlayerSpecialOfferHooks::reset() {
    for (SignalBase* signal :
         std::initializer_list<SignalBase*>{&missionDrop, &billings, &billingBenefits, &billingResult,
                                            &billingsSideBarValueObjects, &townChestFullscreenPopupClip})
        signal->clear();
    homeScreenCampaign.reset();
    for (auto* hook : {&billingSideBarIcon, &homeScreenChest, &resourcePanel, &bundlePopupSpecialOffer,
                       &chestPopupChestIcon})
        hook->reset();
}

PlayerSpecialOfferHooks& offerHooks() {
    return GameModel::player().specialOffer->hooks;
}

} // namespace velmora
