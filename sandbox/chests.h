#pragma once

#include "sandbox/call.h"

#include <string>
#include <string_view>

namespace velmora::sandbox {

/// What an opening costs this player now: the newest running offer whose "offerData" has a "cost" under the
/// group and key sells it for that, as the client's cost queries do; otherwise it costs `regular`.
Json replacedOpeningCost(const Call& call, std::string_view group, const std::string& key,
                         const Json& regular);

} // namespace velmora::sandbox
