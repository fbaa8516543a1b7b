#include "battle/log/log_report.h"

#include "base/codecs.h"
#include "base/logger.h"
#include "battle/log/log_format.h"

#include <optional>

namespace velmora::battle {
namespace {

constexpr Logger logger("battle.log::ReplayPrinter");

// None of these needs escaping in a form, and none is a separator of the exported error list.
constexpr std::string_view SYMBOLS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_.";
constexpr int REBUILD_ATTEMPTS = 4;
/// The listing keys a moment by its time in ten-millionths of a second.
constexpr double TICKS_PER_SECOND = 10000000;

/// A symbol that is foreign or missing counts as 0.
unsigned symbolAt(std::string_view packed, std::size_t position) {
    const std::size_t value = position < packed.size() ? SYMBOLS.find(packed[position]) : SYMBOLS.npos;
    return value == SYMBOLS.npos ? 0 : value;
}

/// The list shows the newest report first, each with its piece between ", " and the next tab.
std::string joinPieces(std::string_view errorList) {
    std::string joined;
    for (const std::string& line : split(errorList, "\n")) {
        std::size_t end = 0;
        while (true) {
            const std::size_t start = line.find(", ", end);
            end = line.find('\t', start);
            if (end == line.npos) {
                break;
            }
            joined.insert(0, line, start + 2, end - start - 2);
        }
    }
    return joined;
}

std::optional<std::string> tryDecode(std::string_view packed) {
    try {
        return BattleLogEncoder::decode(packed);
    } catch (const DataError&) {
        return std::nullopt;
    }
}

/// A report is a header, " # ", and one log text a line.
std::string listReport(std::string_view report) {
    constexpr std::string_view SEPARATOR = " # ";
    const std::size_t headerEnd = report.find(SEPARATOR);
    std::string listing(report.substr(0, headerEnd));
    if (headerEnd != report.npos) {
        for (const std::string& logText : split(report.substr(headerEnd + SEPARATOR.size()), "\n")) {
            // A log that cannot be read is told by its fault, and the others are listed still.
            try {
                listing += BattleLogReader::decodeToString(logText);
            } catch (const DataError& error) {
                listing += concat("\n", error.what());
            }
        }
    }
    return listing;
}

} // namespace

std::string BattleLogEncoder::encode(std::string_view text) {
    Bytes bytes = rawDeflate(text);
    std::string packed = concat(bytes.size() % 4);
    bytes.resize((bytes.size() + 3) / 4 * 4);
    for (ByteReader words(bytes); !words.atEnd();) {
        const unsigned word = words.readUnsignedShort();
        packed += {SYMBOLS[word & 63], SYMBOLS[(word >> 6) & 63], SYMBOLS[word >> 12]};
    }
    return packed;
}

std::string BattleLogEncoder::decode(std::string_view packed) {
    ByteWriter words;
    for (std::size_t i = 1; i < packed.size(); i += 3) {
        words.writeInt16(symbolAt(packed, i) | symbolAt(packed, i + 1) << 6 | symbolAt(packed, i + 2) << 12);
    }
    const int lead = !packed.empty() && packed[0] >= '0' && packed[0] <= '3' ? packed[0] - '0' : 0;
    const std::size_t padding = std::min<std::size_t>((4 - lead) % 4, words.size());
    return rawInflate(ByteView(words.bytes()).substr(0, words.size() - padding));
}

std::string
BattleLogEncoder::printLogFromErrorList(std::string_view errorList,
                                        const std::function<void(const std::string&)>& copyToClipboard) {
    std::string packed = joinPieces(errorList);
    // An export may have lost the last few symbols, which are mostly padding.
    for (int attempt = 1; attempt <= REBUILD_ATTEMPTS; ++attempt, packed += SYMBOLS[0]) {
        if (const auto report = tryDecode(packed)) {
            copyToClipboard(listReport(*report));
            return concat("Decoded", attempt > 1 ? concat(" at attempt ", attempt) : "");
        }
    }
    return "Could not decode";
}

std::string ReplayPrinter::listing(std::string_view logText) {
    std::vector<std::string> lines;
    std::int64_t previousKey = -1;
    for (const BattleLogEvent& event : BattleLogReader::read(logText)) {
        if (const std::int64_t key = toInt64(event.time * TICKS_PER_SECOND); key != previousKey) {
            previousKey = key;
            // Divided, not multiplied by 1e-7: that double is not exactly a ten-millionth, and 20.12 would
            // print as 20.119999999999997.
            lines.push_back(concat(static_cast<double>(key) / TICKS_PER_SECOND, ":"));
        }
        lines.push_back("   " + event.toStringShort());
    }
    return lines.empty() ? "" : concat("STRING_LOG:\n", logText, BATTLE_LOG_STR, join(lines, "\n"));
}

void ReplayPrinter::print(std::string_view logText) {
    if (const std::string text = listing(logText); !text.empty()) {
        logger.debug(text);
    }
}

} // namespace velmora::battle
