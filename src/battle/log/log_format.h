#pragma once

#include "battle/log/log_events.h"

#include <map>
#include <string_view>

// A log is Base64 of a zlib stream of a little-endian body: a table of the texts, then the records, each
// an id byte and its fields. A record of id 255 gives the time of those after it in hundredths of a second.

namespace velmora::battle {

/// Collects the records of one log.
class BattleLogWriter {
public:
    /// A text is cut to the 255 bytes that the table can hold.
    void write(double time, BattleLogRecord record);

    /// The uncompressed log so far, which is the same on every machine.
    std::string body() const;
    /// The log so far as one line of text.
    std::string getEncodedString() const;

private:
    class Fields;

    std::string _records;
    std::map<std::string, int, std::less<>> _strings;
    double _time = 0;
};

/// Reads a log's text. One that is truncated or corrupt is an error that says how.
struct BattleLogReader {
    /// The uncompressed body of a log.
    static std::string body(std::string_view logText);
    static std::vector<BattleLogEvent> read(std::string_view logText);
    /// The readable listing of a log, whose text may have been broken into lines.
    static std::string decodeToString(std::string_view logText);
};

} // namespace velmora::battle
