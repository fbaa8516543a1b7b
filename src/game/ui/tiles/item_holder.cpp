#include "game/ui/tiles/item_holder.h"

#include "base/numbers.h"
#include "game/data/inventory.h"
#include "game/ui/tiles/item_tiles.h"

#include <cmath>

namespace velmora {

InventoryItemHolder::InventoryItemHolder(std::vector<Ref<InventoryItem>> items, bool shuffle)
    : _current(std::move(items)), _next(_current.size()), _count(_current.size()), _shuffle(shuffle) {
    if (_shuffle)
        randomizeList(_current);
}

Ref<InventoryItem> InventoryItemHolder::getItem(const IInventoryItemReceiver& receiver) {
    const auto held = _held.find(&receiver);
    if (_held.size() == _count)
        return held == _held.end() ? nullptr : held->second;
    if (_read >= _current.size()) {
        // The items given back during the pass, which are all that is not on show, make the next one; the
        // old list is the buffer of the one after.
        _next.resize(_write);
        std::swap(_current, _next);
        if (_shuffle)
            randomizeList(_current);
        _next.resize(_count);
        _read = 0;
        _write = 0;
    }
    if (held != _held.end()) {
        _next[_write++] = held->second;
        _held.erase(held);
    }
    if (_read >= _current.size())
        return nullptr;
    Ref<InventoryItem> item = _current[_read++];
    _held[&receiver] = item;
    return item;
}

void InventoryItemHolder::dispose() {
    _current.clear();
    _next.clear();
    _held.clear();
    Object::dispose();
}

void InventoryItemHolder::randomizeList(std::vector<Ref<InventoryItem>>& items) {
    for (size_t i = items.size(); i-- > 0;) {
        const auto j = static_cast<size_t>(std::floor(randomUnit() * static_cast<double>(i + 1)));
        std::swap(items[i], items[std::min(j, i)]);
    }
}

InventoryItemGroupView::InventoryItemGroupView(std::vector<Ref<PlayerInventoryItemTile>> tiles,
                                               Ref<IInventoryItemHolder> holder, int stepDelay, int passDelay)
    : _tiles(std::move(tiles)), _holder(std::move(holder)), _stepDelay(stepDelay), _passDelay(passDelay) {}

void InventoryItemGroupView::init() {
    if (_queue)
        return;
    _queue = make<RunnableQueue>();
    _queue->setDelay(_passDelay);
    for (const Ref<PlayerInventoryItemTile>& tile : _tiles)
        _queue->add(make<ChangeIconsAnimItem>(tile, _holder, _stepDelay));
}

void InventoryItemGroupView::play(bool on) {
    if (!_queue)
        return;
    if (on)
        _queue->start();
    else
        _queue->stop();
}

void InventoryItemGroupView::dispose() {
    if (_queue)
        _queue->dispose();
    Object::dispose();
}

} // namespace velmora
