/*
 * Looks up headers and guards the life of a call, whose active flag decides whether reports from a
 * transport still reach its listeners.
 */
#include "platform/http.h"

#include <algorithm>
#include <cctype>

namespace velmora {

// The lengths must match too, so "Content" does not find "Content-Type". With repeated headers the
// first one wins.
std::string findHeader(const HttpHeaders& headers, std::string_view name) {
    const auto sameLetter = [](unsigned char a, unsigned char b) {
        return std::tolower(a) == std::tolower(b);
    };
    for (const auto& [key, value] : headers)
        if (std::equal(key.begin(), key.end(), name.begin(), name.end(), sameLetter))
            return value;
    return {};
}

void HttpCall::reportProgress(std::int64_t loaded, std::int64_t total) {
    if (!_active)
        return;
    _bytesLoaded = loaded;
    _bytesTotal = total;
    signal_progress.dispatch();
}

void HttpCall::finish(const HttpResponse& response) {
    // The flag falls before the signal goes out, so a listener already sees the call as ended and
    // a second finish does nothing.
    if (std::exchange(_active, false))
        signal_complete.dispatch(response);
}

} // namespace velmora
