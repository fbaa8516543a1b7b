/*
 * Turns each log call into one text line and passes it to the registered handlers whose level and
 * category prefix accept it. Registration and logging share one process-wide list, and the line is
 * put together only when the first handler wants it. The condition check at the end stands apart:
 * it throws and logs nothing.
 */
#include "base/logger.h"

#include "base/scheduler.h"

#include <ctime>
#include <set>
#include <stdexcept>

namespace velmora {
namespace {

struct Handler {
    Delegate<const std::string&> callback;
    Logger::Level level;
    std::string prefix;
};

std::vector<Handler>& handlers() {
    static std::vector<Handler> list;
    return list;
}

std::string_view nameOf(Logger::Level level) {
    switch (level) {
    case Logger::DEBUG: return "Debug";
    case Logger::WARNING: return "Warning";
    case Logger::ERROR: return "Error";
    case Logger::FATAL: break;
    }
    return "Fatal";
}

std::string timestamp() {
    int64_t milliseconds = Scheduler::instance().unixTimeMs();
    std::time_t seconds = milliseconds / 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    return concat(local.tm_year + 1900, '/', local.tm_mon + 1, '/', local.tm_mday, ' ', local.tm_hour, ':',
                  local.tm_min, ':', local.tm_sec, '.', milliseconds % 1000);
}

} // namespace

Logger Logger::getLogger(std::string_view category) {
    // A logger keeps only a view of its category, so the text has to live here. Set elements do
    // not move when others are added, and a repeated category gets the text stored the first time.
    static std::set<std::string, std::less<>> categories;
    return Logger(*categories.emplace(category).first);
}

void Logger::addHandler(const Delegate<const std::string&>& handler, Level level, std::string_view category) {
    // Handlers whose owner has gone leave the list here, at the next registration, not when the
    // owner goes.
    std::erase_if(handlers(), [](const Handler& old) { return old.callback.isOrphaned(); });
    handlers().push_back({handler, level, std::string(category == "*" ? "" : category)});
}

void Logger::log(Level level, std::initializer_list<std::string> values) const {
    // Handlers take the line apart again, so its separators are fixed.
    std::string line;
    for (size_t i = 0; i < handlers().size(); ++i) {
        const Handler& handler = handlers()[i];
        // Levels compare as numbers: a handler at WARNING (4) skips DEBUG (2) and takes ERROR (8).
        // An empty prefix matches every category.
        if (level < handler.level || !_category.starts_with(handler.prefix))
            continue;
        // An empty line means not built yet; the separators keep a built one from being empty.
        if (line.empty())
            line = concat(timestamp(), " | ", _category, " | [", nameOf(level), "] ", join(values, ", "));
        handler.callback(line);
    }
}

void ensure(bool condition, std::string_view message) {
    if (!condition)
        throw std::logic_error(concat("Assertion failed! ", message));
}

} // namespace velmora
