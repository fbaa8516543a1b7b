/*
 * Keeps a battle's clock and runs its objects' events in order of time. Every object is in a full
 * list, and those due before the front of the current bucket are also in a near list, with their
 * times copied alongside. advanceTime picks the earliest near object, sets the clock and calls it;
 * when the bucket holds nothing more, increaseFront moves the front and rebuilds the near list
 * from the full one. Equal times go to the object placed first, so the swaps and appends in both
 * lists affect results.
 */
#include "battle/core/timeline.h"

#include "base/numbers.h"
#include "battle/core/context.h"
#include "battle/core/exception.h"
#include "battle/core/version.h"
#include "battle/view/proxies.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>

namespace velmora::battle {

namespace {

[[noreturn]] void failInfiniteLoop() {
    throw Exception(ExceptionType::LogicalError, "infinite loop in battles");
}

} // namespace

double Timeline::roundTime(double time) {
    return roundHalfUp(time * 1e12) / 1e12;
}

std::string Timeline::timeToString(double time) {
    if (time == INFINITY_TIME)
        return "inf";
    const std::string text = numberText(time);
    // Cuts without rounding: 14 characters of a text with a point hold 13 digits, so
    // 12.345678901234567 gives 12.34567890123.
    return text.substr(0, text.find('.') == std::string::npos ? 13 : 14);
}

// The slot is compared as well, because increaseFront empties the near list without resetting
// positions, and an old position may now belong to another object.
bool Timeline::isClose(const TimelineObject& object) const {
    return object.timelinePosition >= 0 && object.timelinePosition < std::ssize(_close) &&
           _close[object.timelinePosition] == &object;
}

void Timeline::appendClose(TimelineObject& object) {
    object.timelinePosition = static_cast<int>(_close.size());
    _close.push_back(&object);
    _closeTimes.push_back(object.time);
}

// Removing B from [A, B, C, D] gives [A, D, C]. The position is reset last because the object may
// itself be the last entry.
void Timeline::removeClose(TimelineObject& object) {
    TimelineObject* last = _close.back();
    last->timelinePosition = object.timelinePosition;
    _close[object.timelinePosition] = last;
    _close.pop_back();
    _closeTimes[object.timelinePosition] = _closeTimes.back();
    _closeTimes.pop_back();
    object.timelinePosition = -1;
}

void Timeline::add(TimelineObject& object) {
    if (object.time < _frontTime) {
        appendClose(object);
    } else {
        object.timelinePosition = -1;
    }
    object._listPosition = static_cast<int>(_all.size());
    _all.push_back(&object);
}

// An object that stays near keeps its place, and with it its rank among equal times; one that
// becomes near goes to the end. The object must have joined through add, as this never enters it
// in the full list.
void Timeline::update(TimelineObject& object, double newTime) {
    object.time = newTime;
    if (object.timelinePosition != -1 && object.timelinePosition < std::ssize(_close)) {
        if (!isClose(object))
            return;
        if (newTime > _frontTime) {
            removeClose(object);
        } else {
            _closeTimes[object.timelinePosition] = newTime;
        }
    } else if (newTime <= _frontTime) {
        appendClose(object);
    }
}

void Timeline::remove(TimelineObject& object) {
    if (isClose(object))
        removeClose(object);
    object.timelinePosition = -1;
    if (object._listPosition == -1)
        return;

    // The last object takes the freed place, which also changes the order in which the next bucket
    // is filled.
    TimelineObject* last = _all.back();
    last->_listPosition = object._listPosition;
    _all[object._listPosition] = last;
    _all.pop_back();
    object._listPosition = -1;
}

void Timeline::clear() {
    for (TimelineObject* object : _all)
        object->timelinePosition = object->_listPosition = -1;
    _all.clear();
    _close.clear();
    _closeTimes.clear();
}

std::size_t Timeline::earliestClose(double limit) const {
    // Four searches over every fourth entry run side by side instead of each waiting on the comparison
    // before; the earliest of them, and of equal ones the first, is what one pass from the front finds.
    constexpr std::size_t LANES = 4;
    const std::size_t count = _closeTimes.size();
    double earliest[LANES] = {limit, limit, limit, limit};
    std::size_t found[LANES] = {count, count, count, count};
    std::size_t i = 0;
    for (; i + LANES <= count; i += LANES) {
        for (std::size_t lane = 0; lane < LANES; ++lane) {
            if (_closeTimes[i + lane] < earliest[lane]) {
                earliest[lane] = _closeTimes[i + lane];
                found[lane] = i + lane;
            }
        }
    }
    for (; i < count; ++i) {
        if (_closeTimes[i] < earliest[0]) {
            earliest[0] = _closeTimes[i];
            found[0] = i;
        }
    }
    // Places decide between equal times, since the leftover entries were all searched in lane 0.
    // For 3.0, 1.2, 2.0, 1.2, 1.2 and a limit of 2.5, lane 0 ends at place 4 and lanes 1 and 3 at
    // places 1 and 3; the result is 1.
    for (std::size_t lane = 1; lane < LANES; ++lane) {
        if (earliest[lane] < earliest[0] || (earliest[lane] == earliest[0] && found[lane] < found[0])) {
            earliest[0] = earliest[lane];
            found[0] = found[lane];
        }
    }
    return found[0];
}

bool Timeline::increaseFront() {
    _frontTime += CLOSE_TIME;
    _close.clear();
    _closeTimes.clear();
    bool anyPlanned = false;
    for (TimelineObject* object : _all) {
        if (object->time < _frontTime)
            appendClose(*object);
        anyPlanned = anyPlanned || object->time != INFINITY_TIME;
    }
    return anyPlanned;
}

void Timeline::setupTime(double newTime) {
    time = newTime;
    // Written as a negation so that NaN returns here too, leaving the front where it is.
    if (!(newTime < INFINITY_TIME))
        return;
    // A damaged record may name any time at all.
    if (newTime - _frontTime > CLOSE_TIME * MAX_ITERATIONS)
        failInfiniteLoop();
    // No events run here. For 4.0 s the front goes from 1.5 to 3.0 to 4.5, so that it ends up
    // beyond the clock.
    while (newTime >= _frontTime)
        increaseFront();
}

void Timeline::advanceTime(double target, int lastEventIndex) {
    double tolerance = 0;
    // With an event limit, times slightly past the target still count. From version 149 on only
    // the comparisons are widened; before it the target itself moves, and the clock may end on the
    // moved value.
    if (lastEventIndex != NO_EVENT_LIMIT) {
        if (Version::current() >= 149) {
            tolerance = 1e-7;
        } else {
            target += 0.00001;
        }
    }

    timeAdvancementInterrupted = false;
    int passesLeft = MAX_ITERATIONS;
    while (time <= target + tolerance && eventIndex < lastEventIndex) {
        // Moves to the next bucket use up passes as well as events do.
        if (passesLeft-- == 0)
            failInfiniteLoop();
        if (timeAdvancementInterrupted)
            break;

        // By their bits, as a time may be NaN in a damaged record.
        assert(std::ranges::equal(
            _close, _closeTimes, {},
            [](const TimelineObject* object) { return std::bit_cast<std::uint64_t>(object->time); },
            [](double time) { return std::bit_cast<std::uint64_t>(time); }));
        const std::size_t index = earliestClose(_frontTime + 1);
        TimelineObject* nearest = index < _close.size() ? _close[index] : nullptr;
        // With no candidate the time lies past the front, so an empty bucket takes the same path
        // as one that is used up.
        const double nearestTime = nearest ? _closeTimes[index] : _frontTime + 1;
        if (nearestTime > _frontTime && _frontTime <= target + tolerance) {
            if (!increaseFront())
                break;
            continue;
        }
        // Work planned for the current instant is rounded onto the scheduler's grid, which can put it a hair
        // before the event that planned it; an input recorded after it then names an earlier time than the
        // events that it has to follow, and only the tolerance lets a replay reach them.
        if (!nearest || nearestTime > target + tolerance)
            break;

        time = nearestTime;
        Context::scene().setSceneTimeOffset(target - time);
        if (_updateTimeManager)
            _updateTimeManager->update(*this);
        // The object has to move its own time on or leave the timeline, or the next pass finds it
        // again. It may leave during the call, since `nearest` is not used afterwards.
        nearest->onTime(*this);
        ++eventIndex;
    }
    // When the event limit is reached or the run is interrupted, the clock stays at the last
    // event; otherwise it covers the idle rest up to the target.
    if (!timeAdvancementInterrupted && eventIndex != lastEventIndex)
        time = target;
}

} // namespace velmora::battle
