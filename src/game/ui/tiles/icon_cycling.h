#pragma once

#include "base/scheduler.h"
#include "base/signal.h"
#include "game/ui/widgets/touch_controllers.h"

#include <map>
#include <vector>

// For windows that show a pool of prizes in fewer tiles than there are prizes.

namespace velmora {

class InventoryItem;
class PlayerInventoryItemTile;

/// A step that runs, and then reports that it is complete.
class IRunnable : public Object {
public:
    Signal<> complete;

    virtual void run() = 0;
};

/// Runs its steps one after another, round and round.
class RunnableQueue : public Object {
public:
    void add(Ref<IRunnable> step) { _steps.push_back(std::move(step)); }
    /// The rest between two rounds, in milliseconds.
    void setDelay(int delay) { _delay = delay; }

    /// From the first step.
    void start();
    /// The running step finishes, and no other follows.
    void stop();
    void dispose() override;

private:
    void runCurrent();
    void onStepComplete();

    std::vector<Ref<IRunnable>> _steps;
    size_t _index = 0;
    int _delay = 0;
    int64_t _roundStart = 0;
    Timer _rest;
};

/// Marks whatever draws items from a holder, which tells its receivers apart by address.
class IInventoryItemReceiver {
public:
    virtual ~IInventoryItemReceiver() = default;
};

/// A pool of items that several tiles share.
class IInventoryItemHolder {
public:
    virtual ~IInventoryItemHolder() = default;
    /// What that receiver shows next; null when there is nothing for it.
    virtual Ref<InventoryItem> getItem(const IInventoryItemReceiver& owner) = 0;
};

/// Hands out items to several receivers so that no two hold the same one. An item that a receiver gives back
/// waits for a later pass; each pass is shuffled again when asked.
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

/// The step that fades a tile over to its next item, unless the player is holding the tile.
class ChangeIconsAnimItem : public IRunnable, public IInventoryItemReceiver, public IButtonView {
public:
    /// The step takes `delay` milliseconds.
    ChangeIconsAnimItem(Ref<PlayerInventoryItemTile> icon, Ref<IInventoryItemHolder> items, int delay);

    void run() override;
    void dispose() override;
    void setupState(ButtonState state, bool) override { _paused = state == ButtonState::Down; }
    void click() override {}

private:
    void construct() override;
    void swap();

    Ref<PlayerInventoryItemTile> _icon;
    Ref<IInventoryItemHolder> _items;
    Ref<TouchButtonController> _controller;
    Timer _timer;
    int _delay;
    bool _paused = false;
};

} // namespace velmora
