#pragma once

#include "game/ui/tiles/icon_cycling.h"

namespace velmora {

class PlayerInventoryItemTile;

/// Tiles that swap their items one after another, round and round.
class InventoryItemGroupView : public Object {
public:
    InventoryItemGroupView(std::vector<Ref<PlayerInventoryItemTile>> tiles, Ref<IInventoryItemHolder> holder,
                           int stepDelay = 100, int passDelay = 1400);

    /// Builds the steps once; each tile takes its first item now.
    void init();
    /// From the first tile, or stops.
    void play(bool on);
    void dispose() override;

private:
    std::vector<Ref<PlayerInventoryItemTile>> _tiles;
    Ref<IInventoryItemHolder> _holder;
    int _stepDelay;
    int _passDelay;
    Ref<RunnableQueue> _queue;
};

} // namespace velmora
