/*
 * Implements a bundle of three currency amounts and two inventories, one for whole items and one
 * for fragments. Most operations loop over a small currency table and then pass the same request
 * to both inventories, so a new currency belongs in that table. Adding and removing change the
 * list in place, while scaling by a factor, splitting and cloning build new lists.
 */
#include "game/data/resource_list.h"

#include "base/strings.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"

#include <cmath>

namespace velmora {

namespace {

// Ties a JSON key to the field that holds the amount and to the pseudo item that displays it. Both
// are member pointers, so the table can be constant and the pseudo item is looked up only when
// displayed.
struct Currency {
    std::string_view key;
    int ResourceListData::* amount;
    const PseudoResourceDescription* PseudoResourceStorage::* shownAs;
};

constexpr Currency GOLD{"gold", &ResourceListData::gold, &PseudoResourceStorage::COIN};
constexpr Currency STARMONEY{"starmoney", &ResourceListData::starmoney, &PseudoResourceStorage::STARMONEY};
constexpr Currency STAMINA{"stamina", &ResourceListData::stamina, &PseudoResourceStorage::STAMINA};
// In display order.
constexpr Currency CURRENCIES[] = {STAMINA, GOLD, STARMONEY};

} // namespace

void ResourceListData::addRawData(const Json& rawData) {
    // Anything but an object leaves the list as it was. Otherwise the amounts are added to those
    // already present, not put in their place.
    if (!rawData.isObject())
        return;
    for (const Currency& currency : CURRENCIES)
        this->*currency.amount = wrappingSum(this->*currency.amount, rawData[currency.key].asInt());
    // Both inventories receive the whole object, currency keys included.
    inventoryCollection.addRawData(rawData);
    fragmentCollection.addRawData(rawData);
}

void ResourceListData::add(const ResourceListData& other) {
    for (const Currency& currency : CURRENCIES)
        this->*currency.amount = wrappingSum(this->*currency.amount, other.*currency.amount);
    inventoryCollection.add(other.inventoryCollection);
    fragmentCollection.add(other.fragmentCollection);
}

void ResourceListData::addItem(const InventoryItem& entry) {
    (entry.isFragment() ? fragmentCollection : inventoryCollection).addItem(entry.item(), entry.amount());
}

void ResourceListData::addInventoryItem(const InventoryItemDescription* item, int amount) {
    inventoryCollection.addItem(item, amount);
}

void ResourceListData::addFragmentItem(const InventoryItemDescription* item, int amount) {
    fragmentCollection.addItem(item, amount);
}

void ResourceListData::removeInventoryItem(const InventoryItemDescription* item, int amount) {
    inventoryCollection.removeItem(item, amount);
}

void ResourceListData::removeFragmentItem(const InventoryItemDescription* item, int amount) {
    fragmentCollection.removeItem(item, amount);
}

void ResourceListData::multiply(int multiplier) {
    // The list already counts once, so one copy fewer is added: 10 gold times 3 is 10 + 2 * 10 =
    // 30. The clone is needed because adding the list to itself would double it at each step,
    // giving 40. A multiplier of 1, 0 or less changes nothing.
    if (multiplier > 1)
        multiply(clone(), *this, multiplier - 1);
}

// Adds to what `target` already holds. `source` must be a different object, or it would grow
// during the loop.
void ResourceListData::multiply(const ResourceListData& source, ResourceListData& target, int multiplier) {
    for (int i = 0; i < multiplier; ++i)
        target.add(source);
}

ResourceListData ResourceListData::applyMultiplier(double multiplier) const {
    ResourceListData scaled;
    // Rounds up, so 5 gold times 1.5 gives 8, and a small positive amount does not vanish under a
    // small positive factor.
    for (const Currency& currency : CURRENCIES)
        scaled.*currency.amount = toInt32(std::ceil(this->*currency.amount * multiplier));
    scaled.inventoryCollection = inventoryCollection.applyMultiplier(multiplier);
    scaled.fragmentCollection = fragmentCollection.applyMultiplier(multiplier);
    return scaled;
}

std::vector<ResourceListData> ResourceListData::split() const {
    std::vector<ResourceListData> parts;
    // Gives each entry a list of its own: items first, then fragments, then the currencies that
    // are not zero.
    for (const Inventory* side : {&inventoryCollection, &fragmentCollection})
        for (const auto& entry : side->toArray())
            parts.emplace_back().addItem(*entry);
    for (const Currency& currency : CURRENCIES)
        if (this->*currency.amount != 0)
            parts.emplace_back().*currency.amount = this->*currency.amount;
    return parts;
}

ResourceListData ResourceListData::clone() const {
    ResourceListData copy;
    copy.add(*this);
    return copy;
}

InventoryItemList ResourceListData::getOutputDisplay(bool ignoreHidden) const {
    InventoryItemList display = inventoryCollection.toArray();
    // The filter runs before the fragments are appended, so it affects whole items only.
    if (ignoreHidden)
        std::erase_if(display, [](const auto& entry) { return entry->item()->hidden; });
    for (const auto& entry : fragmentCollection.toArray())
        display.push_back(entry);
    for (const Currency& currency : CURRENCIES)
        if (const int amount = this->*currency.amount)
            display.push_back(make<InventoryItem>(DataStorage::pseudo().*currency.shownAs, amount));
    return display;
}

Ref<InventoryItem> ResourceListData::outputDisplayFirst() const {
    const InventoryItemList display = outputDisplay();
    // Follows the display order, so a currency is returned only when no item or fragment precedes
    // it; null for an empty display.
    return display.empty() ? nullptr : display.front();
}

Json ResourceListData::serialize() const {
    Json object = Json::object();
    // Only positive amounts are written; a missing key stands for zero or less.
    for (const Currency& currency : {GOLD, STARMONEY, STAMINA})
        if (this->*currency.amount > 0)
            object.set(currency.key, this->*currency.amount);
    inventoryCollection.serializeInto(object);
    fragmentCollection.serializeInto(object);
    return object;
}

std::string ResourceListData::toString() const {
    std::string text;
    // Unlike serialize, this also prints negative amounts, one currency per line, such as "gold
    // 50".
    for (const Currency& currency : {GOLD, STAMINA, STARMONEY})
        if (this->*currency.amount != 0)
            text += concat(currency.key, " ", this->*currency.amount, "\n");
    return text + inventoryCollection.toString() + fragmentCollection.toString();
}

} // namespace velmora
