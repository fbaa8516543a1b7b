/*
 * Runs a server clock by adding the time elapsed on the scheduler's counter to the login time, and
 * drives signals, alarms and the day change. The frame signals come from nextFrame, whose
 * oneFrameTimer checks the alarms; a repeating timer dispatches oneSecTimer, which looks for a new
 * game day. Both checks are connected by init, and the clock reads 0 until initServerTime.
 * Readings and corrections share _controlTimeMs, the floor for the next reading.
 */
#include "base/game_timer.h"

#include "base/global.h"
#include "base/logger.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace velmora {
namespace {

constexpr Logger logger("game.util::GameTimer");

double counter() {
    return static_cast<double>(Scheduler::instance().now());
}

int dayStartOfZone(int hoursEastOfUtc) {
    // Zone 3 gives 21 hours, as local midnight is 21:00 UTC, and zone -5 gives 5. The outer
    // remainder turns 24 into 0 for UTC itself.
    return (24 - hoursEastOfUtc % 24) % 24 * GameTimer::HOUR;
}

/// The C library reads the device's zone once and keeps it until asked again, so a change of zone while the
/// game runs (a journey, the system's settings) would show only after the next start. Asked once a second,
/// which costs a look at the zone file, the local dates and clock times follow it.
void followDeviceZone() {
    tzset();
}

} // namespace

GameTimer& GameTimer::instance() {
    return global<GameTimer>();
}

void GameTimer::init() {
    oneFrameTimer.add(this, &GameTimer::checkAlarms);
    oneSecTimer.add(this, &GameTimer::checkDayChange);
    _secondTimer.startRepeating(1000, {this, [this] {
                                           followDeviceZone();
                                           oneSecTimer.dispatch();
                                       }});
}

void GameTimer::nextFrame() {
    ++_frame;
    if (_frame % (5 * Scheduler::FRAME_RATE) == 0)
        fiveSecTimer.dispatch();
    if (_frame % (10 * Scheduler::FRAME_RATE) == 0)
        tenSecTimer.dispatch();
    if (_frame % (60 * Scheduler::FRAME_RATE) == 0)
        oneMinTimer.dispatch();
    // Comes last, so alarms run after the slower signals of the same frame.
    oneFrameTimer.dispatch();
}

void GameTimer::initServerTime(double serverTime, int64_t nextDayTimestamp, int timeZone) {
    _localTimeOffset = dayStartOfZone(timeZone);
    _nextDayTimestamp = nextDayTimestamp;
    // A repeated answer with the same time renews the zone and next day above but leaves the
    // running clock alone.
    if (_loginTime == serverTime)
        return;
    _loginTime = serverTime;
    // Without this the first day check would compare with 0 and report a day change right after
    // login.
    _previousTickTime = toUint32(serverTime);
    _controlTimeMs = serverTime * 1000;
    _startMark = _undistortedStartMark = counter();
    _ready.setReady();
}

double GameTimer::readingFrom(double startMark) const {
    // The counter is in milliseconds: login time 1000, mark 5000 and counter 7500 read 1002.5.
    return _loginTime.value_or(0) + (counter() - startMark) / 1000;
}

double GameTimer::currentServerTimeFrac() {
    if (!_loginTime)
        return 0;
    double reading = readingFrom(_startMark);
    double control = _controlTimeMs / 1000;
    // The microsecond of slack absorbs rounding from converting to milliseconds and back.
    if (reading < control - 0.000001) {
        // A margin of 0 means the correction is never skipped.
        adjustServerTime(_controlTimeMs, 0);
        logger.error(
            concat("strange time change: ", reading, " (", reading - control, "), adjust to control"));
        return control;
    }
    _controlTimeMs = reading * 1000;
    return reading;
}

int64_t GameTimer::currentServerTime() {
    return toUint32(currentServerTimeFrac());
}

double GameTimer::timeFromLogin() {
    return static_cast<double>(currentServerTime()) - _loginTime.value_or(0);
}

