#include "display/text/system_font.h"

#include "base/global.h"
#include "display/bitmap.h"
#include "display/sdl_surface.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

namespace velmora {
namespace {

/// Fonts report whole pixels, so they are measured large.
constexpr int MEASURING_SIZE = 512;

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

    /// Fonts of ready-made pictures come in one size only.
    bool isOutline() const {
        FcBool outline = FcFalse;
        FcPatternGetBool(description, FC_OUTLINE, 0, &outline);
        return outline;
    }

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
    FontPtr forMeasuring;
    FontPtr forDrawing;
    int drawingSize = MEASURING_SIZE;
};

/// Lays a white glyph over what is there, in a colour.
void stamp(Bitmap& target, const SDL_Surface& glyph, int left, int top, Color color) {
    for (int y = 0; y < glyph.h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(glyph.pixels) +
                                                                 std::ptrdiff_t(y) * glyph.pitch);
        for (int x = 0; x < glyph.w; ++x)
            if (alphaOf(row[x]) > alphaOf(target.pixel(left + x, top + y)))
                target.setPixel(left + x, top + y, (row[x] & 0xFF000000) | (color & 0xFFFFFF));
    }
}

} // namespace

struct SystemFont::Faces {
    struct Character {
        Face* face;
        double advance;
    };

    const Character& find(char32_t code) {
        if (const auto known = characters.find(code); known != characters.end())
            return known->second;
        const auto found =
            std::ranges::find_if(faces, [&](Face& face) { return face.has(code) && face.open(); });
        Face* face = found == faces.end() ? primary : &*found;
        int advance = 0;
        TTF_GlyphMetrics32(face->forMeasuring.get(), code, nullptr, nullptr, nullptr, nullptr, &advance);
        return characters[code] = {face, double(advance) / MEASURING_SIZE};
    }

    FontSetPtr ranking;
    std::vector<Face> faces;
    Face* primary = nullptr;
    std::unordered_map<char32_t, Character> characters;
};

SystemFont& SystemFont::get(bool bold, bool italic) {
    return global<FontLibrary>().styles.try_emplace({bold, italic}, bold, italic).first->second;
}

SystemFont::SystemFont(bool bold, bool italic) : _faces(std::make_unique<Faces>()) {
    _faces->ranking = rankFonts(bold, italic);
    for (int i = 0; _faces->ranking && i < _faces->ranking->nfont; ++i)
        if (Face face(_faces->ranking->fonts[i]); face.isOutline())
            _faces->faces.push_back(std::move(face));
    const auto primary = std::ranges::find_if(_faces->faces, &Face::open);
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
    if (face != _faces->find(previous).face)
        return 0;
    return double(TTF_GetFontKerningSizeGlyphs32(face->forMeasuring.get(), previous, character)) /
           MEASURING_SIZE;
}

void SystemFont::draw(Bitmap& target, char32_t character, Point pen, int size, Color color) {
    Face& face = *_faces->find(character).face;
    TTF_Font* font = face.forDrawing.get();
    if (std::exchange(face.drawingSize, size) != size)
        TTF_SetFontSize(font, size);
    // There is no picture for a character of no width.
    const SurfacePtr glyph(TTF_RenderGlyph32_Blended(font, character, {255, 255, 255, 255}));
    if (!glyph)
        return;
    // The picture starts at the pen and the ascent, unless the glyph reaches beyond them.
    int left = 0, top = 0;
    TTF_GlyphMetrics32(font, character, &left, nullptr, nullptr, &top, nullptr);
    stamp(target, *glyph, int(std::lround(pen.x)) + std::min(left, 0),
          int(std::lround(pen.y)) - std::max(top, TTF_FontAscent(font)), color);
}

} // namespace velmora
