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

/// Rewarded videos, of which a desktop has none: `offersVideo()`.
class OffersVideo : public Object {
public:
    static constexpr std::string_view CINEMA = "cinema";

    /// The reward that the server granted for a video watched to the end.
    Signal<const RewardData&> giveRewardCompleteSignal;

    virtual bool isEnabled() const { return false; }
    /// The video held ready, or a new one; without videos, one that has ended without success.
    virtual Ref<AdVideoStatus> prepareVideo();
    /// Does nothing while the network is down.
    virtual void showVideo(std::string_view placement) {}
    /// Videos left today; negative until the server has said.
    virtual int limits() const { return -1; }
};

/// TODO(ads): the service of the platform's rewarded videos, with the server's counters and rewards
OffersVideo& offersVideo();
/// For a port with videos, and for tests.
void setOffersVideo(Ref<OffersVideo> service);

} // namespace velmora
