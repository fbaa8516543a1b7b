#pragma once

#include "base/progress.h"

#include <cstdint>
#include <vector>

namespace velmora {

/// A cooperative task on the program's one thread. It may complete inside `run` or from a later callback.
class Thread : public Object {
public:
    /// Exactly once, also after a failure that may be skipped.
    Signal<Thread*> eventComplete;
    Signal<Thread*> eventProgress;
    Signal<Thread*> eventError;

    Thread();

    virtual void run() {}
    /// Drops the listeners of the three events.
    void dispose() override;

    virtual uint32_t progressCurrent() const { return 0; }
    virtual uint32_t progressTotal() const { return 0; }
    uint32_t id() const { return _id; }
    std::string toString() const;

private:
    uint32_t _id;
};

/// Runs tasks in the order added, a set number at once, and sums their progress.
class ThreadQueue : public Thread, public IProgressData {
public:
    explicit ThreadQueue(int parallelCount = 1) : _parallelCount(parallelCount) {}

    /// Starts nothing until `run`.
    void addThread(Ref<Thread> thread);
    void run() override;

    uint32_t progressCurrent() const override;
    uint32_t progressTotal() const override;
    double progress() const override;

protected:
    virtual void addThreads();
    virtual void threadComplete(Thread* thread);
    virtual void threadProgress(Thread* thread);
    /// Only logs: a failed task keeps its slot until it completes.
    virtual void threadError(Thread* thread);

    int _parallelCount;
    std::vector<Ref<Thread>> _queue;
    std::vector<Ref<Thread>> _activeQueue;
    /// The tasks that have not finished. A finished one is let go, so that a queue that runs for the whole
    /// session holds no more than it is working on; its final progress stays in the sums below.
    std::vector<Ref<Thread>> _progress;
    uint32_t _finishedCurrent = 0;
    uint32_t _finishedTotal = 0;
};

} // namespace velmora
