/*
 * Implements latches as handles on one counted State, which holds the phase and the callbacks
 * still waiting. A waiter subscribes through isReady, and setReady on the owner's side empties the
 * list and calls it. The two group builders make a latch of their own and subscribe to their
 * members, keeping the group alive through the callbacks stored there.
 */
#include "base/expectant.h"

#include "base/collections.h"

#include <stdexcept>

namespace velmora {

struct IExpectant::State {
    enum class Phase { Waiting, Ready, Destroyed };

    Phase phase = Phase::Waiting;
    std::vector<Delegate<>> waiting;
    int holders = 1;
};

IExpectant::IExpectant() = default;

IExpectant::IExpectant(const IExpectant& other) : _state(other._state) {
    if (_state)
        ++_state->holders;
}

IExpectant& IExpectant::operator=(const IExpectant& other) {
    IExpectant copy(other);
    std::swap(_state, copy._state);
    return *this;
}

IExpectant::~IExpectant() {
    if (_state && --_state->holders == 0)
        delete _state;
}

bool IExpectant::isDestroyed() const {
    return _state && _state->phase == State::Phase::Destroyed;
}

bool IExpectant::isReady() const {
    if (isDestroyed())
        throw std::logic_error("object already destroyed!");
    return _state && _state->phase == State::Phase::Ready;
}

// A callback equal to one already waiting is not added again. Separately made lambdas are never
// equal, so to stop waiting with one, pass a copy of the same Delegate. On a destroyed latch this
// throws, even when unsubscribing.
bool IExpectant::isReady(const Delegate<>& callback, bool subscribe) const {
    if (isReady()) {
        if (subscribe)
            callback();
        return true;
    }
    // Without a state nothing can ever call back, so the callback is dropped.
    if (!_state)
        return false;
    auto& waiting = _state->waiting;
    std::erase_if(waiting, [](const Delegate<>& waiter) { return waiter.isOrphaned(); });
    int position = indexOf(waiting, callback);
    if (subscribe && position < 0)
        waiting.push_back(callback);
    else if (!subscribe && position >= 0)
        swapRemoveAt(waiting, position);
    return false;
}

// The temporary owner goes at once, but this copy still holds the state, whose phase stays Ready.
const IExpectant Expectant::COMPLETED = Expectant().setReady();
const IExpectant Expectant::UNCOMPLETED;

Expectant::Expectant() {
    _state = new State;
}

Expectant::Expectant(Expectant&& other) noexcept : Expectant() {
    std::swap(_state, other._state);
}

Expectant& Expectant::operator=(Expectant&& other) noexcept {
    // The old state leaves with the local, whose destructor drops its waiters uncalled; the source
    // is left with a fresh waiting latch.
    Expectant taken(std::move(other));
    std::swap(_state, taken._state);
    return *this;
}

Expectant::~Expectant() {
    // Copies may keep the state for longer, so the callbacks, and whatever their lambdas hold, are
    // released here.
    _state->waiting.clear();
}

Expectant& Expectant::setReady() {
    if (_state->phase == State::Phase::Waiting) {
        _state->phase = State::Phase::Ready;
        // The phase is already Ready and the list is detached, so a callback may query or
        // subscribe to this latch without disturbing the loop.
        for (const Delegate<>& callback : std::exchange(_state->waiting, {}))
            callback();
    }
    return *this;
}

void Expectant::destroy() {
    _state->phase = State::Phase::Destroyed;
    _state->waiting.clear();
}

class GroupExpectant::Group : public Object {
public:
    std::vector<IExpectant> members;
    Expectant latch;

    // Waits on one member at a time, whose callback is what keeps the group alive.
    void check() {
        while (!members.empty()) {
            if (!members.front().isReady()) {
                members.front().isReady(nullptr, [self = Ref<Group>(this)] { self->check(); });
                return;
            }
            // The last member takes the front place: of a, b, c with a ready, c is looked at next.
            // An empty group gets its latch ready at once.
            swapRemoveAt(members, 0);
        }
        latch.setReady();
    }
};

GroupExpectant::GroupExpectant() : _group(make<Group>()) {}
GroupExpectant::GroupExpectant(const GroupExpectant&) = default;
GroupExpectant::~GroupExpectant() = default;

GroupExpectant& GroupExpectant::add(const IExpectant& latch) {
    if (!latch.isReady())
        _group->members.push_back(latch);
    return *this;
}

IExpectant GroupExpectant::build() {
    _group->check();
    return _group->latch;
}

IExpectant GroupExpectant::ready() const {
    return _group->latch;
}

OrGroupExpectant& OrGroupExpectant::add(const IExpectant& latch) {
    _members.push_back(latch);
    return *this;
}

IExpectant OrGroupExpectant::build() {
    struct Group : Object {
        Expectant latch;
    };
    auto group = make<Group>();
    // A member that is ready has already run the callback inside isReady, so the rest need no
    // subscription. Later calls to setReady do nothing, and with no members the latch is never
    // ready.
    for (const IExpectant& member : _members)
        if (member.isReady(nullptr, [group] { group->latch.setReady(); }))
            break;
    return group->latch;
}

} // namespace velmora
