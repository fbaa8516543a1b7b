#pragma once

#include "base/expectant.h"
#include "base/scheduler.h"

#include <algorithm>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace velmora {

/// A callback for a moment of server time. At most one alarm is scheduled under a key.
struct AlarmEvent {
    /// A text, or the model that owns the alarm.
    using Key = std::variant<std::string, const Object*>;

    double time = 0;
    Key key;
    Delegate<> callback;
};

/// The server-synchronised clock, with its periodic signals, the change of the game day and alarms.
/// Times are seconds since the Unix epoch.
class GameTimer : public Object {
public:
    static constexpr int HOUR = 3600;
    static constexpr int THREE_HOURS = 3 * HOUR;
    static constexpr int ONE_DAY = 24 * HOUR;
    static constexpr int THREE_DAYS = 3 * ONE_DAY;

    Signal<> oneFrameTimer;
    Signal<> oneSecTimer;
    /// These three are counted in frames, so they come late when frames are slow.
    Signal<> fiveSecTimer;
    Signal<> tenSecTimer;
    Signal<> oneMinTimer;
    /// Once after a game day has ended, however many have.
    Signal<> onMidnightTimer;

    static GameTimer& instance();

    /// Starts the one-second tick and the checks of alarms and of the day.
    void init();
    /// Called by the game root on every frame.
    void nextFrame();
    uint32_t currentFrame() const { return _frame; }

    /// Sets the clock from the login's answer. The time zone is in whole hours east of UTC.
    void initServerTime(double serverTime, int64_t nextDayTimestamp, int timeZone);
    IExpectant ready() const { return _ready; }

    /// Never less than an earlier reading; 0 before the login.
    double currentServerTimeFrac();
    int64_t currentServerTime();
    double timeFromLogin();
    /// Makes the clock read the control time, unless it is within the margin (in seconds) of it.
    void adjustServerTime(double controlTimeMs, double margin = 0.01);

    int64_t nextDayTimestamp() const { return _nextDayTimestamp; }
    void setNextDayTimestamp(int64_t time) { _nextDayTimestamp = time; }

    /// The second of the UTC day at which the game day begins.
    int localTimeOffset() const { return _localTimeOffset; }
    /// The same for the device's own time zone.
    static int calcLocalTimeOffset();
    /// The first start of a game day strictly after the time.
    int64_t getNextRelativeMidnight(int64_t time) const;
    int64_t getPreviousRelativeMidnight(int64_t time) const;
    int64_t getNextServerMidnight();
    /// Later times count as today too.
    bool isToday(int64_t time);
    /// Rounded up.
    static int getDaysFromTime(int64_t seconds);

    /// Refuses an alarm that is in the past or whose key is taken.
    bool addAlarm(AlarmEvent alarm);
    void removeAlarm(const AlarmEvent::Key& key);

private:
    double readingFrom(double startMark) const;
    void checkAlarms();
    void checkDayChange();

    uint32_t _frame = 0;
    std::optional<double> _loginTime;
    double _startMark = 0;
    double _undistortedStartMark = 0;
    double _controlTimeMs = 0;
    int64_t _nextDayTimestamp = 0;
    int64_t _previousTickTime = 0;
    int _localTimeOffset = 21 * HOUR;
    Expectant _ready;
    Timer _secondTimer;
    std::vector<AlarmEvent> _alarms;
};

/// The server's clock in whole seconds, as most models read it.
inline int64_t serverNow() {
    return GameTimer::instance().currentServerTime();
}

/// The whole seconds from the server's now to `time`; none once it has passed, and at most the largest
/// 32-bit count, some 68 years, for a time further off.
inline int secondsUntil(int64_t time) {
    const int64_t now = serverNow();
    if (time <= now)
        return 0;
    // A time from outside may be as far off as 64 bits go, where the difference would not fit.
    return time - now > INT32_MAX ? INT32_MAX : static_cast<int>(time - now);
}

} // namespace velmora
