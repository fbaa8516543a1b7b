/*
 * Keeps a signal's listeners and lets them change the list that is calling them. Outside a
 * dispatch a change takes effect at once; within one, additions and removals queue up until the
 * end of the outermost walk merges them. Only clear() empties the list under a running walk.
 */
#include "base/signal.h"

#include "base/collections.h"

#include <vector>

namespace velmora {

struct SignalBase::State {
    struct Entry {
        DelegateBase listener;
        bool once = false;
        bool leaving = false;
    };

    std::vector<Entry> listeners;
    std::vector<Entry> pendingAdditions;
    std::vector<DelegateBase> pendingRemovals;
    int depth = 0;
    // The signal was destroyed by one of its own listeners; the outermost walk frees the state.
    bool abandoned = false;

    static Entry* find(std::vector<Entry>& entries, const DelegateBase& listener) {
        for (Entry& entry : entries)
            if (entry.listener == listener)
                return &entry;
        return nullptr;
    }

    static void addTo(std::vector<Entry>& entries, const DelegateBase& listener, bool once) {
        // A listener is held once however often it is added, and a lasting add wins over an
        // add-once in either order.
        if (Entry* entry = find(entries, listener))
            entry->once = entry->once && once;
        else
            entries.push_back({listener, once});
    }

    static void removeFrom(std::vector<Entry>& entries, const DelegateBase& listener) {
        if (Entry* entry = find(entries, listener))
            swapRemoveAt(entries, entry - entries.data());
    }

    void markLeaving(Entry& entry) {
        if (!std::exchange(entry.leaving, true))
            pendingRemovals.push_back(entry.listener);
    }

    void dropOrphans() {
        std::erase_if(listeners, [](const Entry& entry) { return entry.listener.isOrphaned(); });
    }

    void applyPendingChanges() {
        // Removals go first: for a listener removed and added again in one dispatch, the addition
        // would otherwise merge into the old entry and go with it.
        for (const DelegateBase& listener : pendingRemovals)
            removeFrom(listeners, listener);
        for (const Entry& entry : pendingAdditions)
            addTo(listeners, entry.listener, entry.once);
        pendingRemovals.clear();
        pendingAdditions.clear();
        dropOrphans();
    }
};

SignalBase::~SignalBase() {
    // A running walk refers to the state and not to the signal, so the state must outlive it;
    // emptying the lists makes that walk end at its next step.
    if (_state && _state->depth > 0) {
        clear();
        _state->abandoned = true;
    } else {
        delete _state;
    }
}

void SignalBase::addListener(const DelegateBase& listener, bool once) const {
    if (listener == DelegateBase())
        return;
    if (!_state)
        _state = new State;
    if (_state->depth == 0) {
        _state->dropOrphans();
        State::addTo(_state->listeners, listener, once);
    } else if (!once || !State::find(_state->listeners, listener)) {
        // A lasting add is queued even for a listener already in the list, since the merge can
        // turn its add-once entry into a lasting one.
        State::addTo(_state->pendingAdditions, listener, once);
    }
}

void SignalBase::removeListener(const DelegateBase& listener) const {
    if (!_state)
        return;
    if (_state->depth == 0) {
        State::removeFrom(_state->listeners, listener);
        return;
    }
    State::removeFrom(_state->pendingAdditions, listener);
    if (State::Entry* entry = State::find(_state->listeners, listener))
        _state->markLeaving(*entry);
}

void SignalBase::removeAll(const Object* owner) const {
    if (!_state)
        return;
    // Copied out first, since removeListener changes the vectors being read.
    std::vector<DelegateBase> owned;
    for (const auto* entries : {&_state->listeners, &_state->pendingAdditions})
        for (const State::Entry& entry : *entries)
            if (entry.listener.isOwnedBy(owner))
                owned.push_back(entry.listener);
    for (const DelegateBase& listener : owned)
        removeListener(listener);
}

void SignalBase::clear() {
    if (!_state)
        return;
    _state->listeners.clear();
    _state->pendingAdditions.clear();
    _state->pendingRemovals.clear();
}

bool SignalBase::isEmpty() const {
    auto isLive = [](const State::Entry& entry) { return bool(entry.listener); };
    return !_state || (std::ranges::none_of(_state->listeners, isLive) && _state->pendingAdditions.empty());
}

SignalBase::Walk::Walk(State* state) : _state(*state) {
    ++_state.depth;
}

SignalBase::Walk::~Walk() {
    // An inner walk leaves the changes queued: the outer one still holds an index, which moving
    // entries would upset.
    if (--_state.depth > 0)
        return;
    if (_state.abandoned)
        delete &_state;
    else
        _state.applyPendingChanges();
}

// The position is one past the listener last returned, so each call first settles that one. If the
// third listener cleared the list, position 3 exceeds size 0 and the walk ends.
const DelegateBase* SignalBase::Walk::next() {
    auto& listeners = _state.listeners;
    // An add-once listener is spent only when its call has returned without an error.
    if (_position > 0 && _position <= listeners.size() && listeners[_position - 1].once)
        _state.markLeaving(listeners[_position - 1]);
    while (_position < listeners.size()) {
        const State::Entry& entry = listeners[_position++];
        if (!entry.leaving && entry.listener) {
            // A copy, since the listener may clear the list or destroy the signal during its own
            // call.
            _current = entry.listener;
            return &_current;
        }
    }
    return nullptr;
}

} // namespace velmora
