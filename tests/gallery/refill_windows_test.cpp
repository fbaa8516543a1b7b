/*
 * Opens the windows that refill stamina, skill points and gold, some of them on a player whose
 * potions or VIP points were changed first.
 */
#include "features/refills/ui/refill_popup.h"
#include "support/client/gallery.h"

namespace velmora {

GALLERY(refills, stamina) {
    make<StaminaRefillPopupMediator>()->open();
}

// The last potion is counted too.
ARRANGED_GALLERY(refills, stamina_one_potion) {
    arrange([](sandbox::Call& call) {
        // Replaces the whole consumable map, so item 8, with a count of one, is all that is left
        // in it.
        call.player.objectAt("inventory").set("consumable", Json::parse(R"({"8": 1})"));
    });
    make<StaminaRefillPopupMediator>()->open();
}

ARRANGED_GALLERY(refills, stamina_without_potions) {
    // An empty object rather than a removed key: the map is still there to be read, with nothing
    // in it.
    arrange([](sandbox::Call& call) { call.player.objectAt("inventory").set("consumable", Json::object()); });
    make<StaminaRefillPopupMediator>()->open();
}

GALLERY(refills, skill_points) {
    make<SkillPointsRefillPopupMediator>()->open();
}

GALLERY(refills, alchemy) {
    make<AlchemyPopupMediator>()->open();
    tap("button_buy_many");
}

// Below the VIP level that allows ten brews a day.
ARRANGED_GALLERY(refills, alchemy_without_the_vip_level) {
    arrange([](sandbox::Call& call) { call.player.set("vipPoints", 0); });
    make<AlchemyPopupMediator>()->open();
}

} // namespace velmora
