#pragma once

#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_base.h"

namespace velmora {

/// The action for a window without a mediator that needs nothing but where it was asked from.
template <class Popup>
NavigateExecutor popupExecutorOf() {
    return [](const Navigation& request) { openPopup<Popup>(request.source); };
}

/// The action for a window without a mediator that is made from its key's data, a `Data`; without it the
/// window refuses, saying what it `needs`.
template <class Popup, class Data>
NavigateExecutor popupExecutorOf(const char* needs) {
    return [needs](const Navigation& request) {
        if (const Data* data = request.required<Data>(needs))
            openPopup<Popup>(request.source, *data);
    };
}

} // namespace velmora
