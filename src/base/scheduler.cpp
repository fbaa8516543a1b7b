#include "base/scheduler.h"

#include "base/logger.h"

#include <chrono>
#include <ctime>
#include <map>

namespace velmora {
namespace {

constexpr Logger logger("base::Scheduler");

template <class Clock>
int64_t millisecondsOf() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

// The steady clock stands still while the machine sleeps; this one counts the sleep, so that timers set for
// a moment of the server's time still come at it after a night with the lid closed.
int64_t bootMilliseconds() {
    timespec time{};
    clock_gettime(CLOCK_BOOTTIME, &time);
    return static_cast<int64_t>(time.tv_sec) * 1000 + time.tv_nsec / 1'000'000;
}

// Less than this between the two clocks is the jitter of reading them one after the other.
constexpr int64_t SHORTEST_SLEEP_MS = 100;

// Frames fall on whole milliseconds, 16 or 17 apart.
int64_t firstFrameAfter(int64_t time) {
    int64_t frame = ((time + 1) * Scheduler::FRAME_RATE + 999) / 1000;
    return frame * 1000 / Scheduler::FRAME_RATE;
}

} // namespace

struct Scheduler::State {
    std::map<TimerKey, Delegate<>> timers;
    uint64_t nextSerial = 0;
    int turnDepth = 0;
    std::optional<int64_t> lastFrameTime;

