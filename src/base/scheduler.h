#pragma once

#include "base/signal.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace velmora {

/// The process's clock, timers and frames. The event loop drives it in real time and tests in virtual time.
///
/// Each callback runs as one turn: an exception is reported and goes no further, and the objects that lost
/// their last reference are freed when it ends.
class Scheduler {
public:
    static constexpr int FRAME_RATE = 60;

    /// Once a frame, with the seconds since the previous one.
    Signal<double> signal_frame;
    /// On every pass of the loop, for services that poll a socket or a device.
    Signal<> signal_poll;
    /// An exception that ended a turn. With no listener it is logged.
    Signal<std::exception_ptr> signal_uncaughtError;

    static Scheduler& instance();

    /// Milliseconds on a clock that never goes back and runs on while the machine sleeps, as the server's.
    int64_t now() const;
    /// The device's date, in milliseconds since the Unix epoch.
    int64_t unixTimeMs() const;

    /// Calls back in a later turn, as soon as possible and in the order of posting.
    void post(const Delegate<>& callback) { after(0, callback); }
    /// Calls back once, unless the owner goes first. Use a `Timer` to be able to cancel.
    void after(int64_t delayMs, const Delegate<>& callback);

    // For the loop that drives the scheduler.

    /// Runs code as a turn; within another turn it only shields the caller from exceptions.
    void runTurn(const std::function<void()>& code);
    /// Polls the services and runs the timers that are due.
    void runDue();
    void runFrame();
    /// When the earliest timer is due, on the clock of `now`.
    std::optional<int64_t> nextDueTime() const;

    // Virtual time, which moves only when told to.

    void useVirtualClock(int64_t unixTimeMs);
    /// `bootClock`, in milliseconds, stands for the machine's boot clock: for a test of one that misbehaves.
    void useRealClock(int64_t (*bootClock)() = nullptr);
    bool isVirtual() const;
    /// Lets time pass, running timers at their times and frames at the frame rate.
    void advance(int64_t milliseconds);
    /// Jumps ahead as a suspended program does: what came due runs afterwards, and no frames run.
    void skip(int64_t milliseconds);
    /// The machine sleeps and wakes: its boot clock jumps ahead while its steady clock stands still. What
    /// came due runs on the next pass of the loop.
    void sleepMachine(int64_t milliseconds);
    /// Drops every timer and posted task.
    void cancelAll();

private:
    friend class Timer;
    struct State;
    using TimerKey = std::pair<int64_t, uint64_t>;

    Scheduler();
    ~Scheduler();
    TimerKey schedule(int64_t dueTime, const Delegate<>& callback);
    void report(std::exception_ptr error);
    int64_t realNow() const;
    int64_t slept() const;

    std::unique_ptr<State> _state;
};

/// A cancellable timer, kept as a member. It stops when it is destroyed or started again.
class Timer {
public:
    Timer() = default;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    ~Timer() { stop(); }

    void start(int64_t delayMs, const Delegate<>& callback);
    void startRepeating(int64_t periodMs, const Delegate<>& callback);
    void stop();
    bool running() const { return _key.has_value(); }

private:
    void arm(int64_t dueTime);
    void fire();

    Delegate<> _callback;
    int64_t _periodMs = 0;
    std::optional<Scheduler::TimerKey> _key;
};

/// The message of whatever was thrown.
std::string messageOf(const std::exception_ptr& error);

} // namespace velmora
