#pragma once

#include "base/object.h"

#include <optional>

namespace velmora {

struct Attribution;

/// Starts the install-attribution service, hands it the push token and reports the attribution that it
/// returns; and tells the server how long the application was in the background, each time that it returns.
class AdStatistics : public Object {
    void construct() override;
    void startAttribution();
    void forwardToken();
    void onAttribution(const Attribution& attribution);
    void onLogin();
    void onActivate();

    std::optional<int64_t> _deactivationTime;
};

} // namespace velmora
