// Feeds the markup of labels, which carries player names and server texts as well as our own: parsed, turned
// into the font tags of the system font's labels, and laid out as the bitmap fonts' labels draw it, on one
// line cut short, wrapped in a narrow box and in one with no room at all, with a picture for every icon, set
// against either side or centred, which wrap apart. Its plain text is wrapped as a text block too.

#include "game/ui/text/markup.h"
#include "display/text/bitmap_font.h"
#include "display/text/text_block.h"
#include "display/texture.h"
#include "game/ui/text/special_text_renderer.h"
#include "support/display/stage_fixture.h"

using namespace velmora;

namespace {

Ref<Texture> icon(const std::string&) {
    static const Ref<Texture> picture = Texture::fromColor(20, 20, 0xFFFFFFFF);
    return picture;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Ref<BitmapFont> font = test::makeBlockFont();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const SpecialCharData parsed = SpecialCharData::parse(text);
    SpecialCharData::parse(parsed.plainText);
    markupToHtml(text);
    markupToHtml(text, true);
    const auto renderer = make<SpecialTextRenderer>(icon);
    for (const TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
        for (const TextBox& box : {TextBox{}, TextBox{{60}}, TextBox{{60}, true}, TextBox{{0}, true}})
            renderer->layOut(text, {.font = font, .align = align}, box);
        const auto block = make<BitmapText>(BitmapTextFormat{.font = font, .align = align}, parsed.plainText);
        block->setWordWrap(true);
        block->setMaxWidth(60);
        block->textSize();
        block->dispose();
    }
    renderer->dispose();
    Object::freeUnreferenced();
    return 0;
}
