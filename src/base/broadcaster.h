#pragma once

#include "base/collections.h"
#include "base/delegate.h"

#include <vector>

namespace velmora {

/// A light listener list for the loaders. The newest listener is called last, and one may remove itself.
template <class... Args>
class Broadcaster {
public:
    void addListener(const Delegate<Args...>& listener) {
        _listeners.push_back(listener);
        std::swap(_listeners.front(), _listeners.back());
    }
    void removeListener(const Delegate<Args...>& listener) {
        if (int index = indexOf(_listeners, listener); index >= 0)
            swapRemoveAt(_listeners, index);
    }
    void dispatch(Args... args) {
        for (size_t i = _listeners.size(); i-- > 0;)
            if (i < _listeners.size())
                _listeners[i](args...);
    }
    void purge() { _listeners.clear(); }

private:
    std::vector<Delegate<Args...>> _listeners;
};

} // namespace velmora
