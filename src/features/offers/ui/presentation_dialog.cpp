/*
 * Picks one offer whose presentation is due and opens its window through the navigator. The pick
 * made in `isReadyToShow` is kept for `showDialog`, so the two are called in that order.
 */
#include "features/offers/ui/presentation_dialog.h"

#include "features/adventures/model/adventure_view_manager.h"
#include "game/core/game_core.h"
#include "game/offers/offer_manager.h"
#include "game/offers/offer_models.h"
#include "game/offers/player_offers.h"
#include "game/offers/presentations.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"

namespace velmora {

namespace {

SpecialOffersModel& model() {
    return core().events->specialOffer->model();
}

} // namespace

StartupDialogController_SpecialOffer::StartupDialogController_SpecialOffer(const Json& payload) {
    for (int id : payload["included"].asInts())
        _included.insert(id);
    for (int id : payload["excluded"].asInts())
        _excluded.insert(id);
}

IExpectant StartupDialogController_SpecialOffer::ready() {
    return model().ready();
}

bool StartupDialogController_SpecialOffer::qualifies(const SpecialOfferModel& offer) const {
    const OfferLibItem& desc = offer.desc();
    // Exclusion wins over inclusion: with 5 and 7 included and 7 excluded, only 5 can pass.
    if (!_included.contains(offer.id()) || _excluded.contains(offer.id()) || !offer.ready().isReady() ||
        offer.completed() || offer.timeToStart() != 0 || !desc.usePresentation() ||
        desc.presentationWindow().empty())
        return false;
    return !view().events->specialOffers->shownToday(offer.id());
}

bool StartupDialogController_SpecialOffer::isReadyToShow() {
    for (const Ref<SpecialOfferModel>& offer : model().getAll())
        if (qualifies(*offer)) {
            _picked = offer;
            return true;
        }
    // With nothing qualifying now, an earlier pick still counts until `reset` clears it or its
    // offer is gone.
    return _picked.get() != nullptr;
}

void StartupDialogController_SpecialOffer::showDialog() {
    const SpecialOfferModel* offer = _picked.get();
    const KeyNavigator& navigator = *view().navigator;
    // A window name that the navigator has no executor for opens nothing.
    if (!offer || !navigator.hasExecutor(offer->desc().presentationWindow()))
        return;
    const PopupStashEventParams source("global");
    // A grouped offer passes its group as data; any other passes the player's entry, and without
    // an entry nothing opens.
    if (const OfferGroupType* group = offer->desc().group()) {
        navigator.navigateFromData(offer->desc().presentationWindow(), source, group);
        return;
    }
    if (PlayerSpecialOfferEntry* entry = GameModel::player().specialOffer->getSpecialOfferById(offer->id()))
        navigator.navigateFromData(offer->desc().presentationWindow(), source,
                                   WeakRef<PlayerSpecialOfferEntry>(entry));
}

} // namespace velmora
