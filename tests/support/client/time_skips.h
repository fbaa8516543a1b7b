#pragma once

#include "base/game_timer.h"
#include "base/scheduler.h"
#include "support/client/client_fixture.h"

#include <algorithm>

namespace velmora::test {

/// Jumps to that second of the server's clock, as the clock of a device that slept does; a time that has
/// passed is an error. Times that the models keep as fractions are taken to the whole second before them.
inline void skipToServerTime(double time) {
    Scheduler::instance().skip(static_cast<int64_t>(time - static_cast<double>(serverNow())) * 1000);
}

/// Lets so long pass, all but its last two seconds as a jump of the clock: the timers due meanwhile fire at
/// the jump's end, and the frames of the last seconds draw what they did. For hours, whose frames over an
/// animated window would cost more than the rest of a test.
inline void waitLong(TestClient& client, int64_t milliseconds) {
    constexpr int64_t FRAMES_MS = 2000;
    Scheduler::instance().skip(std::max<int64_t>(milliseconds - FRAMES_MS, 0));
    client.wait(std::min(milliseconds, FRAMES_MS));
}

/// Lets so long pass with the player idle and the sandbox's clock beating, a minute at a time, as the running
/// sandbox beats between his calls: its characters play on, and the client takes what the beats push.
inline void idleAsTheWorldGoesOn(TestClient& client, int64_t milliseconds) {
    constexpr int64_t BEAT_MS = 60'000;
    constexpr int64_t FRAMES_MS = 100;
    for (int64_t passed = 0; passed < milliseconds; passed += BEAT_MS) {
        Scheduler::instance().skip(BEAT_MS - FRAMES_MS);
        client.server().beat();
        client.wait(FRAMES_MS);
    }
}

/// The clock comes to the start of the server's next game day, and the client takes the day's reset. A client
/// that has slept past its day's end takes that reset first, whose answer names the next day.
inline void turnTheDay(TestClient& client) {
    client.waitUntil([] { return serverNow() < GameTimer::instance().nextDayTimestamp(); });
    client.settle();
    skipToServerTime(GameTimer::instance().nextDayTimestamp());
    client.wait(3000);
    client.settle();
}

} // namespace velmora::test
