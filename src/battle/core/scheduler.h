#pragma once

#include "battle/core/callback.h"
#include "battle/core/recycled.h"
#include "battle/core/signal.h"
#include "battle/core/timeline.h"

#include <vector>

namespace velmora::battle {

/// One timed callback. Nodes are recycled newest first, and casts tell them apart by address.
struct CallbackNode {
    double time = 0;
    AnyCallback callback;
};

/// Carries any number of timed callbacks in a single place on a timeline.
class Scheduler : public TimelineObject {
public:
    /// Joins the timeline at once, idle.
    explicit Scheduler(Timeline& timeline);

    /// Plans the callback for an absolute time; a time in the past plans nothing and gives null.
    CallbackNode* add(const Callback<>& callback, double at) { return schedule(callback, at); }
    void deferredAction(double delay, const Callback<>& callback) { schedule(callback, now() + delay); }
    /// `action` after each of `count` delays, then `final` together with the last of them.
    void deferredSequence(double delay, double count, const Callback<>& action,
                          const Callback<>& final = {}) {
        scheduleSequence(delay, count, action, final, nullptr);
    }

    /// Drops every callback and stays on the timeline.
    void clearSchedule();
    /// Drops every callback and leaves the timeline; a later `add` comes back to it.
    virtual void dispose();

    void onTime(Timeline& timeline) override;

    double now() const { return timeline.time; }

    Timeline& timeline;

protected:
    CallbackNode* schedule(const AnyCallback& callback, double at);
    void scheduleSequence(double delay, double count, const AnyCallback& action, const AnyCallback& final,
                          RecycledVector<CallbackNode*>* nodes);
    /// Drops one callback. The scheduler still wakes at its time, which counts as an event.
    void disposeCallback(std::size_t index);

    /// In the order of adding; dropped callbacks leave a null until the next run.
    RecycledVector<CallbackNode*> _callbacks;
    /// What the callbacks are called with, for the kinds that pass something.
    void* _argument = nullptr;

private:
    void disposeCallbacks();

    bool _schedulerDisposed = false;
};

/// A scheduler for view-only callbacks, which is on its timeline only while it has any.
class ContextScheduler : public TimelineObject {
public:
    explicit ContextScheduler(Timeline& timeline) : _timeline(timeline) {}

    template <class T>
    void add(const Callback<T&>& callback, double at, T& context) {
        schedule(callback, at, &context);
    }
    void clearSchedule();

    void onTime(Timeline& timeline) override;

private:
    struct Node {
        double time;
        AnyCallback callback;
        void* context;
    };

    void schedule(const AnyCallback& callback, double at, void* context);
    void updateTime(double newTime);

    Timeline& _timeline;
    RecycledVector<Node> _callbacks;
};

/// Something that enters the battle and leaves it again: a body or an effect.
class BattleEntity : public Scheduler {
public:
    explicit BattleEntity(Timeline& timeline, const char* signalName = "BattleEntity.onRemove")
        : Scheduler(timeline), onRemove(signalName) {}

    SignalNotifier<BattleEntity&> onRemove;
    bool disposed = false;
};

} // namespace velmora::battle
