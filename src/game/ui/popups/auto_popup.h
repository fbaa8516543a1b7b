#pragma once

#include "base/object.h"
#include "base/signal.h"
#include "game/server/stash_params.h"

namespace velmora {

/// A window that opens by itself once its turn comes. The number orders the entries of the automatic queue,
/// lowest first; whoever made the entry answers `signal_open` by opening its window. The queue shows the
/// window of one offer at most once a server day, however often the player logs in.
class AutoPopupQueueEntry : public Object {
public:
    Signal<const PopupStashEventParams&> signal_open;

    AutoPopupQueueEntry(int order, int offerId) : order(order), offerId(offerId) {}

    /// Withdraws the entry: the queue shows it no more.
    void dispose() override {
        _withdrawn = true;
        signal_open.clear();
        Object::dispose();
    }
    bool withdrawn() const { return _withdrawn; }

    const int order;
    const int offerId;

private:
    bool _withdrawn = false;
};

} // namespace velmora
