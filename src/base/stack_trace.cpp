#include "base/stack_trace.h"

#include <cstdlib>
#include <memory>

#include <execinfo.h>

namespace velmora {

std::string currentStackTrace() {
    // Enough to reach from a lookup deep in a window back to the frame that drew it.
    constexpr int maxFrames = 32;
    void* frames[maxFrames + 1];
    const int count = backtrace(frames, maxFrames + 1);
    const std::unique_ptr<char*, decltype(&std::free)> names(backtrace_symbols(frames, count), &std::free);
    std::string trace;
    for (int i = 1; i < count; ++i) {
        if (!trace.empty())
            trace += '\n';
        trace += names ? names.get()[i] : "?";
    }
    return trace;
}

} // namespace velmora