void GameTimer::adjustServerTime(double controlTimeMs, double margin) {
    _controlTimeMs = controlTimeMs;
    double control = controlTimeMs / 1000;
    double correction = readingFrom(_startMark) - control;
    // Within the margin the clock keeps running as it was, though the floor has already been
    // replaced.
    if (std::abs(correction) < margin)
        return;
    // A later mark lowers the reading: half a second ahead moves the mark from 5000 to 5500. The
    // undistorted mark stays, so the log also shows the total drift since login.
    _startMark += correction * 1000;
    logger.error(concat("adj time: ", control, "(", toFixed(correction, 3), "|",
                        toFixed(readingFrom(_undistortedStartMark) - control, 3), ")"));
}

int GameTimer::calcLocalTimeOffset() {
    std::time_t now = Scheduler::instance().unixTimeMs() / 1000;
    std::tm local{}, utc{};
    localtime_r(&now, &local);
    gmtime_r(&now, &utc);
    // The hours may lie on different dates: 1 local against 22 UTC gives -21, which yields the
    // same offset as zone 3.
    return dayStartOfZone(local.tm_hour - utc.tm_hour);
}

int64_t GameTimer::getNextRelativeMidnight(int64_t time) const {
    int64_t intoDay = time % ONE_DAY;
    // With an offset of 75600, time 100000 gives 162000, and 162000 itself gives 248400, the next
    // start.
    return time - intoDay + _localTimeOffset + (intoDay < _localTimeOffset ? 0 : ONE_DAY);
}

int64_t GameTimer::getPreviousRelativeMidnight(int64_t time) const {
    return getNextRelativeMidnight(time) - ONE_DAY;
}

int64_t GameTimer::getNextServerMidnight() {
    return getNextRelativeMidnight(currentServerTime());
}

bool GameTimer::isToday(int64_t time) {
    return getNextServerMidnight() - time <= ONE_DAY;
}

int GameTimer::getDaysFromTime(int64_t seconds) {
    return static_cast<int>((seconds + ONE_DAY - 1) / ONE_DAY);
}

bool GameTimer::addAlarm(AlarmEvent alarm) {
    // A new model may be given the address, and so the key, of one that has gone.
    std::erase_if(_alarms, [](const AlarmEvent& old) { return old.callback.isOrphaned(); });
    // Written as a negated comparison so that a NaN time is refused as well. Before login the
    // clock is 0, so any time from 0 up passes.
    if (!(alarm.time >= static_cast<double>(currentServerTime())) ||
        std::ranges::find(_alarms, alarm.key, &AlarmEvent::key) != _alarms.end())
        return false;
    // Keeps the list sorted by time, which checkAlarms relies on; alarms for the same moment stay
    // in the order they were added.
    auto position = std::ranges::upper_bound(_alarms, alarm.time, {}, &AlarmEvent::time);
    _alarms.insert(position, std::move(alarm));
    return true;
}

void GameTimer::removeAlarm(const AlarmEvent::Key& key) {
    std::erase_if(_alarms, [&](const AlarmEvent& alarm) { return alarm.key == key; });
}

void GameTimer::checkAlarms() {
    double now = currentServerTimeFrac();
    auto firstLater =
        std::ranges::find_if(_alarms, [&](const AlarmEvent& alarm) { return alarm.time > now; });
    // Due alarms leave the list before any is called, so a callback may add or remove alarms and
    // reuse its own key. Removing one that is already in this batch does not stop it.
    std::vector<AlarmEvent> due(_alarms.begin(), firstLater);
    _alarms.erase(_alarms.begin(), firstLater);
    for (const AlarmEvent& alarm : due)
        alarm.callback();
}

void GameTimer::checkDayChange() {
    // Tests the previous tick against the current day: if it lies before the latest day start, a
    // day has ended since, and several missed days give one signal.
    if (!isToday(std::exchange(_previousTickTime, currentServerTime())))
        onMidnightTimer.dispatch();
}

} // namespace velmora
