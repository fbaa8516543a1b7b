#pragma once

#include "base/collections.h"
#include "base/object.h"
#include "base/signal.h"

#include <limits>
#include <string>
#include <vector>

namespace velmora {

/// A value with an update signal. The owner hands out a const reference, through which others read and
/// follow.
template <class T>
class Property {
public:
    Signal<const T&> signal_update;

    Property() {
        if constexpr (std::is_floating_point_v<T>)
            _value = std::numeric_limits<T>::quiet_NaN();
    }
    explicit Property(T value) : _value(std::move(value)) {}

    const T& value() const { return _value; }

    /// Notifies only when the value differs.
    void setValue(T value) {
        if (_value == value)
            return;
        _value = std::move(value);
        signal_update.dispatch(_value);
    }
    void setValueSilently(T value) { _value = std::move(value); }

    void toggle()
        requires std::is_same_v<T, bool>
    {
        setValue(!_value);
    }

    /// Subscribes and calls at once with the current value.
    template <class Owner, class F>
    void onValue(const Owner& owner, F handler) const {
        Delegate<const T&> listener(owner, std::move(handler));
        signal_update.add(listener);
        listener(_value);
    }
    template <class Owner, class Method>
    void unsubscribe(const Owner& owner, Method method) const {
        signal_update.remove(owner, method);
    }
    void dispose() { signal_update.clear(); }

protected:
    T _value{};
};

/// A list with an update signal, which fires on every change of its contents.
template <class T>
class VectorProperty : public Property<std::vector<T>> {
public:
    using Property<std::vector<T>>::Property;

    void setValue(std::vector<T> value) {
        this->_value = std::move(value);
        notify();
    }
    void push(T element) { insertAt(this->_value.size(), std::move(element)); }
    void unshift(T element) { insertAt(0, std::move(element)); }
    T pop() { return takeAt(this->_value.size() - 1); }
    T shift() { return takeAt(0); }
    bool remove(const T& element) {
        int index = indexOf(this->_value, element);
        if (index >= 0)
            takeAt(index);
        return index >= 0;
    }

private:
    void notify() { this->signal_update.dispatch(this->_value); }
    void insertAt(size_t index, T element) {
        this->_value.insert(this->_value.begin() + index, std::move(element));
        notify();
    }
    T takeAt(size_t index) {
        T element = std::move(this->_value.at(index));
        this->_value.erase(this->_value.begin() + index);
        notify();
        return element;
    }
};

using BooleanProperty = Property<bool>;
using IntProperty = Property<int>;
using NumberProperty = Property<double>;
using StringProperty = Property<std::string>;

/// Two flags followed as one: `signal_update` fires whenever either of them changes. The flags must outlive
/// the group, or its owner must dispose it first.
class BooleanGroupProperty : public Object {
public:
    Signal<> signal_update;

    BooleanGroupProperty(const BooleanProperty& first, const BooleanProperty& second)
        : _first(first), _second(second) {
        for (const BooleanProperty* flag : {&_first, &_second})
            flag->signal_update.add({this, [this](const bool&) { signal_update.dispatch(); }});
    }

    bool first() const { return _first.value(); }
    bool second() const { return _second.value(); }
    bool any() const { return first() || second(); }
    bool all() const { return first() && second(); }

    void dispose() override {
        _first.signal_update.removeAll(this);
        _second.signal_update.removeAll(this);
        signal_update.clear();
    }

private:
    const BooleanProperty& _first;
    const BooleanProperty& _second;
};

} // namespace velmora
