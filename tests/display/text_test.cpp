#include "base/strings.h"
#include "display/bitmap.h"
#include "display/render/draw_list.h"
#include "display/render/painter.h"
#include "display/text/bitmap_font.h"
#include "display/text/text_block.h"
#include "display/text/text_runs.h"
#include "display/texture.h"
#include "support/display/stage_fixture.h"

#include <algorithm>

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

    // Cut short, an Arabic letter kept may take its wider final form, and the cut moves back to fit.
    for (const bool bold : {false, true})
        for (double room = 40; room < 200; ++room) {
            const auto arabic =
                make<SystemText>(SystemTextFormat{.size = 25, .bold = bold}, "مرحبا بيت بِسْمِ اللَّهِ");
            arabic->setTruncationText("…");
            arabic->setMaxWidth(room);
            EXPECT_LE(arabic->width(), room) << room;
        }
}

// A run is one direction, one script and one font, and never parts a symbol: an accent stays with its letter
// and a skin tone with its hand, though their fonts would differ. Spaces go with the letters before them, and
// digits after Hebrew are embedded a level up, as they read from the left.
TEST(TextRuns, SplitATextByDirectionScriptAndFont) {
    // Where a run begins and ends, its level and its font.
    using Run = std::tuple<std::size_t, std::size_t, int, int>;
    const struct {
        std::u32string text;
        std::vector<Run> runs;
    } cases[] = {
        {U"Hi there", {{0, 8, 0, 0}}},
        {U"Hi שלום 9", {{0, 3, 0, 0}, {3, 8, 1, 0}, {8, 9, 2, 0}}},
        {U"שלום مرحبا", {{0, 5, 1, 0}, {5, 10, 1, 0}}},
        {U"ok 👍🏽!", {{0, 3, 0, 0}, {3, 5, 0, 1}, {5, 6, 0, 0}}},
        {U"é⃝x", {{0, 3, 0, 2}, {3, 4, 0, 0}}},
        {U"Hi мир", {{0, 3, 0, 0}, {3, 6, 0, 0}}},
    };
    // Pictographs are in one font; a symbol with the enclosing circle in another.
    const auto faceOf = [](std::u32string_view symbol) {
        return symbol.find(U'⃝') != symbol.npos ? 2 : symbol.front() >= 0x1F000 ? 1 : 0;
    };
    for (const auto& [text, expected] : cases) {
        std::vector<Run> runs;
        for (const TextRun& run : splitRuns(text, bidiLevels(text), [&](std::size_t begin, std::size_t end) {
                 return faceOf(std::u32string_view(text).substr(begin, end - begin));
             }))
            runs.emplace_back(run.begin, run.end, run.level, run.face);
        EXPECT_EQ(runs, expected) << encodeUtf8(text);
    }
    // Hebrew first makes the paragraph one written from the right, in which Latin is embedded a level up.
    EXPECT_EQ(bidiLevels(U"שלום ok"), (std::vector<std::uint8_t>{1, 1, 1, 1, 1, 2, 2}));
    EXPECT_TRUE(bidiLevels(U"ok, мир").empty());
}

// A sequence of pictographs is one glyph wide, and no caret stands inside it but at its end. A word written
// from the right is turned round: the caret before its first letter stands on its right.
TEST(TextLayout, CaretsStepOverSequencesAndFollowAWordWrittenFromTheRight) {
    const SystemTextFormat format{.size = 30};
    for (const char* sequence : {"👨‍👩‍👧‍👦", "👍🏽", "🇫🇷"}) {
        const int length = int(decodeUtf8(sequence).size());
        const auto text = make<SystemText>(format, std::string("x") + sequence + "y");
        const double pictograph = text->caretPosition(1 + length).x - text->caretPosition(1).x;
        EXPECT_GT(pictograph, 30) << sequence;
        EXPECT_LT(pictograph, 45) << sequence;
        for (int inside = 2; inside <= length; ++inside)
            EXPECT_EQ(text->caretPosition(inside).x, text->caretPosition(1 + length).x) << sequence;
        EXPECT_EQ(text->caretIndexAt({text->caretPosition(1 + length).x + 1, 10}), 1 + length) << sequence;
    }

    // "ab שלום": the Hebrew word's first letter stands at the line's right end, its last just after "ab ".
    const auto mixed = make<SystemText>(format, "ab שלום");
    const double latin = make<SystemText>(format, "ab ")->width();
    EXPECT_EQ(mixed->caretPosition(3).x, mixed->width());
    EXPECT_NEAR(mixed->caretPosition(7).x, latin, 0.01);
    for (int letter = 3; letter < 6; ++letter)
        EXPECT_GT(mixed->caretPosition(letter).x, mixed->caretPosition(letter + 1).x) << letter;
    EXPECT_EQ(mixed->caretIndexAt({mixed->width() - 1, 10}), 3);
    EXPECT_EQ(mixed->caretIndexAt({latin + 1, 10}), 7);
}

