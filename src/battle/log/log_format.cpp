/*
 * Packs battle records into a compact byte stream and reads them back. The writer collects record
 * bytes while a battle runs and puts each distinct text into a table; `body` then sets that table
 * before the records, because the reader needs it first. Both sides walk a record's `fields` with
 * methods of the same names, so `Fields` and `FieldReader` must agree on the width of each kind of
 * field. The finished stream is compressed and then base64 encoded, and the reader undoes this in
 * reverse.
 */
#include "battle/log/log_format.h"

#include "base/codecs.h"
#include "base/strings.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace velmora::battle {
namespace {

/// Times wrap every five minutes.
constexpr double TIME_PERIOD = 30000;
// A text's length is stored in one byte.
constexpr std::size_t MAX_TEXT_BYTES = 255;
// Count and indexes are read as signed 16-bit numbers. Table entries use 0 to 32766, which leaves
// 32767 free as the index without a text.
constexpr std::size_t MAX_TEXTS = 32767;
constexpr std::size_t MAX_TEAM_SIZE = 255;

/// Appends the low `width` bytes of a value, the lowest first.
void append(std::string& bytes, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) {
        // A negative number keeps its low bits: -5 in two bytes becomes FB FF, and `readShort`
        // restores the sign.
        bytes += static_cast<char>(value >> (8 * i));
    }
}

/// Cuts between two characters.
std::string_view cutToFit(std::string_view text) {
    std::size_t length = std::min(text.size(), MAX_TEXT_BYTES);
    // The loop looks at the first byte that would be dropped. If a two-byte UTF-8 character fills
    // bytes 254 and 255, byte 255 is a continuation byte, so the length falls from 255 to 254 and
    // the whole character goes.
    while (length > 0 && length < text.size() && (text[length] & 0xC0) == 0x80) {
        --length;
    }
    return text.substr(0, length);
}

/// Reads the fields that a record lists.
class FieldReader {
public:
    // Reads the text table at once, so the position afterwards is that of the first record.
    explicit FieldReader(ByteView body) : _bytes(body) {
        for (int left = readShort(); left > 0; --left) {
            const int index = readShort();
            _strings[index] = take(read(1));
        }
    }

    bool atEnd() const { return _bytes.atEnd(); }
    std::uint32_t read(int width) {
        const ByteView bytes = take(width);
        std::uint32_t value = 0;
        for (int i = 0; i < width; ++i) {
            // The cast to an unsigned byte comes first, or a byte above 127 would spread its sign
            // over the higher bits. Bytes 2C 01 give 300.
            value |= std::uint32_t{static_cast<std::uint8_t>(bytes[i])} << (8 * i);
        }
        return value;
    }
    int readShort() { return static_cast<std::int16_t>(read(2)); }
    int readInt() { return static_cast<std::int32_t>(read(4)); }

    FieldReader& byte(int& field) { return store(field, read(1)); }
    FieldReader& flag(bool& field) { return store(field, read(1) > 0); }
    FieldReader& int16(int& field) { return store(field, readShort()); }
    FieldReader& int32(int& field) { return store(field, readInt()); }
    FieldReader& thousandths(double& field) { return store(field, readInt() / 1000.0); }
    FieldReader& float32(double& field) { return store(field, std::bit_cast<float>(read(4))); }
    // An index that is not in the table yields an empty text and no error.
    FieldReader& text(std::string& field) { return store(field, _strings[readShort()]); }
    FieldReader& damageType(DamageType& field) { return store(field, damageTypeById(read(1))); }
    FieldReader& outcome(DamageEventType& field) {
        const auto type = static_cast<DamageEventType>(read(1));
        // Unknown values are mapped here because the texts of outcomes are looked up by this value
        // without a check.
        return store(field, type <= DamageEventType::TYPE_ZERO ? type : DamageEventType::TYPE_NULL);
    }
    FieldReader& team(std::vector<int>& ids) {
        ids.resize(read(1));
        for (int& id : ids) {
            byte(id);
        }
        return *this;
    }

private:
    ByteView take(std::size_t count) {
        // A truncated log ends in an error that gives the position, not in fields filled with
        // zeros.
        if (_bytes.bytesAvailable() < count) {
            throw DataError(concat("the battle log ends inside a record, at byte ", _bytes.position()));
        }
        return _bytes.readBytes(count);
    }
    FieldReader& store(auto& field, const auto& value) {
        field = value;
        return *this;
    }

    ByteReader _bytes;
    std::map<int, std::string> _strings;
};

// Turns an id known at run time into the variant's compile-time index by trying one after the
// other: 9 gives an empty `BattleLogEventHeroDead`. An unknown id must throw, since records carry
// no length by which to skip them.
template <std::size_t Id = 0>
BattleLogRecord emptyRecord(std::size_t id) {
    if constexpr (Id < std::variant_size_v<BattleLogRecord>) {
        return id == Id ? BattleLogRecord(std::in_place_index<Id>) : emptyRecord<Id + 1>(id);
    } else {
        throw DataError(concat("the battle log holds a record of the unknown kind ", id));
    }
}

} // namespace

