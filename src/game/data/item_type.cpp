/*
 * Maps item kinds to their JSON keys and back, and resolves a kind and id to a description through
 * a global table of storages. `bindItemStorage` has to fill a kind's slot before `findItem` can
 * find anything of that kind.
 */
#include "game/data/item_type.h"

#include "base/collections.h"
#include "base/global.h"
#include "game/data/item_description.h"

namespace velmora {

namespace {

struct TypeKeys {
    std::string_view key;
    std::string_view fragmentKey;
};

// In the order of the enumeration.
constexpr TypeKeys KEYS[] = {
    {"", ""},
    {"gear", "fragmentGear"},
    {"scroll", "fragmentScroll"},
    {"consumable", ""},
    {"coin", ""},
    {"border", ""},
    {"hero", "fragmentHero"},
    {"titan", "fragmentTitan"},
    {"artifact", "fragmentArtifact"},
    {"titanArtifact", ""},
    {"skin", "fragmentSkin"},
    {"pseudo", ""},
    {"avatar", ""},
};

// Has one slot per row of `KEYS`, indexed by the enumeration's value; an unbound slot is null.
struct ItemStorages {
    const DescriptionStorageBase* byType[std::size(KEYS)] = {};
};

} // namespace

std::string_view toString(InventoryItemType type) {
    return KEYS[static_cast<size_t>(type)].key;
}

std::string_view fragmentKey(InventoryItemType type) {
    return KEYS[static_cast<size_t>(type)].fragmentKey;
}

InventoryItemType itemTypeOf(std::string_view key) {
    // Tested before the loop, which would otherwise return `TITAN` from the table. Other fragment
    // keys give the same kind as the plain key: both "gear" and "fragmentGear" yield `GEAR`, so
    // the caller has to remember which it had.
    if (key == fragmentKey(InventoryItemType::TITAN))
        return InventoryItemType::NONE;
    for (size_t i = 0; i < std::size(KEYS); ++i)
        if (key == KEYS[i].key || key == KEYS[i].fragmentKey)
            return static_cast<InventoryItemType>(i);
    return InventoryItemType::NONE;
}

bool filter_inventory_visible(InventoryItemType type) {
    return !contains(NOT_VISIBLE, type);
}

void bindItemStorage(InventoryItemType type, const DescriptionStorageBase& storage) {
    // Keeps only the address, so the storage must outlive the lookups. Binding a kind again
    // replaces its storage.
    global<ItemStorages>().byType[static_cast<size_t>(type)] = &storage;
}

const InventoryItemDescription* findItem(InventoryItemType type, int id) {
    const DescriptionStorageBase* storage = global<ItemStorages>().byType[static_cast<size_t>(type)];
    // The cast is unchecked: a storage bound here must hold descriptions derived from
    // `InventoryItemDescription`.
    return storage ? static_cast<const InventoryItemDescription*>(storage->find(id)) : nullptr;
}

const InventoryItemDescription* findItem(std::string_view typeKey, int id) {
    return findItem(itemTypeOf(typeKey), id);
}

} // namespace velmora
