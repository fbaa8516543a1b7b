#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/ui/description_popups.h"
#include "features/shops/model/shop_manager.h"
#include "features/shops/ui/merchant_windows.h"
#include "game/core/game_core.h"
#include "game/offers/video.h"
#include "game/player/player.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/navigation/key_navigator.h"
#include "platform/platform.h"
#include "sandbox/call.h"
#include "support/client/gallery.h"
#include "support/client/merchant_visit.h"
#include "support/client/scripted_ad_service.h"

namespace velmora::test {
namespace {

/// A hero at blue with two of its six items, and a visit that sells the other four.
void lackingHero(sandbox::Call& call) {
    call.player["heroes"][1].set("color", 3).set("slots", Json::parse(R"({"0": 0, "1": 0})"));
    call.player.set("personalMerchant", Json::array({merchantVisit(1, call.now + 5400, {14, 15, 16, 16})}));
}

GALLERY(shops, store) {
    tap("button_shop");
}

GALLERY(shops, soul_shop) {
    gameNavigator().navigateToShop(std::string(ShopType::SOUL_SHOP));
}

GALLERY(shops, grand_arena_shop) {
    gameNavigator().navigateToShop(std::string(ShopType::GRAND_ARENA));
}

GALLERY(shops, titan_soul_shop) {
    gameNavigator().navigateToShop(std::string(ShopType::TITAN_SOUL_SHOP));
}

// On a device whose ad service has a video ready.
ARRANGED_GALLERY(shops, cinema) {
    prepareDevice = [](Platform& platform) { platform.ads = make<ScriptedAdService>(); };
    arrange([](sandbox::Call&) {});
    settle();
    gameNavigator().navigateToShop(std::string(ShopType::CINEMA));
}

// On a device that shows no videos, which earns no tickets.
GALLERY(shops, cinema_without_videos) {
    gameNavigator().navigateToShop(std::string(ShopType::CINEMA));
}

GALLERY(shops, hero_on_sale) {
    const Ref<ShopSlotValueObject> slot =
        core().shop->model->getShopByType(ShopType::SOUL_SHOP)->getSlots().front();
    view().navigator->navigateTo(HeroPresentationPopup::WINDOW_NAME, {}, slot);
}

// The boss's goods split by kind into tabs over the grid; the first kind fills two rows, which both show
// whole.
ARRANGED_GALLERY(shops, boss_shop) {
    server().content().addSplit(
        Json::parse(R"({"shop": {"30": {"id": 30, "ident": "boss", "nameKey": "UI_MAINMENU_BOSS",
        "teamLevelToUnlock": 1, "currencyData": [{"currency": {"type": "coin", "id": 9}}], "slots": {
            "1": [{"reward": {"coin": {"11": 2}}, "cost": {"coin": {"9": 40}}, "clientData": {"slotType": "adventureKey"}}],
            "2": [{"reward": {"gold": 20000}, "cost": {"coin": {"9": 30}}}],
            "3": [{"reward": {"coin": {"11": 5}}, "cost": {"coin": {"9": 90}}, "clientData": {"slotType": "adventureKey"}}],
            "4": [{"reward": {"coin": {"11": 1}}, "cost": {"coin": {"9": 20}}, "clientData": {"slotType": "adventureKey"}}],
            "5": [{"reward": {"coin": {"11": 3}}, "cost": {"coin": {"9": 60}}, "clientData": {"slotType": "adventureKey"}}],
            "6": [{"reward": {"coin": {"11": 10}}, "cost": {"coin": {"9": 170}}, "clientData": {"slotType": "adventureKey"}}],
            "7": [{"reward": {"coin": {"11": 20}}, "cost": {"coin": {"9": 320}}, "clientData": {"slotType": "adventureKey"}}]
        }}}})"));
    arrange([](sandbox::Call&) {});
    gameNavigator().navigateToShop(std::string(ShopType::BOSS));
}

GALLERY(shops, war_shop) {
    gameNavigator().navigateToShop(std::string(ShopType::CLAN_WAR));
}

ARRANGED_GALLERY(shops, equip_shop) {
    arrange(lackingHero);
    view().navigator->navigateTo(EquipShopPopup::WINDOW_NAME, {}, player().heroes->getById(1));
}

ARRANGED_GALLERY(shops, merchant_visit) {
    arrange(lackingHero);
    SpecialShopPopupMediator::openAvailable();
}

// The same visit after the player has put on the item of slot 3 himself: that slot is not lit, and the
// window says where its new item goes.
ARRANGED_GALLERY(shops, merchant_visit_slot_filled_since) {
    arrange([](sandbox::Call& call) {
        lackingHero(call);
        call.player["heroes"][1].objectAt("slots").set(3, 0);
    });
    SpecialShopPopupMediator::openAvailable();
}

ARRANGED_GALLERY(shops, merchant_welcome) {
    arrange(lackingHero);
    openPopup<SpecialShopWelcomePopup>({});
}

} // namespace
} // namespace velmora::test
