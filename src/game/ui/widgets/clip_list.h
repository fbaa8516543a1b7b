#pragma once

#include "game/ui/widgets/scrolled_list.h"

namespace velmora {

/// Keeps a child of a clip as a template, without showing it.
class ClipDataProvider : public GuiClipObject {
public:
    void setNode(const Node& node) override { _node = node; }

    /// These need it bound.
    const Node& node() const { return *_node; }
    const Clip* clip() const { return _node->clip; }
    const State& state() const { return _node->state; }

    /// Builds an object from the template.
    void create(IGuiClip* object) const;
    template <class T, class... Args>
    Ref<T> create(Args&&... args) const {
        Ref<T> object = make<T>(std::forward<Args>(args)...);
        create(object.get());
        return object;
    }

private:
    NodeRef _node;
};

/// The clip class of a row of a `ClipList`, which shows one item of type T.
template <class T>
class ClipListItem : public GuiClipNestedContainer {
public:
    using Data = T;

    /// Dispatch it when the player picks the row.
    Signal<const T&> signal_select;

    /// Rows are reused, so it must set everything that depends on the item.
    virtual void setData(const T&) {}
    virtual void setSelected(bool) {}
    /// The row reaches to the right and bottom edges of these bounds.
    virtual Rect customBounds() { return graphics()->bounds(); }
};

/// Lets a list drive a `ClipListItem`.
template <class Item>
class ClipListItemRenderer : public ListItemRenderer<typename Item::Data> {
public:
    const Ref<Item> item;

    explicit ClipListItemRenderer(Ref<Item> clip) : item(std::move(clip)) {
        this->addChild(item->graphics());
    }

    void dispose() override {
        item->dispose();
        ItemRenderer::dispose();
    }

private:
    void commitData() override {
        item->setData(this->data());
        validateTree(*item->graphics());
        const Rect bounds = item->customBounds();
        this->setSize(bounds.right(), bounds.bottom());
    }
    void commitSelection() override { item->setSelected(this->isSelected()); }
};

/// A list over the bounds of a placeholder of a clip.
class ClipListBase : public GuiClipContainer {
public:
    const Ref<List> list;

    explicit ClipListBase(Ref<List> control) : GuiClipContainer(control), list(control) {}

    void setNode(const Node& node) override;
};

/// A list whose rows are built from another child of the same clip:
///
///     Child<ClipList<RewardRow>> rewards{this, "reward_list", make<ClipList<RewardRow>>()};
///     Child<ClipDataProvider> reward_template{this, "reward_template", rewards->itemClipProvider};
///     ...
///     rewards->setItems(items);
template <class Item>
class ClipList : public ClipListBase {
public:
    using Data = typename Item::Data;

    Ref<ClipDataProvider> itemClipProvider = make<ClipDataProvider>();
    /// A row dispatched its `signal_select`.
    Signal<const Data&> signal_itemSelected;

    explicit ClipList(Ref<List> control = make<List>()) : ClipListBase(std::move(control)) {
        if constexpr (std::is_default_constructible_v<Item>)
            setContext();
    }

    /// Each row is made as `Item(context...)`, from copies of the arguments.
    template <class... Args>
    void setContext(Args... context) {
        list->setItemRendererFactory([self = WeakRef<ClipList>(this), context...]() -> Ref<ItemRenderer> {
            const Ref<Item> item = self->itemClipProvider->template create<Item>(context...);
            item->signal_select.add(self.get(), &ClipList::onItemSelected);
            return make<ClipListItemRenderer<Item>>(item);
        });
    }
    void setItems(std::vector<Data> items) { list->setItems(std::move(items)); }

protected:
    virtual void onItemSelected(const Data& data) { signal_itemSelected.dispatch(data); }
};

/// A list in a `list_area` of a clip: it scrolls in that layout, under the area's bar, which shows only while
/// there is something to scroll, and the area's fades, members of the same clip, show only while rows lie
/// beyond its ends.
template <class Item>
class ClipListWithFades : public ClipList<Item> {
public:
    ClipListWithFades(const Layout& layout, const Ref<GameScrollBar>& bar,
                      const Ref<ClipSpriteUntouchable>& top, const Ref<ClipSpriteUntouchable>& bottom)
        : ClipList<Item>(make<GameScrolledList>()) {
        this->list->setLayout(layout);
        // The bar and the fades stand after the list in its area, so they are bound only once it is.
        this->list->signal_addedToStage.add(this, [this, bar = &bar, top = &top, bottom = &bottom] {
            this->list->signal_addedToStage.removeAll(this);
            auto& scrolled = static_cast<GameScrolledList&>(*this->list);
            scrolled.addGradients((*top)->graphics(), (*bottom)->graphics());
            scrolled.setVerticalScrollBar(*bar);
            showBarWhileScrollable(scrolled, **bar);
        });
    }
};

/// A `ClipList` that a scroll bar steers. Make the bar beforehand, as a member declared earlier.
template <class Item>
class ClipListWithScroll : public ClipList<Item> {
public:
    explicit ClipListWithScroll(GameScrollBar* scrollBar)
        : ClipList<Item>(make<GameScrolledList>(scrollBar)) {}
};

/// A horizontal list over a placeholder, with rows that code makes: `list->setItemRenderer<Row>()`.
class ListClip : public ClipListBase {
public:
    ListClip();
};

} // namespace velmora
