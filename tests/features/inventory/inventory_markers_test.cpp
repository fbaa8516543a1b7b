/*
 * Walks one new player through several visits to the inventory window, checking the button's
 * marker along the way. All steps share one login, and each starts from the marker state the last
 * one left, so their order matters.
 */
#include "features/inventory/ui/inventory_markers.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "support/client/player_driver.h"

namespace velmora::test {
namespace {

constexpr int HERO_POTION = 1, ENERGY_TEA = 8;

class InventoryMarkers : public GameTest {
protected:
    static const InventoryWindowNotifyIconViewManager& markers() { return inventoryMarkers(); }
    static bool marked() { return markers().button.value(); }
    // Adds one item straight to the logged-in player's collection, without a tap, so it works with
    // the window open or closed; call it only after login.
    void receive(int consumable) {
        player().inventory->getItemCollection().addItem(DataStorage::consumable().getById(consumable), 1);
    }
};

TEST_F(InventoryMarkers, LeavingTheConsumablesPutsTheirMarkerOutUntilANewBoxOrPotionComes) {
    login(Profile::New);
    EXPECT_TRUE(marked());
    EXPECT_TRUE(markers().util.hasTabNotifyByID("consumable"));
    EXPECT_FALSE(markers().util.hasTabNotifyByID("gear"));

    tap("btn_inventory");
    tapText("Consumables");
    EXPECT_TRUE(marked()) << "still looked at";
    tapText("Gear");
    EXPECT_FALSE(marked());
    // Arrives while Gear is the open tab, so the marker stays out though Consumables is not in
    // view.
    receive(ENERGY_TEA);
    pressBack();
    EXPECT_FALSE(marked()) << "what comes during a visit is seen";

    receive(HERO_POTION);
    EXPECT_FALSE(marked()) << "only boxes and potions of energy count";
    // The same item that lit nothing during the visit lights the marker now that the window is
    // closed.
    receive(ENERGY_TEA);
    EXPECT_TRUE(marked());

    tap("btn_inventory");
    tapText("Consumables");
    pressBack();
    EXPECT_FALSE(marked()) << "closing the window leaves the tab too";
    tap("btn_inventory");
    tapText("All");
    pressBack();
    EXPECT_FALSE(marked());

    receive(ENERGY_TEA);
    tap("btn_inventory");
    tapText("Consumables");
    tapText("All");
    EXPECT_FALSE(marked()) << "the tab of all items is left for like any other";
    pressBack();
}

} // namespace
} // namespace velmora::test
