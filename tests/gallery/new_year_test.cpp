#include "features/adventures/model/adventures_manager.h"
#include "features/adventures/ui/adventure_keys.h"
#include "game/core/game_core.h"
#include "game/offers/offer_manager.h"
#include "game/ui/game_view.h"
#include "sandbox/adventure.h"
#include "support/client/gallery.h"

namespace velmora::test {
namespace {

constexpr AdventureId NEW_YEAR = 2;

AdventureModel& newYear() {
    return *core().events->adventure->model->byId(NEW_YEAR);
}

} // namespace

GALLERY(new_year, tree) {
    arrange([](sandbox::Call& call) { sandbox::startAdventureRun(call, "new_year"); });
    view().navigator->navigateTo(AdventureWindowKeys::NEW_YEAR, {}, NEW_YEAR);
}

// Before any place: no prize to take.
GALLERY(new_year, rating) {
    arrange([](sandbox::Call& call) { sandbox::startAdventureRun(call, "new_year"); });
    view().navigator->navigateTo(AdventureWindowKeys::RATING, {}, Ref<AdventureModel>(&newYear()));
}

GALLERY(new_year, fair) {
    arrange([](sandbox::Call& call) { sandbox::startAdventureRun(call, "new_year"); });
    view().navigator->navigateTo(AdventureWindowKeys::SHOP, {}, NEW_YEAR);
}

GALLERY(new_year, special_shop) {
    arrange([](sandbox::Call& call) { sandbox::startAdventureRun(call, "new_year"); });
    view().navigator->navigateTo(AdventureWindowKeys::SPECIAL_SHOP, {},
                                 Ref<AdventureAction>(newYear().getAction("shop_new_year_special")));
}

} // namespace velmora::test
