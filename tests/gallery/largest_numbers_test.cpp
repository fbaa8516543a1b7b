/*
 * Shows the town and a range of windows to a player whose counters one hook has raised to INT_MAX.
 * Each exhibit arranges that hook before it opens anything, so the labels are filled with the
 * large numbers from the start. Windows are reached by a town button, by shop navigation or
 * through their popup classes.
 */
#include "features/artifacts/ui/artifact_store_popup.h"
#include "features/clan/ui/clan_info_popup.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/refills/ui/refill_popup.h"
#include "features/shops/model/shop_manager.h"
#include "features/titans/ui/titan_list_popup.h"
#include "game/data/data_storage.h"
#include "game/player/player.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/popup_list.h"
#include "sandbox/call.h"
#include "sandbox/clans.h"
#include "support/client/gallery.h"

#include <climits>

// The largest amounts that the player's counters hold, shown whole wherever a window shows them.

namespace velmora::test {
namespace {

/// Every currency, item and fragment that the veteran holds, and his clan's points, at the largest amount.
void richest(sandbox::Call& call) {
    // With a 32-bit int this is 2147483647, ten digits; one more would overflow.
    call.player.set("gold", INT_MAX).set("starMoney", INT_MAX);
    // Walks only what the player already holds: {"gear": {"1": 2}} keeps its single entry at the
    // new amount, and no new kinds or ids appear.
    for (const std::string& key : call.player["inventory"].keys()) {
        // This Json is a handle on the stored object, not a copy, so setting an amount through it
        // changes the inventory without writing it back.
        Json stock = call.player.objectAt("inventory").objectAt(key);
        for (const std::string& id : stock.keys())
            stock.set(id, INT_MAX);
    }
    // The clan has its own record, apart from the player's, and is changed through the same kind
    // of handle.
    Json clan = sandbox::ownClan(call);
    clan.set("activityPoints", INT_MAX).set("dungeonPoints", INT_MAX);
}

ARRANGED_GALLERY(largest, town) {
    arrange(richest);
}

ARRANGED_GALLERY(largest, inventory) {
    arrange(richest);
    tap("btn_inventory");
}

ARRANGED_GALLERY(largest, soul_shop) {
    arrange(richest);
    gameNavigator().navigateToShop(std::string(ShopType::SOUL_SHOP));
}

ARRANGED_GALLERY(largest, titan_soul_shop) {
    arrange(richest);
    gameNavigator().navigateToShop(std::string(ShopType::TITAN_SOUL_SHOP));
}

ARRANGED_GALLERY(largest, hero) {
    arrange(richest);
    PopupList::instance().dialog_hero(player().heroes->getById(3)->hero());
}

ARRANGED_GALLERY(largest, roster) {
    arrange(richest);
    tap("btn_heroes");
}

ARRANGED_GALLERY(largest, clan) {
    arrange(richest);
    make<ClanInfoPopupMediator>(player())->open();
}

ARRANGED_GALLERY(largest, store) {
    arrange(richest);
    tap("button_shop");
}

ARRANGED_GALLERY(largest, chest) {
    arrange(richest);
    tap("button_chest");
}

ARRANGED_GALLERY(largest, stamina) {
    arrange(richest);
    // The hook leaves stamina itself as it was.
    make<StaminaRefillPopupMediator>()->open();
}

ARRANGED_GALLERY(largest, alchemy) {
    arrange(richest);
    make<AlchemyPopupMediator>()->open();
}

ARRANGED_GALLERY(largest, runes) {
    arrange(richest);
    PopupList::instance().dialog_runes(DataStorage::hero().getHeroById(1));
}

ARRANGED_GALLERY(largest, titans) {
    arrange(richest);
    make<TitanListPopupMediator>(player())->open();
}

ARRANGED_GALLERY(largest, titan) {
    arrange(richest);
    // Takes the first playable titan, so the list must not be empty.
    PopupList::instance().dialog_titan(DataStorage::titan().getPlayableTitans().front());
}

ARRANGED_GALLERY(largest, artifact_store) {
    arrange(richest);
    make<ArtifactStorePopupMediator>(DataStorage::hero().getHeroById(1))->open();
}

} // namespace
} // namespace velmora::test
