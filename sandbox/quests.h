#pragma once

#include "sandbox/call.h"

#include <utility>

namespace velmora::sandbox {

/// The week's window of the quest event from its type's "time": the one open at `time`, or else the next to
/// open after it, as [start, end) in server seconds.
std::pair<int64_t, int64_t> questEventWindow(const Call& call, int eventId, int64_t time);

} // namespace velmora::sandbox
