/*
 * Joins a set of tiles to one shared item holder by giving each tile its own step in a queue.
 * init() must come before play(), which does nothing until the queue exists.
 */
#include "game/ui/tiles/item_holder.h"

#include "game/ui/tiles/item_tiles.h"

namespace velmora {

InventoryItemGroupView::InventoryItemGroupView(std::vector<Ref<PlayerInventoryItemTile>> tiles,
                                               Ref<IInventoryItemHolder> holder, int stepDelay, int passDelay)
    : _tiles(std::move(tiles)), _holder(std::move(holder)), _stepDelay(stepDelay), _passDelay(passDelay) {}

void InventoryItemGroupView::init() {
    // A second call would add further steps for the same tiles, so it is ignored.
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
    // Starting always begins at the first tile, even after a stop midway through a round.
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
