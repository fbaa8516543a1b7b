#pragma once

#include <optional>

namespace velmora::battle {

[[noreturn]] void throwMissingValue(const char* what);

/// An optional part of the battle data, whose use while it is absent is an error that names it.
///
/// Scripts read `skill.prime->type` without asking first, and incomplete data must not crash them.
template <class T>
class Checked : public std::optional<T> {
public:
    using std::optional<T>::optional;
    using std::optional<T>::operator=;

    T& operator*() { return require(), this->value(); }
    const T& operator*() const { return require(), this->value(); }
    T* operator->() { return &**this; }
    const T* operator->() const { return &**this; }

private:
    void require() const {
        if (!this->has_value()) {
            throwMissingValue(T::MISSING);
        }
    }
};

} // namespace velmora::battle
