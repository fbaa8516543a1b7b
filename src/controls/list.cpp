/*
 * Shows a collection through renderers that are reused as rows leave the view and others enter it.
 * `_rows` and `_cells` hold one entry per item and change together when the collection reports a
 * change. arrangeContent measures the rows shown, estimates the rest and places the cells;
 * showContent works from those cells, gives renderers to the part in view, and asks for another
 * layout if a new row differs from its estimate. A renderer in use is held by its row and a free
 * one by `_spare`, while `_shown` only points to those in use, sorted by index.
 */
#include "controls/list.h"

#include "base/strings.h"
#include "controls/layout.h"

#include <algorithm>
#include <stdexcept>

namespace velmora {

void ListCollectionBase::updateAll() {
    for (int index = 0; index < length(); ++index)
        signal_updateItem.dispatch(index);
    signal_change.dispatch();
}

// The specific signal goes first, so that lists have adjusted their rows by the time
// `signal_change` is heard.
void ListCollectionBase::notify(Signal<int>& signal, int index) {
    signal.dispatch(index);
    signal_change.dispatch();
}

void ListCollectionBase::notifyReset() {
    signal_reset.dispatch();
    signal_change.dispatch();
}

void throwWrongItemType(const ListCollectionBase* items, const std::type_info& expected) {
    throw std::logic_error(
        concat("A list holds ", items ? typeid(*items).name() : "no collection", ", not ", expected.name()));
}

void ItemRenderer::dispose() {
    dropItem();
    LayoutGroup::dispose();
}

List* ItemRenderer::owner() const {
    return _owner.get();
}

void ItemRenderer::select() {
    if (_owner && _owner->isSelectable())
        _owner->setSelectedIndex(_index);
}

void ItemRenderer::dispatchDataEvent(std::string_view event) {
    if (_owner)
        _owner->signal_itemEvent.dispatch(event, *this);
}

void ItemRenderer::draw(Invalid what) {
    if (_hasItem && (what & Invalid::Data)) {
        // Raised before the call, so that dropItem still calls releaseData after a commitData that
        // threw halfway.
        _isCommitted = true;
        commitData();
    }
    if (_hasItem && (what & (Invalid::Data | Invalid::State)))
        commitSelection();
    LayoutGroup::draw(what);
}

// releaseData runs only if commitData was called, as a row can lose its item before it is ever
// drawn. It comes before forgetItem, so that it can still read the data.
void ItemRenderer::dropItem() {
    if (std::exchange(_isCommitted, false))
        releaseData();
    _hasItem = false;
    forgetItem();
}

void ItemRenderer::itemTaken() {
    _hasItem = true;
    invalidate(Invalid::Data);
}

List::List() : List(Layout::vertical()) {}

List::List(const Layout& layout) {
    setLayout(layout);
}

void List::dispose() {
    // Cleared first, so that the selection lost below is not reported. `signal_rendererRemove`
    // stays until the rows are hidden, so that its listeners can let go of them.
    signal_change.clear();
    signal_scrollComplete.clear();
    setDataProvider(nullptr);
    setItemRendererFactory(nullptr);
    signal_rendererAdd.clear();
    signal_rendererRemove.clear();
    signal_itemEvent.clear();
    Scroller::dispose();
}

void List::setItemRendererFactory(RendererFactory factory) {
    _factory = std::move(factory);
    hideAll();
    for (const Ref<ItemRenderer>& renderer : std::exchange(_spare, {}))
        renderer->dispose();
    for (Row& row : _rows)
        row.isMeasured = false;
    invalidate(Invalid::Data);
}

void List::setDataProvider(Ref<ListCollectionBase> items) {
    if (items == _items)
        return;
    if (_items) {
        _items->signal_addItem.remove(this, &List::onItemAdded);
        _items->signal_removeItem.remove(this, &List::onItemRemoved);
        _items->signal_updateItem.remove(this, &List::onItemUpdated);
        _items->signal_reset.remove(this, &List::onReset);
        stopScrolling();
        shiftContent({-horizontalScrollPosition(), -verticalScrollPosition()});
    }
    _items = std::move(items);
    if (_items) {
        _items->signal_addItem.add(this, &List::onItemAdded);
        _items->signal_removeItem.add(this, &List::onItemRemoved);
        _items->signal_updateItem.add(this, &List::onItemUpdated);
        _items->signal_reset.add(this, &List::onReset);
    }
    onReset();
}

void List::setSelectable(bool selectable) {
    _isSelectable = selectable;
    if (!selectable)
        setSelectedIndex(-1);
}

void List::setSelectedIndex(int index) {
    if (index < 0 || index >= length())
        index = -1;
    if (std::exchange(_selectedIndex, index) == index)
        return;
    for (ItemRenderer* renderer : _shown)
        renderer->change(renderer->_isSelected, renderer->_index == index, Invalid::State);
    signal_change.dispatch();
}

ItemRenderer* List::rendererAt(int index) const {
    return index >= 0 && index < length() ? _rows[index].renderer.get() : nullptr;
}

void List::scrollToDisplayIndex(int index, double seconds) {
    _requestedIndex = index;
    // Reads the member and not the argument, so that renumber can move the request with its row,
    // and a removal can cancel it by setting -1.
    requestScroll([=, this] {
        if (_requestedIndex >= 0 && _requestedIndex < length())
            aimAt(_requestedIndex, seconds);
    });
}

// A row from 650 to 750 has its middle at 700: in a view of 400 the result is 500, and with pages
// of 300 it is 600, the start of the page that holds the middle. The result is not clamped here.
Point List::displayPosition(int index) const {
    const auto target = [](const ScrollAxis& axis, double start, double size) {
        const double middle = start + size / 2;
        if (axis.snapToPages && axis.pageSize() > 0)
            return std::floor(middle / axis.pageSize()) * axis.pageSize();
        return std::round(middle - axis.viewSize() / 2);
    };
    const LayoutCell& cell = _cells[index];
    return {target(horizontal(), cell.x, cell.width), target(vertical(), cell.y, cell.height)};
}

void List::aimAt(int index, double seconds) {
    const Point end = displayPosition(index);
    animateTo(end.x, end.y, seconds);
    _aimedIndex = index;
    // Read back from the axes, which may have clamped the end. isAiming compares for equality, so
    // the unclamped point could look like another scroll.
    _aimedEnd = {horizontal().targetPosition(), vertical().targetPosition()};
}

bool List::isAiming() const {
    // A drag, a throw or another scroll since then has taken over.
    return _aimedIndex >= 0 && (horizontal().isMoving() || vertical().isMoving()) &&
           _aimedEnd == Point{horizontal().targetPosition(), vertical().targetPosition()};
}

ContentSize List::arrangeContent(const LayoutBounds& bounds) {
    if (!_factory || _rows.empty())
        return layout().arrange({}, bounds);

    // Rows that were never in view are taken to be as large as one that was.
    const int wanted = !_isRecycling ? length() : _shown.empty() ? 1 : 0;
    // With recycling and nothing shown, row 0 is made to have something to measure; without
    // recycling, every row is made here.
    for (int index = 0; index < std::min(wanted, length()); ++index)
        show(index);
    for (size_t at = 0; at < _shown.size(); ++at)
        measureRow(_shown[at]->_index);
    const auto sample = std::ranges::find_if(_rows, &Row::isMeasured);
    const LayoutCell typical = sample == _rows.end() ? LayoutCell{} : _cells[sample - _rows.begin()];
    for (int index = 0; index < length(); ++index) {
        if (!_rows[index].isMeasured) {
            _cells[index].width = typical.width;
            _cells[index].height = typical.height;
        }
    }

    if (!isAiming())
        _aimedIndex = -1;
    // Good for one layout only. The row's cell still holds its place from the layout before, even
    // if rows were added or removed since, as that only moves cells within the vector.
    const int steady = std::exchange(_steadyIndex, -1);
    const bool keepsSteady = steady >= 0 && steady < length();
    const LayoutCell before = keepsSteady ? _cells[steady] : LayoutCell{};
    const ContentSize content = layout().arrange(_cells, bounds);
    if (keepsSteady) {
        // The steady row stands where it was only as far as the content reaches: with the rows above it
        // taken out, it comes up to the start rather than leave a blank before the first row. Under a finger
        // it stays where it is, as the finger holds it; letting go brings the list back within its ends.
        const auto held = [this](const ScrollAxis& axis, double moved) {
            if (axis.position() <= 0 && !_keepsRowsInView)
                return 0.0;
            // At position 30, a row that moved by -80 shifts the content by -30 only, which ends
            // at 0.
            return axis.isDragging() ? moved : std::max(moved, -axis.position());
        };
        shiftContent(
            {held(horizontal(), _cells[steady].x - before.x), held(vertical(), _cells[steady].y - before.y)});
    }
    // Done after the shift, with the cells just placed. Storing the new end lets isAiming
    // recognise the same scroll at the next layout.
    if (_aimedIndex >= 0) {
        const Point end = displayPosition(_aimedIndex);
        redirectTo(end.x, end.y);
        _aimedEnd = {horizontal().targetPosition(), vertical().targetPosition()};
    }
    indexRows();
    return content;
}

void List::showContent(const Rect& view) {
    if (!_factory)
        return;
    const auto [first, end] = _isRecycling ? rangeInView(view) : std::pair(0, length());
    // Rows are hidden before others are shown, so that their renderers can be reused at once. The
    // size is checked again because hide dispatches a signal, and a listener may change `_shown`.
    for (size_t at = _shown.size(); at-- > 0;) {
        if (at < _shown.size() && (_shown[at]->_index < first || _shown[at]->_index >= end))
            hide(*_shown[at]);
    }

    int firstKept = -1;
    bool resized = false;
    for (int index = first; index < std::min(end, length()); ++index) {
        if (!_rows[index].renderer) {
            show(index);
            resized |= measureRow(index);
        } else if (firstKept < 0) {
            firstKept = index;
        }
        if (ItemRenderer* renderer = rendererAt(index))
            renderer->setPosition(_cells[index].x, _cells[index].y);
    }
    if (resized) {
        // Holds the first row that was already in view. In a vertical list away from its start, if
        // row 4 comes in 120 high where 80 was assumed, row 5 moves down by 40 and the next layout
        // shifts the content by 40 to match.
        _steadyIndex = firstKept;
        invalidate(Invalid::Layout);
    }
}

// The range is half-open, and rows that only touch the view count. With rows 80 high and a view
// from 200 to 300, row 1 reaches only to 160 and row 4 starts at 320, so the result is 2 and 4.
std::pair<int, int> List::rangeInView(const Rect& view) const {
    // Rows of no size count as in view where they stand, or they would never be measured again.
    const auto first = std::ranges::partition_point(
        _rows, [&](const Row& row) { return row.reach.x < view.x || row.reach.y < view.y; });
    const auto end = std::ranges::partition_point(_rows, [&](const Row& row) {
        return row.restStart.x <= view.right() && row.restStart.y <= view.bottom();
    });
    return {static_cast<int>(first - _rows.begin()), static_cast<int>(end - _rows.begin())};
}

// Fills a running maximum from the front and a running minimum from the back in one loop. Of two
// tiles side by side, 80 and then 50 high, both get a reach of 80, which keeps the order that
// bisection needs.
void List::indexRows() {
    Point reach{-UNBOUNDED, -UNBOUNDED};
    Point restStart{UNBOUNDED, UNBOUNDED};
    for (int index = 0, back = length() - 1; back >= 0; ++index, --back) {
        const LayoutCell& cell = _cells[index];
        reach = {std::max(reach.x, cell.x + cell.width), std::max(reach.y, cell.y + cell.height)};
        restStart = {std::min(restStart.x, _cells[back].x), std::min(restStart.y, _cells[back].y)};
        _rows[index].reach = reach;
        _rows[back].restStart = restStart;
    }
}

void List::show(int index) {
    if (_rows[index].renderer)
        return;
    if (_spare.empty())
        _spare.push_back(_factory());
    const Ref<ItemRenderer> renderer = _spare.back();
    // Throws if the collection holds another type of item; the renderer is then still in `_spare`
    // and the row untouched.
    renderer->takeItem(*_items, index);
    _spare.pop_back();
    renderer->_owner = this;
    renderer->_index = index;
    renderer->_isSelected = index == _selectedIndex;
    _rows[index].renderer = renderer;

    // Later rows lie on top of earlier ones, however they came into view.
    const auto place = std::ranges::upper_bound(_shown, index, {}, &ItemRenderer::_index);
    // `_shown` is sorted by index as the rows in the view port are, so the place in one serves as
    // the depth in the other.
    const int depth = static_cast<int>(place - _shown.begin());
    _shown.insert(place, renderer.get());
    viewPort().addChildAt(renderer, depth);
    renderer->validate();
    signal_rendererAdd.dispatch(*renderer);
}

// Listeners are told while the renderer still has its item, owner and index, though rendererAt no
// longer finds it. The reference moved to `_spare` keeps it alive.
void List::hide(ItemRenderer& renderer) {
    std::erase(_shown, &renderer);
    _spare.push_back(std::exchange(_rows[renderer._index].renderer, nullptr));
    signal_rendererRemove.dispatch(renderer);
    renderer.removeFromParent();
    renderer.dropItem();
    renderer._owner = nullptr;
    renderer._index = -1;
}

void List::hideAll() {
    while (!_shown.empty())
        hide(*_shown.back());
}

bool List::measureRow(int index) {
    ItemRenderer* renderer = rendererAt(index);
    if (!renderer)
        return false;
    renderer->validate();
    _rows[index].isMeasured = true;
    LayoutCell& cell = _cells[index];
    const bool resized = cell.width != renderer->width() || cell.height != renderer->height();
    cell.width = renderer->width();
    cell.height = renderer->height();
    return resized;
}

// Moves the remembered indices at or after `from`; -1 stays, as `from` is not negative. After an
// insertion at 2, a selection of 3 becomes 4 without a `signal_change`, because the item is the
// same.
void List::renumber(int from, int step) {
    for (ItemRenderer* renderer : _shown) {
        if (renderer->_index >= from)
            renderer->_index += step;
    }
    if (_selectedIndex >= from)
        _selectedIndex += step;
    if (_aimedIndex >= from)
        _aimedIndex += step;
    if (_requestedIndex >= from)
        _requestedIndex += step;
    if (_steadyIndex >= from)
        _steadyIndex += step;
    invalidate(Invalid::Data);
}

// Must run before `_rows` and `_cells` change; renumber then moves the index along. If the first
// row in view is itself removed, the number passes to the row after it. A row already held for the
// next layout is kept.
void List::holdFirstInView(int index) {
    if (!_keepsRowsInView || _steadyIndex >= 0 || _rows.empty() || isAtEnd())
        return;
    // The rows are indexed as of the last layout, which nothing has changed yet.
    const Rect view{horizontalScrollPosition(), verticalScrollPosition(), viewWidth(), actualHeight()};
    const int first = rangeInView(view).first;
    if (index <= first && first < length())
        _steadyIndex = first;
}

bool List::isAtEnd() const {
    return std::round(horizontalScrollPosition()) >= std::round(maxHorizontalScrollPosition()) &&
           std::round(verticalScrollPosition()) >= std::round(maxVerticalScrollPosition());
}

void List::onItemAdded(int index) {
    holdFirstInView(index);
    _rows.emplace(_rows.begin() + index);
    _cells.emplace(_cells.begin() + index);
    renumber(index, 1);
}

void List::onItemRemoved(int index) {
    holdFirstInView(index);
    // Hidden while the indices still match, since hide finds the row by the renderer's index.
    if (ItemRenderer* renderer = rendererAt(index))
        hide(*renderer);
    _rows.erase(_rows.begin() + index);
    _cells.erase(_cells.begin() + index);
    for (int* aimed : {&_aimedIndex, &_requestedIndex}) {
        if (*aimed == index)
            *aimed = -1;
    }
    // Noted before renumber: with 3 selected and 2 removed, the selection becomes 2 and would pass
    // for the removed row.
    const bool wasSelected = _selectedIndex == index;
    renumber(index + 1, -1);
    if (wasSelected)
        setSelectedIndex(-1);
}

void List::onItemUpdated(int index) {
    if (ItemRenderer* renderer = rendererAt(index)) {
        renderer->takeItem(*_items, index);
        invalidate(Invalid::Data);
    }
}

// Leaves the scroll position alone. The selection is cleared last, so that listeners find the new
// length and no old rows.
void List::onReset() {
    hideAll();
    const size_t count = _items ? _items->length() : 0;
    _rows.assign(count, {});
    _cells.assign(count, {});
    _aimedIndex = -1;
    _requestedIndex = -1;
    invalidate(Invalid::Data);
    setSelectedIndex(-1);
}

} // namespace velmora
