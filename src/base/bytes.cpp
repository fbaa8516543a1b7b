/*
 * Reads and writes numbers byte by byte, highest byte first, so the result does not depend on the
 * machine's byte order. The reader's methods all go through `readBytes`, which checks the end.
 */
#include "base/bytes.h"

#include "base/strings.h"

#include <bit>

namespace velmora {

// Throws before moving, so a failed read leaves the position as it was. The view returned points
// into the caller's bytes and must not outlive them.
ByteView ByteReader::readBytes(size_t count) {
    if (count > bytesAvailable())
        throw DataError(
            concat("Data ends early: ", count, " bytes wanted at ", _position, " of ", _bytes.size()));
    _position += count;
    return _bytes.substr(_position - count, count);
}

uint64_t ByteReader::readUnsigned(size_t width) {
    uint64_t value = 0;
    for (char byte : readBytes(width))
        value = value << 8 | static_cast<uint8_t>(byte);
    return value;
}

float ByteReader::readFloat() {
    return std::bit_cast<float>(readUnsignedInt());
}

double ByteReader::readDouble() {
    return std::bit_cast<double>(readUnsigned(8));
}

std::string ByteReader::readUTF() {
    return std::string(readBytes(readUnsignedShort()));
}

// With width 2, 258 is shifted by 8 and then by 0, giving the bytes 1 and 2.
void ByteWriter::writeUnsigned(uint64_t value, size_t width) {
    while (width-- > 0)
        _bytes += static_cast<char>(value >> 8 * width);
}

void ByteWriter::writeFloat(float value) {
    writeUnsigned(std::bit_cast<uint32_t>(value), 4);
}

void ByteWriter::writeDouble(double value) {
    writeUnsigned(std::bit_cast<uint64_t>(value), 8);
}

void ByteWriter::writeUtf(std::string_view text) {
    if (text.size() > UINT16_MAX)
        throw DataError(concat("A text of ", text.size(), " bytes is too long to write"));
    writeUnsigned(text.size(), 2);
    writeBytes(text);
}

} // namespace velmora
