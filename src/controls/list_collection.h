#pragma once

#include "base/object.h"
#include "base/signal.h"

#include <vector>

namespace velmora {

/// What a list needs of its data, whatever the type of the items.
class ListCollectionBase : public Object {
public:
    /// These three carry the index, and fire after the change.
    Signal<int> signal_addItem;
    Signal<int> signal_removeItem;
    Signal<int> signal_updateItem;
    /// All items were replaced.
    Signal<> signal_reset;
    /// After any of the above.
    Signal<> signal_change;

    virtual int length() const = 0;

    /// Has the lists show an item again, because something inside it changed.
    void updateItemAt(int index) { notify(signal_updateItem, index); }
    void updateAll();

protected:
    void notify(Signal<int>& signal, int index);
    void notifyReset();
};

/// The items of a list, which tell the list when they change.
template <class T>
class ListCollection : public ListCollectionBase {
public:
    explicit ListCollection(std::vector<T> items = {}) : _items(std::move(items)) {}

    int length() const override { return static_cast<int>(_items.size()); }
    const std::vector<T>& items() const { return _items; }
    /// Throws std::out_of_range.
    const T& getItemAt(int index) const { return _items.at(index); }
    /// -1 when it is not there.
    int getItemIndex(const T& item) const {
        for (int index = 0; index < length(); ++index) {
            if (_items[index] == item)
                return index;
        }
        return -1;
    }

    /// Lists lose their selection and keep their scroll position.
    void setItems(std::vector<T> items) {
        _items = std::move(items);
        notifyReset();
    }
    void removeAll() { setItems({}); }
    void addItem(T item) { addItemAt(std::move(item), length()); }
    /// The index is clamped.
    void addItemAt(T item, int index) {
        index = index < 0 ? 0 : index > length() ? length() : index;
        _items.insert(_items.begin() + index, std::move(item));
        notify(signal_addItem, index);
    }
    void setItemAt(T item, int index) {
        _items.at(index) = std::move(item);
        updateItemAt(index);
    }
    void removeItem(const T& item) { removeItemAt(getItemIndex(item)); }
    /// Does nothing for an index outside the collection.
    void removeItemAt(int index) {
        if (index < 0 || index >= length())
            return;
        _items.erase(_items.begin() + index);
        notify(signal_removeItem, index);
    }

private:
    std::vector<T> _items;
};

} // namespace velmora
