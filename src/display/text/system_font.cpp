#include "display/text/system_font.h"

#include "base/global.h"
#include "display/bitmap.h"
#include "display/sdl_surface.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <unordered_map>

namespace velmora {
namespace {

/// Fonts report whole pixels, so they are measured large.
constexpr int MEASURING_SIZE = 512;
/// Asks for the colour picture of the character before it.
constexpr char32_t PICTURE_SELECTOR = 0xFE0F;
/// Of the colour glyphs scaled for the sizes of text drawn, a few of each of some hundred pictographs.
constexpr std::size_t MAX_PICTURES = 512;

template <auto Release>
struct Releaser {
    template <class T>
    void operator()(T* pointer) const {
        Release(pointer);
    }
};
using FontPtr = std::unique_ptr<TTF_Font, Releaser<TTF_CloseFont>>;
using ConfigPtr = std::unique_ptr<FcConfig, Releaser<FcConfigDestroy>>;
using PatternPtr = std::unique_ptr<FcPattern, Releaser<FcPatternDestroy>>;
using FontSetPtr = std::unique_ptr<FcFontSet, Releaser<FcFontSetDestroy>>;

struct FontLibrary {
    FontLibrary() { TTF_Init(); }
    ~FontLibrary() {
        styles.clear();
        TTF_Quit();
    }

