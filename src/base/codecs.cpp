/*
 * Wraps zlib and OpenSSL, and adds hex and URL coding of its own. The three compressed formats
 * share `pack` and `unpack` and differ only in the window value passed along. Binary results are
 * written straight into a string that is first made large enough and then cut to the size
 * reported.
 */
#include "base/codecs.h"

#include "base/strings.h"

#include <charconv>
#include <memory>
#include <openssl/evp.h>
#define ZLIB_CONST
#include <zlib.h>

namespace velmora {
namespace {

constexpr int ZLIB_WINDOW = MAX_WBITS;
// zlib reads the format from this number: negative means no header or checksum, and 16 added means
// a gzip wrapper.
constexpr int RAW_WINDOW = -MAX_WBITS;
constexpr int GZIP_WINDOW = MAX_WBITS + 16;

const unsigned char* unsignedData(ByteView bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

unsigned char* writableData(Bytes& bytes) {
    return reinterpret_cast<unsigned char*>(bytes.data());
}

// The stream only points at the caller's bytes. It may be returned by value because it is not
// initialized yet; afterwards zlib's state refers back to the stream's address, so it must stay
// where it is.
z_stream streamOver(ByteView bytes) {
    z_stream stream{};
    stream.next_in = unsignedData(bytes);
    stream.avail_in = static_cast<uInt>(bytes.size());
    return stream;
}

Bytes pack(ByteView bytes, int window) {
    z_stream stream = streamOver(bytes);
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, window, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::bad_alloc();
    std::unique_ptr<z_stream, int (*)(z_stream*)> closer(&stream, deflateEnd);
    // `deflateBound` gives the worst case, so the single call with `Z_FINISH` has room for
    // everything.
    Bytes packed(deflateBound(&stream, bytes.size()), '\0');
    stream.next_out = writableData(packed);
    stream.avail_out = static_cast<uInt>(packed.size());
    deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    return packed;
}

Bytes unpack(ByteView bytes, int window, size_t limit) {
    z_stream stream = streamOver(bytes);
    if (inflateInit2(&stream, window) != Z_OK)
        throw std::bad_alloc();
    std::unique_ptr<z_stream, int (*)(z_stream*)> closer(&stream, inflateEnd);
    Bytes unpacked;
    int status = Z_OK;
    while (status == Z_OK && stream.total_out <= limit) {
        // The buffer grows step by step: 100 bytes of input give 456 at first, then 1368. It stops
        // at one byte over the limit, so output of exactly `limit` bytes passes and a longer one
        // shows itself.
        unpacked.resize(std::min(limit + 1, unpacked.size() * 2 + bytes.size() * 2 + 256));
        // Growing may move the string's memory, so the output pointer is worked out anew each
        // round.
        stream.next_out = writableData(unpacked) + stream.total_out;
        stream.avail_out = static_cast<uInt>(unpacked.size() - stream.total_out);
        status = inflate(&stream, Z_NO_FLUSH);
        // Room left over without the stream's end means that the input has run out, so the data is
        // cut short.
        if (status == Z_OK && stream.avail_out > 0)
            status = Z_BUF_ERROR;
    }
    // Checked before the status, because a loop stopped by the limit may leave `Z_OK`, which the
    // next check would report as corrupt data.
    if (stream.total_out > limit)
        throw DataError(concat("Compressed data unpacks to more than ", limit, " bytes"));
    if (status != Z_STREAM_END)
        throw DataError(concat("Corrupt compressed data: ", stream.msg ? stream.msg : "it ends early"));
    unpacked.resize(stream.total_out);
    return unpacked;
}

} // namespace

Bytes gzip(ByteView bytes) {
    return pack(bytes, GZIP_WINDOW);
}

Bytes gunzip(ByteView bytes, size_t limit) {
    return unpack(bytes, GZIP_WINDOW, limit);
}

bool isGzip(ByteView bytes) {
    return bytes.starts_with("\x1f\x8b");
}

Bytes zlibCompress(ByteView bytes) {
    return pack(bytes, ZLIB_WINDOW);
}

Bytes zlibUncompress(ByteView bytes, size_t limit) {
    return unpack(bytes, ZLIB_WINDOW, limit);
}

uint32_t crc32Of(ByteView bytes) {
    return crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
}

Bytes rawDeflate(ByteView bytes) {
    return pack(bytes, RAW_WINDOW);
}

Bytes rawInflate(ByteView bytes, size_t limit) {
    return unpack(bytes, RAW_WINDOW, limit);
}

std::string base64Encode(ByteView bytes) {
    // The extra byte is for the zero that `EVP_EncodeBlock` appends. 4 bytes of input need 8
    // digits, so 9 are reserved and the text is cut to 8.
    std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
    text.resize(EVP_EncodeBlock(writableData(text), unsignedData(bytes), static_cast<int>(bytes.size())));
    return text;
}

Bytes base64Decode(std::string_view text) {
    std::string digits(text);
    std::erase_if(digits, [](char c) { return c == '\n' || c == '\r' || c == ' ' || c == '\t'; });
    // Counts from the first "=" to the end, or 0 without one. `EVP_DecodeBlock` counts padding as
    // bytes: "QQ==" yields 3, and taking off 2 leaves the single byte "A".
    size_t padding = digits.size() - std::min(digits.size(), digits.find('='));
    Bytes bytes(digits.size() / 4 * 3 + 3, '\0');
    int size = EVP_DecodeBlock(writableData(bytes), unsignedData(digits), static_cast<int>(digits.size()));
    // A failure is reported as -1, which is below any padding, even 0. More than two characters
    // from the first "=" on means that it stands too early.
    if (size < static_cast<int>(padding) || padding > 2)
        throw DataError("Corrupt Base64 text");
    bytes.resize(size - padding);
    return bytes;
}

std::string hexEncode(ByteView bytes) {
    constexpr std::string_view digits = "0123456789abcdef";
    std::string text;
    // The bytes must be unsigned here, or one above 127 could become a negative index.
    for (unsigned char byte : bytes)
        text += {digits[byte >> 4], digits[byte & 15]};
    return text;
}

std::string md5Hex(ByteView bytes) {
    Bytes digest(16, '\0');
    if (!EVP_Digest(bytes.data(), bytes.size(), writableData(digest), nullptr, EVP_md5(), nullptr))
        throw std::runtime_error("OpenSSL offers no MD5 on this system");
    return hexEncode(digest);
}

Bytes sha256Of(ByteView bytes) {
    Bytes digest(32, '\0');
    if (!EVP_Digest(bytes.data(), bytes.size(), writableData(digest), nullptr, EVP_sha256(), nullptr))
        throw std::runtime_error("OpenSSL offers no SHA-256 on this system");
    return digest;
}

std::string sha256Hex(ByteView bytes) {
    return hexEncode(sha256Of(bytes));
}

std::string urlEncode(std::string_view text) {
    std::string encoded;
    for (char c : text) {
        // Works on bytes, not characters, so "é" in UTF-8 becomes "%C3%A9". The cast matters, as
        // `isalnum` is undefined for negative values.
        if (std::isalnum(static_cast<unsigned char>(c)) || std::string_view("-_.~").find(c) != text.npos)
            encoded += c;
        else
            encoded += concat('%', toUpper(hexEncode({&c, 1})));
    }
    return encoded;
}

std::string urlDecode(std::string_view text) {
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char byte = 0;
        const char* digits = text.data() + i + 1;
        // Both digits must lie inside the text and both must be read, so "%4" at the end and "%4x"
        // keep their "%". A decoded "%2B" stays a plus, since only a literal one becomes a blank.
        if (text[i] == '%' && i + 2 < text.size() &&
            std::from_chars(digits, digits + 2, byte, 16).ptr == digits + 2) {
            decoded += static_cast<char>(byte);
            i += 2;
        } else {
            decoded += text[i] == '+' ? ' ' : text[i];
        }
    }
    return decoded;
}

// Splits first and decodes afterwards, so an encoded separator stays in its value: "x=a%26b" gives
// "a&b" under "x".
std::map<std::string, std::string> formFields(std::string_view form) {
    std::map<std::string, std::string> fields;
    for (const std::string& pair : split(form, "&"))
        if (const std::vector<std::string> parts = split(pair, "="); parts.size() == 2)
            fields[urlDecode(parts[0])] = urlDecode(parts[1]);
    return fields;
}

} // namespace velmora
