#include "battle/core/signal.h"

#include "battle/core/exception.h"
#include "battle/core/recycled.h"

#include <cassert>
#include <new>

namespace velmora::battle {

struct SignalList {
    RecycledVector<AnyCallback> slots;
    int users = 1;
};

namespace {

constexpr int MAX_DEPTH = 100;
/// Most signals have a few listeners.
constexpr std::size_t FIRST_ROOM = 4;

class DepthGuard {
public:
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

    const AnyCallback& operator[](std::size_t i) const { return _list->slots[i]; }

private:
    SignalList* _list;
};

} // namespace

SignalBase::~SignalBase() {
    release(_callbacks);
}

int SignalBase::find(const AnyCallback& callback) const {
    for (std::size_t i = _count; i-- > 0;) {
        if (_callbacks->slots[i] == callback)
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
    if (!_callbacks) {
        _callbacks = newList();
        _callbacks->slots.reserve(FIRST_ROOM);
    }
    RecycledVector<AnyCallback>& slots = _callbacks->slots;
    if (_count == slots.size())
        slots.emplace_back();
    slots[_count++] = callback;
}

bool SignalBase::erase(const AnyCallback& callback) {
    const int index = find(callback);
    if (index < 0)
        return false;
    if (_blocked) {
        SignalList* copy = newList();
        copy->slots = _callbacks->slots;
        release(std::exchange(_callbacks, copy));
        _blocked = false;
    }
    RecycledVector<AnyCallback>& slots = _callbacks->slots;
    slots[static_cast<std::size_t>(index)] = slots[--_count];
    return true;
}

bool SignalBase::removeAll() {
    if (_count == 0)
        return false;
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
    for (std::size_t i = _count; i-- > 0;)
        callbacks[i].invoke(arguments);
    _blocked = false;
}

} // namespace velmora::battle
