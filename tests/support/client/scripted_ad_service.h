#pragma once

#include "platform/device_services.h"

#include <string>
#include <vector>

namespace velmora::test {

/// An ad service whose videos end when the test says. Install it with `prepareDevice` before the launch.
class ScriptedAdService : public AdService {
public:
    bool videoReady = true;
    bool wallReady = true;
    std::vector<std::string> videosShown, wallsShown;

    bool isSupported() const override { return true; }
    bool isVideoAvailable() const override { return videoReady; }
    void showVideo(const std::string& placement) override { videosShown.push_back(placement); }
    bool isOfferWallAvailable() const override { return wallReady; }
    void showOfferWall(const std::string& placement) override { wallsShown.push_back(placement); }

    /// The video is watched to its reward, or closed before it.
    void watch() {
        signal_videoRewarded.dispatch();
        signal_videoClosed.dispatch();
    }
    void skip() { signal_videoClosed.dispatch(); }
};

} // namespace velmora::test
