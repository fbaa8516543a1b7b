#pragma once

#include "base/global.h"
#include "base/numbers.h"
#include "base/scheduler.h"
#include "base/strings.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

namespace velmora::test {

/// The number that an environment variable asks for, or `otherwise` when it is unset or blank, as a variable
/// set empty in a shell is. Anything else that is no number stops the run with a message that names it.
inline double numberAsked(const char* variable, double otherwise) {
    const char* asked = std::getenv(variable);
    if (!asked || std::string_view(asked).find_first_not_of(" \t") == std::string_view::npos)
        return otherwise;
    const double number = parseNumber(asked);
    if (std::isnan(number))
        throw std::invalid_argument(concat(variable, "=\"", asked, "\" is not a number"));
    return number;
}

/// How many of something a run does, such as battles, or a seed, unless the environment variable asks for
/// another: `countAsked("VELMORA_BATTLES", 320)`. Anything but a whole number from 0 stops the run.
inline std::uint32_t countAsked(const char* variable, std::uint32_t otherwise) {
    const double count = numberAsked(variable, otherwise);
    if (count < 0 || count > 4294967295.0 || count != std::floor(count))
        throw std::invalid_argument(
            concat(variable, "=\"", std::getenv(variable), "\" is not a whole number"));
    return static_cast<std::uint32_t>(count);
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
