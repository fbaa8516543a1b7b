#pragma once

#include "base/object.h"

namespace velmora {

/// Rewarded video, as far as the rest of the game needs to know of it.
class OffersVideo : public Object {
public:
    /// Whether this device can show rewarded videos at all.
    bool isEnabled() const { return _enabled; }

private:
    // TODO(ads): follow the ad service's availability; the desktop has no ad service.
    bool _enabled = false;
};

/// The offers' services that other features use.
class OffersManager : public Object {
public:
    const Ref<OffersVideo> video = make<OffersVideo>();
};

} // namespace velmora
