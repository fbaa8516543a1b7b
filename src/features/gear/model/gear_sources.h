#pragma once

namespace velmora {

class GearItemDescription;
class InventoryItemDescription;
class Player;

/// How close the player is to a piece of gear.
namespace InventoryItemUtils {
/// Whether a mission that is open drops the item or its fragments.
bool isDropableRightNow(Player& player, const InventoryItemDescription& item);
/// Whether the inventory holds everything that the gear is made of, so that only gold can be missing.
bool allCraftFragmentsAvailable(Player& player, const GearItemDescription& gear);
/// Whether every part that the inventory lacks can be found in the open missions.
bool allCraftFragmentsDropable(Player& player, const GearItemDescription& gear);
} // namespace InventoryItemUtils

} // namespace velmora
