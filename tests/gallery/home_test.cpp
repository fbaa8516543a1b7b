#include "features/home/ui/clan_screen.h"
#include "features/inventory/ui/item_amount_popup.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/mechanic_storage.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/ui/navigation/not_enough_level_popup.h"
#include "support/client/gallery.h"

namespace velmora {

GALLERY(home, town) {}

GALLERY(home, clan_town) {
    openPopup<ClanScreen>({});
}

// A window over the clan's town stands on that town, not on the home town.
GALLERY(home, clan_town_window) {
    openPopup<ClanScreen>({});
    tap("btn_clan_info");
}

// A member's first visit to the clan's town, where the tour welcomes him.
ARRANGED_GALLERY(home, clan_town_welcome) {
    arrange([](sandbox::Call& call) { call.player.objectAt("tutorial").set(1, 21).set(2, 0); });
    tap("btn_clan");
}

// The titans' tour, which points at the Hall of Titans once the player stands in the clan's town.
ARRANGED_GALLERY(home, clan_town_titans_tour) {
    arrange([](sandbox::Call& call) {
        call.player.objectAt("tutorial").set(1, 21).set(2, 5).set(3, 5).set(4, 4).set(5, 5);
    });
    tap("btn_clan");
}

GALLERY(home, locked_mechanic) {
    make<MechanicNotEnoughLevelPopupMediator>(*MechanicStorage::CLAN.get())->open();
}

// The leagues' own level, above the classic arena's, on the arena's picture.
GALLERY(home, locked_leagues) {
    make<MechanicNotEnoughLevelPopupMediator>(*MechanicStorage::ARENA_LEAGUE.get())->open();
}

// The longest of the locked buildings' titles, on the picture block of the others.
GALLERY(home, locked_lair) {
    make<MechanicNotEnoughLevelPopupMediator>(*MechanicStorage::BOSS.get())->open();
}

GALLERY(home, settings) {
    tap("btn_settings");
}

GALLERY(home, profile) {
    tap("btn_profile");
}

GALLERY(home, inventory) {
    tap("btn_inventory");
}

GALLERY(home, inventory_gear) {
    tap("btn_inventory");
    tapText("Gear");
}

namespace {

/// A newcomer's first finds.
void firstFinds(sandbox::Call& call) {
    call.player.set("inventory", Json::parse(R"({"gear": {"1": 1, "2": 1}, "consumable": {"1": 2}})"));
}

} // namespace

/// A short tab starts where a full one does.
ARRANGED_GALLERY(home, inventory_few_items) {
    arrange(firstFinds);
    tap("btn_inventory");
    tapText("Gear");
}

ARRANGED_GALLERY(home, inventory_empty_tab) {
    arrange(firstFinds);
    tap("btn_inventory");
    tapText("Recipes");
}

GALLERY(home, sell_item) {
    tap("btn_inventory");
    tap("button_sell");
}

GALLERY(home, use_stamina) {
    const ConsumableDescription* tea = DataStorage::consumable().getItemsByType("stamina").at(0);
    make<UseStaminaItemPopupMediator>(*player().inventory->getItemCollection().getItem(tea))->open();
}

GALLERY(home, open_box) {
    const ConsumableDescription* box = DataStorage::consumable().getItemsByType("lootBox").at(0);
    make<OpenLootBoxPopupMediator>(*player().inventory->getItemCollection().getItem(box))->open();
}

} // namespace velmora
