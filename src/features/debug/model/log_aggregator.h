#pragma once

#include "base/object.h"
#include "base/signal.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace velmora {

/// One logged line, as the console shows it.
struct LogRecord : Object {
    /// Milliseconds since the epoch, when the aggregator got the line.
    int64_t time = 0;
    /// The name of the log it belongs to: the class part of the category.
    std::string type;
    std::string message;

    std::string toString() const { return type + ": " + message; }
    /// Oldest first.
    static int64_t compareFunction(const LogRecord& a, const LogRecord& b) { return a.time - b.time; }
};

/// The latest lines of one class. A class that logs without end, as one that logs each bad answer of a
/// server does, keeps only its newest `MAX_RECORDS`, so that a long run does not fill the memory; and a
/// class of long lines, as the listing of each battle shown, the newest that fit in `MAX_BYTES` of text.
/// The newest line stays, however long.
class Log : public Object {
public:
    static constexpr size_t MAX_RECORDS = 1000;
    /// A thousand lines of up to 256 characters fit, and most classes write far shorter ones, so only a
    /// class of long lines meets it: the battle listings, of 8 to 50 KB each, keep the last few battles in
    /// place of a thousand.
    static constexpr size_t MAX_BYTES = 256 * 1024;

    Signal<LogRecord&> onRecordAdded;

    explicit Log(std::string name) : name(std::move(name)) {}
    /// Oldest first.
    const std::deque<Ref<LogRecord>>& getRecords() const { return _records; }
    LogRecord& addLog(const std::string& type, const std::string& message);

    const std::string name;

private:
    std::deque<Ref<LogRecord>> _records;
    /// The text that the records hold.
    size_t _bytes = 0;
};

/// The logs of the classes of one package.
class LogGroup : public Object {
public:
    Signal<Log&> onLogAdded;

    explicit LogGroup(std::string name) : name(std::move(name)) {}
    const std::vector<Ref<Log>>& getLogs() const { return _logs; }
    LogRecord& addLog(const std::string& type, const std::string& message);

    const std::string name;

private:
    std::map<std::string, Log*> _byName;
    std::vector<Ref<Log>> _logs;
};

/// Keeps the lines that the logger writes, sorted by category, for the debug console: the newest of each
/// class, so that the console shows lines written long before it was first opened.
class LogAggregator : public Object {
public:
    Signal<LogGroup&> onGroupAdded;

    static LogAggregator& instance();
    /// The logger's handler: files one formatted line.
    static void onLogHandler(const std::string& line);
    /// Files every line from now on, for as long as the owner lives.
    static void install(Object& owner);

    const std::vector<Ref<LogGroup>>& getLogs() const { return _groups; }
    LogRecord& file(const std::string& category, const std::string& message);

private:
    std::map<std::string, LogGroup*> _byName;
    std::vector<Ref<LogGroup>> _groups;
};

} // namespace velmora
