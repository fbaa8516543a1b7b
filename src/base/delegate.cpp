/*
 * Copies, compares and destroys callbacks, counting the copies that share one heap-allocated
 * lambda so that the last to go deletes it. The count is a plain integer, so such copies belong on
 * one thread.
 */
#include "base/delegate.h"

namespace velmora {

DelegateBase::DelegateBase(const DelegateBase& other) noexcept
    : _owner(other._owner), _thunk(other._thunk), _target(other._target), _closure(other._closure) {
    std::memcpy(_method, other._method, sizeof _method);
    if (_closure)
        ++_closure->holders;
}

DelegateBase& DelegateBase::operator=(const DelegateBase& other) noexcept {
    DelegateBase copy(other);
    _owner = copy._owner;
    _thunk = copy._thunk;
    _target = copy._target;
    std::memcpy(_method, copy._method, sizeof _method);
    // Swapped rather than copied, so that the temporary's destructor gives up the old closure's
    // count.
    std::swap(_closure, copy._closure);
    return *this;
}

DelegateBase::~DelegateBase() {
    if (_closure && --_closure->holders == 0)
        delete _closure;
}

bool DelegateBase::operator==(const DelegateBase& other) const {
    return _owner == other._owner && _closure == other._closure &&
           std::memcmp(_method, other._method, sizeof _method) == 0;
}

} // namespace velmora