/// Writes the fields that a record lists.
class BattleLogWriter::Fields {
public:
    explicit Fields(BattleLogWriter& log) : _log(log) {}

    Fields& byte(int value) { return put(value, 1); }
    Fields& flag(bool value) { return put(value, 1); }
    Fields& int16(int value) { return put(value, 2); }
    Fields& int32(int value) { return put(value, 4); }
    // Keeps three decimals: 12.3456 is stored as 12346 and read as 12.346.
    Fields& thousandths(double value) { return int32(toInt32(roundHalfUp(value * 1000))); }
    Fields& float32(double value) { return put(std::bit_cast<std::uint32_t>(static_cast<float>(value)), 4); }
    Fields& damageType(DamageType type) { return byte(static_cast<int>(type)); }
    Fields& outcome(DamageEventType type) { return byte(static_cast<int>(type)); }

    Fields& text(std::string_view whole) {
        const std::string_view text = cutToFit(whole);
        auto& strings = _log._strings;
        // The search uses the shortened text, so two long texts that agree up to the cut share one
        // entry.
        if (const auto known = strings.find(text); known != strings.end()) {
            return int16(known->second);
        }
        // Once the table is full, further texts get an index that reads as no text.
        const int index = static_cast<int>(strings.size());
        if (strings.size() < MAX_TEXTS) {
            strings.emplace(text, index);
        }
        return int16(index);
    }

    Fields& team(std::vector<int>& ids) {
        // Shortens the record's own list so that the count fits its byte and matches the ids that
        // follow.
        ids.resize(std::min(ids.size(), MAX_TEAM_SIZE));
        byte(static_cast<int>(ids.size()));
        for (const int id : ids) {
            byte(id);
        }
        return *this;
    }

private:
    Fields& put(std::uint32_t value, int width) {
        append(_log._records, value, width);
        return *this;
    }

    BattleLogWriter& _log;
};

void BattleLogWriter::write(double time, BattleLogRecord record) {
    Fields out(*this);
    // A time block is written when the time changes and holds for the records after it. At 301.5
    // seconds, 30150 hundredths wrap to 150, which reads back as 1.5.
    if (time != _time) {
        _time = time;
        out.byte(BattleLogEvent::TIME_BLOCK_ID)
            .int16(toInt32(std::fmod(roundHalfUp(time * 100), TIME_PERIOD)));
    }
    // The variant's index is the id, so reordering its types would change the meaning of stored
    // logs. It must also stay below the id of the time block.
    out.byte(static_cast<int>(record.index()));
    std::visit([&](auto& event) { event.fields(out); }, record);
}

std::string BattleLogWriter::body() const {
    std::string bytes;
    append(bytes, _strings.size(), 2);
    for (const auto& [text, index] : _strings) {
        // The index is stored with its text because the table is keyed by text and need not run in
        // index order.
        append(bytes, index, 2);
        append(bytes, text.size(), 1);
        bytes += text;
    }
    return bytes + _records;
}

// Leaves the writer unchanged, so more records can follow and a later call includes them.
std::string BattleLogWriter::getEncodedString() const {
    return base64Encode(zlibCompress(body()));
}

std::string BattleLogReader::body(std::string_view logText) {
    try {
        return zlibUncompress(base64Decode(logText));
    } catch (const DataError& error) {
        throw DataError(concat("the battle log cannot be unpacked: ", error.what()));
    }
}

std::vector<BattleLogEvent> BattleLogReader::read(std::string_view logText) {
    const std::string bytes = body(logText);
    FieldReader in(bytes);
    std::vector<BattleLogEvent> events;
    double time = 0;
    while (!in.atEnd()) {
        const std::uint32_t id = in.read(1);
        if (id == BattleLogEvent::TIME_BLOCK_ID) {
            time = in.readShort() / 100.0;
        } else {
            // The record is created empty with the right type, then filled in place from the
            // stream.
            events.push_back({time, emptyRecord(id)});
            std::visit([&](auto& event) { event.fields(in); }, events.back().record);
        }
    }
    return events;
}

std::string BattleLogReader::decodeToString(std::string_view logText) {
    std::vector<std::string> lines;
    // Battle times start at 0, so -1 differs from the first of them and the first event gets a
    // heading.
    double time = -1;
    // Line breaks are removed first, so a log that was wrapped over several lines can be read too.
    for (const BattleLogEvent& event : read(replaceAll(logText, "\n", ""))) {
        // Events whose stored times are equal share one heading, even if their times differed by
        // less than a hundredth of a second.
        if (event.time != time) {
            time = event.time;
            lines.push_back(concat(time, ":"));
        }
        lines.push_back("   " + event.toStringShort());
    }
    return join(lines, "\n");
}

} // namespace velmora::battle
