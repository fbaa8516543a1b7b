/*
 * Tells whether a piece of gear can be made from what the player owns, or from that together with
 * what open missions drop. Both questions walk the recipe against the inventory through Shortfall,
 * which collects the parts that can be neither taken nor made. The first question wants that list
 * empty, the second wants each part in it to drop.
 */
#include "features/gear/model/gear_sources.h"

#include "features/campaign/model/player_missions.h"
#include "features/gear/model/gear_description.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"

#include <algorithm>
#include <map>

namespace velmora {

namespace {

/// What making an item takes: its recipe, or else its fragments. Null when it cannot be made.
const ResourceListData* partsOf(const InventoryItemDescription& item) {
    const auto* gear = item.as<GearItemDescription>();
    // A recipe that is present but empty still wins over the fragments, and the item then counts
    // as one that cannot be made.
    const ResourceListData* parts = gear && gear->craftRecipe ? &*gear->craftRecipe
                                    : item.fragmentMergeCost  ? &*item.fragmentMergeCost
                                                              : nullptr;
    return parts && !parts->isEmpty() ? parts : nullptr;
}

/// Walks a recipe, counting each owned item only once, and notes the parts that can be neither taken from
/// the inventory nor made.
class Shortfall {
public:
    Shortfall(const PlayerInventory& inventory, const ResourceListData& parts) : _inventory(inventory) {
        need(parts, 1);
    }

    std::vector<const InventoryItemDescription*> missing;

private:
    void need(const ResourceListData& parts, int times) {
        // Only items and fragments are walked, so a price in gold has no say in the result.
        for (const Inventory* side : {&parts.inventoryCollection, &parts.fragmentCollection})
            for (const Ref<InventoryItem>& part : side->toArray())
                need(*part->item(), part->isFragment(), part->amount() * times);
    }

    void need(const InventoryItemDescription& item, bool fragment, int amount) {
        const int owned = fragment ? _inventory.getFragmentCount(&item) : _inventory.getItemCount(&item);
        // An item and its fragments share one description, and the flag keeps their counts apart.
        // A new entry starts at 0.
        int& used = _used[{&item, fragment}];
        // With 3 owned and two needs of 2, the first need takes 2 and the second takes 1, which
        // leaves 1 to be made.
        const int taken = std::min(amount, owned - used);
        used += taken;
        if (taken == amount)
            return;
        // Only the amount still lacking is opened into parts. Lacking fragments are missing at
        // once, since they are not made from anything.
        if (const ResourceListData* parts = fragment ? nullptr : partsOf(item))
            need(*parts, amount - taken);
        else
            missing.push_back(&item);
    }

    const PlayerInventory& _inventory;
    std::map<std::pair<const InventoryItemDescription*, bool>, int> _used;
};

} // namespace

bool InventoryItemUtils::isDropableRightNow(Player& player, const InventoryItemDescription& item) {
    return player.missions->itemIsDropableRightNow(&item);
}

bool InventoryItemUtils::allCraftFragmentsAvailable(Player& player, const GearItemDescription& gear) {
    const ResourceListData* parts = partsOf(gear);
    return parts && Shortfall(*player.inventory, *parts).missing.empty();
}

bool InventoryItemUtils::allCraftFragmentsDropable(Player& player, const GearItemDescription& gear) {
    const ResourceListData* parts = partsOf(gear);
    // An empty list passes too, so gear whose parts are all owned also counts.
    return parts && std::ranges::all_of(Shortfall(*player.inventory, *parts).missing,
                                        [&](auto* part) { return isDropableRightNow(player, *part); });
}

} // namespace velmora
