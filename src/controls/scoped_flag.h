#pragma once

#include <utility>

namespace velmora {

/// Raises a flag for the length of a scope, exceptions included.
class ScopedFlag {
public:
    explicit ScopedFlag(bool& flag) : _flag(flag), _before(std::exchange(flag, true)) {}
    ScopedFlag(const ScopedFlag&) = delete;
    ~ScopedFlag() { _flag = _before; }

private:
    bool& _flag;
    bool _before;
};

} // namespace velmora