// A selection is drawn behind whole symbols, and a word written from the right takes its own box where it
// stands, not where it is read.
TEST(TextLayout, ARangeIsBoxedWhereItsSymbolsStand) {
    const SystemTextFormat format{.size = 30};
    const auto emoji = make<SystemText>(format, "x👍🏽y");
    const double height = emoji->lineHeight();
    EXPECT_EQ(emoji->rangeBounds(1, 3),
              (std::vector<Rect>{{emoji->caretPosition(1).x, 0,
                                  emoji->caretPosition(3).x - emoji->caretPosition(1).x, height}}));

    // "b ש" of "ab שלום": "b " after "a", and the Hebrew word's first letter at the line's right end.
    const auto mixed = make<SystemText>(format, "ab שלום");
    const std::vector<Rect> boxes = mixed->rangeBounds(1, 4);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NEAR(boxes[0].x, mixed->caretPosition(1).x, 0.01);
    EXPECT_NEAR(boxes[0].right(), make<SystemText>(format, "ab ")->width(), 0.01);
    EXPECT_NEAR(boxes[1].x, mixed->caretPosition(4).x, 0.01);
    EXPECT_NEAR(boxes[1].right(), mixed->width(), 0.01);

    // Over a line break, a box on each line.
    const auto lines = make<SystemText>(format, "one\ntwo");
    EXPECT_EQ(lines->rangeBounds(1, 6).size(), 2u);
    EXPECT_EQ(lines->rangeBounds(1, 6)[1].y, height);
}

/// The picture that a text draws itself in, at a pixel a unit; the text keeps it.
const Bitmap* pictureOf(SystemText& text) {
    Painter painter;
    const DrawList& drawn = painter.paint(text, 64, 64, Matrix());
    const auto call = std::ranges::find_if(drawn.calls, [](const DrawCall& each) { return each.texture; });
    return call == drawn.calls.end() ? nullptr : call->texture->bitmap();
}

// A ligature's width is shared among its letters in the order in which they are read, so that a caret stands
// between them, a click finds it and a letter is selected alone; its glyph is drawn once, where the
// ligature's own character would draw it: Roboto's "ffi" and lam-alef, each alone and in a line read the
// other way.
TEST(TextLayout, CaretsStandBetweenTheLettersOfALigature) {
    const SystemTextFormat format{.size = 30};
    const struct {
        std::string text;
        /// Where the ligature's letters begin, and how many there are.
        int first, letters;
        /// The text with the ligature's own character in its place.
        std::string single;
    } cases[] = {
        {"office", 1, 3, "o\uFB03ce"},
        {"لا شكرا", 0, 2, "\uFEFB شكرا"},
        {"ab لا cd", 3, 2, "ab \uFEFB cd"},
        {"שלום office", 6, 3, "שלום o\uFB03ce"},
    };
    for (const auto& [characters, first, letters, single] : cases) {
        const auto text = make<SystemText>(format, characters);
        // Each letter runs from the caret before it, on the side read first, by its share of the width.
        const double share = text->caretPosition(first + 1).x - text->caretPosition(first).x;
        EXPECT_GT(std::abs(share), 3) << characters;
        for (int index = first; index < first + letters; ++index) {
            const double x = text->caretPosition(index).x;
            EXPECT_NEAR(x, text->caretPosition(first).x + (index - first) * share, 0.01)
                << characters << " " << index;
            EXPECT_EQ(text->caretIndexAt({x + share / 4, 10}), index) << characters << " " << index;
            const std::vector<Rect> letter = text->rangeBounds(index, index + 1);
            ASSERT_EQ(letter.size(), 1u) << characters << " " << index;
            EXPECT_NEAR(letter[0].x, std::min(x, x + share), 0.01) << characters << " " << index;
            EXPECT_NEAR(letter[0].width, std::abs(share), 0.01) << characters << " " << index;
        }
        const auto drawn = make<SystemText>(format, single);
        const Bitmap* picture = pictureOf(*text);
        const Bitmap* singlePicture = pictureOf(*drawn);
        ASSERT_TRUE(picture && singlePicture) << characters;
        EXPECT_TRUE(picture->width() == singlePicture->width() &&
                    std::ranges::equal(picture->bytes(), singlePicture->bytes()))
            << characters;
    }
    // Wrapped too narrow for the ligature, the word takes it down whole.
    const auto wrapped = make<SystemText>(format, "office");
    wrapped->setWordWrap(true);
    wrapped->setMaxWidth(make<SystemText>(format, "office")->caretPosition(3).x + 1);
    EXPECT_EQ(wrapped->caretPosition(1), (Point{0, wrapped->lineHeight()}));
    for (int inside = 2; inside < 4; ++inside)
        EXPECT_EQ(wrapped->caretPosition(inside).y, wrapped->lineHeight()) << inside;
}

