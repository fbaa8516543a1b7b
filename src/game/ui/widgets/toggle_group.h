#pragma once

#include "base/signal.h"

#include <vector>

namespace velmora {

/// Anything that is on or off and can stand in a `ToggleGroup`.
class IToggleElement {
public:
    /// The selection changed.
    Signal<IToggleElement&> signal_updateSelectedState;

    virtual ~IToggleElement() = default;
    virtual bool isSelected() const = 0;
    virtual void setSelected(bool selected) = 0;
};

/// Keeps at most one of its toggles selected.
class ToggleGroup : public Object {
public:
    /// The selected index, or the item at it, changed.
    Signal<> signal_updateSelectedItem;

    void dispose() override;

    /// While required, which it is at first, the player cannot switch the selected toggle off.
    bool isSelectionRequired() const { return _isSelectionRequired; }
    void setSelectionRequired(bool required);

    /// -1 is no selection. Throws std::out_of_range.
    int selectedIndex() const { return _selectedIndex; }
    void setSelectedIndex(int index);
    IToggleElement* selectedItem() const {
        return _selectedIndex < 0 ? nullptr : _items[_selectedIndex].get();
    }
    void setSelectedItem(const IToggleElement* item) { setSelectedIndex(getItemIndex(item)); }

    const std::vector<Ref<IToggleElement>>& items() const { return _items; }
    bool hasItem(const IToggleElement* item) const { return getItemIndex(item) >= 0; }
    int getItemIndex(const IToggleElement* item) const;
    /// Throws for null and for an item that is in the group already.
    void addItem(Ref<IToggleElement> item);
    /// The selection stays on its item; from a removed item it passes to the next, if one is required.
    void removeItem(const IToggleElement* item);
    void removeAllItems();
    void setItemIndex(const IToggleElement* item, int index);

private:
    int size() const { return static_cast<int>(_items.size()); }
    void select(int index, bool announce);
    void onItemChanged(IToggleElement& item);

    std::vector<Ref<IToggleElement>> _items;
    int _selectedIndex = -1;
    bool _isSelectionRequired = true;
    bool _ignoreChanges = false;
};

} // namespace velmora
