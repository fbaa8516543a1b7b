#pragma once

#include "base/delegate.h"

#include <optional>
#include <vector>

namespace velmora {

/// The waiting side of a one-shot readiness latch: a cheap value, to be copied, stored and returned.
/// A default-made one is never ready.
class IExpectant {
public:
    IExpectant();
    IExpectant(const IExpectant&);
    IExpectant& operator=(const IExpectant&);
    ~IExpectant();

    /// Throws when the latch was destroyed.
    bool isReady() const;

    /// Calls back now if the latch is ready, else once when it becomes so; or, with `subscribe` false, stops
    /// waiting. Tells whether it is ready now.
    bool isReady(const Delegate<>& callback, bool subscribe = true) const;

    template <class Owner, class F>
        requires(!std::is_same_v<F, bool>)
    bool isReady(const Owner& owner, F handler, bool subscribe = true) const {
        return isReady(Delegate<>(owner, static_cast<F&&>(handler)), subscribe);
    }

    bool isDestroyed() const;
    /// Whether both stand for the same latch.
    bool operator==(const IExpectant& other) const { return _state == other._state; }

protected:
    struct State;
    State* _state = nullptr;
};

/// A latch as its owner keeps it. To wait again, `destroy` it and assign a new one.
class Expectant : public IExpectant {
public:
    /// For where there is nothing to wait for.
    static const IExpectant COMPLETED;
    /// For where the thing waited for does not exist.
    static const IExpectant UNCOMPLETED;

    Expectant();
    Expectant(Expectant&& other) noexcept;
    Expectant& operator=(Expectant&& other) noexcept;
    /// Whoever still waits is never called.
    ~Expectant();

    /// Calls the waiting callbacks; does nothing the second time or after `destroy`.
    Expectant& setReady();
    /// Drops the waiting callbacks uncalled and makes `isReady` an error.
    void destroy();
};

/// A latch that carries the value it waited for.
template <class T>
class DataExpectant {
public:
    IExpectant ready() const { return _ready; }
    const std::optional<T>& data() const { return _data; }

    void setData(T value) {
        _data = std::move(value);
        _ready.setReady();
    }
    void setEmpty() { _ready.setReady(); }

private:
    std::optional<T> _data;
    Expectant _ready;
};

/// Builds a latch that is ready when all of its members are: `GroupExpectant().add(a).add(b).build()`.
/// The members keep the group alive, so nobody needs to hold it.
class GroupExpectant {
public:
    GroupExpectant();
    GroupExpectant(const GroupExpectant&);
    ~GroupExpectant();

    GroupExpectant& add(const IExpectant& latch);
    IExpectant build();
    /// The group's latch, which can be waited on before `build`.
    IExpectant ready() const;

private:
    class Group;
    Ref<Group> _group;
};

/// Builds a latch that is ready as soon as one of its members is.
class OrGroupExpectant {
public:
    OrGroupExpectant& add(const IExpectant& latch);
    IExpectant build();

private:
    std::vector<IExpectant> _members;
};

} // namespace velmora
