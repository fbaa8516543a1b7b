#pragma once

#include "controls/layout_group.h"
#include "controls/list_collection.h"
#include "controls/scroller.h"

#include <optional>
#include <string_view>
#include <typeinfo>

namespace velmora {

class List;

/// What a list needs of a row, whatever the type of its item. Derive from `ListItemRenderer`.
class ItemRenderer : public LayoutGroup {
public:
    static constexpr std::string_view EVENT_SELECT = "ListItemRenderer.EVENT_SELECT";
    static constexpr std::string_view EVENT_ADD = "ListItemRenderer.EVENT_ADD";
    static constexpr std::string_view EVENT_REMOVE = "ListItemRenderer.EVENT_REMOVE";

    void dispose() override;

    /// Null, and -1, while the row shows no item of a list.
    List* owner() const;
    int index() const { return _index; }
    bool isSelected() const { return _isSelected; }
    /// Makes this row's item the list's selection, if the list is selectable.
    void select();
    /// Reports something that the player did to this row; see `List::onItemEvent`.
    void dispatchDataEvent(std::string_view event);

protected:
    /// Shows the item. Rows are reused, so it must set everything that depends on the item.
    virtual void commitData() {}
    /// The row is about to lose its item: stop listening to it.
    virtual void releaseData() {}
    /// Shows `isSelected()`; runs after `commitData` and whenever the selection changes.
    virtual void commitSelection() {}
    void draw(Invalid what) override;

private:
    friend class List;
    template <class T>
    friend class ListItemRenderer;

    virtual void takeItem(const ListCollectionBase& items, int index) = 0;
    virtual void forgetItem() = 0;
    void dropItem();
    void itemTaken();

    WeakRef<List> _owner;
    int _index = -1;
    bool _isSelected = false;
    bool _hasItem = false;
    bool _isCommitted = false;
};

/// Fails with an error that names both types.
[[noreturn]] void throwWrongItemType(const ListCollectionBase* items, const std::type_info& expected);

template <class T>
const ListCollection<T>& collectionOf(const ListCollectionBase* items) {
    const auto* typed = dynamic_cast<const ListCollection<T>*>(items);
    if (!typed)
        throwWrongItemType(items, typeid(ListCollection<T>));
    return *typed;
}

/// A row that shows one item of type T. Build it in `initialize`, fill it in `commitData`.
template <class T>
class ListItemRenderer : public ItemRenderer {
public:
    bool hasData() const { return _data.has_value(); }
    const T& data() const { return _data.value(); }
    /// The list does this; call it for a row that stands alone.
    void setData(T data) {
        dropItem();
        _data.emplace(std::move(data));
        itemTaken();
    }

private:
    void takeItem(const ListCollectionBase& items, int index) final {
        setData(collectionOf<T>(&items).getItemAt(index));
    }
    void forgetItem() final { _data.reset(); }

    std::optional<T> _data;
};

/// Shows a collection, one renderer for each item in view. Rows may differ in size.
///
///     list->setItemRenderer<HeroRow>();
///     list->setItems(heroes);
///     list->onItemEvent<Ref<Hero>>(HeroRow::EVENT_SELECT, this, &HeroListPopup::onSelect);
class List : public Scroller {
public:
    using RendererFactory = std::function<Ref<ItemRenderer>()>;

    /// The selection changed.
    Signal<> signal_change;
    /// A renderer has just taken an item, or is about to give it up.
    Signal<ItemRenderer&> signal_rendererAdd;
    Signal<ItemRenderer&> signal_rendererRemove;
    Signal<std::string_view, ItemRenderer&> signal_itemEvent;

    /// Rows one below the other.
    List();
    explicit List(const Layout& layout);
    void dispose() override;

    void setItemRendererFactory(RendererFactory factory);
    /// Each row is made as `Renderer(args...)`, from copies of the arguments.
    template <class Renderer, class... Args>
    void setItemRenderer(Args... args) {
        setItemRendererFactory([args...] { return make<Renderer>(args...); });
    }
    /// Off, every item keeps a renderer of its own, in view or not.
    void setRecycling(bool recycling) { change(_isRecycling, recycling, Invalid::Layout); }
    /// On, rows put in or taken out before the first row in view leave it where the player sees it, at the
    /// start too, but not at the end, which its owner may follow: for a log that grows at its top while it is
    /// read back. Off, the rows after them move.
    void setKeepsRowsInView(bool keeps) { _keepsRowsInView = keeps; }

