/*
 * Arranges the children of a group when it is drawn, then stretches a background skin to the size
 * that comes out. arrangeChildren copies the bounds of the children that take part into cells, has
 * the layout rewrite the cells, and carries the differences back to the children. Placing children
 * raises the same callbacks as a change from outside, so `_isArranging` is up while the group does
 * it.
 */
#include "controls/layout_group.h"

#include "controls/layout.h"
#include "controls/scoped_flag.h"

namespace velmora {

LayoutGroup::LayoutGroup() : _layout(std::make_unique<Layout>()) {}

LayoutGroup::LayoutGroup(const Layout& layout) : _layout(std::make_unique<Layout>(layout)) {}

LayoutGroup::~LayoutGroup() = default;

void LayoutGroup::setLayout(const Layout& layout) {
    change(*_layout, layout, Invalid::Layout);
}

void LayoutGroup::dispose() {
    if (_background)
        _background->dispose();
    Control::dispose();
}

void LayoutGroup::setBackgroundSkin(Ref<DisplayObject> skin) {
    // Only takes the old skin out; the new one becomes a child at the next draw.
    removeChild(_background.get());
    _background = std::move(skin);
    invalidate(Invalid::Styles);
}

void LayoutGroup::draw(Invalid) {
    ContentSize content;
    {
        const ScopedFlag arranging(_isArranging);
        // Checked at every draw, since a child inserted at depth 0 in the meantime would otherwise
        // lie behind the skin.
        if (_background && getChildIndex(_background.get()) != 0)
            addChildAt(_background, 0);
        content = arrangeChildren(*this, *_layout, limits(), _background.get());
    }
    setMeasuredSize(content.width, content.height);
    if (_background) {
        const ScopedFlag arranging(_isArranging);
        _background->setSize(actualWidth(), actualHeight());
    }
}

void LayoutGroup::onChildLayoutChanged() {
    if (!_isArranging)
        invalidate(Invalid::Layout);
}

ContentSize arrangeChildren(Sprite& container, const Layout& layout, const LayoutBounds& bounds,
                            const DisplayObject* except) {
    std::vector<DisplayObject*> items;
    std::vector<LayoutCell> cells;
    for (int index = 0; index < container.numChildren(); ++index) {
        DisplayObject* child = container.getChildAt(index);
        const auto* control = dynamic_cast<Control*>(child);
        if (child == except || !child->includeInLayout())
            continue;
        // Bounds are read only after the child is up to date, or the layout would work with its
        // old size.
        validateTree(*child);
        const Rect box = child->bounds();
        items.push_back(child);
        cells.push_back({box.x, box.y, box.width, box.height, control ? &control->anchors() : nullptr});
    }

    const std::vector<LayoutCell> before = cells;
    const ContentSize content = layout.arrange(cells, bounds);
    for (size_t index = 0; index < items.size(); ++index) {
        DisplayObject& item = *items[index];
        const LayoutCell& cell = cells[index];
        const LayoutCell& old = before[index];
        // Bounds need not start at the item's own origin, so that offset is kept: an item at x 10
        // with bounds from 4 and a cell moved to 20 goes to 26.
        if (cell.x != old.x || cell.y != old.y)
            item.setPosition(cell.x + (item.x() - old.x), cell.y + (item.y() - old.y));
        if (cell.width != old.width)
            item.setWidth(cell.width);
        if (cell.height != old.height)
            item.setHeight(cell.height);
        if (cell.width != old.width || cell.height != old.height)
            validateTree(item);
    }
    return content;
}

Ref<LayoutGroup> LayoutFactory::horizontal(double gap) {
    return make<LayoutGroup>(Layout::horizontal(gap));
}

Ref<LayoutGroup> LayoutFactory::vertical(double gap) {
    return make<LayoutGroup>(Layout::vertical(gap));
}

} // namespace velmora
