#pragma once

#include "base/json.h"

#include <string_view>

namespace velmora::sandbox {

/// The news service of the news feed: "getLastPostTs" and "getLastPosts" by "language", over GET.
struct NewsService {
    static constexpr const char* PATH = "/news/";

    /// The answer to a query such as "language=en&method=getLastPostTs".
    static Json answer(std::string_view query);
};

} // namespace velmora::sandbox