    /// Another collection clears the selection and scrolls back to the start.
    ListCollectionBase* dataProvider() const { return _items.get(); }
    void setDataProvider(Ref<ListCollectionBase> items);
    /// Shows these items in a new collection.
    template <class T>
    void setItems(std::vector<T> items) {
        setDataProvider(make<ListCollection<T>>(std::move(items)));
    }
    int length() const { return static_cast<int>(_rows.size()); }
    template <class T>
    const T& itemAt(int index) const {
        return collectionOf<T>(_items.get()).getItemAt(index);
    }
    template <class T>
    int indexOf(const T& item) const {
        return _items ? collectionOf<T>(_items.get()).getItemIndex(item) : -1;
    }

    bool isSelectable() const { return _isSelectable; }
    void setSelectable(bool selectable);
    /// -1 is no selection, and so is any index outside the collection.
    int selectedIndex() const { return _selectedIndex; }
    void setSelectedIndex(int index);
    /// Null when nothing is selected.
    template <class T>
    const T* selectedItem() const {
        return _selectedIndex < 0 ? nullptr : &itemAt<T>(_selectedIndex);
    }
    template <class T>
    void setSelectedItem(const T& item) {
        setSelectedIndex(indexOf(item));
    }

    /// Null for an item that is out of view. True as of the last validation.
    ItemRenderer* rendererAt(int index) const;
    template <class T>
    ItemRenderer* itemToItemRenderer(const T& item) const {
        return rendererAt(indexOf(item));
    }
    /// Brings the item to the middle of the view, or turns to its page.
    void scrollToDisplayIndex(int index, double seconds = 0);

    /// Calls the owner's method, or a lambda, with the item of a row that dispatches that event.
    template <class T, class Owner, class Handler>
    void onItemEvent(std::string_view event, Owner* owner, Handler handler) {
        signal_itemEvent.add(owner, [=](std::string_view sent, ItemRenderer& row) {
            if (sent != event || !row.owner())
                return;
            // A copy, since the handler may well change the collection.
            const T item = row.owner()->itemAt<T>(row.index());
            if constexpr (std::is_member_function_pointer_v<Handler>)
                (owner->*handler)(item);
            else
                handler(item);
        });
    }

protected:
    ContentSize arrangeContent(const LayoutBounds& bounds) override;
    void showContent(const Rect& view) override;

private:
    struct Row {
        Ref<ItemRenderer> renderer;
        bool isMeasured = false;
        /// The farthest corner of this row and all before it, and the nearest of it and all after it. Both
        /// only ever grow along the list, so the rows in view are found by bisection, whatever the layout.
        Point reach;
        Point restStart;
    };

    Point displayPosition(int index) const;
    void aimAt(int index, double seconds);
    bool isAiming() const;
    std::pair<int, int> rangeInView(const Rect& view) const;
    void indexRows();
    void show(int index);
    void hide(ItemRenderer& renderer);
    void hideAll();
    bool measureRow(int index);
    void renumber(int from, int step);
    /// Before rows come or go at the index: holds the first row in view steady at the next layout.
    void holdFirstInView(int index);
    bool isAtEnd() const;
    void onItemAdded(int index);
    void onItemRemoved(int index);
    void onItemUpdated(int index);
    void onReset();

    Ref<ListCollectionBase> _items;
    RendererFactory _factory;
    std::vector<Row> _rows;
    std::vector<LayoutCell> _cells;
    std::vector<ItemRenderer*> _shown;
    std::vector<Ref<ItemRenderer>> _spare;
    /// The row that must stay where the player sees it while newly measured rows push the others about.
    int _steadyIndex = -1;
    /// The row that a scroll under way heads for, and where it ends: rows measured on the way move that end
    /// with the row, so that the row is not left out of view.
    int _aimedIndex = -1;
    Point _aimedEnd;
    /// The row that a scroll asked for and not yet begun heads for: rows that come or go above it before the
    /// scroll runs keep it on the same row.
    int _requestedIndex = -1;
    int _selectedIndex = -1;
    bool _isRecycling = true;
    bool _keepsRowsInView = false;
    bool _isSelectable = true;
};

} // namespace velmora
