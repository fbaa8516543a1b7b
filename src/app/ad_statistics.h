#pragma once

#include "base/object.h"

#include <optional>

namespace velmora {

/// Tells the server how long the application was in the background, each time that it returns.
// TODO(ads): start the attribution service, hand it the push token, and report its answer
class AdStatistics : public Object {
    void construct() override;
    void onLogin();
    void onActivate();

    std::optional<int64_t> _deactivationTime;
};

} // namespace velmora