    int64_t (*bootClock)() = bootMilliseconds;
    int64_t realStart = bootMilliseconds();
    /// The latest real time told, below which it never goes.
    int64_t lastRealNow = 0;
    std::optional<int64_t> virtualTime;
    int64_t virtualEpoch = 0;
    /// How far the virtual boot clock has run ahead of the virtual steady clock.
    int64_t virtualSlept = 0;
    int64_t sleptAtLastFrame = 0;
};

Scheduler::Scheduler() : _state(std::make_unique<State>()) {}
Scheduler::~Scheduler() = default;

Scheduler& Scheduler::instance() {
    // Never destroyed: timers in statics may still reach it at exit.
    static auto* scheduler = new Scheduler;
    return *scheduler;
}

int64_t Scheduler::now() const {
    return isVirtual() ? *_state->virtualTime : realNow();
}

// A real boot clock never goes back, but a faked or reset one may, by weeks. Every timer and frame would wait
// for it to catch up: time stands still instead, and goes on from where it stood.
int64_t Scheduler::realNow() const {
    const int64_t read = _state->bootClock() - _state->realStart;
    if (read < _state->lastRealNow)
        _state->realStart -= _state->lastRealNow - read;
    _state->lastRealNow = std::max(read, _state->lastRealNow);
    return _state->lastRealNow;
}

int64_t Scheduler::slept() const {
    return isVirtual() ? _state->virtualSlept
                       : bootMilliseconds() - millisecondsOf<std::chrono::steady_clock>();
}

int64_t Scheduler::unixTimeMs() const {
    return isVirtual() ? _state->virtualEpoch + now() : millisecondsOf<std::chrono::system_clock>();
}

Scheduler::TimerKey Scheduler::schedule(int64_t dueTime, const Delegate<>& callback) {
    TimerKey key{dueTime, _state->nextSerial++};
    _state->timers.emplace(key, callback);
    return key;
}

void Scheduler::after(int64_t delayMs, const Delegate<>& callback) {
    schedule(now() + std::clamp<int64_t>(delayMs, 0, INT64_MAX / 2), callback);
}

void Scheduler::runTurn(const std::function<void()>& code) {
    ++_state->turnDepth;
    try {
        code();
    } catch (...) {
        report(std::current_exception());
    }
    if (_state->turnDepth == 1)
        Object::freeUnreferenced();
    --_state->turnDepth;
}

void Scheduler::report(std::exception_ptr error) {
    try {
        if (signal_uncaughtError.isEmpty())
            logger.error("uncaught error", messageOf(error));
        signal_uncaughtError.dispatch(error);
    } catch (const std::exception& second) {
        logger.fatal("error while reporting an error", second.what(), messageOf(error));
    }
}

void Scheduler::runDue() {
    runTurn([this] { signal_poll.dispatch(); });

    // What these callbacks post waits for the next pass, so that a chain of posts cannot starve the frames.
    TimerKey limit{now(), _state->nextSerial};
    while (!_state->timers.empty() && _state->timers.begin()->first < limit)
        runTurn([this] { _state->timers.extract(_state->timers.begin()).mapped()(); });
}

void Scheduler::runFrame() {
    // The first frame after a sleep starts afresh, as after a skip: the night is no frame's time.
    const int64_t slept = this->slept();
    if (slept - std::exchange(_state->sleptAtLastFrame, slept) >= SHORTEST_SLEEP_MS)
        _state->lastFrameTime.reset();
    int64_t time = now();
    int64_t previous = std::exchange(_state->lastFrameTime, time).value_or(time - 1000 / FRAME_RATE);
    double seconds = static_cast<double>(time - previous) / 1000;
    runTurn([this, seconds] { signal_frame.dispatch(seconds); });
}

std::optional<int64_t> Scheduler::nextDueTime() const {
    return _state->timers.empty() ? std::nullopt : std::optional(_state->timers.begin()->first.first);
}

void Scheduler::useVirtualClock(int64_t unixTimeMs) {
    _state->virtualTime = _state->timers.empty() ? 0 : now();
    _state->virtualEpoch = unixTimeMs - now();
    _state->lastFrameTime.reset();
}

void Scheduler::useRealClock(int64_t (*bootClock)()) {
    _state->lastRealNow = now();
    _state->bootClock = bootClock ? bootClock : bootMilliseconds;
    _state->realStart = _state->bootClock() - _state->lastRealNow;
    _state->virtualTime.reset();
}

bool Scheduler::isVirtual() const {
    return _state->virtualTime.has_value();
}

void Scheduler::advance(int64_t milliseconds) {
    ensure(isVirtual(), "only virtual time can be advanced");
    // Work that keeps posting more work would otherwise hold virtual time still for ever.
    constexpr int MOST_PASSES_AT_ONE_INSTANT = 1000;
    auto settle = [this] {
        int passes = 0;
        do
            runDue();
        while (nextDueTime().value_or(INT64_MAX) <= now() && ++passes < MOST_PASSES_AT_ONE_INSTANT);
    };
    settle();
    for (int64_t end = now() + milliseconds; now() < end;) {
        int64_t frameTime = firstFrameAfter(now());
        _state->virtualTime = std::max(now() + 1, std::min({end, frameTime, nextDueTime().value_or(end)}));
        settle();
        if (now() == frameTime)
            runFrame();
    }
}

void Scheduler::skip(int64_t milliseconds) {
    ensure(isVirtual(), "only virtual time can be skipped");
    // The clock never goes back: the timers armed meanwhile would wait for as long again.
    ensure(milliseconds >= 0, "time cannot be skipped backwards");
    *_state->virtualTime += milliseconds;
    _state->lastFrameTime.reset();
    advance(0);
}

void Scheduler::sleepMachine(int64_t milliseconds) {
    ensure(isVirtual(), "only a virtual machine can be put to sleep");
    ensure(milliseconds >= 0, "time cannot be slept backwards");
    _state->virtualSlept += milliseconds;
    *_state->virtualTime += milliseconds;
}

void Scheduler::cancelAll() {
    auto dropped = std::exchange(_state->timers, {});
}

void Timer::start(int64_t delayMs, const Delegate<>& callback) {
    stop();
    _callback = callback;
    _periodMs = 0;
    arm(Scheduler::instance().now() + std::clamp<int64_t>(delayMs, 0, INT64_MAX / 2));
}

void Timer::startRepeating(int64_t periodMs, const Delegate<>& callback) {
    start(periodMs, callback);
    _periodMs = std::max<int64_t>(periodMs, 1);
}

void Timer::stop() {
    if (_key)
        Scheduler::instance()._state->timers.erase(*std::exchange(_key, std::nullopt));
    _callback = nullptr;
}

void Timer::arm(int64_t dueTime) {
    _key = Scheduler::instance().schedule(dueTime, {nullptr, [this] { fire(); }});
}

void Timer::fire() {
    int64_t dueTime = std::exchange(_key, std::nullopt)->first;
    if (_periodMs == 0) {
        std::exchange(_callback, nullptr)();
        return;
    }
    // Keeps the beat, but does not make up for ticks that a stall swallowed.
    int64_t now = Scheduler::instance().now();
    arm(dueTime + _periodMs > now ? dueTime + _periodMs : now + _periodMs);
    _callback();
}

std::string messageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        return exception.what();
    } catch (...) {
        return "unknown error";
    }
}

} // namespace velmora
