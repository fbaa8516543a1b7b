#include "base/strings.h"
#include "display/bitmap.h"
#include "display/filters.h"
#include "display/image.h"
#include "display/render/painter.h"
#include "display/render/renderer.h"
#include "display/screen.h"
#include "display/stage.h"
#include "display/text/system_font.h"
#include "display/text/text_block.h"
#include "display/texture_page.h"
#include "support/base/temp_dir.h"
#include "support/display/stage_fixture.h"

#include <gmock/gmock.h>

#include <GLES3/gl3.h>

#include <fstream>
#include <random>

namespace velmora::test {
namespace {

constexpr Color RED = 0xFF0000, GREEN = 0x00FF00, BLUE = 0x0000FF, BLACK = 0, WHITE = 0xFFFFFF;
constexpr std::uint32_t OPAQUE = 0xFF000000;

bool isNear(Color a, Color b) {
    return std::abs(redOf(a) - redOf(b)) <= 4 && std::abs(greenOf(a) - greenOf(b)) <= 4 &&
           std::abs(blueOf(a) - blueOf(b)) <= 4;
}

int countPixels(const Bitmap& bitmap, const Rect& area, Color color) {
    int count = 0;
    for (int y = int(area.y); y < area.bottom(); ++y)
        for (int x = int(area.x); x < area.right(); ++x)
            count += isNear(bitmap.pixel(x, y), color);
    return count;
}

/// The picture as the bytes of a PNG file.
std::vector<std::uint8_t> pngOf(const Bitmap& bitmap) {
    // A folder of its own, not the gallery's, whose pictures are there to be looked at.
    const TempDir folder;
    const std::string path = folder.path() + "/picture.png";
    bitmap.savePng(path);
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

/// Red, 12 square, around a green middle of 4, in an atlas that is blue elsewhere.
Ref<Texture> framedTexture() {
    auto atlas = make<Bitmap>(32, 32, OPAQUE | BLUE);
    atlas->fillRect({8, 8, 12, 12}, OPAQUE | RED);
    atlas->fillRect({12, 12, 4, 4}, OPAQUE | GREEN);
    return Texture::fromBitmap(atlas)->subTexture({8, 8, 12, 12});
}

/// A black stage of 200 by 200 pixels.
class Rendering : public StageTest {
protected:
    struct Probe {
        int x, y;
        Color color;
    };

    Rendering() {
        stage().setViewport(200, 200);
        stage().setStageSize(200, 200);
    }

    static Quad* addQuad(Sprite& parent, const Rect& rect, Color color) {
        auto* quad = parent.add<Quad>(rect.width, rect.height, color);
        quad->setPosition(rect.topLeft());
        return quad;
    }

    static void expectPixels(std::initializer_list<Probe> probes) {
        const auto shown = picture();
        for (const auto& [x, y, color] : probes)
            EXPECT_TRUE(isNear(shown->pixel(x, y), color))
                << testing::Message() << "at " << x << ", " << y << ": " << std::hex << shown->pixel(x, y)
                << ", not " << color;
    }

    Sprite& group = *stage().add<Sprite>();
};

TEST_F(Rendering, NestedTransformsAndAlphaMultiply) {
    group.setPosition(100, 50);
    group.setRotation(PI / 2);
    group.setAlpha(0.5);
    auto* inner = group.add<Sprite>();
    inner->setScale(2);
    addQuad(*inner, {10, 0, 20, 10}, RED)->setAlpha(0.5);
    expectPixels(
        {{81, 71, 0x400000}, {98, 108, 0x400000}, {102, 90, BLACK}, {90, 68, BLACK}, {90, 112, BLACK}});
}

TEST_F(Rendering, BlendModesAreInheritedAndCanBeRegistered) {
    BlendMode::registerMode("overlay", BlendFactor::DestinationColor, BlendFactor::DestinationAlpha);
    stage().setColor(0x804020);
    group.setBlendMode(BlendMode::ADD);
    addQuad(group, {0, 0, 10, 10}, 0x404040);
    addQuad(group, {10, 0, 10, 10}, 0x404040)->setBlendMode(BlendMode::NORMAL);
    addQuad(group, {20, 0, 10, 10}, 0x808080)->setBlendMode(BlendMode::MULTIPLY);
    addQuad(group, {30, 0, 10, 10}, 0x808080)->setBlendMode(*BlendMode::find("overlay"));
    expectPixels({{5, 5, 0xC08060}, {15, 5, 0x404040}, {25, 5, 0x402010}, {35, 5, 0xC06030}});
}

TEST_F(Rendering, ColorMatricesApplyInnermostFirstAndToStraightColors) {
    group.setFilter(ColorMatrixFilter::brightness(0.2));
    addQuad(group, {0, 0, 10, 10}, RED)->setFilter(ColorMatrixFilter::saturation(-1));
    addQuad(group, {10, 0, 10, 10}, BLACK)->setAlpha(0.5);
    addQuad(group, {20, 0, 10, 10}, WHITE)
        ->setFilter(make<ColorMatrixFilter>(ColorMatrix::multiplier(0, 0.5, 0)));
    addQuad(stage(), {30, 0, 10, 10}, RED);
    expectPixels({{5, 5, 0x7F7F7F}, {15, 5, 0x1A1A1A}, {25, 5, 0x33B333}, {35, 5, RED}});
}

TEST_F(Rendering, ClipRectanglesNestAndFollowTheViewport) {
    stage().setStageSize(100, 100);
    group.setClipRect(Rect{10, 10, 40, 20});
    auto* inner = group.add<Sprite>();
    inner->setX(20);
    inner->setClipRect(Rect{0, 0, 80, 80});
    addQuad(*inner, {-50, 0, 200, 100}, RED);
    addQuad(stage(), {0, 90, 10, 10}, GREEN);
    expectPixels({{40, 20, RED},
                  {99, 59, RED},
                  {39, 30, BLACK},
                  {100, 30, BLACK},
                  {50, 19, BLACK},
                  {50, 60, BLACK},
                  {5, 195, GREEN}});
}

TEST_F(Rendering, SlicesKeepTheirEndsAndTilesRepeat) {
    group.add<Scale9Image>(Scale9Textures{framedTexture(), {4, 4, 4, 4}})->setSize(100, 50);
    auto* bar = group.add<Scale3Image>(Scale3Textures{framedTexture(), 4, 4});
    bar->setY(60);
    bar->setSize(100, 24);
    auto* tiles = group.add<TiledImage>(framedTexture());
    tiles->setY(100);
    tiles->setSize(30, 12);
    expectPixels({{3, 25, RED},
                  {4, 4, GREEN},
                  {95, 45, GREEN},
                  {96, 25, RED},
                  {99, 49, RED},
                  {100, 25, BLACK},
                  {6, 72, RED},
                  {8, 72, GREEN},
                  {91, 72, GREEN},
                  {93, 72, RED},
                  {17, 105, GREEN},
                  {11, 105, RED},
                  {12, 105, RED},
                  {29, 105, GREEN},
                  {30, 105, BLACK}});
}

TEST_F(Rendering, TrimmedTintedRoundAndDroppedTextures) {
    auto white = Texture::fromColor(40, 40, OPAQUE | WHITE);
    group.add<Image>(white->subTexture({0, 0, 10, 10}, Rect{-5, -5, 20, 20}))->setColor(GREEN);
    group.add<RoundImage>(white)->setX(50);
    expectPixels(
        {{4, 4, BLACK}, {5, 5, GREEN}, {14, 14, GREEN}, {15, 15, BLACK}, {52, 2, BLACK}, {70, 2, WHITE}});
    white->dispose();
    expectPixels({{10, 10, BLACK}, {70, 20, BLACK}});
}

TEST_F(Rendering, AShadowLiesBehindTheWholeSubtreeInsideItsClip) {
    stage().setColor(WHITE);
    group.setClipRect(Rect{0, 0, 200, 75});
    auto* pair = group.add<Sprite>();
    addQuad(*pair, {20, 20, 20, 50}, RED);
    addQuad(*pair, {20, 30, 60, 10}, GREEN);
    pair->setFilter(make<DropShadowFilter>(10, PI / 2, BLACK, 0.5, 0, 1));
    expectPixels({{30, 45, RED},
                  {60, 35, GREEN},
                  {60, 45, 0x808080},
                  {30, 72, 0x808080},
                  {30, 77, WHITE},
                  {60, 25, WHITE}});
}

TEST_F(Rendering, BlurAndGlowSpreadBeyondTheObjectAndNest) {
    addQuad(group, {20, 20, 40, 40}, WHITE)->setFilter(make<BlurFilter>(9, 0));
    addQuad(group, {120, 20, 40, 40}, RED)->setFilter(make<GlowFilter>(GREEN, 4, 4));
    group.setFilter(make<RoundMaskFilter>(100, 40, 500));
    expectPixels({{40, 40, WHITE},
                  {40, 19, BLACK},
                  {5, 40, BLACK},
                  {121, 40, RED},
                  {118, 40, GREEN},
                  {100, 40, BLACK}});
    const auto shown = picture();
    EXPECT_NEAR(redOf(shown->pixel(19, 40)) + redOf(shown->pixel(20, 40)), 255, 4);
    EXPECT_THAT(redOf(shown->pixel(17, 40)), testing::AllOf(testing::Gt(30), testing::Lt(100)));
}

// A part of a blurred object that moved less than the filter's steadiness since it was last drawn is drawn
// there again, so that nothing changes; once it moved further, it is drawn where it is.
TEST_F(Rendering, ABlurHoldsStillWhatMovedLessThanItHides) {
    auto* field = group.add<Sprite>();
    addQuad(*field, {20, 20, 100, 100}, BLUE);
    Quad* part = addQuad(*field, {50, 50, 20, 20}, WHITE);
    auto blur = make<BlurFilter>(1, 1, 0.5);
    blur->steadyWithin = 1;
    field->setFilter(blur);
    Painter painter;
    DrawList last = painter.paint(stage());
    struct Step {
        double x;
        bool drawn;
    };
    for (const auto& [x, drawn] :
         {Step{50.6, false}, {50.9, false}, {51.2, true}, {51.5, false}, {50.1, true}}) {
        part->setX(x);
        const DrawList& list = painter.paint(stage());
        EXPECT_EQ(!changedAreas(last, list).empty(), drawn) << "at " << x;
        last = list;
    }
}

TEST_F(Rendering, FadesMasksAndShadersWorkInTheObjectsSpace) {
    auto fade = make<AlphaGradientFilter>(Direction::Horizontal);
    fade->first = {.width = 41};
    fade->second.alpha = 1;
    addQuad(group, {50, 0, 100, 10}, WHITE)->setFilter(fade);
    addQuad(group, {50, 20, 40, 40}, WHITE)->setFilter(make<RoundMaskFilter>(20, 20, 20));
    expectPixels({{70, 5, 0x404040}, {149, 5, WHITE}, {52, 22, BLACK}, {70, 22, WHITE}});

    group.setFilter(make<ShaderFilter>("not a shader"));
    EXPECT_THROW(picture(), GraphicsError);
}

TEST_F(Rendering, BitmapTextIsPlacedTintedAndSnapped) {
    auto* text = group.add<BitmapText>(BitmapTextFormat{.font = makeBlockFont(), .color = GREEN}, "a b\nc");
    text->setPosition(10.4, 10.4);
    expectPixels({{10, 15, BLACK},
                  {11, 10, GREEN},
                  {18, 25, GREEN},
                  {25, 15, BLACK},
                  {31, 15, GREEN},
                  {15, 27, BLACK},
                  {15, 30, GREEN}});
}

TEST_F(Rendering, SystemTextDrawsLatinAndCyrillicInTheirTagsColors) {
    auto* text = group.add<SystemText>(SystemTextFormat{.size = 36, .bold = true},
                                       "Hero &lt;\n<font color='#FF0000'>Жжж</font>\nЭээ");
    text->setColorTags(true);
    const double line = text->lineHeight();
    const auto shown = picture();
    EXPECT_GT(countPixels(*shown, {0, 0, 200, line}, WHITE), 200);
    EXPECT_GT(countPixels(*shown, {0, line, 200, line}, RED), 200);
    EXPECT_GT(countPixels(*shown, {0, 2 * line, 200, line}, WHITE), 200);
    // Stand-in boxes for missing glyphs would all be equally wide.
    EXPECT_GT(make<SystemText>(SystemTextFormat{}, "Ж")->width(),
              1.5 * make<SystemText>(SystemTextFormat{}, "г")->width());
    const Rect beyond = Rect::fromEdges(std::ceil(text->width()) + 1, 0, 200, 200);
    EXPECT_EQ(countPixels(*shown, beyond, BLACK), beyond.width * beyond.height);
}

/// How many pixels of an area are clearly coloured, neither grey nor dark.
int countColored(const Bitmap& bitmap, const Rect& area) {
    int count = 0;
    for (int y = int(area.y); y < area.bottom(); ++y)
        for (int x = int(area.x); x < area.right(); ++x) {
            const Color color = bitmap.pixel(x, y);
            const auto [low, high] = std::minmax({redOf(color), greenOf(color), blueOf(color)});
            count += high > 96 && high - low > 64;
        }
    return count;
}

// Each character takes the first of the machine's fonts that has it, in the order that the system ranks them
// for the game's sans-serif, except that a pictograph, or a character that asks for its picture, takes the
// colour font first. What no font has falls to the first font's box.
TEST(SystemFont, ChoosesTheFontOfEachCharacter) {
    const struct {
        char32_t character;
        std::string family;
    } cases[] = {
        {U'A', "Roboto"},
        {U'Ж', "Roboto"},
        {U'★', "DejaVu Sans"},
        {U'▶', "DejaVu Sans"},
        {U'ა', "DejaVu Sans"},
        {U'Ա', "DejaVu Sans"},
        {U'א', "DejaVu Sans"},
        {U'👍', "Noto Color Emoji"},
        // A text font has a plain smiley too.
        {U'😀', "Noto Color Emoji"},
        {U'❤', "DejaVu Sans"},
        {U'❤' | SystemFont::AS_PICTURE, "Noto Color Emoji"},
        {U'A' | SystemFont::AS_PICTURE, "Roboto"},
        {U'中', "Roboto"},
    };
    SystemFont& font = SystemFont::get(false, false);
    for (const auto& [character, family] : cases)
        EXPECT_EQ(font.familyOf(character), family) << std::hex << std::uint32_t(character);
    std::u32string hearts = U"❤\uFE0F ❤";
    SystemFont::markPictures(hearts);
    EXPECT_EQ(hearts, (std::u32string{U'❤' | SystemFont::AS_PICTURE, 0xFE0F, U' ', U'❤'}));
}

// A skin tone after a hand, a family of figures joined by U+200D, a flag's two letters and a keycap were
// drawn as their parts, side by side. The colour font draws each as one picture, of one pictograph's width.
TEST(SystemFont, ShapesAPictographSequenceAsOneGlyph) {
    SystemFont& font = SystemFont::get(false, false);
    for (const char* sequence : {"👍🏽", "👨‍👩‍👧‍👦", "🇫🇷", "1️⃣", "🏳️‍🌈"}) {
        std::u32string text = decodeUtf8(sequence);
        SystemFont::markPictures(text);
        const SystemFont::ShapedText shaped = font.shape(text);
        ASSERT_EQ(shaped.glyphs.size(), 1u) << sequence;
        EXPECT_EQ(shaped.glyphs[0].cluster, 0u) << sequence;
        EXPECT_THAT(shaped.glyphs[0].advance, testing::AllOf(testing::Gt(1), testing::Lt(1.5))) << sequence;
    }
}

// Hebrew and Arabic were drawn from the left, and Arabic letters apart, each in the form it has alone. Now a
// word's glyphs run from its last letter on the left to its first on the right, and the letters of an Arabic
// word take the forms that join them.
TEST(SystemFont, ShapesAWordWrittenFromTheRightJoinedAndTurnedRound) {
    SystemFont& font = SystemFont::get(false, false);
    const auto clustersOf = [](const SystemFont::ShapedText& shaped) {
        std::vector<std::uint32_t> clusters;
        for (const SystemFont::Glyph& glyph : shaped.glyphs)
            clusters.push_back(glyph.cluster);
        return clusters;
    };
    const SystemFont::ShapedText hebrew = font.shape(U"שלום");
    EXPECT_EQ(hebrew.levels, std::vector<std::uint8_t>(4, 1));
    EXPECT_EQ(clustersOf(hebrew), (std::vector<std::uint32_t>{3, 2, 1, 0}));

    const std::u32string word = U"بيت";
    const SystemFont::ShapedText arabic = font.shape(word);
    EXPECT_EQ(arabic.levels, std::vector<std::uint8_t>(3, 1));
    ASSERT_EQ(clustersOf(arabic), (std::vector<std::uint32_t>{2, 1, 0}));
    for (const SystemFont::Glyph& glyph : arabic.glyphs)
        EXPECT_NE(glyph.id, font.shape(word.substr(glyph.cluster, 1)).glyphs.at(0).id) << glyph.cluster;
    EXPECT_TRUE(font.shape(U"Hi there").levels.empty());
}

// A zoom over a pictograph drew it at each size that it passed, and the count of glyphs kept every one of
// these, some 40 MB. What they keep is bounded by its bytes too.
TEST(SystemFont, KeepsTheGlyphsThatItDrewWithinABoundOfBytes) {
    SystemFont& font = SystemFont::get(false, false);
    const SystemFont::Glyph thumb = font.shape(U"👍").glyphs.at(0);
    Bitmap target(8, 8);
    for (int size = 100; size < 500; size += 4)
        font.draw(target, thumb, {0, 0}, size, WHITE);
    EXPECT_GT(font.picturesKept(), 0u);
    EXPECT_LE(font.pictureBytesKept(), SystemFont::MAX_PICTURE_BYTES);
}

// The colour font has one size of pictures, which are scaled to fill the text's line, beside letters of the
// text's own colour.
TEST_F(Rendering, SystemTextDrawsPictographsInTheirOwnColorsScaledToTheLine) {
    constexpr double SIZE = 36;
    auto* text = group.add<SystemText>(SystemTextFormat{.size = SIZE, .color = WHITE}, "Hi 👍🔥\nHi ❤️ ❤");
    text->setPosition(4, 4);
    const double line = text->lineHeight();
    const auto shown = picture();
    const double letters = make<SystemText>(SystemTextFormat{.size = SIZE}, "Hi ")->width();
    const double pictures = make<SystemText>(SystemTextFormat{.size = SIZE}, "👍🔥")->width();
    EXPECT_GT(pictures, 2 * SIZE);
    EXPECT_LT(pictures, 3 * SIZE);
    EXPECT_EQ(countColored(*shown, {0, 0, 4 + letters, 200}), 0);
    EXPECT_GT(countColored(*shown, {4 + letters, 4, pictures, line}), 0.4 * pictures * line);
    // The heart that asks for its picture is red; the one that does not is the text's. Nothing coloured
    // reaches out of its line, above the text or below the fire.
    EXPECT_EQ(countColored(*shown, {0, 0, 200, 4}), 0);
    const double heart = make<SystemText>(SystemTextFormat{.size = SIZE}, "❤️")->width();
    EXPECT_GT(countColored(*shown, {4 + letters, 4 + line, heart, line}), 0.3 * heart * line);
    EXPECT_EQ(countColored(*shown, Rect::fromEdges(4 + letters + heart + 2, 4 + line, 200, 4 + 2 * line)), 0);
    EXPECT_GT(
        countPixels(*shown, Rect::fromEdges(4 + letters + heart + 2, 4 + line, 200, 4 + 2 * line), WHITE),
        50);
}

// A selector after a line's end, as a pasted text may hold, asks for no picture of it: the line still ends
// there.
TEST_F(Rendering, SystemTextEndsALineThatASelectorFollows) {
    const SystemTextFormat format{.size = 20};
    const double twoLines = make<SystemText>(format, "Hi\nthere")->height();
    EXPECT_EQ(make<SystemText>(format, "Hi\n\uFE0Fthere")->height(), twoLines);
}

class WindowRendering : public Rendering, public testing::WithParamInterface<WindowPicture> {};

// The window's picture, kept in a frame of its own or in the window, is drawn again only where the scene
// changed. Through random changes (quads that move, come, go, change colour and blend, a blurred one, the
// parts of a field blurred at half resolution, one of them glowing, a picture whose texture is let go, an
// opaque sheet over some of them, and a blend that reads the frame's alpha), it shows what a whole drawing
// shows, bit for bit, and a frame that changed nothing draws nothing.
TEST_P(WindowRendering, RedrawsOnlyWhatChangedAndShowsTheWholePicture) {
    offscreenWindow();
    Renderer renderer;
    Painter painter;
    std::mt19937 random(11);
    const auto between = [&](int low, int high) {
        return double(low + int(random() % unsigned(high - low)));
    };
    std::vector<Quad*> quads;
    for (int i = 0; i < 12; ++i)
        quads.push_back(addQuad(group, {between(0, 180), between(0, 180), between(4, 40), between(4, 40)},
                                Color(random() & 0xFFFFFF)));
    auto* blurred = addQuad(group, {60, 60, 30, 30}, WHITE);
    blurred->setFilter(make<BlurFilter>(4, 4));
    auto* picture = group.add<Image>(framedTexture());
    // A sheet opaque within a clear rim hides the changes beneath its inside; a veil with a stripe that lets
    // them show hides none.
    auto sheetPixels = make<Bitmap>(64, 64, 0);
    sheetPixels->fillRect({2, 2, 60, 60}, OPAQUE | WHITE);
    sheetPixels->fillRect({8, 8, 16, 16}, OPAQUE | RED);
    auto* sheet = group.add<Image>(Texture::fromBitmap(sheetPixels));
    sheet->setScale(1.5);
    group.setChildIndex(sheet, 8);
    auto veilPixels = make<Bitmap>(48, 48, OPAQUE | BLUE);
    veilPixels->fillRect({0, 8, 48, 32}, 0x80FF0000);
    auto* veil = group.add<Image>(Texture::fromBitmap(veilPixels));
    veil->setScale(2);
    veil->setPosition({20, 60});
    group.setChildIndex(veil, 6);
    // A hill, clear above its skyline, hides the changes beneath the band below its lowest dip.
    auto hillPixels = make<Bitmap>(64, 64, OPAQUE | GREEN);
    hillPixels->fillRect({0, 0, 64, 16}, 0);
    hillPixels->fillRect({24, 16, 12, 8}, 0);
    auto* hill = group.add<Image>(Texture::fromBitmap(hillPixels));
    hill->setScale(1.5);
    hill->setPosition({90, 80});
    group.setChildIndex(hill, 7);
    group.setChildIndex(addQuad(group, {100, 84, 60, 14}, RED), 0);
    auto* beneath = addQuad(group, {40, 90, 20, 20}, GREEN);
    group.setChildIndex(beneath, 0);
    // The window holds no alpha, which this erasing leaves below one in a frame of the renderer's.
    auto* erasing = addQuad(group, {120, 120, 40, 40}, WHITE);
    erasing->setBlendMode(BlendMode::ERASE);
    erasing->setAlpha(0.5);
    auto* overlay = addQuad(group, {130, 130, 40, 40}, 0x808080);
    // Its layers are drawn again only where its parts moved, and not for a move that the blur hides.
    auto* field = group.add<Sprite>();
    addQuad(*field, {100, 10, 90, 70}, 0x336699);
    std::vector<Quad*> parts;
    for (int i = 0; i < 3; ++i)
        parts.push_back(addQuad(*field, {110 + 25.0 * i, 20, 12, 12}, Color(random() & 0xFFFFFF)));
    parts[0]->setFilter(make<GlowFilter>(GREEN, 1, 1));
    auto fieldBlur = make<BlurFilter>(1, 1, 0.5);
    fieldBlur->steadyWithin = 1;
    field->setFilter(fieldBlur);
    const BlendMode byFramesAlpha{BlendFactor::DestinationColor, BlendFactor::DestinationAlpha};

    for (int frame = 0; frame < 60; ++frame) {
        const bool still = frame % 5 == 4;
        if (!still) {
            Quad* quad = quads[random() % quads.size()];
            switch (random() % 6) {
            case 0: quad->setPosition({between(-20, 190), between(-20, 190)}); break;
            case 1: quad->setColor(Color(random() & 0xFFFFFF)); break;
            case 2: quad->setAlpha(between(0, 10) / 10); break;
            case 3: quad->setBlendMode(random() % 2 ? BlendMode::ADD : BlendMode::NORMAL); break;
            case 4: quad->setVisible(!quad->visible()); break;
            default:
                quads.push_back(addQuad(group, {between(0, 180), between(0, 180), 10, 10}, GREEN));
                group.setChildIndex(quads.back(), int(random() % unsigned(group.numChildren())));
            }
            Quad* part = parts[random() % parts.size()];
            part->setPosition(part->position() + Point{between(-3, 4), between(-3, 4)} * 0.4);
            if (frame % 10 == 3)
                blurred->setX(between(40, 80));
            if (frame % 5 == 2)
                beneath->setX(between(30, 80));
            if (frame % 10 == 6)
                sheet->setPosition({between(20, 90), between(20, 90)});
            if (frame % 10 == 8)
                hill->setPosition({between(40, 120), between(40, 120)});
            if (frame == 30)
                picture->setTexture(framedTexture());
            if (frame == 41 || frame == 47)
                overlay->setBlendMode(frame == 41 ? byFramesAlpha : BlendMode::NORMAL);
        }
        const DrawList& list = painter.paint(stage());
        const std::vector<Rect> drawn = renderer.drawToWindow(list, BLACK, false, GetParam());
        EXPECT_TRUE(!still || drawn.empty()) << "frame " << frame;
        // The whole window is new where it was copied from a frame of the renderer's, or drawn anew.
        const std::vector<Rect> wholeWindow{{0, 0, 200, 200}};
        if (frame == 0 || frame == 41 || frame == 47)
            EXPECT_EQ(drawn, wholeWindow) << "frame " << frame;
        else if (GetParam() == WindowPicture::Lost)
            EXPECT_TRUE(drawn.empty() || drawn == wholeWindow) << "frame " << frame;

        std::vector<std::uint8_t> shown(std::size_t(4) * 200 * 200);
        glReadPixels(0, 0, 200, 200, GL_RGBA, GL_UNSIGNED_BYTE, shown.data());
        const auto whole = drawStageToBitmap(stage());
        int wrong = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) {
                const std::uint8_t* rgba = &shown[std::size_t(4) * ((199 - y) * 200 + x)];
                const Color window = Color(rgba[0]) << 16 | Color(rgba[1]) << 8 | rgba[2];
                wrong += window != (whole->pixel(x, y) & 0xFFFFFF);
            }
        ASSERT_EQ(wrong, 0) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Window, WindowRendering, testing::Values(WindowPicture::Lost, WindowPicture::Kept),
                         [](const testing::TestParamInfo<WindowPicture>& info) {
                             return info.param == WindowPicture::Kept ? "Kept" : "Lost";
                         });

/// A window as large as the stage, of one colour, that says whether it hides the stage.
class Curtain : public Sprite {
public:
    Curtain() { add<Quad>(200, 200, GREEN); }
    bool hidesStage() const override { return hides; }
    bool hides = true;
};

/// The colours of the quads in the order drawn, whatever their alpha.
std::vector<Color> colorsDrawn(const DrawList& list) {
    std::vector<Color> colors;
    for (std::size_t quad = 0; quad < list.vertices.size() / 4; ++quad) {
        const auto& [red, green, blue, alpha] = list.vertices[quad * 4].rgba;
        colors.push_back(Color(red) << 16 | Color(green) << 8 | blue);
    }
    return colors;
}

TEST_F(Rendering, WhatAWindowThatHidesTheStageCoversIsNotDrawnUnlessItShowsThrough) {
    const struct {
        const char* name;
        std::function<void(Curtain&)> change;
        std::vector<Color> drawn;
    } cases[] = {
        {"as it is", [](Curtain&) {}, {GREEN, BLUE}},
        {"not hiding", [](Curtain& curtain) { curtain.hides = false; }, {RED, GREEN, BLUE}},
        {"see-through", [](Curtain& curtain) { curtain.setAlpha(0.5); }, {RED, GREEN, BLUE}},
        {"in a faded group", [](Curtain& curtain) { curtain.parent()->setAlpha(0.5); }, {RED, GREEN, BLUE}},
        {"added on", [](Curtain& curtain) { curtain.setBlendMode(BlendMode::ADD); }, {RED, GREEN, BLUE}},
        {"filtered",
         [](Curtain& curtain) { curtain.setFilter(ColorMatrixFilter::saturation(-1)); },
         {RED, GREEN, BLUE}},
        {"hidden", [](Curtain& curtain) { curtain.setVisible(false); }, {RED, BLUE}},
        {"closed", [](Curtain& curtain) { curtain.removeFromParent(); }, {RED, BLUE}},
    };
    for (const auto& [name, change, drawn] : cases) {
        SCOPED_TRACE(name);
        group.removeChildren(true);
        group.setAlpha(1);
        addQuad(group, {0, 0, 200, 200}, RED);
        auto* curtain = group.add<Curtain>();
        addQuad(group, {10, 10, 20, 20}, BLUE);
        // Drawn once as it is first, so that what it hid must come back as soon as it goes.
        Painter painter;
        painter.paint(stage());
        change(*curtain);
        EXPECT_EQ(colorsDrawn(painter.paint(stage())), drawn);
    }
}

TEST_F(Rendering, QuadsShareADrawCallUntilTextureOrStateChanges) {
    const auto atlas = framedTexture();
    for (int i = 0; i < 10; ++i) {
        group.add<Image>(atlas->subTexture({0, 0, 4, 4}))->setAlpha(0.5);
        addQuad(group, {0, 0, 5, 5}, RED);
        group.add<Image>(framedTexture())->setX(-500);
    }
    Painter painter;
    EXPECT_EQ(painter.paint(stage()).calls.size(), 1u);
    group.add<Image>(atlas)->setBlendMode(BlendMode::ADD);
    group.add<Image>(framedTexture())->setBlendMode(BlendMode::ADD);
    EXPECT_EQ(painter.paint(stage()).calls.size(), 3u);
}

TEST_F(Rendering, PicturesCopiedOntoOnePageKeepTheirPixelsAndShareADrawCall) {
    const auto framed = framedTexture();
    // Two pixels a unit, trimmed: a red dot in green, with a margin of a unit around it.
    auto coarse = make<Bitmap>(8, 4, OPAQUE | GREEN);
    coarse->setPixel(1, 1, OPAQUE | RED);
    const auto trimmed = Texture::fromBitmap(coarse, 2)->subTexture({0, 0, 2, 1}, Rect{-1, -1, 4, 3});
    const auto gone = framedTexture();
    gone->root().dispose();
    const auto wide = Texture::fromColor(40, 4, OPAQUE | WHITE);
    const std::vector<const Texture*> pictures{framed.get(), trimmed.get(), framed.get(), gone.get(),
                                               wide.get()};

    const std::vector<Ref<Texture>> copies = copyOntoOnePage(pictures, 32);
    ASSERT_EQ(copies.size(), pictures.size());
    ASSERT_TRUE(copies[0] && copies[1]);
    EXPECT_EQ(copies[2], copies[0]);
    EXPECT_FALSE(copies[3]);
    EXPECT_FALSE(copies[4]) << "wider than the page";
    EXPECT_EQ(&copies[0]->root(), &copies[1]->root());

    // The page has the first picture's scale, so the coarse one counts twice the units there.
    EXPECT_EQ(copies[0]->width(), 12);
    EXPECT_EQ(copies[1]->width(), 4);
    EXPECT_EQ(copies[1]->frame(), (Rect{-2, -2, 8, 6}));
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            ASSERT_EQ(copies[0]->pixelAt({x + 0.5, y + 0.5}), framed->pixelAt({x + 0.5, y + 0.5}))
                << x << "," << y;
    for (const Point at :
         {Point{0.5, 0.5}, Point{1.25, 1.25}, Point{1.75, 1.75}, Point{2.75, 1.75}, Point{3.5, 2.5}})
        EXPECT_EQ(copies[1]->pixelAt(at * 2), trimmed->pixelAt(at)) << at.x << "," << at.y;

    const auto drawCalls = [&](const Ref<Texture>& a, const Ref<Texture>& b) {
        group.removeChildren();
        group.add<Image>(a);
        group.add<Image>(b);
        group.add<Image>(a)->setX(4);
        return Painter().paint(stage()).calls.size();
    };
    EXPECT_EQ(drawCalls(framed, trimmed), 3u);
    EXPECT_EQ(drawCalls(copies[0], copies[1]), 1u);
}

TEST_F(Rendering, AnObjectCanBeDrawnToABitmapOfItsOwn) {
    offscreenWindow();
    group.setPosition(500, 500);
    addQuad(group, {-10, -10, 10, 10}, RED)->setAlpha(0.5);
    addQuad(group, {0, 0, 10, 10}, GREEN);
    const auto bitmap = drawToBitmap(group);
    EXPECT_EQ(bitmap->width(), 20);
    EXPECT_EQ(bitmap->pixel(0, 0), 0x80FF0000);
    EXPECT_EQ(bitmap->pixel(15, 5), 0u);
    EXPECT_EQ(bitmap->pixel(19, 19), OPAQUE | GREEN);
}

TEST_F(Rendering, APictureReadsBackAndACorruptOneIsAnError) {
    addQuad(group, {0, 0, 10, 10}, 0x123456);
    const std::vector<std::uint8_t> png = pngOf(*picture());
    EXPECT_EQ(Bitmap::decode(png)->pixel(5, 5), 0xFF123456);
    for (const std::size_t length : {std::size_t(0), std::size_t(3), std::size_t(20), png.size() / 2})
        EXPECT_THROW(Bitmap::decode(std::span(png).first(length)), GraphicsError) << length;
    // A chunk that claims more bytes than the file holds, after the header, once had the decoder read it
    // again and again.
    constexpr std::size_t AFTER_HEADER = 33;
    std::vector<std::uint8_t> overlong(png.begin(), png.begin() + AFTER_HEADER);
    overlong.insert(overlong.end(), {0x01, 0x44, 0x00, 0x01, 't', 'R', 'N', 'S', 0x80, 0xAD, 0x5E, 0x5B});
    overlong.insert(overlong.end(), png.begin() + AFTER_HEADER, png.end());
    EXPECT_THROW(Bitmap::decode(overlong), GraphicsError);

    // The decoders would make room for the size that a header claims before reading a pixel.
    std::vector<std::uint8_t> huge = png;
    huge[18] = huge[22] = 0x7F;
    const std::vector<std::uint8_t> hugeJpeg = {
        0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00, 0xFF, 0xC0, 0x00, 0x0B, 0x08, 0xFF, 0xF0, 0xFF, 0xF0,
        0x01, 0x01, 0x11, 0x00, 0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00, 0x3F, 0xFF, 0xD9};
    for (const auto& file : {huge, hugeJpeg}) {
        try {
            Bitmap::decode(file);
            ADD_FAILURE();
        } catch (const GraphicsError& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr("cannot be")) << error.what();
        }
    }

    // Drawn, a packed picture hands its pixels over to the upload, and unpacks them again when read.
    const Ref<Bitmap> drawn = Bitmap::decodeLater(png);
    group.add<Image>(Texture::fromBitmap(drawn))->setX(100);
    expectPixels({{105, 5, 0x123456}, {5, 5, 0x123456}});
    EXPECT_EQ(drawn->pixel(5, 5), 0xFF123456);

    // Hit tests read a packed picture's alpha, which must follow later changes of its pixels.
    const Ref<Bitmap> packed = Bitmap::decodeLater(png);
    EXPECT_EQ(packed->alpha(5, 5), 0xFF);
    EXPECT_EQ(packed->alpha(-1, 5), 0);
    packed->setPixel(5, 5, 0x40123456);
    EXPECT_EQ(packed->alpha(5, 5), 0x40);
}

TEST_F(Rendering, APackedPictureKeepsEveryAlphaOfClearOpaqueAndMixedTiles) {
    // Wider and taller than whole tiles, with an opaque block, a soft edge and empty space.
    Bitmap drawn(37, 21);
    drawn.fillRect({0, 0, 16, 16}, 0xFF102030);
    drawn.fillRect({16, 0, 5, 21}, 0x80102030);
    for (int x = 0; x < 37; ++x)
        drawn.setPixel(x, 20, std::uint32_t(x * 7) << 24 | 0x405060);
    const std::vector<std::uint8_t> png = pngOf(drawn);

    const Ref<Bitmap> packed = Bitmap::decodeLater(png);
    for (int y = -1; y <= 21; ++y)
        for (int x = -1; x <= 37; ++x)
            ASSERT_EQ(packed->alpha(x, y), drawn.pixel(x, y) >> 24) << x << ", " << y;
}

} // namespace
} // namespace velmora::test
