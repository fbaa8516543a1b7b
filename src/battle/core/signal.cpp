#include "battle/core/signal.h"

#include "battle/core/exception.h"

namespace velmora::battle {

namespace {

constexpr int MAX_DEPTH = 100;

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

} // namespace

int SignalBase::find(const AnyCallback& callback) const {
    for (std::size_t i = _count; i-- > 0;) {
        if ((*_callbacks)[i] == callback)
            return static_cast<int>(i);
    }
    return -1;
}

void SignalBase::insert(const AnyCallback& callback) {
    if (find(callback) >= 0)
        return;
    if (!_callbacks)
        _callbacks = std::make_shared<List>();
    if (_count == _callbacks->size())
        _callbacks->emplace_back();
    (*_callbacks)[_count++] = callback;
}

bool SignalBase::erase(const AnyCallback& callback) {
    const int index = find(callback);
    if (index < 0)
        return false;
    if (_blocked) {
        _callbacks = std::make_shared<List>(*_callbacks);
        _blocked = false;
    }
    (*_callbacks)[static_cast<std::size_t>(index)] = (*_callbacks)[--_count];
    return true;
}

bool SignalBase::removeAll() {
    if (_count == 0)
        return false;
    if (_blocked) {
        _callbacks = nullptr;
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
    const std::shared_ptr<List> callbacks = _callbacks;
    for (std::size_t i = _count; i-- > 0;)
        (*callbacks)[i].invoke(arguments);
    _blocked = false;
}

} // namespace velmora::battle
