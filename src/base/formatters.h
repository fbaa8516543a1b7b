#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

/// Durations in seconds as texts. A negative duration counts as 0.
namespace TimeFormatter {

inline constexpr std::string_view DELIMITER = ":";
inline constexpr std::string_view D = "{d}", H = "{h}", M = "{m}", S = "{s}";
inline constexpr std::string_view MS = "{m}:{s}", HM = "{h}:{m}", HMS = "{h}:{m}:{s}";
inline constexpr std::string_view DH = "{d} {h}", DHM = "{d} {h} {m}";

struct Duration {
    int64_t d, h, m, s;
};
Duration toNumbers(int64_t seconds);

/// Two-digit fields, the days counted into the hours: "25:01:01". `localized` appends each field's unit.
std::string toMS2(int64_t seconds, std::string_view format = HMS, std::string_view delimiter = DELIMITER,
                  bool localized = false);
/// Two-digit fields with days: "01 01 01".
std::string toDH(int64_t seconds, std::string_view format = DHM, std::string_view delimiter = DELIMITER,
                 bool localized = false);
/// The same without leading zeros: "1 1 1".
std::string toD(int64_t seconds, std::string_view format = DHM, std::string_view delimiter = DELIMITER,
                bool localized = false);
/// Minutes and seconds within the hour: "1:05".
std::string toMS(int64_t seconds, std::string_view delimiter = DELIMITER);

// Two-digit clock texts that drop whole days.
std::string toString(int64_t seconds);
std::string toStringHM(int64_t seconds, std::string_view delimiter = DELIMITER);
std::string toStringMS(int64_t seconds);

// A clock text up to one day, and days with units beyond.
std::string toTypicalTime(int64_t seconds, std::string_view format = DHM);
std::string toDHorHMS(int64_t seconds);

/// A clock text up to 30 hours, and a count of days beyond.
std::string getTimerStringConstrainedShort(int64_t seconds);
std::string getDaysLeftStringShort(int64_t seconds);
std::string getHmsLeftString(int64_t seconds);

/// Unix seconds as a local date: "5.03.2019".
std::string timeStampToDateStr(int64_t timestamp);

} // namespace TimeFormatter

/// Unix seconds as the device's local time: every window that writes a date or a clock time in that form
/// takes it from here.
namespace DateFormatter {
std::string HHMM(int64_t timestamp);
std::string HHMMSS(int64_t timestamp);
std::string DDMMYYYY(int64_t timestamp);
/// "07-03-2019 09:05:30".
std::string DDMMYYYY_HHMMSS(int64_t timestamp);
/// The short date of a chat message: "07-03-19".
std::string DDMMYY(int64_t timestamp);
} // namespace DateFormatter

namespace NumberUtils {
/// Digit groups in the whole part of a number's text: "2211.9" gives "2 211.9".
std::string groupDigits(std::string number);
/// Digit groups and a decimal comma: "1 234,50". A whole number has no decimals unless they are mandatory.
std::string format(double number, int precision = 2, bool mandatoryPrecision = false);
/// Digit groups, up to twelve digits: "1 234 567".
std::string numberToString(int64_t value);
/// A count over its total, both in digit groups: "1 250/200".
std::string countOf(int64_t count, int64_t total);
} // namespace NumberUtils

} // namespace velmora
