#pragma once

#include "game/ui/tiles/icon_cycling.h"

#include <map>

namespace velmora {

class PlayerInventoryItemTile;

/// Hands out items to several tiles so that no two show the same one. An item that a tile gives back waits
/// for a later pass; each pass is shuffled again when asked.
class InventoryItemHolder : public Object, public IInventoryItemHolder {
public:
    /// Uses the list, and shuffles it in place when asked.
    explicit InventoryItemHolder(std::vector<Ref<InventoryItem>> items, bool shuffle = false);

    Ref<InventoryItem> getItem(const IInventoryItemReceiver& receiver) override;
    void dispose() override;

    /// Fisher-Yates, with the game's random numbers.
    static void randomizeList(std::vector<Ref<InventoryItem>>& items);

private:
    std::vector<Ref<InventoryItem>> _current;
    std::vector<Ref<InventoryItem>> _next;
    size_t _read = 0;
    size_t _write = 0;
    size_t _count;
    bool _shuffle;
    std::map<const IInventoryItemReceiver*, Ref<InventoryItem>> _held;
};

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
