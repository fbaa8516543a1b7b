// Feeds the decoders of packed and encoded bytes: the gzip of the content files that the client loads at
// start, zlib, raw deflate and base64. The first byte picks the decoder and the rest is its input. Each must
// refuse what it cannot read with `DataError`, and whatever it reads must pack and decode back to itself.

#include "base/bytes.h"
#include "base/codecs.h"

#include <cstdlib>

using namespace velmora;

namespace {

struct Codec {
    Bytes (*pack)(ByteView);
    Bytes (*unpack)(ByteView);
};

const Codec CODECS[]{
    {gzip, [](ByteView bytes) { return gunzip(bytes); }},
    {zlibCompress, [](ByteView bytes) { return zlibUncompress(bytes); }},
    {rawDeflate, [](ByteView bytes) { return rawInflate(bytes); }},
    {[](ByteView bytes) { return Bytes(base64Encode(bytes)); },
     [](ByteView text) { return base64Decode(text); }},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const Codec& codec = CODECS[data[0] % std::size(CODECS)];
    const ByteView input(reinterpret_cast<const char*>(data + 1), size - 1);
    Bytes decoded;
    try {
        decoded = codec.unpack(input);
    } catch (const DataError&) {
        return 0;
    }
    if (codec.unpack(codec.pack(decoded)) != decoded)
        std::abort();
    return 0;
}
