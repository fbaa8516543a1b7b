#pragma once

#include "base/expectant.h"
#include "base/signal.h"

#include <string_view>

namespace velmora {

class RewardData;

/// One rewarded video: whether it can be shown, whether today's videos are left, and how it ended.
class AdVideoStatus : public Object {
public:
    Expectant available;
    bool isAvailable = false;
    Expectant limits;
    /// More than 0 videos are left today.
    bool isInLimits = false;
    Expectant completed;
    /// Watched to the end.
    bool success = false;
};

/// Rewarded video, as far as the rest of the game needs to know of it. A desktop has none.
// TODO(ads): follow the ad service's availability, with the server's counters and rewards
class OffersVideo : public Object {
public:
    static constexpr std::string_view CINEMA = "cinema";

    /// The reward that the server granted for a video watched to the end.
    Signal<const RewardData&> giveRewardCompleteSignal;

    /// Whether this device can show rewarded videos at all.
    virtual bool isEnabled() const { return false; }
    /// The video held ready, or a new one; without videos, one that has ended without success.
    virtual Ref<AdVideoStatus> prepareVideo();
    /// Does nothing while the network is down.
    virtual void showVideo(std::string_view placement) {}
    /// Videos left today; negative until the server has said.
    virtual int limits() const { return -1; }
};

/// The offers' services that other features use.
class OffersManager : public Object {
public:
    /// A port with videos puts its own here.
    Ref<OffersVideo> video = make<OffersVideo>();
};

} // namespace velmora
