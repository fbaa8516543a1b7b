#pragma once

#include <algorithm>
#include <cstdint>

namespace velmora {

/// The milliseconds in a number of seconds, held short of overflowing: a time that a server sets ages ahead
/// is then only far off, where the overflow made a timer's wait negative and fired it at once. The room kept
/// at the top lets a caller add a few milliseconds more.
constexpr int64_t millisecondsIn(int64_t seconds) {
    return std::min(seconds, INT64_MAX / 1000 - 1) * 1000;
}

} // namespace velmora
