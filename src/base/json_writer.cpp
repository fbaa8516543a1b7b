#include "base/json_nodes.h"
#include "base/numbers.h"

#include <charconv>
#include <cmath>

namespace velmora {

class JsonWriter {
public:
    explicit JsonWriter(int indent) : _indent(indent) {}

    std::string text;

    void write(const Json& value) {
        switch (value.type()) {
        case Json::Type::Absent:
        case Json::Type::Null: text += "null"; break;
        case Json::Type::Bool: text += value ? "true" : "false"; break;
        case Json::Type::Number: writeNumber(value.asNumber()); break;
        case Json::Type::String: writeString(value.text()); break;
        case Json::Type::Array: writeList('[', value.elements(), ']'); break;
        case Json::Type::Object: writeList('{', value.objectNode().members, '}'); break;
        }
    }

private:
    void write(const JsonMember& member) {
        writeString(member.key);
        text += _indent ? ": " : ":";
        write(member.value);
    }

    template <class Entry>
    void writeList(char open, const std::vector<Entry>& entries, char close) {
        text += open;
        ++_depth;
        for (const Entry& entry : entries) {
            if (&entry != entries.data())
                text += ',';
            startLine();
            write(entry);
        }
        --_depth;
        if (!entries.empty())
            startLine();
        text += close;
    }

    void startLine() {
        if (_indent)
            text.append(1, '\n').append(_indent * _depth, ' ');
    }

    void writeNumber(double value) {
        if (!std::isfinite(value)) {
            text += "null";
        } else if (value == 0) {
            text += std::signbit(value) ? "-0.0" : "0";
        } else if (std::abs(value) >= 1e18) {
            // Plain digits of this size would overflow a reader's 64-bit integers.
            char buffer[32];
            text.append(buffer,
                        std::to_chars(buffer, std::end(buffer), value, std::chars_format::scientific).ptr);
        } else {
            text += numberText(value);
        }
    }

    void writeString(std::string_view value) {
        constexpr std::string_view special = "\"\\\n\r\t", escapes = "\"\\nrt", digits = "0123456789abcdef";
        text += '"';
        for (char c : value) {
            if (static_cast<unsigned char>(c) >= 0x20 && c != '"' && c != '\\')
                text += c;
            else if (size_t at = special.find(c); at != special.npos)
                text += {'\\', escapes[at]};
            else
                text += {'\\', 'u', '0', '0', digits[c >> 4], digits[c & 15]};
        }
        text += '"';
    }

    int _indent;
    int _depth = 0;
};

std::string Json::dump(int indent) const {
    JsonWriter writer(indent);
    writer.write(*this);
    return std::move(writer.text);
}

} // namespace velmora
