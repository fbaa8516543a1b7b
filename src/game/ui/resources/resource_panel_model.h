#pragma once

#include "base/signal.h"
#include "game/server/stash_params.h"

#include <vector>

namespace velmora {

class InventoryItemCountProxy;
class InventoryItemDescription;
class Player;
class PlayerRefillableEntry;
class ResourcePanelValueObject;

/// What a resource panel's tooltip says.
class ResourcePanelTooltipData : public Object {
public:
    Signal<> signal_updateText;

    explicit ResourcePanelTooltipData(ResourcePanelValueObject& entry);

    /// The item's name and amount, with colour markup.
    virtual std::string text() const;
    /// Further lines, each after a line break.
    virtual std::string details() const { return {}; }
    void dispose() override { _entry.reset(); }

protected:
    WeakRef<ResourcePanelValueObject> _entry;
};

/// For an item that the panel shows as unlimited: its name and description.
class ResourcePanelItemTooltipData : public ResourcePanelTooltipData {
public:
    using ResourcePanelTooltipData::ResourcePanelTooltipData;
    std::string text() const override;
};

/// For a resource that comes back with time or can be bought a few times a day.
class ResourcePanelRefillableTooltipData : public ResourcePanelTooltipData {
public:
    ResourcePanelRefillableTooltipData(ResourcePanelValueObject& entry, PlayerRefillableEntry* refillable);

    std::string text() const override;
    std::string details() const override;
    int refillsLeft() const;
    /// -1 is no limit.
    int refillsMax() const;
    /// Seconds until the next point, or -1 when none is coming.
    int regenTimer() const;
    void setRefillable(PlayerRefillableEntry* refillable);
    void dispose() override;

private:
    void onSecond();

    Ref<PlayerRefillableEntry> _refillable;
};

/// One resource panel: an item and the player's amount of it.
class ResourcePanelValueObject : public Object {
public:
    Signal<ResourcePanelValueObject&> signal_refill;
    Signal<ResourcePanelValueObject&> signal_amountUpdate;

    ResourcePanelValueObject(const InventoryItemDescription* item, bool canRefill)
        : _item(item), _canRefill(canRefill) {}

    const InventoryItemDescription* item() const { return _item; }
    bool canRefill() const { return _canRefill; }
    int sortValue() const;
    int amount() const { return _amount; }
    void setAmount(int amount);
    InventoryItemCountProxy* counter() const { return _counter; }
    /// The amount follows it from now on.
    void setCounter(Ref<InventoryItemCountProxy> counter);
    ResourcePanelTooltipData* tooltipData() const { return _tooltipData; }
    void addTooltipData(Ref<ResourcePanelTooltipData> data) { _tooltipData = std::move(data); }

    void action_refill() { signal_refill.dispatch(*this); }
    void dispose() override;

private:
    void onCounter();

    const InventoryItemDescription* _item;
    bool _canRefill;
    int _amount = 0;
    Ref<InventoryItemCountProxy> _counter;
    Ref<ResourcePanelTooltipData> _tooltipData;
};

/// The resource panels that one window wants over it, kept up to date. The list that shows it owns it.
class ResourcePanelValueObjectGroup : public Object {
public:
    /// The window that shows the group, as the source of clicks on the panels.
    PopupStashEventParams stashSource;

    explicit ResourcePanelValueObjectGroup(Player& player);

    /// An item that has an entry already keeps it as it is.
    ResourcePanelValueObject* require_item(const InventoryItemDescription* item, bool canRefill = false);
    ResourcePanelValueObject* require_starmoney(bool canRefill = true);
    ResourcePanelValueObject* require_gold(bool canRefill = true);
    ResourcePanelValueObject* require_stamina(bool canRefill = true);
    void remove(const InventoryItemDescription* item);
    ResourcePanelValueObject* getResourceByDescription(const InventoryItemDescription* item) const;

    /// In the order in which they are shown.
    const std::vector<Ref<ResourcePanelValueObject>>& data() const { return _data; }
    bool disposed() const { return _disposed; }
    void dispose() override;

private:
    void updateCurrencies();
    void onPlayerInit();
    void refill(ResourcePanelValueObject& entry);
    PlayerRefillableEntry* refillableOf(const InventoryItemDescription* item) const;

    Player& _player;
    std::vector<Ref<ResourcePanelValueObject>> _data;
    bool _disposed = false;
};

} // namespace velmora
