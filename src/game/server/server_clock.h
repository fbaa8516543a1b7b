#pragma once

#include <cstdint>

namespace velmora {

/// How far ahead of the client's clock, in seconds, the server's may run.
inline constexpr int64_t SERVER_CLOCK_LEEWAY = 10;

} // namespace velmora
