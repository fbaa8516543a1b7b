// Feeds the reader of a bitmap font's description, which comes from the content server with its glyph page.
// The page is a trimmed, scaled region of an atlas, as the packed fonts are. Whatever the reader accepts must
// lay out and draw text in any of its characters; a bad description is refused with `GraphicsError`.

#include "display/text/bitmap_font.h"
#include "base/strings.h"
#include "display/bitmap.h"
#include "display/render/painter.h"
#include "display/text/text_block.h"
#include "display/texture.h"

#include <string>

using namespace velmora;

namespace {

const Ref<Texture>& page() {
    static const Ref<Texture> trimmed =
        Texture::fromBitmap(make<Bitmap>(64, 64), 2)->subTexture({4, 4, 20, 20}, Rect{-1, -1, 22, 22});
    return trimmed;
}

/// Each character of the font twice, with a space and a line break between, so that kernings and wraps apply.
std::string sampleOf(const BitmapFont& font) {
    std::u32string codes;
    for (const Glyph& glyph : font.glyphs())
        codes += {glyph.code, glyph.code, U' '};
    codes += U"\nAV";
    return encodeUtf8(codes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Ref<BitmapFont> font;
    try {
        font = make<BitmapFont>(page(), std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const GraphicsError&) {
        return 0;
    }
    const auto block = make<BitmapText>(BitmapTextFormat{font}, sampleOf(*font));
    block->setWordWrap(true);
    block->setMaxWidth(40);
    block->textSize();
    Painter().paint(*block, 64, 64, Matrix());
    block->dispose();
    Object::freeUnreferenced();
    return 0;
}
