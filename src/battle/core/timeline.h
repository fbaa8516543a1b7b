#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace velmora::battle {

class Timeline;

/// The time of what never happens; an object due then is idle.
inline constexpr double INFINITY_TIME = 1e100;

/// Anything that a timeline calls when its time comes.
class TimelineObject {
public:
    TimelineObject() = default;
    TimelineObject(const TimelineObject&) = delete;
    TimelineObject& operator=(const TimelineObject&) = delete;
    virtual ~TimelineObject() = default;

    virtual void onTime(Timeline& timeline) = 0;

    double time = INFINITY_TIME;
    /// The place in the timeline's near list, or -1.
    int timelinePosition = -1;

private:
    friend class Timeline;
    int _listPosition = -1;
};

/// Runs before every event of a timeline, with the clock already at the event's time.
class IUpdateable {
public:
    virtual ~IUpdateable() = default;
    virtual void update(const Timeline& timeline) = 0;
};

/// A battle's clock and event loop.
///
/// Only the objects due within the current 1.5 s bucket are searched for the next event. Their order
/// in that near list breaks ties, so every list operation here is part of a battle's result.
class Timeline {
public:
    static constexpr int MAX_ITERATIONS = 2'000'000;
    static constexpr int NO_EVENT_LIMIT = 999'000'000;

    explicit Timeline(IUpdateable* updateTimeManager = nullptr) : _updateTimeManager(updateTimeManager) {}

    /// Rounds to the grid of 1e-12 s on which callbacks are planned.
    static double roundTime(double time);
    /// "inf", or the time cut to 13 digits.
    static std::string timeToString(double time);

    void add(TimelineObject& object);
    void update(TimelineObject& object, double newTime);
    void remove(TimelineObject& object);
    void clear();

    /// Sets the clock, as when recorded input is applied.
    void setupTime(double newTime);
    /// Runs the events due up to `target`, or until `eventIndex` reaches `lastEventIndex`.
    void advanceTime(double target, int lastEventIndex = NO_EVENT_LIMIT);
    /// Makes the running advance return after the current event.
    void interruptTimeAdvancement() { timeAdvancementInterrupted = true; }

    double time = 0;
    /// How many events have run; recorded input names its moment by it.
    int eventIndex = 0;
    bool timeAdvancementInterrupted = false;

private:
    static constexpr double CLOSE_TIME = 1.5;

    bool isClose(const TimelineObject& object) const;
    void appendClose(TimelineObject& object);
    void removeClose(TimelineObject& object);
    /// The place in the near list of the earliest object due before `limit`, or the list's size.
    std::size_t earliestClose(double limit) const;
    /// Moves on to the next bucket; false when every object is idle.
    bool increaseFront();

    IUpdateable* _updateTimeManager;
    double _frontTime = CLOSE_TIME;
    std::vector<TimelineObject*> _all;
    std::vector<TimelineObject*> _close;
    /// The times of the near list, side by side: the search for the next event reads them without visiting
    /// each object. An object's time changes only through `update` while it is near.
    std::vector<double> _closeTimes;
};

} // namespace velmora::battle
