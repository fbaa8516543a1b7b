#pragma once

#include "base/delegate.h"
#include "base/strings.h"

#include <initializer_list>

namespace velmora {

/// Formats a message into one line and hands it to the process's handlers. A cheap value: keep one a file,
/// as in `constexpr Logger logger("game.server::RpcClient");`.
class Logger {
public:
    enum Level { DEBUG = 2, WARNING = 4, ERROR = 8, FATAL = 16 };

    /// The category, "group::Type", must outlive the logger.
    constexpr explicit Logger(std::string_view category) : _category(category) {}
    /// A logger for a category that is put together at run time.
    static Logger getLogger(std::string_view category);

    /// The handler gets the lines of at least that level whose category starts with the prefix, for as long
    /// as its owner lives.
    static void addHandler(const Delegate<const std::string&>& handler, Level level = DEBUG,
                           std::string_view category = "*");

    template <class... Values>
    void debug(const Values&... values) const {
        log(DEBUG, {toText(values)...});
    }
    template <class... Values>
    void warn(const Values&... values) const {
        log(WARNING, {toText(values)...});
    }
    template <class... Values>
    void error(const Values&... values) const {
        log(ERROR, {toText(values)...});
    }
    template <class... Values>
    void fatal(const Values&... values) const {
        log(FATAL, {toText(values)...});
    }

private:
    void log(Level level, std::initializer_list<std::string> values) const;

    std::string_view _category;
};

/// Throws `std::logic_error` when the condition is false, in every build.
void ensure(bool condition, std::string_view message = {});

} // namespace velmora