    ConfigPtr config{FcInitLoadConfigAndFonts()};
    std::map<std::pair<bool, bool>, SystemFont> styles;
};

/// The installed fonts, the best match first.
FontSetPtr rankFonts(bool bold, bool italic) {
    FcConfig* config = global<FontLibrary>().config.get();
    const PatternPtr wanted(FcNameParse(reinterpret_cast<const FcChar8*>("Roboto,sans-serif")));
    FcPatternAddInteger(wanted.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(wanted.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(config, wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());
    FcResult result;
    return FontSetPtr(FcFontSort(config, wanted.get(), FcTrue, nullptr, &result));
}

/// One font file, opened at first need.
struct Face {
    explicit Face(FcPattern* description) : description(description) {}

    bool has(char32_t character) const {
        FcCharSet* characters = nullptr;
        return FcPatternGetCharSet(description, FC_CHARSET, 0, &characters) == FcResultMatch &&
               FcCharSetHasChar(characters, character);
    }

    bool property(const char* name) const {
        FcBool value = FcFalse;
        FcPatternGetBool(description, name, 0, &value);
        return value;
    }

    /// Other fonts of ready-made pictures come in sizes too few to draw text with.
    bool isUsable() const { return color || property(FC_OUTLINE); }

    bool open() {
        FcChar8* path = nullptr;
        int index = 0;
        if (!forDrawing && FcPatternGetString(description, FC_FILE, 0, &path) == FcResultMatch) {
            FcPatternGetInteger(description, FC_INDEX, 0, &index);
            for (FontPtr* font : {&forMeasuring, &forDrawing}) {
                font->reset(TTF_OpenFontIndex(reinterpret_cast<const char*>(path), MEASURING_SIZE, index));
                if (!*font)
                    return false;
                TTF_SetFontHinting(font->get(), TTF_HINTING_NONE);
            }
        }
        return forDrawing != nullptr;
    }

    FcPattern* description;
    /// Its glyphs are pictures in their own colours, in the one size that the font has.
    bool color = property(FC_COLOR);
    FontPtr forMeasuring;
    FontPtr forDrawing;
    int drawingSize = MEASURING_SIZE;
    /// The size of text that the font's glyphs are measured at, in pixels.
    double measuredSize = MEASURING_SIZE;
};

const std::uint32_t* rowOf(const SDL_Surface& surface, int y) {
    return reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(surface.pixels) +
                                                  std::ptrdiff_t(y) * surface.pitch);
}

/// Where a glyph's picture starts from the pen, in pixels: at the pen and the ascent, unless the glyph
/// reaches beyond them.
Point reachOf(TTF_Font* font, char32_t character) {
    int left = 0, top = 0;
    TTF_GlyphMetrics32(font, character, &left, nullptr, nullptr, &top, nullptr);
    return {double(std::min(left, 0)), -double(std::max(top, TTF_FontAscent(font)))};
}

/// Lays pixels, 0xAARRGGBB, over what is there where they are the more opaque.
template <class PixelAt>
void lay(Bitmap& target, int left, int top, int width, int height, PixelAt pixelAt) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (const std::uint32_t pixel = pixelAt(x, y);
                alphaOf(pixel) > alphaOf(target.pixel(left + x, top + y)))
                target.setPixel(left + x, top + y, pixel);
}

/// Lays a white glyph over what is there, in a colour.
void stamp(Bitmap& target, const SDL_Surface& glyph, int left, int top, Color color) {
    lay(target, left, top, glyph.w, glyph.h,
        [&](int x, int y) { return (rowOf(glyph, y)[x] & 0xFF000000) | (color & 0xFFFFFF); });
}

/// A colour glyph scaled to one size of text.
struct Picture {
    /// From the pen.
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    /// 0xAARRGGBB, not premultiplied.
    std::vector<std::uint32_t> pixels;
};

struct Tap {
    int source;
    float weight;
};

/// For each pixel along one side of a scaled picture, the source pixels that it covers and how much of each.
/// The scaled picture starts `start` pixels into its first.
std::vector<std::vector<Tap>> tapsAlong(int sourceSize, double start, double scale, int size) {
    std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(size));
    for (int pixel = 0; pixel < size; ++pixel) {
        const double from = (pixel - start) / scale, to = (pixel + 1 - start) / scale;
        for (int source = std::max(0, int(std::floor(from)));
             source < std::min(sourceSize, int(std::ceil(to))); ++source)
            taps[pixel].push_back(
                {source, float((std::min(to, source + 1.0) - std::max(from, double(source))) * scale)});
    }
    return taps;
}

/// Each pixel is the mean of the glyph's area that it covers. The glyph's colours are premultiplied by its
/// alpha, so that a clear pixel's colour counts for nothing.
Picture scalePicture(const SDL_Surface& glyph, Point topLeft, double scale) {
    Picture picture{.left = int(std::floor(topLeft.x)), .top = int(std::floor(topLeft.y))};
    const Point start = topLeft - Point{double(picture.left), double(picture.top)};
    picture.width = int(std::ceil(start.x + glyph.w * scale));
    picture.height = int(std::ceil(start.y + glyph.h * scale));
    const auto columns = tapsAlong(glyph.w, start.x, scale, picture.width);
    const auto rows = tapsAlong(glyph.h, start.y, scale, picture.height);
    using Channels = std::array<float, 4>;
    // Scaled across first, then down.
    std::vector<Channels> across(std::size_t(glyph.h) * picture.width);
    for (int y = 0; y < glyph.h; ++y)
        for (int x = 0; x < picture.width; ++x)
            for (const auto [source, weight] : columns[x])
                for (int channel = 0; channel < 4; ++channel)
                    across[y * picture.width + x][channel] +=
                        weight * float((rowOf(glyph, y)[source] >> (8 * channel)) & 0xFF);
    picture.pixels.resize(std::size_t(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            Channels sum{};
            for (const auto [source, weight] : rows[y])
                for (int channel = 0; channel < 4; ++channel)
                    sum[channel] += weight * across[source * picture.width + x][channel];
            if (sum[3] < 0.5f)
                continue;
            std::uint32_t& pixel = picture.pixels[y * picture.width + x];
            pixel = std::uint32_t(std::lround(std::min(sum[3], 255.0f))) << 24;
            for (int channel = 0; channel < 3; ++channel)
                pixel |= std::uint32_t(std::lround(std::min(255.0f, 255 * sum[channel] / sum[3])))
                         << (8 * channel);
        }
    return picture;
}

} // namespace

struct SystemFont::Faces {
    struct Character {
        Face* face;
        double advance;
    };

    /// A character with AS_PICTURE, or a pictograph that is shown as a picture unless a text asks otherwise,
    /// takes a colour font first; any other takes the first font that has it.
    const Character& find(char32_t code) {
        if (const auto known = characters.find(code); known != characters.end())
            return known->second;
        const char32_t character = code & ~AS_PICTURE;
        Face* face = nullptr;
        if ((code & AS_PICTURE) || u_hasBinaryProperty(UChar32(character), UCHAR_EMOJI_PRESENTATION))
            face = firstWith(character, &Face::color);
        if (!face)
            face = firstWith(character);
        if (!face)
            face = primary;
        int advance = 0;
        TTF_GlyphMetrics32(face->forMeasuring.get(), character, nullptr, nullptr, nullptr, nullptr, &advance);
        return characters[code] = {face, advance / face->measuredSize};
    }

    Face* firstWith(char32_t character, bool Face::* only = nullptr) {
        const auto found = std::ranges::find_if(
            faces, [&](Face& face) { return (!only || face.*only) && face.has(character) && open(face); });
        return found == faces.end() ? nullptr : &*found;
    }

