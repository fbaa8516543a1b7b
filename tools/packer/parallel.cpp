#include "packer/parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <sched.h>
#include <thread>

namespace velmora::packer {
namespace {

/// The items of one `buildEach` call, taken one at a time in their order.
struct Batch {
    size_t count;
    const std::function<bool(size_t)>& build;
    std::atomic<size_t> next = 0;
    std::atomic<bool> failed = false;
    /// The builders at work on it besides its caller, under the crew's lock.
    int helpers = 0;

    bool open() const { return !failed && next < count; }

    /// Builds the items until none is left to take.
    void work() {
        while (!failed) {
            const size_t i = next++;
            if (i >= count)
                return;
            if (!build(i))
                failed = true;
        }
    }
};

/// The builders of an outermost call, which the calls made within its items share. One whose batch has
/// nothing left to take helps with the newest that has: that of the innermost call, whose caller waits for it
/// before its own item can end. They end with the outermost call, so that no thread outlives the libraries
/// whose state it keeps.
class Crew {
public:
    /// The crew that the calling thread is one of, if any.
    static thread_local Crew* current;

    explicit Crew(size_t size) {
        current = this;
        for (size_t i = 0; i < size; ++i)
            _builders.emplace_back([this] {
                current = this;
                help();
            });
    }
    Crew(const Crew&) = delete;
    Crew& operator=(const Crew&) = delete;
    ~Crew() {
        {
            const std::scoped_lock lock(_mutex);
            _stopping = true;
        }
        _work.notify_all();
        for (std::thread& builder : _builders)
            builder.join();
        current = nullptr;
    }

    /// Builds the batch on the calling thread and on the builders that are free, and returns once each item
    /// taken is built.
    void build(Batch& batch) {
        {
            const std::scoped_lock lock(_mutex);
            _open.push_back(&batch);
        }
        _work.notify_all();
        batch.work();
        std::unique_lock lock(_mutex);
        std::erase(_open, &batch);
        _done.wait(lock, [&] { return batch.helpers == 0; });
    }

private:
    void help() {
        std::unique_lock lock(_mutex);
        for (;;) {
            Batch* batch = nullptr;
            _work.wait(lock, [&] { return _stopping || (batch = newestOpen()) != nullptr; });
            if (_stopping)
                return;
            ++batch->helpers;
            lock.unlock();
            batch->work();
            lock.lock();
            if (--batch->helpers == 0)
                _done.notify_all();
        }
    }

    Batch* newestOpen() const {
        const auto found = std::ranges::find_if(_open.rbegin(), _open.rend(), &Batch::open);
        return found == _open.rend() ? nullptr : *found;
    }

    std::mutex _mutex;
    std::condition_variable _work;
    std::condition_variable _done;
    std::vector<Batch*> _open;
    bool _stopping = false;
    std::vector<std::thread> _builders;
};

thread_local Crew* Crew::current = nullptr;

} // namespace

size_t usableCores() {
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) == 0)
        return static_cast<size_t>(std::max(1, CPU_COUNT(&cores)));
    return std::max(1u, std::thread::hardware_concurrency());
}

void buildEach(size_t count, const std::function<bool(size_t)>& build) {
    Batch batch{count, build};
    if (Crew::current) {
        Crew::current->build(batch);
        return;
    }
    // The calling thread is one of the cores' builders.
    Crew crew(usableCores() - 1);
    crew.build(batch);
}

} // namespace velmora::packer
