#pragma once

#include "game/server/stash.h"

namespace velmora {

/// A window that opens by itself once its turn comes. The number orders the entries of the automatic queue,
/// lowest first; whoever made the entry answers `signal_open` by opening its window.
class AutoPopupQueueEntry : public Object {
public:
    Signal<const PopupStashEventParams&> signal_open;

    explicit AutoPopupQueueEntry(int order) : order(order) {}

    /// Withdraws the entry: the queue shows it no more.
    void dispose() override {
        _withdrawn = true;
        signal_open.clear();
        Object::dispose();
    }
    bool withdrawn() const { return _withdrawn; }

    const int order;

private:
    bool _withdrawn = false;
};

} // namespace velmora
