/*
 * Keeps an ordered list of toggles with one shared selection, stored as an index that is -1 when
 * nothing is selected. A change can come from the group's own setters or from a toggle that
 * reports a new state; both end in `select`, which writes the state of every toggle and then tells
 * the listeners. While it writes, `_ignoreChanges` keeps the toggles' own reports from coming back
 * in as new choices.
 */
#include "game/ui/widgets/toggle_group.h"

#include "base/strings.h"
#include "controls/scoped_flag.h"

#include <algorithm>
#include <stdexcept>

namespace velmora {

void ToggleGroup::dispose() {
    // Listeners go first, so that emptying the group is not announced to them.
    signal_updateSelectedItem.clear();
    removeAllItems();
}

void ToggleGroup::setSelectionRequired(bool required) {
    // Acts only when the flag turns on with nothing selected. An empty group is left at -1, and
    // `addItem` then selects the first toggle that arrives.
    if (std::exchange(_isSelectionRequired, required) != required && required && _selectedIndex < 0 &&
        size() > 0)
        setSelectedIndex(0);
}

void ToggleGroup::setSelectedIndex(int index) {
    if (index < -1 || index >= size())
        throw std::out_of_range(concat("Index ", index, " is out of range ", size(), " for ToggleGroup."));
    // Selecting the current index again still rewrites every toggle, but announces nothing. -1 is
    // accepted even while a selection is required.
    select(index, index != _selectedIndex);
}

int ToggleGroup::getItemIndex(const IToggleElement* item) const {
    const auto found = std::ranges::find(_items, item, &Ref<IToggleElement>::get);
    return found == _items.end() ? -1 : static_cast<int>(found - _items.begin());
}

void ToggleGroup::addItem(Ref<IToggleElement> item) {
    if (!item)
        throw std::invalid_argument("IToggleElement passed to ToggleGroup addItem() must not be null.");
    if (hasItem(item))
        throw std::logic_error("Cannot add an item to a ToggleGroup more than once.");
    _items.push_back(item);
    if (_selectedIndex < 0 && _isSelectionRequired)
        setSelectedItem(item);
    else
        item->setSelected(false);
    // Connected last, so that the state set just above is not taken for a choice of the player.
    item->signal_updateSelectedState.add(this, &ToggleGroup::onItemChanged);
}

void ToggleGroup::removeItem(const IToggleElement* item) {
    const int index = getItemIndex(item);
    if (index < 0)
        return;
    // Done before the erase, which may drop the last reference to the item.
    item->signal_updateSelectedState.removeAll(this);
    _items.erase(_items.begin() + index);
    // The next toggle has moved into the freed index. With three toggles and the last one
    // selected, removing it gives min(2, 1) = 1; removing the only one gives min(0, 0 - 1) = -1.
    if (index == _selectedIndex)
        select(_isSelectionRequired ? std::min(index, size() - 1) : -1, true);
    else if (index < _selectedIndex)
        setSelectedIndex(_selectedIndex - 1);
}

void ToggleGroup::removeAllItems() {
    for (const Ref<IToggleElement>& item : std::exchange(_items, {}))
        item->signal_updateSelectedState.removeAll(this);
    setSelectedIndex(-1);
}

void ToggleGroup::setItemIndex(const IToggleElement* item, int index) {
    const int from = getItemIndex(item);
    if (from < 0) {
        throw std::invalid_argument(
            "Attempting to set index of an item that has not been added to this ToggleGroup.");
    }
    const IToggleElement* selected = selectedItem();
    const Ref<IToggleElement> moved = _items[from];
    _items.erase(_items.begin() + from);
    // The size is taken after the erase, so a large index means the end: of three toggles two
    // remain, and index 5 becomes 2.
    _items.insert(_items.begin() + std::clamp(index, 0, size()), moved);
    setSelectedItem(selected);
}

void ToggleGroup::select(int index, bool announce) {
    _selectedIndex = index;
    {
        const ScopedFlag ignoring(_ignoreChanges);
        for (int at = 0; at < size(); ++at)
            _items[at]->setSelected(at == index);
    }
    // Sent after the guard has ended, so a toggle that a listener changes is heard again.
    if (announce)
        signal_updateSelectedItem.dispatch();
}

void ToggleGroup::onItemChanged(IToggleElement& item) {
    if (_ignoreChanges)
        return;
    const int index = getItemIndex(&item);
    // A required toggle that was switched off keeps its index, so `select` switches it on again
    // without an announcement.
    const bool staysOn = item.isSelected() || (_isSelectionRequired && index == _selectedIndex);
    setSelectedIndex(staysOn ? index : -1);
}

} // namespace velmora
