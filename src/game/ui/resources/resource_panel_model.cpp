/*
 * Models the resource panels above a window: for each item an amount, a tooltip and what a click
 * on its refill button does. Currency amounts come from the player's update signals through
 * updateCurrencies, while other items follow an inventory counter; both paths end in setAmount,
 * whose signal makes the tooltip rebuild its text. A refill click goes from the entry to the
 * group, which picks the bank, a refillable's navigation or the item's source. Entries must be in
 * the sorted list before updateCurrencies can reach them, and dispose passes from the group down
 * to counters and tooltips.
 */
#include "game/ui/resources/resource_panel_model.h"

#include "base/formatters.h"
#include "base/game_timer.h"
#include "base/strings.h"
#include "base/translate.h"
#include "game/core/game_core.h"
#include "game/core/resource_manager.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/obtain_type.h"
#include "game/data/refillable_storage.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/player/refillables.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/text/markup.h"

#include <algorithm>

namespace velmora {

namespace {

std::string nameAndValue(const InventoryItemDescription& item, const std::string& value) {
    return concat(item.name(), ": ", ColorUtils::hexToRGBFormat(0xF9FFFF), value);
}

/// An item that no window claims, such as the New Year tree's coin, is explained as a missing one would be.
void navigateToSource(const InventoryItemDescription& item, const PopupStashEventParams& click) {
    const KeyNavigator& navigator = *view().navigator;
    const auto& obtain = item.obtainNavigatorData;
    // The item's own obtain target wins over an executor registered for the item itself. A target
    // without an executor still gets the second check before the last resort.
    if (obtain && navigator.hasExecutor(obtain->target))
        navigator.navigateTo(obtain->target, click, obtain->data);
    else if (navigator.hasExecutor(&item))
        navigator.navigateTo(&item, click);
    else
        core().resources->showWayToMore(item, click);
}

} // namespace

ResourcePanelTooltipData::ResourcePanelTooltipData(ResourcePanelValueObject& entry) : _entry(&entry) {
    // The tooltip's dispose leaves this subscription alone; it ends when the entry clears the
    // signal in its own dispose.
    entry.signal_amountUpdate.add(this, [this] { signal_updateText.dispatch(); });
}

// The entry owns its tooltip, so the tooltip refers back weakly to avoid a cycle. Once the entry
// is gone, the text is empty.
std::string ResourcePanelTooltipData::text() const {
    return _entry ? nameAndValue(*_entry->item(), NumberUtils::numberToString(_entry->amount())) : "";
}

std::string ResourcePanelItemTooltipData::text() const {
    return _entry ? nameAndValue(*_entry->item(), _entry->item()->descText()) : "";
}

ResourcePanelRefillableTooltipData::ResourcePanelRefillableTooltipData(ResourcePanelValueObject& entry,
                                                                       PlayerRefillableEntry* refillable)
    : ResourcePanelTooltipData(entry), _refillable(refillable) {
    GameTimer::instance().oneSecTimer.add(this, &ResourcePanelRefillableTooltipData::onSecond);
}

std::string ResourcePanelRefillableTooltipData::text() const {
    if (!_refillable || !_entry)
        return {};
    // Without a maximum a fraction would read like "5/0", so the plain amount is shown instead.
    if (_refillable->maxValue() == 0)
        return ResourcePanelTooltipData::text();
    // The value comes from the refillable and not from the entry's amount: 40 of 60 reads "40/60"
    // after the name.
    return nameAndValue(*_entry->item(), concat(NumberUtils::numberToString(_refillable->value()), "/",
                                                _refillable->maxValue()));
}

std::string ResourcePanelRefillableTooltipData::details() const {
    std::string lines;
    // The test leaves the line out for 0, which also stands for a null refillable, and for -1,
    // which means no limit.
    if (refillsMax() > 0)
        lines +=
            "\n" + Translate::translateArgs("UI_TOOLTIP_RESOURCE_REFILLS_LEFT", refillsLeft(), refillsMax());
    if (regenTimer() != -1)
        lines += "\n" + Translate::translateArgs("UI_TOOLTIP_RESOURCE_NEXT_POINT",
                                                 TimeFormatter::toMS(regenTimer()));
    return lines;
}

// With 5 refills allowed and 2 used this gives 3. Where the maximum is -1 the result is negative,
// so check refillsMax first, as details does.
int ResourcePanelRefillableTooltipData::refillsLeft() const {
    return _refillable ? _refillable->maxRefillCount() - _refillable->refillCount() : 0;
}

int ResourcePanelRefillableTooltipData::refillsMax() const {
    return _refillable ? _refillable->maxRefillCount() : 0;
}

// At 59 of 60 this is the time left; at 60 of 60, or without a refillable, it is -1.
int ResourcePanelRefillableTooltipData::regenTimer() const {
    return _refillable && _refillable->value() < _refillable->maxValue() ? _refillable->refillTimeLeft() : -1;
}

void ResourcePanelRefillableTooltipData::setRefillable(PlayerRefillableEntry* refillable) {
    _refillable = refillable;
    signal_updateText.dispatch();
}

// Only a running countdown needs new text every second. At the maximum the text changes through
// the entry's amount signal.
void ResourcePanelRefillableTooltipData::onSecond() {
    if (regenTimer() != -1)
        signal_updateText.dispatch();
}

void ResourcePanelRefillableTooltipData::dispose() {
    ResourcePanelTooltipData::dispose();
    // The timer is a shared instance that lives on after the tooltip, so it would go on calling
    // onSecond.
    GameTimer::instance().oneSecTimer.removeAll(this);
    _refillable = nullptr;
}

// Smaller values stand first: starmoney 10, the boss coin 11, gold 20, stamina 30. Other items
// follow by id, so id 7 gives 700, and ids from 1 up land behind the currencies.
int ResourcePanelValueObject::sortValue() const {
    const PseudoResourceStorage& pseudo = DataStorage::pseudo();
    if (_item == pseudo.STARMONEY)
        return 10;
    if (_item == pseudo.COIN)
        return 20;
    if (_item == pseudo.STAMINA)
        return 30;
    if (_item == DataStorage::coin().getByIdent(CoinDescription::BOSS))
        return 11;
    return _item->id * 100;
}

void ResourcePanelValueObject::setAmount(int amount) {
    // The new amount is stored before the dispatch, so handlers read it from the entry. Setting an
    // equal amount is silent, which lets callers refresh freely.
    if (std::exchange(_amount, amount) != amount)
        signal_amountUpdate.dispatch(*this);
}

// The counter must not be null, as it is used at once. Unsubscribing first means that passing the
// same counter again does not subscribe twice.
void ResourcePanelValueObject::setCounter(Ref<InventoryItemCountProxy> counter) {
    if (_counter)
        _counter->signal_update.removeAll(this);
    _counter = std::move(counter);
    _counter->signal_update.add(this, &ResourcePanelValueObject::onCounter);
    // Takes over the present amount now instead of waiting for the counter's next update.
    onCounter();
}

void ResourcePanelValueObject::onCounter() {
    setAmount(_counter->amount());
}

void ResourcePanelValueObject::dispose() {
    // The members are emptied before what they held is disposed of, so a repeated or nested call
    // finds nothing left to do.
    if (const auto counter = std::exchange(_counter, nullptr))
        counter->dispose();
    if (const auto tooltip = std::exchange(_tooltipData, nullptr))
        tooltip->dispose();
    signal_amountUpdate.clear();
    signal_refill.clear();
}

ResourcePanelValueObjectGroup::ResourcePanelValueObjectGroup(Player& player) : _player(player) {
    PlayerUpdateSignalDispatcher& updates = player.signal_update;
    updates.initSignal.add(this, &ResourcePanelValueObjectGroup::onPlayerInit);
    for (Signal<>* currency : {&updates.gold, &updates.starmoney, &updates.stamina})
        currency->add(this, &ResourcePanelValueObjectGroup::updateCurrencies);
}

// The group keeps ownership; the returned pointer is good until the item is removed or the group
// is disposed of.
ResourcePanelValueObject* ResourcePanelValueObjectGroup::require_item(const InventoryItemDescription* item,
                                                                      bool canRefill) {
    if (ResourcePanelValueObject* existing = getResourceByDescription(item))
        return existing;
    const auto entry = make<ResourcePanelValueObject>(item, canRefill);
    entry->signal_refill.add(this, &ResourcePanelValueObjectGroup::refill);

    const PseudoResourceStorage& pseudo = DataStorage::pseudo();
    if (item == pseudo.COIN || item == pseudo.STAMINA) {
        entry->addTooltipData(make<ResourcePanelRefillableTooltipData>(*entry, refillableOf(item)));
    } else {
        entry->addTooltipData(make<ResourcePanelTooltipData>(*entry));
        // Starmoney, like gold and stamina, gets its amount from updateCurrencies and so needs no
        // counter.
        if (item != pseudo.STARMONEY)
            entry->setCounter(_player.inventory->getItemCounterProxy(item));
    }
    // Nothing sorts the list later, so the place is found here. Among sort values 10, 20 and 700,
    // stamina's 30 goes in third; equal values keep the order in which they came.
    _data.insert(std::ranges::upper_bound(_data, entry->sortValue(), {},
                                          [](const auto& other) { return other->sortValue(); }),
                 entry);
    // A new currency entry stands at 0 until this call, which finds it only because it is already
    // in the list.
    updateCurrencies();
    return entry;
}

ResourcePanelValueObject* ResourcePanelValueObjectGroup::require_starmoney(bool canRefill) {
    return require_item(DataStorage::pseudo().STARMONEY, canRefill);
}

ResourcePanelValueObject* ResourcePanelValueObjectGroup::require_gold(bool canRefill) {
    return require_item(DataStorage::pseudo().COIN, canRefill);
}

ResourcePanelValueObject* ResourcePanelValueObjectGroup::require_stamina(bool canRefill) {
    return require_item(DataStorage::pseudo().STAMINA, canRefill);
}

ResourcePanelValueObject*
ResourcePanelValueObjectGroup::getResourceByDescription(const InventoryItemDescription* item) const {
    // Compares addresses, so a different description object with the same content does not match.
    const auto found = std::ranges::find(_data, item, [](const auto& entry) { return entry->item(); });
    return found == _data.end() ? nullptr : found->get();
}

void ResourcePanelValueObjectGroup::remove(const InventoryItemDescription* item) {
    if (ResourcePanelValueObject* entry = getResourceByDescription(item)) {
        std::erase(_data, entry);
        entry->dispose();
    }
}

// Whatever is not gold gets the stamina refillable, so ask only for those two items.
PlayerRefillableEntry*
ResourcePanelValueObjectGroup::refillableOf(const InventoryItemDescription* item) const {
    return item == DataStorage::pseudo().COIN ? _player.refillable->alchemy() : _player.refillable->stamina();
}

// A change of one currency refreshes all three. That costs little, as unchanged amounts dispatch
// nothing and currencies without an entry are skipped.
void ResourcePanelValueObjectGroup::updateCurrencies() {
    const PseudoResourceStorage& pseudo = DataStorage::pseudo();
    if (auto* gems = getResourceByDescription(pseudo.STARMONEY))
        gems->setAmount(_player.starmoney());
    if (auto* gold = getResourceByDescription(pseudo.COIN))
        gold->setAmount(_player.gold());
    if (auto* stamina = getResourceByDescription(pseudo.STAMINA))
        stamina->setAmount(_player.stamina());
}

void ResourcePanelValueObjectGroup::onPlayerInit() {
    // This may rebuild a text from the old refillable, but setRefillable below dispatches again
    // with the new one.
    updateCurrencies();
    // A login makes the refillables anew.
    for (const Ref<ResourcePanelValueObject>& entry : _data)
        if (auto* tooltip = as<ResourcePanelRefillableTooltipData>(entry->tooltipData()))
            tooltip->setRefillable(refillableOf(entry->item()));
}

void ResourcePanelValueObjectGroup::refill(ResourcePanelValueObject& entry) {
    const PseudoResourceStorage& pseudo = DataStorage::pseudo();
    const InventoryItemDescription* item = entry.item();
    // stashSource is read at the moment of the click, so a window may set it after requiring its
    // entries.
    const auto click = [this](const std::string& name) { return PopupList::clickFrom(stashSource, name); };
    if (item == pseudo.STARMONEY)
        PopupList::instance().dialog_bank(stashSource);
    else if (item == pseudo.COIN)
        gameNavigator().navigateToRefillable(DataStorage::refillable().ALCHEMY, click("bank_gold"));
    else if (item == pseudo.STAMINA)
        gameNavigator().navigateToRefillableStamina(click("refill_stamina"), false);
    else
        navigateToSource(*item, click(concat("refill_inventory_item_", item->id)));
}

void ResourcePanelValueObjectGroup::dispose() {
    PlayerUpdateSignalDispatcher& updates = _player.signal_update;
    for (Signal<>* signal : {&updates.initSignal, &updates.gold, &updates.starmoney, &updates.stamina})
        signal->removeAll(this);
    // The list is emptied first, so a handler that looks into the group meanwhile finds no entry
    // that is half disposed of.
    for (const Ref<ResourcePanelValueObject>& entry : std::exchange(_data, {}))
        entry->dispose();
    stashSource = {};
    _disposed = true;
}

} // namespace velmora
