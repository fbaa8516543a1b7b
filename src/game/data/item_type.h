#pragma once

#include <array>
#include <string_view>

namespace velmora {

class DescriptionStorageBase;
class InventoryItemDescription;

/// The kinds of countable things.
enum class InventoryItemType {
    NONE,
    GEAR,
    SCROLL,
    CONSUMABLE,
    COIN,
    BORDER,
    HERO,
    TITAN,
    ARTIFACT,
    TITAN_ARTIFACT,
    SKIN,
    PSEUDO,
    AVATAR,
};

/// The kinds that an item inventory holds, in display order.
inline constexpr std::array TYPE_LIST{InventoryItemType::GEAR,       InventoryItemType::SCROLL,
                                      InventoryItemType::CONSUMABLE, InventoryItemType::COIN,
                                      InventoryItemType::ARTIFACT,   InventoryItemType::BORDER};
/// The kinds that have fragments, in display order.
inline constexpr std::array FRAGMENT_TYPE_LIST{InventoryItemType::GEAR, InventoryItemType::SCROLL,
                                               InventoryItemType::HERO, InventoryItemType::TITAN,
                                               InventoryItemType::SKIN, InventoryItemType::ARTIFACT};
/// The kinds that the inventory window leaves out.
inline constexpr std::array NOT_VISIBLE{InventoryItemType::ARTIFACT, InventoryItemType::BORDER};

/// How JSON names the kind: "gear".
std::string_view toString(InventoryItemType type);
/// How JSON names the kind's fragments: "fragmentGear". Empty for a kind without fragments.
std::string_view fragmentKey(InventoryItemType type);
/// The kind for a key or a fragment key. `NONE` for an unknown one, and for "fragmentTitan", which
/// is only ever a member of a resource object.
InventoryItemType itemTypeOf(std::string_view key);
bool filter_inventory_visible(InventoryItemType type);

/// Names the storage that resolves the ids of a kind.
void bindItemStorage(InventoryItemType type, const DescriptionStorageBase& storage);
/// The description for a type-and-id pair, or null.
const InventoryItemDescription* findItem(InventoryItemType type, int id);
const InventoryItemDescription* findItem(std::string_view typeKey, int id);

} // namespace velmora
