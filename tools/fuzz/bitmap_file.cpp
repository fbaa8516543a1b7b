// Feeds the reader of pictures, which come from the content server alone or inside packed clips: decoded at
// once, or, for a PNG, told its size by its header and unpacked when first drawn. Whatever it accepts must
// have the size it claims and answer for every pixel; anything else is refused with `GraphicsError`.
//
// The decoders are system libraries, which give no coverage, so the seeds are small pictures of each kind,
// and a PNG's chunks get their checksums put right, or no mutation would get past them.

#include "base/codecs.h"
#include "display/bitmap.h"

#include <cstdlib>
#include <string>

using namespace velmora;

namespace {

/// Each chunk of a PNG is its length, its type, its data and the checksum of the type and the data.
std::string withChecksums(std::string file) {
    constexpr std::size_t SIGNATURE = 8, LENGTH = 4, TYPE = 4, CHECKSUM = 4;
    if (!file.starts_with("\x89PNG"))
        return file;
    for (std::size_t at = SIGNATURE; at + LENGTH + TYPE + CHECKSUM <= file.size();) {
        std::size_t length = 0;
        for (std::size_t i = 0; i < LENGTH; ++i)
            length = length << 8 | static_cast<std::uint8_t>(file[at + i]);
        if (length > file.size() - at - LENGTH - TYPE - CHECKSUM)
            break;
        const std::uint32_t checksum = crc32Of(ByteView(file).substr(at + LENGTH, TYPE + length));
        at += LENGTH + TYPE + length;
        for (std::size_t i = 0; i < CHECKSUM; ++i)
            file[at + i] = static_cast<char>(checksum >> 8 * (CHECKSUM - 1 - i));
        at += CHECKSUM;
    }
    return file;
}

/// Reads the pixels at the corners and the middle, as a touch and a draw would.
void look(const Bitmap& bitmap) {
    const int right = bitmap.width() - 1, bottom = bitmap.height() - 1;
    for (const auto [x, y] :
         {std::pair{0, 0}, {right, 0}, {0, bottom}, {right, bottom}, {right / 2, bottom / 2}}) {
        bitmap.alpha(x, y);
        bitmap.pixel(x, y);
    }
    if (bitmap.bytes().size() != std::size_t(4) * bitmap.width() * bitmap.height())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes = withChecksums({reinterpret_cast<const char*>(data), size});
    const std::span<const std::uint8_t> file(reinterpret_cast<const std::uint8_t*>(bytes.data()), size);
    try {
        look(*Bitmap::decode(file));
    } catch (const GraphicsError&) {
        // A refusal is the right answer.
    }
    try {
        const Ref<Bitmap> later = Bitmap::decodeLater(file);
        // The alpha of a packed picture is read before its pixels are, as a touch on it does.
        look(*later);
        later->repack();
        look(*later);
    } catch (const GraphicsError&) {
    }
    Object::freeUnreferenced();
    return 0;
}
