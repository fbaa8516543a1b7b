#pragma once

#include "platform/device_services.h"

#include <string>
#include <vector>

namespace velmora::test {

/// An ad service that always has a video and the offer wall to show, and whose videos end when the test says.
/// Install it with `prepareDevice` before the launch; a device without one has neither.
class ScriptedAdService : public AdService {
public:
    std::vector<std::string> videosShown, wallsShown;

    bool isSupported() const override { return true; }
    bool isVideoAvailable() const override { return true; }
    void showVideo(const std::string& placement) override { videosShown.push_back(placement); }
    bool isOfferWallAvailable() const override { return true; }
    void showOfferWall(const std::string& placement) override { wallsShown.push_back(placement); }

    /// The video is watched to its reward, or closed before it.
    void watch() {
        signal_videoRewarded.dispatch();
        signal_videoClosed.dispatch();
    }
    void skip() { signal_videoClosed.dispatch(); }
};

} // namespace velmora::test
