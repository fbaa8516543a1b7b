#pragma once

#include "base/global.h"
#include "base/numbers.h"
#include "base/scheduler.h"

#include <cstdlib>

namespace velmora::test {

/// How many of something a run does, such as battles, unless the environment variable asks for another
/// number: `countAsked("VELMORA_BATTLES", 320)`.
inline std::uint32_t countAsked(const char* variable, std::uint32_t otherwise) {
    const char* asked = std::getenv(variable);
    return asked ? toUint32(parseNumber(asked)) : otherwise;
}

/// Virtual time starts on 15 January 2027 at 08:00 UTC.
inline constexpr int64_t START_TIME_MS = 1'800'000'000'000;

/// Keeps tests and benchmarks off the real screen and loudspeakers, and in one time zone.
inline void isolateProcess() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("TZ", "UTC", 1);
}

/// Forgets whatever the previous test left, and goes back to virtual time.
inline void resetProcess() {
    Scheduler::instance().cancelAll();
    resetGlobals();
    Scheduler::instance().cancelAll();
    Object::freeUnreferenced();
    Scheduler::instance().useVirtualClock(START_TIME_MS);
    seedRandom(1);
}

} // namespace velmora::test
