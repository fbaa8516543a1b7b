/*
 * Keeps counted items, or fragments of items, in one collection per item type and reports changes
 * through signals. An `Inventory` creates its collections on demand and routes each call by the
 * item's type; an `InventoryCollection` holds the entries in the order they were added, plus an
 * index sorted by id. Changes made by adding or disposing reach listeners of the entry, the
 * collection and the owning inventory, while the bulk setters skip the last two. Raw data and
 * reward groups both end in `addItem`.
 */
#include "game/data/inventory.h"

#include "base/collections.h"
#include "base/strings.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"

#include <cmath>

namespace velmora {

int InventoryItem::id() const {
    return _item->id;
}

// The new amount is stored before the dispatch, so listeners read it from the entry. Only the
// entry's own signal fires here; telling the collection's listeners is left to the caller.
void InventoryItem::setAmount(int amount) {
    if (amount == _amount)
        return;
    _amount = amount;
    signal_update.dispatch(*this);
}

std::string InventoryItem::name() const {
    return _item->name();
}

std::string InventoryItem::descText() const {
    return _item->descText();
}

const RewardData& InventoryItem::sellCost() const {
    return _item->sellCost;
}

std::string InventoryItem::toString() const {
    return concat(_item->name(), " x", _amount);
}

std::string InventoryFragmentItem::name() const {
    return item()->fragmentName();
}

std::string InventoryFragmentItem::descText() const {
    return item()->fragmentDescText(amount());
}

const RewardData& InventoryFragmentItem::sellCost() const {
    return item()->fragmentSellCost;
}

std::string InventoryFragmentItem::toString() const {
    return concat(item()->name(), " (fragment) x", amount());
}

InventorySignals& InventoryCollection::signals() {
    if (!_signals)
        _signals = std::make_unique<InventorySignals>();
    return *_signals;
}

// Both sets of signals exist only once someone has asked for them, hence the null check. The
// collection's own listeners hear of a change before the inventory's.
void InventoryCollection::notify(Signal<InventoryItem&> InventorySignals::* signal, InventoryItem& entry) {
    for (InventorySignals* audience : {_signals.get(), _ownerSignals})
        if (audience)
            (audience->*signal).dispatch(entry);
}

// The first position whose id is not below the wanted one. With the ids 2, 5 and 9, asking for 6
// gives the position of 9, which is where 6 would be inserted, so callers that look for an entry
// must compare the id.
std::vector<InventoryCollection::IndexEntry>::const_iterator
InventoryCollection::indexPosition(int id) const {
    return std::lower_bound(_index.begin(), _index.end(), id,
                            [](const IndexEntry& entry, int wanted) { return entry.first < wanted; });
}

// The item must not have an entry yet, since nothing here checks for one and the index would hold
// its id twice.
InventoryItem& InventoryCollection::createEntry(const InventoryItemDescription* item, int amount) {
    if (_fragments)
        _entries.push_back(make<InventoryFragmentItem>(item, amount));
    else
        _entries.push_back(make<InventoryItem>(item, amount));
    _index.insert(indexPosition(item->id), {item->id, _entries.back()});
    return *_entries.back();
}

// Listeners get `updateCount` for an entry that was there and `update` for a new one, then `add`
// in both cases. An amount of 0 still creates an entry.
bool InventoryCollection::addItem(const InventoryItemDescription* item, int amount) {
    if (!item)
        return false;
    InventoryItem* entry = getItem(item);
    if (entry) {
        entry->setAmount(wrappingSum(entry->amount(), amount));
        notify(&InventorySignals::updateCount, *entry);
    } else {
        entry = &createEntry(item, amount);
        notify(&InventorySignals::update, *entry);
    }
    notify(&InventorySignals::add, *entry);
    return true;
}

// All or nothing: with 5 held, disposing of 6 changes nothing and returns false, 3 leaves 2 and
// sends `updateCount`, and 5 removes the entry and sends `update`. `ALL` is tested first and takes
// whatever is there.
bool InventoryCollection::disposeItem(const InventoryItemDescription* item, int amount) {
    InventoryItem* entry = getItem(item);
    if (!entry || (amount != ALL && (amount < 0 || entry->amount() < amount)))
        return false;

    const int left = amount == ALL ? 0 : entry->amount() - amount;
    // The entry goes before its listeners run, so that one of them may add the same item again.
    const Ref<InventoryItem> kept = entry;
    if (left == 0) {
        _index.erase(indexPosition(item->id));
        // `kept` holds a reference to the entry, which is still needed below for `setAmount` and
        // the signals after the collection has let go of it.
        removeFirst(_entries, kept);
    }
    entry->setAmount(left);
    notify(left == 0 ? &InventorySignals::update : &InventorySignals::updateCount, *entry);
    return true;
}

// Sends none of the collection's signals; an existing entry fires its own if the amount differs.
// An amount of 0 is stored as it is and does not remove the entry.
void InventoryCollection::setItem(const InventoryItemDescription* item, int amount) {
    if (InventoryItem* entry = getItem(item))
        entry->setAmount(amount);
    else if (item)
        createEntry(item, amount);
}

// A full clear drops everything without a signal. Otherwise the entries go one by one from the
// back through `disposeItem`, so listeners hear of each; the loop runs until the list is empty, so
// a listener must not keep adding items back.
void InventoryCollection::clear(bool full) {
    if (full) {
        _entries.clear();
        _index.clear();
    }
    while (!_entries.empty())
        disposeItem(_entries.back()->item());
}

InventoryItem* InventoryCollection::getItem(const InventoryItemDescription* item) const {
    return item ? getItemById(item->id) : nullptr;
}

InventoryItem* InventoryCollection::getItemById(int id) const {
    auto position = indexPosition(id);
    // The index gives the next higher id when the wanted one is absent, so the id has to be
    // compared as well.
    return position != _index.end() && position->first == id ? position->second : nullptr;
}

int InventoryCollection::getItemCount(const InventoryItemDescription* item) const {
    const InventoryItem* entry = getItem(item);
    return entry ? entry->amount() : 0;
}

// An entry is needed even for an amount of 0, which matters to `contains` and `isEqual`: an entry
// of 0 on one side only makes two collections unequal.
bool InventoryCollection::hasEnough(const InventoryItemDescription* item, int amount) const {
    const InventoryItem* entry = getItem(item);
    return entry && entry->amount() >= amount;
}

bool InventoryCollection::isEmpty() const {
    return std::none_of(_entries.begin(), _entries.end(),
                        [](const auto& entry) { return entry->amount() > 0; });
}

// Summed as a double, so that many large amounts cannot overflow an int.
double InventoryCollection::getLength() const {
    double sum = 0;
    for (const auto& entry : _entries)
        sum += entry->amount();
    return sum;
}

bool InventoryCollection::addCollection(const InventoryCollection& other) {
    bool added = false;
    // Loops over a copy of the list, because `addItem` runs listeners that may change the other
    // collection. Entries of 0 or less are passed over.
    for (const auto& entry : InventoryItemList(other._entries))
        if (entry->amount() > 0)
            added = addItem(entry->item(), entry->amount());
    return added;
}

void InventoryCollection::setCollection(const InventoryCollection& other) {
    // The copy is taken before clearing, so that setting a collection to itself keeps its items.
    const InventoryItemList entries = other._entries;
    clear(true);
    for (const auto& entry : entries)
        setItem(entry->item(), entry->amount());
}

void InventoryCollection::subtractCollection(const InventoryCollection& other, bool full) {
    for (const auto& entry : InventoryItemList(other._entries)) {
        // With 3 held and 5 to subtract, `full` takes the 3 and the entry goes; without it
        // `disposeItem` refuses and the 3 remain.
        const int amount = full ? std::min(entry->amount(), getItemCount(entry->item())) : entry->amount();
        if (amount >= 0)
            disposeItem(entry->item(), amount);
    }
}

// Reduces this collection in place to what is still missing: of 10 needed with 4 available, 6
// remain, and with 12 available the entry disappears. Items that `available` has no entry for stay
// untouched.
void InventoryCollection::getInsufficientItems(const InventoryCollection& available) {
    for (const auto& entry : InventoryItemList(_entries))
        if (const InventoryItem* owned = available.getItem(entry->item()); owned && owned->amount() >= 0)
            disposeItem(entry->item(), std::min(entry->amount(), owned->amount()));
}

bool InventoryCollection::contains(const InventoryCollection& other) const {
    return std::all_of(other._entries.begin(), other._entries.end(),
                       [this](const auto& entry) { return hasEnough(entry->item(), entry->amount()); });
}

bool InventoryCollection::isEqual(const InventoryCollection& other) const {
    return contains(other) && other.contains(*this);
}

void InventoryCollection::applyMultiplier(double factor) {
    // Rounds up, so 5 times 0.5 gives 3. A result of 0 keeps its entry.
    for (const auto& entry : _entries)
        entry->setAmount(toInt32(std::ceil(entry->amount() * factor)));
}

std::string InventoryCollection::toString() const {
    std::string text;
    for (const auto& [id, entry] : _index)
        text += concat("[", id, ":", entry->amount(), "] ");
    return text;
}

// Entries are created anew with the same amounts, including those of 0, and the signals are not
// copied. `clone` differs in that it goes through `add` and drops entries without a positive
// amount.
Inventory::Inventory(const Inventory& other) : _fragments(other._fragments) {
    for (const Slot& slot : other._collections)
        getCollectionByType(slot.type)->setCollection(*slot.collection);
}

InventorySignals& Inventory::signals() {
    if (!_signals) {
        _signals = std::make_unique<InventorySignals>();
        // Collections made before the first listener have no owner signals yet and get them here;
        // later ones receive them in `getCollectionByType`.
        for (Slot& slot : _collections)
            slot.collection->_ownerSignals = _signals.get();
    }
    return *_signals;
}

std::span<const InventoryItemType> Inventory::typeList() const {
    return _fragments ? FRAGMENT_TYPE_LIST : TYPE_LIST;
}

// A fragment inventory answers for the kinds without fragments too, from collections that stay empty.
bool Inventory::canHold(InventoryItemType type) const {
    return velmora::contains(TYPE_LIST, type) || velmora::contains(typeList(), type);
}

// Looks without creating, unlike `getCollectionByType`, so null means that no collection of the
// type has been made yet.
InventoryCollection* Inventory::existing(InventoryItemType type) const {
    for (const Slot& slot : _collections)
        if (slot.type == type)
            return slot.collection.get();
    return nullptr;
}

std::string_view Inventory::jsonKey(InventoryItemType type) const {
    return _fragments ? fragmentKey(type) : velmora::toString(type);
}

InventoryItemType Inventory::getInventoryItemType(std::string_view key) const {
    const InventoryItemType type = itemTypeOf(key);
    // A fragment inventory accepts the plain name of a type as well as its fragment key. A type
    // outside `typeList` gives `NONE`, however it is spelled.
    const bool named = key == jsonKey(type) || key == velmora::toString(type);
    return named && velmora::contains(typeList(), type) ? type : InventoryItemType::NONE;
}

// Null only for a type that `canHold` refuses. Each collection has its own allocation, so its
// address stays the same when more slots are added.
InventoryCollection* Inventory::getCollectionByType(InventoryItemType type) {
    if (InventoryCollection* collection = existing(type); collection || !canHold(type))
        return collection;
    auto collection = std::make_unique<InventoryCollection>(_fragments);
    collection->_ownerSignals = _signals.get();
    return _collections.emplace_back(type, std::move(collection)).collection.get();
}

const InventoryCollection* Inventory::getCollectionByType(InventoryItemType type) const {
    return const_cast<Inventory*>(this)->getCollectionByType(type);
}

void Inventory::addItem(const InventoryItemDescription* item, int count) {
    if (InventoryCollection* collection = item ? getCollectionByType(item->type) : nullptr)
        collection->addItem(item, count);
}

void Inventory::removeItem(const InventoryItemDescription* item, int amount) {
    if (InventoryCollection* collection = item ? existing(item->type) : nullptr)
        collection->disposeItem(item, amount);
}

InventoryItem* Inventory::getItem(const InventoryItemDescription* item) const {
    const InventoryCollection* collection = item ? existing(item->type) : nullptr;
    return collection ? collection->getItem(item) : nullptr;
}

bool Inventory::hasItem(const InventoryItemDescription* item, int amount) const {
    const InventoryItem* entry = getItem(item);
    return entry && entry->amount() >= amount;
}

int Inventory::getItemCount(const InventoryItemDescription* item) const {
    const InventoryItem* entry = getItem(item);
    return entry ? entry->amount() : 0;
}

// Adds to what is already held, so data read twice counts twice. Under a type's key, the member
// "5" with the value 10 adds 10 of the item with id 5. Anything but an object is ignored.
void Inventory::addRawData(const Json& raw) {
    if (!raw.isObject())
        return;
    for (InventoryItemType type : typeList())
        if (const Json amounts = raw[jsonKey(type)])
            for (const auto& [id, amount] : tableEntries(amounts))
                addItem(findItem(type, toInt32(parseNumber(id))), amount.asInt());
    if (const Json groups = raw["lootBoxRewardGroup"])
        addRewardGroups(groups);
}

void Inventory::addRewardGroups(const Json& groups) {
    for (const auto& [ident, count] : groups.members()) {
        const LootBoxRewardGroupDescription* group = DataStorage::lootBoxRewardGroup().getByIdent(ident);
        if (!group || count.asInt() <= 0)
            continue;
        for (const LootBoxRewardDescription& line : group->reward) {
            const InventoryItemType type = getInventoryItemType(line.type);
            // Both sides read the same object, and "gear" means whole items wherever there are such.
            if (_fragments && line.type != fragmentKey(type) && velmora::contains(TYPE_LIST, type))
                continue;
            // Each id of the line gets the full amount: a line of 3 with two ids, in a group
            // counted 4 times, adds 12 of both items. The product is formed as a double so that it
            // cannot overflow before `toInt32`.
            for (int id : line.ids)
                addItem(findItem(type, id), toInt32(static_cast<double>(line.amount) * count.asInt()));
        }
    }
}

Json Inventory::serialize() const {
    Json object = Json::object();
    serializeInto(object);
    return object;
}

// Writes amounts by item id under the same type keys that `addRawData` reads.
void Inventory::serializeInto(Json& object) const {
    for (const auto& entry : toArray())
        object.objectAt(jsonKey(entry->item()->type)).set(entry->id(), entry->amount());
}

// Both inventories must be of the same kind, items or fragments: only the types are matched, and
// new entries take the kind of this inventory.
bool Inventory::add(const Inventory& other) {
    bool added = false;
    for (InventoryItemType type : typeList())
        if (const InventoryCollection* addition = other.existing(type))
            added |= getCollectionByType(type)->addCollection(*addition);
    return added;
}

void Inventory::subtract(const Inventory& other) {
    for (InventoryItemType type : typeList())
        if (const InventoryCollection* taken = other.existing(type))
            getCollectionByType(type)->subtractCollection(*taken);
}

bool Inventory::contains(const Inventory& other) const {
    for (InventoryItemType type : typeList())
        if (const InventoryCollection* asked = other.existing(type))
            if (!getCollectionByType(type)->contains(*asked))
                return false;
    return true;
}

// Works on a clone, so neither inventory changes. Types that `available` has no collection for are
// missing in full.
Inventory Inventory::getInsufficient(const Inventory& available) const {
    Inventory missing = clone();
    for (Slot& slot : missing._collections)
        if (const InventoryCollection* owned = available.existing(slot.type))
            slot.collection->getInsufficientItems(*owned);
    return missing;
}

Inventory Inventory::clone() const {
    Inventory copy(_fragments);
    copy.add(*this);
    return copy;
}

Inventory Inventory::applyMultiplier(double factor) const {
    Inventory scaled = clone();
    for (Slot& slot : scaled._collections)
        slot.collection->applyMultiplier(factor);
    return scaled;
}

bool Inventory::isEmpty() const {
    for (InventoryItemType type : typeList())
        if (const InventoryCollection* collection = existing(type); collection && !collection->isEmpty())
            return false;
    return true;
}

// The entries are shared with the inventory, not copied, so changing an amount through the list
// changes it here too. They are grouped in the order of `typeList`.
InventoryItemList Inventory::toArray() const {
    InventoryItemList entries;
    for (InventoryItemType type : typeList())
        if (const InventoryCollection* collection = existing(type))
            entries.insert(entries.end(), collection->getArray().begin(), collection->getArray().end());
    return entries;
}

// Sends no signals. The collections and their listeners stay in place, ready for the next items.
void Inventory::reset() {
    for (Slot& slot : _collections)
        slot.collection->clear(true);
}

std::string Inventory::toString() const {
    std::string text;
    for (InventoryItemType type : typeList()) {
        const InventoryCollection* collection = existing(type);
        if (!collection || collection->getArray().empty())
            continue;
        text += concat(velmora::toString(type), "\n");
        for (const auto& entry : collection->getArray())
            text += concat("\t", entry->toString(), "\n");
        text += "--\n";
    }
    return text;
}

} // namespace velmora
