/*
 * Stores the server time of each offer's last showing in the local settings, one key per offer id,
 * and finds a bundle button's decoration among the player's running offers.
 */
#include "game/offers/presentations.h"

#include "base/game_timer.h"
#include "base/strings.h"
#include "features/billing/model/bundles.h"
#include "game/config/settings.h"
#include "game/core/game_core.h"
#include "game/offers/offer_library.h"
#include "game/offers/player_offers.h"
#include "game/player/game_model.h"
#include "game/player/player.h"

namespace velmora {

void SpecialOffersViewManager::setShown(int offerId) {
    core().settings->local().setValue(concat(SHOWN_KEY, offerId), Json(serverNow()));
}

int64_t SpecialOffersViewManager::getShownTime(int offerId) const {
    return core().settings->local().get(concat(SHOWN_KEY, offerId)).asInt64();
}

bool SpecialOffersViewManager::shownToday(int offerId) const {
    constexpr int64_t DAY = 86400;
    const int64_t shown = getShownTime(offerId);
    // Both times are cut to whole days, so 86399 and 86400 lie on days 0 and 1 although one second
    // apart. The zero check keeps a never-shown offer from matching day 0.
    return shown != 0 && shown / DAY == serverNow() / DAY;
}

std::string EventsViewUtil::getDecoration(const BundleModel& bundle) const {
    // The library item can be null, so it is checked before its id is read.
    for (const Ref<PlayerSpecialOfferEntry>& entry : GameModel::player().specialOffer->unsafeList())
        if (!entry->decoration().empty() && entry->libItem() && entry->libItem()->id() == bundle.offerId())
            return entry->decoration();
    return DEFAULT_DECORATION;
}

} // namespace velmora
