/*
 * Turns durations, timestamps and numbers into display texts. A duration is clamped and split by
 * toNumbers, then fill puts the padded fields into a format with placeholders; the other duration
 * functions mostly choose the format, width and delimiter. Dates pass through localTime, which
 * uses the device's zone, and numbers get their digit groups from groupDigits.
 */
#include "base/formatters.h"

#include "base/translate.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace velmora {
namespace {

constexpr int64_t DAY = 86400;

std::string fill(TimeFormatter::Duration time, size_t digits, std::string_view format,
                 std::string_view delimiter, bool localized) {
    auto field = [&](int64_t value, std::string_view unitKey) {
        return strPad(toText(value), digits, '0') + (localized ? Translate::translate(unitKey) : "");
    };
    // The delimiter replaces the format's colons before the fields go in, so a colon within a
    // translated unit is left as it is.
    return StringUtils::sub(replaceAll(format, ":", delimiter), {{"d", field(time.d, "COMMON_UI_DAY_CHAR")},
                                                                 {"h", field(time.h, "COMMON_UI_HOUR_CHAR")},
                                                                 {"m", field(time.m, "COMMON_UI_MIN_CHAR")},
                                                                 {"s", field(time.s, "COMMON_UI_SEC_CHAR")}});
}

std::string localTime(int64_t timestamp, const char* pattern) {
    std::time_t time = timestamp;
    std::tm local{};
    localtime_r(&time, &local);
    char buffer[64];
    // strftime returns the length it wrote, or 0 when the text does not fit the buffer, which
    // gives an empty string.
    return {buffer, std::strftime(buffer, sizeof buffer, pattern, &local)};
}

} // namespace

namespace TimeFormatter {

Duration toNumbers(int64_t seconds) {
    seconds = std::max<int64_t>(seconds, 0);
    // For example, 90061 seconds give 1 day, 1 hour, 1 minute and 1 second.
    return {seconds / DAY, seconds / 3600 % 24, seconds / 60 % 60, seconds % 60};
}

std::string toMS2(int64_t seconds, std::string_view format, std::string_view delimiter, bool localized) {
    auto [d, h, m, s] = toNumbers(seconds);
    // The day placeholder is replaced beforehand by a single 0, since fill would pad it to 00:
    // 90000 seconds in the format DH give "0 25".
    std::string noDays = concat("0", localized ? Translate::translate("COMMON_UI_DAY_CHAR") : "");
    return fill({0, d * 24 + h, m, s}, 2, replaceAll(format, D, noDays), delimiter, localized);
}

std::string toDH(int64_t seconds, std::string_view format, std::string_view delimiter, bool localized) {
    return fill(toNumbers(seconds), 2, format, delimiter, localized);
}

std::string toD(int64_t seconds, std::string_view format, std::string_view delimiter, bool localized) {
    return fill(toNumbers(seconds), 1, format, delimiter, localized);
}

// From one hour on the minutes take two digits: 65 seconds give "1:05", and 3665 give "01:05".
std::string toMS(int64_t seconds, std::string_view delimiter) {
    // Whole days count as whole hours here, though the hours are not shown.
    return concat(strPad(toText(toNumbers(seconds).m), seconds >= 3600 ? 2 : 1, '0'), delimiter,
                  toDH(seconds, S));
}

std::string toString(int64_t seconds) {
    return toDH(seconds, HMS);
}

std::string toStringHM(int64_t seconds, std::string_view delimiter) {
    return toDH(seconds, HM, delimiter);
}

std::string toStringMS(int64_t seconds) {
    return toDH(seconds, MS);
}

std::string toTypicalTime(int64_t seconds, std::string_view format) {
    // Exactly one day is still a clock text, "24:00:00"; one second more switches to days.
    return seconds > DAY ? toDH(seconds, format, " ", true) : toMS2(seconds);
}

std::string toDHorHMS(int64_t seconds) {
    return toTypicalTime(seconds, DH);
}

std::string getTimerStringConstrainedShort(int64_t seconds) {
    return seconds > 30 * 3600 ? getDaysLeftStringShort(seconds) : getHmsLeftString(seconds);
}

std::string getDaysLeftStringShort(int64_t seconds) {
    // Rounds up, so 86400 seconds are 1 day and 86401 are 2, while 0 stays 0.
    int64_t days = (std::max<int64_t>(seconds, 0) + DAY - 1) / DAY;
    return Translate::translateArgs("UI_DIALOG_BILLING_SUBSCRIPTION_DAYS", days);
}

std::string getHmsLeftString(int64_t seconds) {
    return toMS2(seconds);
}

std::string timeStampToDateStr(int64_t timestamp) {
    // The dash in %-d, an extension of the C library, drops the day's leading zero.
    return localTime(timestamp, "%-d.%m.%Y");
}

} // namespace TimeFormatter

namespace DateFormatter {

std::string HHMM(int64_t timestamp) {
    return localTime(timestamp, "%H:%M");
}

std::string HHMMSS(int64_t timestamp) {
    return localTime(timestamp, "%H:%M:%S");
}

std::string DDMMYYYY(int64_t timestamp) {
    return localTime(timestamp, "%d-%m-%Y");
}

std::string DDMMYYYY_HHMMSS(int64_t timestamp) {
    return localTime(timestamp, "%d-%m-%Y %H:%M:%S");
}

std::string DDMMYY(int64_t timestamp) {
    return localTime(timestamp, "%d-%m-%y");
}

} // namespace DateFormatter

namespace NumberUtils {

std::string groupDigits(std::string number) {
    const size_t first = number.starts_with('-') ? 1 : 0;
    // Spaces go in from the right, so the positions still to come do not shift: "-1234567" becomes
    // "-1234 567", then "-1 234 567". The bound of first + 3 keeps a space from following the sign
    // or opening the text.
    for (size_t end = std::min(number.find_first_of(".,"), number.size()); end > first + 3; end -= 3)
        number.insert(end - 3, 1, ' ');
    return number;
}

std::string format(double number, int precision, bool mandatoryPrecision) {
    // Decided before rounding, so with two decimals 2.001 gives "2,00" and not "2".
    bool hasDecimals = mandatoryPrecision || number != std::trunc(number);
    std::vector<std::string> pieces = split(toFixed(number, hasDecimals ? precision : 0), ".");
    pieces.front() = groupDigits(pieces.front());
    return join(pieces, ",");
}

std::string numberToString(int64_t value) {
    constexpr int64_t THIRTEEN_DIGITS = 1'000'000'000'000;
    // 999999999999 is still grouped, while 1000000000000 is written without spaces.
    return value > -THIRTEEN_DIGITS && value < THIRTEEN_DIGITS ? groupDigits(toText(value)) : toText(value);
}

std::string countOf(int64_t count, int64_t total) {
    return concat(numberToString(count), "/", numberToString(total));
}

} // namespace NumberUtils
} // namespace velmora
