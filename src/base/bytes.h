#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace velmora {

/// Binary data shares the string types, so that it passes to files, sockets and codecs without copies.
using Bytes = std::string;
using ByteView = std::string_view;

/// Bytes that end too early or are not in the format that they claim.
struct DataError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Reads big-endian values from bytes that it does not own; throws `DataError` at their end.
class ByteReader {
public:
    explicit ByteReader(ByteView bytes) : _bytes(bytes) {}

    size_t position() const { return _position; }
    size_t bytesAvailable() const { return _bytes.size() - _position; }
    bool atEnd() const { return bytesAvailable() == 0; }

    bool readBoolean() { return readUnsignedByte() != 0; }
    uint8_t readUnsignedByte() { return static_cast<uint8_t>(readUnsigned(1)); }
    int8_t readByte() { return static_cast<int8_t>(readUnsigned(1)); }
    uint16_t readUnsignedShort() { return static_cast<uint16_t>(readUnsigned(2)); }
    int16_t readShort() { return static_cast<int16_t>(readUnsigned(2)); }
    uint32_t readUnsignedInt() { return static_cast<uint32_t>(readUnsigned(4)); }
    int32_t readInt() { return static_cast<int32_t>(readUnsigned(4)); }
    float readFloat();
    double readDouble();
    /// A text behind its 16-bit length in bytes.
    std::string readUTF();
    ByteView readBytes(size_t count);

private:
    uint64_t readUnsigned(size_t width);

    ByteView _bytes;
    size_t _position = 0;
};

/// Writes big-endian values. An integer that is too wide keeps its low bits.
class ByteWriter {
public:
    const Bytes& bytes() const { return _bytes; }
    size_t size() const { return _bytes.size(); }
    void clear() { _bytes.clear(); }

    void writeBool(bool value) { writeUnsigned(value, 1); }
    void writeInt8(int64_t value) { writeUnsigned(value, 1); }
    void writeInt16(int64_t value) { writeUnsigned(value, 2); }
    void writeInt32(int64_t value) { writeUnsigned(value, 4); }
    void writeFloat(float value);
    void writeDouble(double value);
    /// Throws `DataError` for a text of more than 65,535 bytes.
    void writeUtf(std::string_view text);
    void writeBytes(ByteView bytes) { _bytes += bytes; }

private:
    void writeUnsigned(uint64_t value, size_t width);

    Bytes _bytes;
};

} // namespace velmora
