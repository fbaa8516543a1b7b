/*
 * Sorts the logger's formatted lines into a tree of groups, logs and records. A line enters
 * through `onLogHandler`, which cuts it at the separators; `file` then finds or makes the group,
 * the group finds or makes the log, and the log appends the record and drops its oldest ones. A
 * new group or log is announced before the line is passed down to it, so a listener that
 * subscribes at that moment can still get the first record.
 */
#include "features/debug/model/log_aggregator.h"

#include "base/global.h"
#include "base/logger.h"
#include "base/scheduler.h"

namespace velmora {

namespace {

constexpr std::string_view SEPARATOR = " | ";
/// Lines of a plain category, with no package, go to this group under their own name.
constexpr std::string_view NO_PACKAGE = "other";

// The one measure behind `_bytes`: a record must be subtracted by the same sum it was added with,
// so its text must not change while the log holds it.
size_t textSize(const LogRecord& record) {
    return record.type.size() + record.message.size();
}

} // namespace

LogRecord& Log::addLog(const std::string& type, const std::string& message) {
    Ref<LogRecord> record = make<LogRecord>();
    record->time = Scheduler::instance().unixTimeMs();
    record->type = type;
    record->message = message;
    _records.push_back(record);
    _bytes += textSize(*record);
    // The size check in the second half keeps the newest record. A 300 KB line after ten short
    // ones drops all ten and stays alone above `MAX_BYTES`, until the next line pushes it out.
    while (_records.size() > MAX_RECORDS || (_bytes > MAX_BYTES && _records.size() > 1)) {
        _bytes -= textSize(*_records.front());
        _records.pop_front();
    }
    // Sent after the trimming, so a listener that reads `getRecords` finds the list already cut,
    // with this record last.
    onRecordAdded.dispatch(*record);
    return *record;
}

LogRecord& LogGroup::addLog(const std::string& type, const std::string& message) {
    // A new name gets a null slot here, which the reference then fills. The map only points;
    // `_logs` owns the log.
    Log*& log = _byName[type];
    if (!log) {
        _logs.push_back(make<Log>(type));
        log = _logs.back().get();
        onLogAdded.dispatch(*log);
    }
    return log->addLog(type, message);
}

LogAggregator& LogAggregator::instance() {
    return global<LogAggregator>();
}

void LogAggregator::install(Object& owner) {
    Logger::addHandler({&owner, [](const std::string& line) { onLogHandler(line); }});
}

void LogAggregator::onLogHandler(const std::string& line) {
    // The time and the category never hold the separator, but the logged text may: it is kept whole.
    const size_t categoryStart = line.find(SEPARATOR);
    // A line without two separators is not filed.
    if (categoryStart == std::string::npos)
        return;
    const size_t textStart = line.find(SEPARATOR, categoryStart + SEPARATOR.size());
    if (textStart == std::string::npos)
        return;
    const std::string category =
        line.substr(categoryStart + SEPARATOR.size(), textStart - categoryStart - SEPARATOR.size());
    std::string text = line.substr(textStart + SEPARATOR.size());
    // Cuts up to the first "] ", so "[x] ready" is filed as "ready"; a text without it stays
    // whole.
    if (const size_t level = text.find("] "); level != std::string::npos)
        text.erase(0, level + 2);
    instance().file(category, text);
}

LogRecord& LogAggregator::file(const std::string& category, const std::string& message) {
    // Only the first "::" splits: "a::b::c" gives group "a" and log "b::c", while a plain "net"
    // gives group "other" and log "net".
    const size_t split = category.find("::");
    const std::string groupName =
        split == std::string::npos ? std::string(NO_PACKAGE) : category.substr(0, split);
    const std::string logName = split == std::string::npos ? category : category.substr(split + 2);
    LogGroup*& group = _byName[groupName];
    if (!group) {
        _groups.push_back(make<LogGroup>(groupName));
        group = _groups.back().get();
        onGroupAdded.dispatch(*group);
    }
    return group->addLog(logName, message);
}

} // namespace velmora