// A symbol wider than the whole width keeps to a line of its own, whether what follows its first character
// takes no room or is drawn in glyphs of its own: an old Korean syllable of three letters that no font here
// joins, and the Arabic number sign with the digit that it stands before.
TEST(TextLayout, ASymbolWiderThanTheLineStaysWhole) {
    for (const char* symbol :
         {"👨‍👩‍👧‍👦", "e\u0301", "x\u200D", "\u1100\u1161\u11A8", "\u06001"}) {
        const auto text = make<SystemText>(SystemTextFormat{.size = 30}, std::string(symbol) + symbol);
        text->setWordWrap(true);
        text->setMaxWidth(5);
        const int length = int(decodeUtf8(symbol).size());
        EXPECT_EQ(text->textSize().y, 2 * text->lineHeight()) << symbol;
        for (int inside = 1; inside < length; ++inside)
            EXPECT_EQ(text->caretPosition(inside).y, 0) << symbol;
        EXPECT_EQ(text->caretPosition(length), (Point{0, text->lineHeight()})) << symbol;
    }
    // A symbol that would not fit after a word goes down whole, though its first character would.
    for (const char* symbol : {"\u06001", "\u0600\uFFFD"}) {
        const auto text = make<SystemText>(SystemTextFormat{.size = 30}, std::string("ab ") + symbol);
        text->setWordWrap(true);
        const std::u32string first = U"ab " + decodeUtf8(symbol).substr(0, 1);
        text->setMaxWidth(make<SystemText>(SystemTextFormat{.size = 30}, encodeUtf8(first))->width() + 1);
        EXPECT_EQ(text->caretPosition(3), (Point{0, text->lineHeight()})) << symbol;
    }
}

std::string repeated(std::string_view text, int times) {
    std::string repeats;
    for (int i = 0; i < times; ++i)
        repeats += text;
    return repeats;
}

int inkOf(const Bitmap& picture) {
    int ink = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ink += alphaOf(picture.pixel(x, y)) > 0;
    return ink;
}

// Texts that no one types but anyone may send: a huge size, ten thousand joiners, a broken surrogate and
// characters that no font has. Each is laid out in order and drawn within the picture's bound.
TEST(TextLayout, TextsBeyondAnyPlayersTypingLayOutAndDraw) {
    const std::string joiners = "a" + repeated("\u200D", 10'000) + "b";
    const struct {
        std::string text;
        double size;
    } cases[] = {
        {"Ag👍 שלום", 1e6},
        {"Ag", 1e15},
        {joiners, 20},
        {"👨" + repeated("\u200D👩", 5'000), 20},
        // A surrogate, alone or paired, is no character in UTF-8: each stands for one that is broken.
        {"ab\xED\xA0\x80\xED\xA0\xBD\xED\xB8\x80", 20},
        // No font here has these: unassigned, private and a letter of a script that no installed font covers.
        {"a\u0378\uE000\U0001E900b", 20},
    };
    for (const auto& [text, size] : cases) {
        const auto block = make<SystemText>(SystemTextFormat{.size = size}, text);
        block->setWordWrap(true);
        block->setMaxWidth(1);
        const int length = int(decodeUtf8(text).size());
        EXPECT_GT(block->textSize().x, 0) << size;
        for (int index = 1; index <= length; index += 1 + length / 100)
            EXPECT_GE(block->caretPosition(index).y, block->caretPosition(index - 1).y) << index;
        const Bitmap* picture = pictureOf(*block);
        ASSERT_TRUE(picture) << size;
        EXPECT_LE(std::max(picture->width(), picture->height()), SystemText::MAX_PICTURE_SIDE + 1) << size;
        EXPECT_GT(inkOf(*picture), 0) << size;
    }
    // The joiners take no room, and no caret stands among them but at their end.
    const auto joined = make<SystemText>(SystemTextFormat{.size = 20}, joiners);
    EXPECT_NEAR(joined->textSize().x, make<SystemText>(SystemTextFormat{.size = 20}, "ab")->textSize().x,
                0.01);
    EXPECT_EQ(joined->caretPosition(5'000), joined->caretPosition(10'001));
    EXPECT_EQ(make<SystemText>(SystemTextFormat{}, "ab\xED\xA0\x80")->textSize(),
              make<SystemText>(SystemTextFormat{}, "ab\uFFFD")->textSize());
    // Shaped from code points, a lone surrogate counts as one character too.
    EXPECT_EQ(SystemFont::get(false, false).shape(U"\xD800שa").levels.size(), 3u);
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
