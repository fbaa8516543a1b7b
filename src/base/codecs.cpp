#include "base/codecs.h"

#include "base/strings.h"

#include <charconv>
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <memory>
#include <openssl/evp.h>
#define ZLIB_CONST
#include <zlib.h>

namespace velmora {
namespace {

constexpr int ZLIB_WINDOW = MAX_WBITS;
constexpr int RAW_WINDOW = -MAX_WBITS;
constexpr int GZIP_WINDOW = MAX_WBITS + 16;

const unsigned char* unsignedData(ByteView bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

unsigned char* writableData(Bytes& bytes) {
    return reinterpret_cast<unsigned char*>(bytes.data());
}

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
        unpacked.resize(std::min(limit + 1, unpacked.size() * 2 + bytes.size() * 2 + 256));
        stream.next_out = writableData(unpacked) + stream.total_out;
        stream.avail_out = static_cast<uInt>(unpacked.size() - stream.total_out);
        status = inflate(&stream, Z_NO_FLUSH);
        if (status == Z_OK && stream.avail_out > 0)
            status = Z_BUF_ERROR;
    }
    if (stream.total_out > limit)
        throw DataError(concat("Compressed data unpacks to more than ", limit, " bytes"));
    if (status != Z_STREAM_END)
        throw DataError(concat("Corrupt compressed data: ", stream.msg ? stream.msg : "it ends early"));
    unpacked.resize(stream.total_out);
    return unpacked;
}

#if defined(__x86_64__)
#define VELMORA_FOLDS __attribute__((target("pclmul,sse4.1")))

VELMORA_FOLDS __m128i load(const unsigned char* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

/// Carries 128 bits of remainder past `keys`' distance and adds the block found there.
VELMORA_FOLDS __m128i fold(__m128i value, __m128i keys, __m128i next) {
    const __m128i high = _mm_clmulepi64_si128(value, keys, 0x11);
    const __m128i low = _mm_clmulepi64_si128(value, keys, 0x00);
    return _mm_xor_si128(_mm_xor_si128(high, low), next);
}

/// The CRC of whole 16-byte blocks, four or more, by carry-less multiplication with the constants of zlib's
/// polynomial, reflected: several times as fast as zlib's tables, and every window that loads a clip file
/// checks all its bytes. `state` and the result are the CRC inverted.
VELMORA_FOLDS uint32_t foldCrc32(const unsigned char* data, size_t size, uint32_t state) {
    __m128i x1 = _mm_xor_si128(load(data), _mm_cvtsi32_si128(static_cast<int>(state)));
    __m128i x2 = load(data + 16);
    __m128i x3 = load(data + 32);
    __m128i x4 = load(data + 48);
    data += 64;
    size -= 64;
    const __m128i byFour = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);
    for (; size >= 64; data += 64, size -= 64) {
        x1 = fold(x1, byFour, load(data));
        x2 = fold(x2, byFour, load(data + 16));
        x3 = fold(x3, byFour, load(data + 32));
        x4 = fold(x4, byFour, load(data + 48));
    }
    const __m128i byOne = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);
    __m128i x = fold(fold(fold(x1, byOne, x2), byOne, x3), byOne, x4);
    for (; size >= 16; data += 16, size -= 16)
        x = fold(x, byOne, load(data));

    // 128 bits to 64, then Barrett's reduction to 32.
    const __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);
    x = _mm_xor_si128(_mm_srli_si128(x, 8), _mm_clmulepi64_si128(x, byOne, 0x10));
    const __m128i toThirtyTwo = _mm_set_epi64x(0, 0x0163cd6124);
    x = _mm_xor_si128(_mm_srli_si128(x, 4), _mm_clmulepi64_si128(_mm_and_si128(x, low32), toThirtyTwo, 0x00));
    const __m128i barrett = _mm_set_epi64x(0x01f7011641, 0x01db710641);
    const __m128i quotient =
        _mm_and_si128(_mm_clmulepi64_si128(_mm_and_si128(x, low32), barrett, 0x10), low32);
    x = _mm_xor_si128(x, _mm_clmulepi64_si128(quotient, barrett, 0x00));
    return static_cast<uint32_t>(_mm_extract_epi32(x, 1));
}

#undef VELMORA_FOLDS
#endif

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
    const auto* data = reinterpret_cast<const Bytef*>(bytes.data());
    size_t size = bytes.size();
    uLong crc = 0;
#if defined(__x86_64__)
    static const bool canFold = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    if (canFold && size >= 64) {
        const size_t folded = size & ~size_t{15};
        crc = ~foldCrc32(data, folded, ~uint32_t{0});
        data += folded;
        size -= folded;
    }
#endif
    return static_cast<uint32_t>(crc32_z(crc, data, size));
}

Bytes rawDeflate(ByteView bytes) {
    return pack(bytes, RAW_WINDOW);
}

Bytes rawInflate(ByteView bytes, size_t limit) {
    return unpack(bytes, RAW_WINDOW, limit);
}

std::string base64Encode(ByteView bytes) {
    std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
    text.resize(EVP_EncodeBlock(writableData(text), unsignedData(bytes), static_cast<int>(bytes.size())));
    return text;
}

Bytes base64Decode(std::string_view text) {
    std::string digits(text);
    std::erase_if(digits, [](char c) { return c == '\n' || c == '\r' || c == ' ' || c == '\t'; });
    size_t padding = digits.size() - std::min(digits.size(), digits.find('='));
    Bytes bytes(digits.size() / 4 * 3 + 3, '\0');
    int size = EVP_DecodeBlock(writableData(bytes), unsignedData(digits), static_cast<int>(digits.size()));
    if (size < static_cast<int>(padding) || padding > 2)
        throw DataError("Corrupt Base64 text");
    bytes.resize(size - padding);
    return bytes;
}

std::string hexEncode(ByteView bytes) {
    constexpr std::string_view digits = "0123456789abcdef";
    std::string text;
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

} // namespace velmora
