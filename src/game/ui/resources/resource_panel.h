#pragma once

#include "base/numbers.h"
#include "base/object.h"

#include <span>

namespace velmora {

class DisplayObject;
class InventoryItemDescription;

/// Says which items something takes.
class IItemFilter {
public:
    virtual ~IItemFilter() = default;
    virtual bool isCompatible(const InventoryItemDescription* item) const = 0;
};

/// Takes every item.
class TrueFilter : public Object, public IItemFilter {
public:
    bool isCompatible(const InventoryItemDescription*) const override { return true; }
};

/// One shown resource, at which rewards can fly. It shows the item's amount less whatever is locked.
class IPanelItem {
public:
    /// Only the address matters.
    using LockKey = const void*;
    /// An amount held back under its key.
    struct Share {
        LockKey key;
        int amount;
    };

    virtual ~IPanelItem() = default;
    virtual const InventoryItemDescription* item() const = 0;
    /// Icons aim at the middle of its bounds.
    virtual DisplayObject* getTargetPlacer() = 0;
    virtual void lock(LockKey key, int amount) = 0;
    /// With `animate` it shows an arrival from the direction of the angle, in radians.
    virtual void unlock(LockKey key, bool animate = false, double angle = NaN) = 0;
    // These show the amount anew once for all of their keys: a window of a thousand rewards holds thousands
    // of shares on one panel, and laying its text out for each took most of a second.
    virtual void lockAll(std::span<const Share> shares) = 0;
    /// Without an arrival.
    virtual void unlockAll(std::span<const LockKey> keys) = 0;
    /// Whether any key is held, even for an amount of 0.
    virtual bool getLock() const = 0;
};

/// A row of panel items.
class IResourcePanel {
public:
    virtual ~IResourcePanel() = default;
    virtual IItemFilter* getFilter() const = 0;
    virtual void setFilter(Ref<IItemFilter> filter) = 0;
    /// Whether a new panel item was made for the item.
    virtual bool addPanelItem(const InventoryItemDescription* item) = 0;
    virtual IPanelItem* getPanelItemByDesc(const InventoryItemDescription* item) const = 0;
    virtual void removePanelItem(const InventoryItemDescription* item) = 0;
    virtual void clear() = 0;
};

} // namespace velmora
