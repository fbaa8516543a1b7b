#include "display/text/bitmap_font.h"
#include "display/text/text_block.h"
#include "display/texture.h"
#include "support/display/stage_fixture.h"

namespace velmora::test {
namespace {

TEST(BitmapFonts, GlyphsAreCutFromATrimmedScaledRegionOfAnAtlas) {
    auto atlas = make<Bitmap>(64, 64);
    atlas->fillRect({20, 10, 4, 4}, 0xFF123456);
    // The page lost two pixels on the left and the top, so its pixel (2, 2) is the atlas's (20, 10).
    auto page = Texture::fromBitmap(atlas, 2)->subTexture({10, 5, 8, 8}, Rect{-1, -1, 10, 10});
    auto font = make<BitmapFont>(page, R"(<font><info size="-32"/><common lineHeight="40" base="30"/>
        <chars><char id="1046" x="0" y="0" width="6" height="6" xadvance="8"/></chars></font>)");

    const Glyph& glyph = *font->glyph(U'Ж');
    EXPECT_EQ(glyph.texture->pixelAt({0.5, 0.5}), 0u);
    EXPECT_EQ(glyph.texture->pixelAt({1, 1}), 0xFF123456);
    EXPECT_EQ(glyph.xAdvance, 4);
    EXPECT_TRUE(font->hasGlyphs("Ж\nЖ"));
    EXPECT_FALSE(font->hasGlyphs("Жa"));
    font->copy()->setLineHeight(5);
    EXPECT_EQ(font->lineHeight(), 20);
}

TEST(BitmapFonts, ABadDescriptionIsAnError) {
    for (const char* xml : {"", "<font><info", "<html/>", R"(<font><info size="nan"/></font>)",
                            R"(<font><info size="9"/><common lineHeight="9"/></font>)"})
        EXPECT_THROW(make<BitmapFont>(Texture::fromColor(4, 4, 0), xml), GraphicsError) << xml;
}

TEST(TextLayout, WrapsAndMeasures) {
    const struct {
        const char* text;
        Point size;
    } cases[] = {
        {"", {0, 0}},          {"AV", {18, 20}},       {"abcde", {50, 20}}, {"ab   cde", {30, 40}},
        {"abcdefg", {50, 40}}, {"a\r\nb\n", {10, 60}}, {"aЖb", {20, 20}},
    };
    auto block = make<BitmapText>(BitmapTextFormat{makeBlockFont()});
    block->setWordWrap(true);
    block->setMaxWidth(50);
    for (const auto& [text, size] : cases) {
        block->setText(text);
        EXPECT_EQ(block->textSize(), size) << text;
    }
}

// A last word is not left alone on its line while narrower lines, as many, can give it company.
TEST(TextLayout, ALastWordTakesCompanyFromTheLineBefore) {
    const struct {
        const char* text;
        Point size;
        const char* why;
    } cases[] = {
        {"aa bb cc dd", {50, 40}, "narrower lines of the same count: aa bb / cc dd"},
        {"aaaa bb ccccc",
         {80, 40},
         "the narrowest lines break alike: the first gives its last word, aaaa / bb ccccc"},
        {"aaaa bb cccccccc", {80, 40}, "the last line cannot hold bb too: aaaa bb / cccccccc"},
        {"aaaaaaa b", {70, 40}, "no narrower two lines hold it: the breaks stay"},
        {"abcdefghij", {80, 40}, "a word broken where it has no blank is no lone word"},
        {"aa bb cc\ndd", {80, 40}, "a line of its own by a line break"},
    };
    auto block = make<BitmapText>(BitmapTextFormat{makeBlockFont()});
    block->setWordWrap(true);
    block->setMaxWidth(80);
    for (const auto& [text, size, why] : cases) {
        block->setText(text);
        EXPECT_EQ(block->textSize(), size) << text << ": " << why;
    }

    // Set against a side, lines keep their measure and give the last word only what it needs; centred, they
    // balance, and so they do where the last word had company already.
    const struct {
        const char* text;
        TextAlign align;
        double width;
    } sides[] = {
        {"aa bb cc dd ee ff", TextAlign::Left, 110},
        {"aa bb cc dd ee ff", TextAlign::Center, 80},
        {"a a a a a a a a a", TextAlign::Left, 130},
        {"a a a a a a a a a", TextAlign::Center, 90},
    };
    for (const auto& [text, align, width] : sides) {
        auto sided = make<BitmapText>(BitmapTextFormat{.font = makeBlockFont(), .align = align});
        sided->setWordWrap(true);
        sided->setMaxWidth(140);
        sided->setText(text);
        EXPECT_EQ(sided->textSize(), (Point{width, 40})) << text << " " << int(align);
    }
}

TEST(TextLayout, TruncatesOnlyWhatDoesNotFit) {
    auto block = make<BitmapText>(BitmapTextFormat{.font = makeBlockFont(), .size = 10}, "abcdefgh");
    block->setTruncationText("...");
    block->setMaxWidth(40);
    EXPECT_FALSE(block->isTruncated());
    block->setMaxWidth(33);
    EXPECT_TRUE(block->isTruncated());
    EXPECT_EQ(block->width(), 30);
}

TEST(TextLayout, CaretsFollowAlignedLines) {
    auto block =
        make<BitmapText>(BitmapTextFormat{.font = makeBlockFont(), .align = TextAlign::Right}, "ab\ncde");
    block->setBoxWidth(100);
    EXPECT_EQ(block->caretPosition(2), (Point{100, 0}));
    EXPECT_EQ(block->caretPosition(4), (Point{80, 20}));
    EXPECT_EQ(block->caretIndexAt({86, 25}), 5);
    EXPECT_EQ(block->caretIndexAt({500, 500}), 6);
}

} // namespace
} // namespace velmora::test
