/*
 * Puts many timed callbacks behind one timeline object, whose `time` is no later than the earliest
 * of them. Scheduling appends a callback and, if it comes sooner, moves the object on the
 * timeline; onTime runs what is due in the order of adding, then closes the gaps and sets the next
 * time. Callbacks may add or drop others while onTime loops, so entries are emptied in place and
 * removed only after the loop.
 */
#include "battle/core/scheduler.h"

#include "base/numbers.h"
#include "battle/core/exception.h"

#include <algorithm>
#include <utility>

namespace velmora::battle {

namespace {

/// Far beyond any skill; keeps a wild hit count from filling the memory.
constexpr int MAX_SEQUENCE_LENGTH = 100'000;
/// Most schedulers hold a few callbacks at a time; the list starts with room for them.
constexpr std::size_t FIRST_ROOM = 4;

struct NodePool {
    std::vector<CallbackNode*> free;
};

CallbackNode& takeNode() {
    std::vector<CallbackNode*>& free = Context::local<NodePool>().free;
    if (free.empty())
        return Context::make<CallbackNode>();
    CallbackNode& node = *free.back();
    free.pop_back();
    return node;
}

void releaseNode(CallbackNode& node) {
    // The node itself stays allocated, so an old pointer to it may later name a different
    // callback.
    node.callback = {};
    Context::local<NodePool>().free.push_back(&node);
}

} // namespace

Scheduler::Scheduler(Timeline& timeline) : timeline(timeline) {
    timeline.add(*this);
}

CallbackNode* Scheduler::schedule(const AnyCallback& callback, double at) {
    if (at < timeline.time)
        return nullptr;
    // The past is ruled out before rounding, so an accepted callback may land a hair before the
    // clock and still run.
    at = Timeline::roundTime(at);
    CallbackNode& node = takeNode();
    node.time = at;
    node.callback = callback;
    if (_callbacks.capacity() == 0)
        _callbacks.reserve(FIRST_ROOM);
    _callbacks.push_back(&node);

    // Only an earlier time moves the scheduler. After dispose it is in none of the timeline's
    // lists and has to join again through add, which reads `time`; update would not put it back in
    // the full list.
    if (at < time) {
        if (std::exchange(_schedulerDisposed, false)) {
            time = at;
            timeline.add(*this);
        } else {
            timeline.update(*this, at);
        }
    }
    return &node;
}

void Scheduler::scheduleSequence(double delay, double count, const AnyCallback& action,
                                 const AnyCallback& final, RecycledVector<CallbackNode*>* nodes) {
    const int steps = toInt32(count);
    if (steps > MAX_SEQUENCE_LENGTH) {
        throw Exception(ExceptionType::ArgumentError,
                        "a skill asks for a sequence of " + std::to_string(steps) + " steps");
    }
    // Planned at 10 s with a delay of 0.5 s and 3 steps, the actions fall at 10.5, 11 and 11.5,
    // and `final` at 11.5 too, after the third action because it is added later. With 0 steps only
    // `final` is planned, for the present time.
    const auto plan = [&](const AnyCallback& callback, int step) {
        CallbackNode* node = schedule(callback, now() + delay * step);
        if (nodes)
            nodes->push_back(node);
    };
    for (int step = 1; step <= steps; ++step)
        plan(action, step);
    if (final)
        plan(final, steps);
}

void Scheduler::onTime(Timeline& /*timeline*/) {
    const double due = now();
    // Callbacks added meanwhile wait for an event of their own, even when they are due.
    const std::size_t count = _callbacks.size();
    for (std::size_t i = 0; i < count; ++i) {
        CallbackNode* node = _callbacks[i];
        if (!node || !(node->time <= due))
            continue;
        // Emptied before the call, so that a callback which clears the schedule cannot release
        // this node a second time. The node returns to the pool only after the call, so nothing
        // planned by the callback gets its address.
        _callbacks[i] = nullptr;
        if (node->callback)
            node->callback.invoke(&_argument);
        releaseNode(*node);
    }

    // The gaps close up in the same pass that finds the next time.
    double earliest = INFINITY_TIME;
    std::size_t kept = 0;
    for (CallbackNode* node : _callbacks) {
        if (!node)
            continue;
        earliest = std::min(earliest, node->time);
        _callbacks[kept++] = node;
    }
    _callbacks.resize(kept);
    // At -1 a callback has cleared or disposed the scheduler, and `time` already holds what that
    // call, or a later schedule, left there.
    if (timelinePosition != -1)
        timeline.update(*this, earliest);
}

void Scheduler::disposeCallback(std::size_t index) {
    if (CallbackNode* node = std::exchange(_callbacks[index], nullptr))
        releaseNode(*node);
}

void Scheduler::disposeCallbacks() {
    // Released from the last to the first, the nodes are handed out again in their old order. The
    // list keeps its length because onTime may be looping over it.
    for (std::size_t i = _callbacks.size(); i-- > 0;)
        disposeCallback(i);
}

void Scheduler::clearSchedule() {
    disposeCallbacks();
    timeline.update(*this, INFINITY_TIME);
}

void Scheduler::dispose() {
    disposeCallbacks();
    time = INFINITY_TIME;
    timeline.remove(*this);
    _schedulerDisposed = true;
}

void ContextScheduler::schedule(const AnyCallback& callback, double at, void* context) {
    if (at < _timeline.time)
        return;
    at = Timeline::roundTime(at);
    _callbacks.push_back({at, callback, context});
    if (at < time)
        updateTime(at);
}

void ContextScheduler::updateTime(double newTime) {
    if (newTime == time)
        return;
    // Joining sets `time` first because add sorts the object by it. Infinity doubles as the mark
    // for being off the timeline, so the two must change together.
    if (time == INFINITY_TIME) {
        time = newTime;
        _timeline.add(*this);
    } else if (newTime == INFINITY_TIME) {
        time = newTime;
        _timeline.remove(*this);
    } else {
        _timeline.update(*this, newTime);
    }
}

void ContextScheduler::clearSchedule() {
    for (Node& node : _callbacks)
        node.callback = {};
    updateTime(INFINITY_TIME);
}

void ContextScheduler::onTime(Timeline& timeline) {
    const std::size_t count = _callbacks.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy, because the callback may add to the list and so move its nodes in memory.
        const Node node = _callbacks[i];
        if (!node.callback || !(node.time <= timeline.time))
            continue;
        _callbacks[i].callback = {};
        node.callback.invoke(&node.context);
    }

    std::erase_if(_callbacks, [](const Node& node) { return !node.callback; });
    double earliest = INFINITY_TIME;
    for (const Node& node : _callbacks)
        earliest = std::min(earliest, node.time);
    updateTime(earliest);
}

} // namespace velmora::battle