    bool open(Face& face) const {
        if (!face.open())
            return false;
        // A colour font's line is taken to be the text's.
        if (face.color)
            face.measuredSize = TTF_FontLineSkip(face.forMeasuring.get()) * double(MEASURING_SIZE) /
                                TTF_FontLineSkip(primary->forMeasuring.get());
        return true;
    }

    /// A colour glyph at a size of text, scaled once.
    const Picture& pictureOf(Face& face, char32_t character, int size) {
        const auto key = std::uint64_t(character) << 32 | std::uint32_t(size);
        if (const auto known = pictures.find(key); known != pictures.end())
            return known->second;
        // A zoom would otherwise keep every size that it passed.
        if (pictures.size() >= MAX_PICTURES)
            pictures.clear();
        TTF_Font* font = face.forDrawing.get();
        const SurfacePtr glyph(TTF_RenderGlyph32_Blended(font, character, {255, 255, 255, 255}));
        if (!glyph)
            return pictures[key];
        const double scale = size / face.measuredSize;
        const Point reach = reachOf(font, character);
        return pictures[key] = scalePicture(*glyph, reach * scale, scale);
    }

    FontSetPtr ranking;
    std::vector<Face> faces;
    Face* primary = nullptr;
    std::unordered_map<char32_t, Character> characters;
    std::unordered_map<std::uint64_t, Picture> pictures;
};

SystemFont& SystemFont::get(bool bold, bool italic) {
    return global<FontLibrary>().styles.try_emplace({bold, italic}, bold, italic).first->second;
}

SystemFont::SystemFont(bool bold, bool italic) : _faces(std::make_unique<Faces>()) {
    _faces->ranking = rankFonts(bold, italic);
    for (int i = 0; _faces->ranking && i < _faces->ranking->nfont; ++i)
        if (Face face(_faces->ranking->fonts[i]); face.isUsable())
            _faces->faces.push_back(std::move(face));
    const auto primary =
        std::ranges::find_if(_faces->faces, [](Face& face) { return !face.color && face.open(); });
    if (primary == _faces->faces.end())
        throw GraphicsError("No system font was found; please install one, such as fonts-roboto");
    _faces->primary = &*primary;
}

SystemFont::~SystemFont() = default;

double SystemFont::ascent() const {
    return double(TTF_FontAscent(_faces->primary->forMeasuring.get())) / MEASURING_SIZE;
}

double SystemFont::lineHeight() const {
    return double(TTF_FontLineSkip(_faces->primary->forMeasuring.get())) / MEASURING_SIZE;
}

double SystemFont::advance(char32_t character) {
    return _faces->find(character).advance;
}

double SystemFont::kerning(char32_t previous, char32_t character) {
    const Face* face = _faces->find(character).face;
    if (face != _faces->find(previous).face || face->color)
        return 0;
    return double(TTF_GetFontKerningSizeGlyphs32(face->forMeasuring.get(), previous, character)) /
           MEASURING_SIZE;
}

void SystemFont::draw(Bitmap& target, char32_t code, Point pen, int size, Color color) {
    Face& face = *_faces->find(code).face;
    const char32_t character = code & ~AS_PICTURE;
    const int penX = int(std::lround(pen.x)), penY = int(std::lround(pen.y));
    if (face.color) {
        const Picture& picture = _faces->pictureOf(face, character, size);
        lay(target, penX + picture.left, penY + picture.top, picture.width, picture.height,
            [&](int x, int y) { return picture.pixels[y * picture.width + x]; });
        return;
    }
    TTF_Font* font = face.forDrawing.get();
    if (std::exchange(face.drawingSize, size) != size)
        TTF_SetFontSize(font, size);
    // There is no picture for a character of no width.
    const SurfacePtr glyph(TTF_RenderGlyph32_Blended(font, character, {255, 255, 255, 255}));
    if (!glyph)
        return;
    const Point reach = reachOf(font, character);
    stamp(target, *glyph, penX + int(reach.x), penY + int(reach.y), color);
}

std::string SystemFont::familyOf(char32_t character) {
    FcChar8* family = nullptr;
    FcPatternGetString(_faces->find(character).face->description, FC_FAMILY, 0, &family);
    return family ? reinterpret_cast<const char*>(family) : "";
}

void SystemFont::markPictures(std::u32string& text) {
    // A space or a line's end has no picture, and marked it would no longer part words or end the line.
    for (std::size_t i = 1; i < text.size(); ++i)
        if (text[i] == PICTURE_SELECTOR && text[i - 1] > U' ')
            text[i - 1] |= AS_PICTURE;
}

} // namespace velmora
