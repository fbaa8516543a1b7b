#pragma once

#include "base/bytes.h"

#include <map>

namespace velmora {

/// Unpacking stops here, so that a small hostile stream cannot exhaust the memory.
inline constexpr size_t MAX_UNPACKED_SIZE = 256 << 20;

// Each decoder throws `DataError` for corrupt or truncated input.

Bytes gzip(ByteView bytes);
Bytes gunzip(ByteView bytes, size_t limit = MAX_UNPACKED_SIZE);
bool isGzip(ByteView bytes);

Bytes zlibCompress(ByteView bytes);
Bytes zlibUncompress(ByteView bytes, size_t limit = MAX_UNPACKED_SIZE);

uint32_t crc32Of(ByteView bytes);

/// DEFLATE data without a header or a checksum.
Bytes rawDeflate(ByteView bytes);
Bytes rawInflate(ByteView bytes, size_t limit = MAX_UNPACKED_SIZE);

std::string base64Encode(ByteView bytes);
Bytes base64Decode(std::string_view text);

/// Lower-case digits.
std::string hexEncode(ByteView bytes);
/// The MD5 digest as 32 lower-case digits.
std::string md5Hex(ByteView bytes);
/// The SHA-256 digest: 32 bytes.
Bytes sha256Of(ByteView bytes);
/// The SHA-256 digest as 64 lower-case digits.
std::string sha256Hex(ByteView bytes);

/// Percent-encodes everything but letters, digits and "-_.~".
std::string urlEncode(std::string_view text);
/// Also reads "+" as a blank; a stray "%" stays as it is.
std::string urlDecode(std::string_view text);
/// The fields of a form or a query ("a=1&b=x%20y"), decoded, by name; a piece without a single "=" is passed
/// over, and of a name given twice the last value counts.
std::map<std::string, std::string> formFields(std::string_view form);

} // namespace velmora
