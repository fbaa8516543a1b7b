/*
 * Runs queued tasks with a bounded number active at once and reports their combined progress.
 * ThreadQueue::run fills the free slots; a completion frees one and calls run again. Once the
 * waiting and active lists are both empty, the queue dispatches its own completion and then drops
 * its listeners, so running an empty queue completes at once.
 */
#include "base/thread.h"

#include "base/collections.h"
#include "base/logger.h"

namespace velmora {
namespace {

constexpr Logger logger("engine.core.utils.thread::ThreadQueue");

uint32_t nextThreadId() {
    static uint32_t counter = 0;
    return counter++;
}

} // namespace

Thread::Thread() : _id(nextThreadId()) {}

void Thread::dispose() {
    eventComplete.clear();
    eventProgress.clear();
    eventError.clear();
}

std::string Thread::toString() const {
    return concat(typeName(), '[', _id, ']');
}

void ThreadQueue::addThread(Ref<Thread> thread) {
    _queue.push_back(thread);
    _progress.push_back(std::move(thread));
}

void ThreadQueue::run() {
    if (_queue.empty() && _activeQueue.empty()) {
        eventComplete.dispatch(this);
        dispose();
    } else {
        addThreads();
    }
}

void ThreadQueue::addThreads() {
    while (std::ssize(_activeQueue) < _parallelCount && !_queue.empty()) {
        Ref<Thread> thread = _queue.front();
        _queue.erase(_queue.begin());
        _activeQueue.push_back(thread);
        // The task is already in _activeQueue and has its listeners before it runs, because it may
        // complete inside run. threadComplete then re-enters this method, which is why the loop
        // tests both lists afresh on each pass.
        thread->eventComplete.add(this, &ThreadQueue::threadComplete);
        thread->eventProgress.add(this, &ThreadQueue::threadProgress);
        thread->eventError.add(this, &ThreadQueue::threadError);
        thread->run();
    }
}

void ThreadQueue::threadComplete(Thread* thread) {
    logger.debug("thread complete", *thread);
    removeFirst(_activeQueue, thread);
    if (removeFirst(_progress, thread)) {
        // The final numbers move into the sums as the task leaves _progress, so the totals do not
        // fall back: a finished 5 of 5 beside a running 2 of 10 still reads 7 of 15.
        _finishedCurrent += thread->progressCurrent();
        _finishedTotal += thread->progressTotal();
    }
    run();
}

void ThreadQueue::threadProgress(Thread*) {
    logger.debug("progress", *this, progressCurrent(), progressTotal());
    eventProgress.dispatch(this);
    progressSignal.dispatch();
}

void ThreadQueue::threadError(Thread* thread) {
    logger.fatal("thread error", *thread);
}

uint32_t ThreadQueue::progressCurrent() const {
    uint32_t sum = _finishedCurrent;
    for (const Thread* thread : _progress)
        sum += thread->progressCurrent();
    return sum;
}

uint32_t ThreadQueue::progressTotal() const {
    uint32_t sum = _finishedTotal;
    for (const Thread* thread : _progress)
        sum += thread->progressTotal();
    return sum;
}

double ThreadQueue::progress() const {
    uint32_t total = progressTotal();
    // NaN stands for a total of zero; the cast keeps the division from being cut to a whole
    // number.
    return total == 0 ? NaN : static_cast<double>(progressCurrent()) / total;
}

} // namespace velmora
