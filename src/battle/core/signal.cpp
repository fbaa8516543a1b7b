/*
 * Calls a signal's listeners newest first while letting them add and remove listeners. The list
 * counts its users: the signal itself and each dispatch running over it. A removal made while
 * `_blocked` is set gives the signal a list of its own and leaves the old one to the dispatch,
 * whereas an addition goes into the shared list, past the places the dispatch visits.
 */
#include "battle/core/signal.h"

#include "battle/core/exception.h"
#include "battle/core/recycled.h"

#include <cassert>
#include <cstddef>
#include <memory>
#include <new>

namespace velmora::battle {

namespace {

constexpr int MAX_DEPTH = 100;
/// Most signals have a few listeners, and their list holds them in the same block.
constexpr std::size_t FIRST_ROOM = 4;

} // namespace

/// A list of listeners that grows like a vector: `filled` slots hold callbacks, of which the signal's first
/// `count` are its listeners. Only a longer list takes a block of its own.
struct SignalList {
    SignalList() = default;
    SignalList(const SignalList&) = delete;
    SignalList& operator=(const SignalList&) = delete;
    // Neither this nor grow runs the destructors of the callbacks, so AnyCallback has to stay a
    // type that needs none.
    ~SignalList() {
        if (slots != inPlace())
            giveRecycled(slots, room * sizeof(AnyCallback));
    }

    const AnyCallback& operator[](std::size_t i) const { return slots[i]; }

    // Overwrites a place below `filled`, even one beyond the signal's count; otherwise the
    // callback goes to place `filled`, so `i` must never lie past it.
    void set(std::size_t i, const AnyCallback& callback) {
        if (i < filled) {
            slots[i] = callback;
            return;
        }
        if (filled == room)
            grow();
        new (&slots[filled++]) AnyCallback(callback);
    }

    // For a new, empty list only, since the callbacks are constructed over the slots without
    // regard to what is there.
    void copyFrom(const SignalList& other) {
        while (room < other.filled)
            grow();
        std::uninitialized_copy_n(other.slots, other.filled, slots);
        filled = other.filled;
    }

    int users = 1;

private:
    AnyCallback* inPlace() { return reinterpret_cast<AnyCallback*>(_inPlace); }

    void grow() {
        auto* larger = static_cast<AnyCallback*>(takeRecycled(2 * room * sizeof(AnyCallback)));
        std::uninitialized_copy_n(slots, filled, larger);
        if (slots != inPlace())
            giveRecycled(slots, room * sizeof(AnyCallback));
        slots = larger;
        room *= 2;
    }

    std::size_t filled = 0;
    std::size_t room = FIRST_ROOM;
    // Points into the object itself until the list outgrows four callbacks, which is why a list
    // must not be copied or moved by its bytes.
    AnyCallback* slots = inPlace();
    alignas(AnyCallback) std::byte _inPlace[FIRST_ROOM * sizeof(AnyCallback)];
};

namespace {

class DepthGuard {
public:
    // The count lives in the context and so spans nested dispatches of different signals. The
    // destructor lowers it even when a listener throws.
    DepthGuard() : _depth(++Context::current().signalDepth) {}
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
    ~DepthGuard() { --_depth; }

    bool tooDeep() const { return _depth > MAX_DEPTH; }

private:
    int& _depth;
};

// A battle makes signals for nearly every cast and effect, and drops them all at its end.
SignalList* newList() {
    return new (takeRecycled(sizeof(SignalList))) SignalList;
}

void release(SignalList* list) {
    if (!list || --list->users > 0)
        return;
    list->~SignalList();
    giveRecycled(list, sizeof(SignalList));
}

/// A dispatch's hold on the list it began with.
class ListHold {
public:
    explicit ListHold(SignalList* list) : _list(list) {
        if (_list)
            ++_list->users;
    }
    ListHold(const ListHold&) = delete;
    ListHold& operator=(const ListHold&) = delete;
    ~ListHold() { release(_list); }

    const AnyCallback& operator[](std::size_t i) const { return (*_list)[i]; }

private:
    SignalList* _list;
};

} // namespace

SignalBase::~SignalBase() {
    release(_callbacks);
}

int SignalBase::find(const AnyCallback& callback) const {
    for (std::size_t i = _count; i-- > 0;) {
        if ((*_callbacks)[i] == callback)
            return static_cast<int>(i);
    }
    return -1;
}

void SignalBase::insert(const AnyCallback& callback) {
    if (find(callback) < 0)
        append(callback);
}

void SignalBase::append(const AnyCallback& callback) {
    assert(find(callback) < 0);
    if (!_callbacks)
        _callbacks = newList();
    _callbacks->set(_count++, callback);
}

bool SignalBase::erase(const AnyCallback& callback) {
    const int index = find(callback);
    if (index < 0)
        return false;
    // The running dispatch keeps the old list and still calls the removed listener if its turn has
    // not come. The copy belongs to the signal alone, so further removals can change it in place.
    if (_blocked) {
        SignalList* copy = newList();
        copy->copyFrom(*_callbacks);
        release(std::exchange(_callbacks, copy));
        _blocked = false;
    }
    --_count;
    // Removing A from [A, B, C] leaves [C, B], so the next dispatch calls B and then C. The old
    // slot of C stays filled until an addition overwrites it.
    _callbacks->set(static_cast<std::size_t>(index), (*_callbacks)[_count]);
    return true;
}

bool SignalBase::removeAll() {
    if (_count == 0)
        return false;
    // Only the signal's hold is dropped here; the dispatch still has its own. Without a dispatch
    // the list is kept, and later additions reuse its slots.
    if (_blocked) {
        release(std::exchange(_callbacks, nullptr));
        _blocked = false;
    }
    _count = 0;
    return true;
}

void SignalBase::dispatch(void* const* arguments) {
    const DepthGuard depth;
    if (depth.tooDeep()) {
        throw Exception(ExceptionType::LogicalError,
                        std::string("too deep invocation in SignalNotifier ") + _name);
    }
    _blocked = true;
    const ListHold callbacks(_callbacks);
    // The count is read once, so listeners added during the loop wait for the next dispatch. With
    // no listeners the list may be null, and the loop never touches it.
    for (std::size_t i = _count; i-- > 0;)
        callbacks[i].invoke(arguments);
    _blocked = false;
}

} // namespace velmora::battle
