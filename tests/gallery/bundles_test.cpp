#include "features/billing/model/billings_manager.h"
#include "features/billing/model/bundles.h"
#include "features/billing/ui/bundle_popups.h"
#include "game/core/game_core.h"
#include "game/offers/player_offers.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_manager.h"
#include "sandbox/call.h"
#include "support/client/gallery.h"

#include <algorithm>

namespace velmora::test {
namespace {

/// The veteran of the gallery gets no timed packs unless asked.
void withOffers(sandbox::Call& call) {
    call.player.set("timedPacksScheduled", true);
}

/// A bundle of the carousel shows as the carousel's selection, so the carousel's bundles are selected first.
void openBundle(int id) {
    BundlesManager& bundles = core().billing->bundle();
    BundleModel* bundle = bundles.model().byId(id);
    const BundleGroupList group = bundles.model().activeByOffer(bundle->offerId());
    const auto place =
        std::ranges::find(group.bundles, bundle, &Ref<BundleModel>::get) - group.bundles.begin();
    bundles.service().switchToBundle(bundle->offerId(), static_cast<int>(place));
    BundleNavigation::navigateToBundle(bundle, {});
}

ARRANGED_GALLERY(bundles, pack) {
    arrange(withOffers);
    openBundle(1);
}

// The VIP level's gems and the purchase gift are told under the pack's cells, above its price.
GALLERY(bundles, pack_with_purchase_gift) {
    arrange([](sandbox::Call& call) {
        withOffers(call);
        call.player.set("specialOffersScheduled", true);
    });
    wait(1500);
    GamePopupManager::closeAll();
    openBundle(1);
}

// The store's sheet names the pack as its window does.
ARRANGED_GALLERY(bundles, pack_in_store) {
    arrange(withOffers);
    openBundle(1);
    tap("button_to_store");
}

ARRANGED_GALLERY(bundles, pack_bought) {
    arrange(withOffers);
    openBundle(1);
    tap("button_to_store");
    tap("test_store_dialog/button_buy");
}

// Below the VIP levels that add gems, the pack's goods stand under its gems with no note between them.
ARRANGED_GALLERY(bundles, pack_bought_at_vip_1) {
    arrange([](sandbox::Call& call) {
        withOffers(call);
        call.player.set("vipPoints", 10);
    });
    openBundle(1);
    tap("button_to_store");
    tap("test_store_dialog/button_buy");
}

ARRANGED_GALLERY(bundles, hero) {
    arrange(withOffers);
    openBundle(2);
}

// The purchase of the hero's pack shows the hero among its goods, beside his stones.
ARRANGED_GALLERY(bundles, hero_bought) {
    arrange(withOffers);
    openBundle(2);
    tap("button_to_store");
    tap("test_store_dialog/button_buy");
}

ARRANGED_GALLERY(bundles, first_hero) {
    arrange(withOffers);
    openBundle(5);
}

ARRANGED_GALLERY(bundles, skin) {
    arrange(withOffers);
    openBundle(3);
}

// The purchase of the skin's pack shows the skin in its own frame, beside the pack's gems.
ARRANGED_GALLERY(bundles, skin_bought) {
    arrange(withOffers);
    openBundle(3);
    tap("button_to_store");
    tap("test_store_dialog/button_buy");
}

ARRANGED_GALLERY(bundles, carousel) {
    arrange(withOffers);
    openBundle(4);
}

ARRANGED_GALLERY(bundles, triple_skin) {
    arrange(withOffers);
    view().navigator->navigateTo(
        "tripleSkinBundle", {},
        WeakRef<PlayerSpecialOfferEntry>(GameModel::player().specialOffer->getSpecialOfferById(130)));
}

// A purchase gift comes with any of the skins, and is told under them.
GALLERY(bundles, triple_skin_with_purchase_gift) {
    arrange([](sandbox::Call& call) {
        withOffers(call);
        call.player.set("specialOffersScheduled", true);
    });
    wait(1500);
    GamePopupManager::closeAll();
    view().navigator->navigateTo(
        "tripleSkinBundle", {},
        WeakRef<PlayerSpecialOfferEntry>(GameModel::player().specialOffer->getSpecialOfferById(130)));
}

void openLootBoxShop() {
    view().navigator->navigateTo(
        "lootBoxPopUp", {},
        WeakRef<PlayerSpecialOfferEntry>(GameModel::player().specialOffer->getSpecialOfferById(140)));
}

ARRANGED_GALLERY(bundles, loot_box_shop) {
    arrange(withOffers);
    openLootBoxShop();
}

ARRANGED_GALLERY(bundles, loot_box_opening) {
    arrange(withOffers);
    openLootBoxShop();
    tap("action$2/button");
    showTimeMs = 3000;
}

// One box's drop stands in the middle of the list.
ARRANGED_GALLERY(bundles, loot_box_opening_one) {
    arrange(withOffers);
    openLootBoxShop();
    tap("action$0/button");
    showTimeMs = 3000;
}

ARRANGED_GALLERY(bundles, loot_box_drop_list) {
    arrange(withOffers);
    openLootBoxShop();
    tap("info_button");
}

ARRANGED_GALLERY(bundles, multi_offer) {
    arrange(withOffers);
    view().navigator->navigateTo(
        "simultaneousMultiOffer", {},
        WeakRef<PlayerSpecialOfferEntry>(GameModel::player().specialOffer->getSpecialOfferById(141)));
}

ARRANGED_GALLERY(bundles, summer_sale) {
    arrange([](sandbox::Call& call) {
        withOffers(call);
        call.player.set("registrationTime", call.now - 2 * 86400 - 3600);
    });
    view().navigator->navigateTo("summerSale");
    showTimeMs = 2500;
}

// On its first day, with the whole chain still ahead.
ARRANGED_GALLERY(bundles, summer_sale_first_day) {
    arrange([](sandbox::Call& call) {
        withOffers(call);
        call.player.set("registrationTime", call.now - 3600);
    });
    view().navigator->navigateTo("summerSale");
    showTimeMs = 2500;
}

ARRANGED_GALLERY(bundles, resource_pack) {
    arrange(withOffers);
    view().navigator->navigateTo(
        "valkyrie_offer_popup", {},
        WeakRef<PlayerSpecialOfferEntry>(GameModel::player().specialOffer->getSpecialOfferById(160)));
}

ARRANGED_GALLERY(bundles, skin_shop) {
    arrange([](sandbox::Call& call) {
        withOffers(call);
        call.player.objectAt("specialOffers").objectAt(131).set("freeRewardObtained", true);
    });
    view().navigator->navigateTo(
        "special_quest", {},
        WeakRef<PlayerSpecialOfferEntry>(GameModel::player().specialOffer->getSpecialOfferById(130)));
}

// A purchase gift comes with any of the shop's skins, and is told under them.
ARRANGED_GALLERY(bundles, skin_shop_with_purchase_gift) {
    arrange([](sandbox::Call& call) {
        withOffers(call);
        call.player.set("specialOffersScheduled", true);
        call.player.objectAt("specialOffers").objectAt(131).set("freeRewardObtained", true);
    });
    wait(1500);
    GamePopupManager::closeAll();
    view().navigator->navigateTo(
        "special_quest", {},
        WeakRef<PlayerSpecialOfferEntry>(GameModel::player().specialOffer->getSpecialOfferById(130)));
}

// A skin bought there leaves its slot saying it is owned, in grey, with no price.
ARRANGED_GALLERY(bundles, skin_shop_owned) {
    arrange([](sandbox::Call& call) {
        withOffers(call);
        call.player.objectAt("specialOffers").objectAt(131).set("freeRewardObtained", true);
    });
    view().navigator->navigateTo(
        "special_quest", {},
        WeakRef<PlayerSpecialOfferEntry>(GameModel::player().specialOffer->getSpecialOfferById(130)));
    tap("renderer$0/button_to_store");
    tap("test_store_dialog/button_buy");
    tap("button_ok");
}

} // namespace
} // namespace velmora::test
