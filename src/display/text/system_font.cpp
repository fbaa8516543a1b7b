#include "display/text/system_font.h"

#include "base/global.h"
#include "display/bitmap.h"
#include "display/text/text_runs.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ot.h>
#include <hb.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <unordered_map>

namespace velmora {
namespace {

/// A line's height and ascent are whole pixels, so they are measured large.
constexpr int MEASURING_SIZE = 512;
/// Asks for the colour picture of the character before it.
constexpr char32_t PICTURE_SELECTOR = 0xFE0F;

template <auto Release>
struct Releaser {
    template <class T>
    void operator()(T* pointer) const {
        Release(pointer);
    }
};
using ConfigPtr = std::unique_ptr<FcConfig, Releaser<FcConfigDestroy>>;
using PatternPtr = std::unique_ptr<FcPattern, Releaser<FcPatternDestroy>>;
using FontSetPtr = std::unique_ptr<FcFontSet, Releaser<FcFontSetDestroy>>;
using OutlinesPtr = std::unique_ptr<FT_FaceRec, Releaser<FT_Done_Face>>;
using ShaperPtr = std::unique_ptr<hb_font_t, Releaser<hb_font_destroy>>;
using BlobPtr = std::unique_ptr<hb_blob_t, Releaser<hb_blob_destroy>>;
using HbFacePtr = std::unique_ptr<hb_face_t, Releaser<hb_face_destroy>>;
using BufferPtr = std::unique_ptr<hb_buffer_t, Releaser<hb_buffer_destroy>>;

struct FontLibrary {
    FontLibrary() { FT_Init_FreeType(&freetype); }
    ~FontLibrary() {
        styles.clear();
        FT_Done_FreeType(freetype);
    }

    ConfigPtr config{FcInitLoadConfigAndFonts()};
    FT_Library freetype = nullptr;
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

/// One font file, opened at first need: shaped by HarfBuzz, measured and drawn by FreeType.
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
        FcChar8* file = nullptr;
        int index = 0;
        if (shaper || FcPatternGetString(description, FC_FILE, 0, &file) != FcResultMatch)
            return shaper != nullptr;
        FcPatternGetInteger(description, FC_INDEX, 0, &index);
        const char* path = reinterpret_cast<const char*>(file);
        FT_Face opened = nullptr;
        if (FT_New_Face(global<FontLibrary>().freetype, path, index, &opened) != 0)
            return false;
        outlines.reset(opened);
        // A font of ready-made pictures is drawn at the one size that they have.
        const bool ofPictures = opened->num_fixed_sizes > 0 && !FT_IS_SCALABLE(opened);
        if ((ofPictures ? FT_Select_Size(opened, 0)
                        : FT_Set_Char_Size(opened, 0, MEASURING_SIZE * 64, 0, 0)) != 0)
            return false;
        measureLine(*opened);
        const BlobPtr blob(hb_blob_create_from_file_or_fail(path));
        if (!blob)
            return false;
        const HbFacePtr face(hb_face_create(blob.get(), unsigned(index)));
        unitsPerEm = hb_face_get_upem(face.get());
        shaper.reset(hb_font_create(face.get()));
        return true;
    }

    /// Whole pixels above the baseline and from line to line, at the measuring size or, for a colour font, at
    /// the size of its pictures.
    void measureLine(const FT_FaceRec& face) {
        const auto ceiling = [](FT_Pos position) { return int((position + 63) >> 6); };
        if (FT_IS_SCALABLE(&face)) {
            const FT_Fixed scale = face.size->metrics.y_scale;
            ascent = ceiling(FT_MulFix(face.ascender, scale));
            lineSkip = ceiling(FT_MulFix(face.height, scale));
        } else {
            ascent = ceiling(face.size->metrics.ascender);
            lineSkip = ceiling(face.size->metrics.height);
        }
    }

    FcPattern* description;
    /// Its glyphs are pictures in their own colours, in the one size that the font has.
    bool color = property(FC_COLOR);
    OutlinesPtr outlines;
    ShaperPtr shaper;
    unsigned unitsPerEm = 0;
    int ascent = 0;
    int lineSkip = 0;
    int drawingSize = 0;
    /// The size of text that the font's glyphs are measured at, in pixels.
    double measuredSize = MEASURING_SIZE;
    /// A unit of the font's design in fractions of the text's size.
    double emPerUnit = 0;
};

/// A glyph drawn at one size of text.
struct Picture {
    /// From the pen.
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    /// 0xAARRGGBB, not premultiplied; only the alpha of a glyph of an outline font counts.
    std::vector<std::uint32_t> pixels;
};

/// Lays pixels, 0xAARRGGBB, over what is there where they are the more opaque.
template <class PixelAt>
void lay(Bitmap& target, int left, int top, int width, int height, PixelAt pixelAt) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (const std::uint32_t pixel = pixelAt(x, y);
                alphaOf(pixel) > alphaOf(target.pixel(left + x, top + y)))
                target.setPixel(left + x, top + y, pixel);
}

const unsigned char* rowOf(const FT_Bitmap& bitmap, int y) {
    return bitmap.buffer + std::ptrdiff_t(y) * bitmap.pitch;
}

/// An outline glyph as FreeType draws it, in coverage.
Picture coveragePicture(const FT_GlyphSlotRec& slot) {
    const FT_Bitmap& bitmap = slot.bitmap;
    Picture picture{.left = slot.bitmap_left, .top = -slot.bitmap_top};
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
        return picture;
    picture.width = int(bitmap.width);
    picture.height = int(bitmap.rows);
    picture.pixels.resize(std::size_t(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            picture.pixels[y * picture.width + x] = std::uint32_t(rowOf(bitmap, y)[x]) << 24;
    return picture;
}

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

/// Each pixel of a colour glyph is the mean of the glyph's area that it covers. The glyph's colours are
/// premultiplied by its alpha, so that a clear pixel's colour counts for nothing.
Picture scalePicture(const FT_GlyphSlotRec& slot, double scale) {
    const FT_Bitmap& glyph = slot.bitmap;
    if (glyph.pixel_mode != FT_PIXEL_MODE_BGRA)
        return {};
    const Point topLeft = Point{double(slot.bitmap_left), -double(slot.bitmap_top)} * scale;
    const int glyphWidth = int(glyph.width), glyphHeight = int(glyph.rows);
    Picture picture{.left = int(std::floor(topLeft.x)), .top = int(std::floor(topLeft.y))};
    const Point start = topLeft - Point{double(picture.left), double(picture.top)};
    picture.width = int(std::ceil(start.x + glyphWidth * scale));
    picture.height = int(std::ceil(start.y + glyphHeight * scale));
    const auto columns = tapsAlong(glyphWidth, start.x, scale, picture.width);
    const auto rows = tapsAlong(glyphHeight, start.y, scale, picture.height);
    using Channels = std::array<float, 4>;
    // Scaled across first, then down.
    std::vector<Channels> across(std::size_t(glyphHeight) * picture.width);
    for (int y = 0; y < glyphHeight; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(rowOf(glyph, y));
        for (int x = 0; x < picture.width; ++x)
            for (const auto [source, weight] : columns[x])
                for (int channel = 0; channel < 4; ++channel)
                    across[y * picture.width + x][channel] +=
                        weight * float((row[source] >> (8 * channel)) & 0xFF);
    }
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

bool isNeverDrawn(char32_t character) {
    return u_hasBinaryProperty(UChar32(character), UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

hb_script_t scriptOf(const TextRun& run) {
    return hb_script_from_string(uscript_getShortName(UScriptCode(run.script)), -1);
}

} // namespace

struct SystemFont::Faces {
    /// A character with AS_PICTURE, or a pictograph that is shown as a picture unless a text asks otherwise,
    /// takes a colour font first; any other takes the first font that has it.
    Face& faceOf(char32_t code) {
        if (const auto known = characters.find(code); known != characters.end())
            return *known->second;
        const char32_t character = code & ~AS_PICTURE;
        Face* face = nullptr;
        if ((code & AS_PICTURE) || u_hasBinaryProperty(UChar32(character), UCHAR_EMOJI_PRESENTATION))
            face = firstWhere(
                [&](const Face& candidate) { return candidate.color && candidate.has(character); });
        if (!face)
            face = firstWhere([&](const Face& candidate) { return candidate.has(character); });
        return *(characters[code] = face ? face : primary);
    }

    /// A symbol takes the font of its first character where that has the rest of it, and otherwise the first
    /// font that has all of it, so that an accent or a joined figure is drawn with what it belongs to.
    std::uint32_t faceOfSymbol(std::u32string_view symbol) {
        Face* face = &faceOf(symbol.front());
        const auto hasAll = [symbol](const Face& candidate) {
            return std::ranges::all_of(symbol, [&](char32_t code) {
                const char32_t character = code & ~AS_PICTURE;
                return candidate.has(character) || isNeverDrawn(character);
            });
        };
        if (symbol.size() > 1 && !hasAll(*face))
            if (Face* whole = firstWhere(hasAll))
                face = whole;
        return std::uint32_t(face - faces.data());
    }

    template <class Wanted>
    Face* firstWhere(Wanted wanted) {
        const auto found = std::ranges::find_if(
            faces, [&](Face& face) { return wanted(std::as_const(face)) && open(face); });
        return found == faces.end() ? nullptr : &*found;
    }

    /// Opens a face and scales its design to the text's size.
    bool open(Face& face) const {
        if (face.emPerUnit > 0)
            return true;
        if (!face.open())
            return false;
        face.emPerUnit = 1.0 / face.unitsPerEm;
        // A colour font's line is taken to be the text's.
        if (face.color) {
            face.measuredSize = face.lineSkip * double(MEASURING_SIZE) / primary->lineSkip;
            face.emPerUnit *= face.outlines->size->metrics.x_ppem / face.measuredSize;
        }
        return true;
    }

    ShapedText shape(std::u32string_view marked) {
        std::u32string text(marked.size(), U' ');
        std::ranges::transform(marked, text.begin(), [](char32_t code) { return code & ~AS_PICTURE; });
        ShapedText shaped{.levels = bidiLevels(text)};
        const std::vector<TextRun> runs =
            splitRuns(text, shaped.levels, [&](std::size_t begin, std::size_t end) {
                return int(faceOfSymbol(marked.substr(begin, end - begin)));
            });
        // A tab or a line's end would show a font's box.
        std::ranges::replace_if(text, [](char32_t character) { return character < U' '; }, U' ');
        for (const TextRun& run : runs)
            shapeRun(text, run, shaped);
        return shaped;
    }

    /// Shapes a run with the text around it, so that a letter joins one of the run beside it.
    void shapeRun(std::u32string_view text, const TextRun& run, ShapedText& shaped) {
        Face& face = faces[run.face];
        hb_buffer_clear_contents(buffer.get());
        hb_buffer_add_utf32(buffer.get(), reinterpret_cast<const std::uint32_t*>(text.data()),
                            int(text.size()), unsigned(run.begin), int(run.end - run.begin));
        hb_buffer_set_direction(buffer.get(), run.level % 2 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_buffer_set_script(buffer.get(), scriptOf(run));
        hb_buffer_guess_segment_properties(buffer.get());
        hb_shape(face.shaper.get(), buffer.get(), nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), &count);
        for (unsigned i = 0; i < count; ++i) {
            const double unit = face.emPerUnit;
            const Glyph glyph{infos[i].codepoint,
                              infos[i].cluster,
                              std::uint32_t(run.face),
                              float(positions[i].x_advance * unit),
                              float(positions[i].x_offset * unit),
                              float(positions[i].y_offset * unit)};
            shaped.glyphs.push_back(glyph);
        }
    }

    /// A glyph at a size of text, drawn once.
    const Picture& pictureOf(std::uint32_t faceIndex, std::uint32_t id, int size) {
        const auto key =
            std::uint64_t(faceIndex) << 48 | std::uint64_t(id) << 16 | std::uint64_t(size & 0xFFFF);
        if (const auto known = pictures.find(key); known != pictures.end())
            return known->second;
        Picture drawn = draw(faces[faceIndex], id, size);
        const std::size_t bytes = drawn.pixels.size() * sizeof(std::uint32_t);
        // A zoom would otherwise keep every size that it passed.
        if (pictures.size() >= MAX_PICTURES || pictureBytes + bytes > MAX_PICTURE_BYTES) {
            pictures.clear();
            pictureBytes = 0;
        }
        pictureBytes += bytes;
        return pictures[key] = std::move(drawn);
    }

    /// A glyph drawn at a size of text.
    static Picture draw(Face& face, std::uint32_t id, int size) {
        FT_Face outlines = face.outlines.get();
        if (face.color)
            return FT_Load_Glyph(outlines, id, FT_LOAD_COLOR) == 0
                       ? scalePicture(*outlines->glyph, size / face.measuredSize)
                       : Picture{};
        if (std::exchange(face.drawingSize, size) != size)
            FT_Set_Pixel_Sizes(outlines, 0, FT_UInt(size));
        return FT_Load_Glyph(outlines, id, FT_LOAD_NO_HINTING | FT_LOAD_RENDER) == 0
                   ? coveragePicture(*outlines->glyph)
                   : Picture{};
    }

    FontSetPtr ranking;
    std::vector<Face> faces;
    Face* primary = nullptr;
    std::unordered_map<char32_t, Face*> characters;
    std::unordered_map<std::uint64_t, Picture> pictures;
    std::size_t pictureBytes = 0;
    BufferPtr buffer{hb_buffer_create()};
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
    _faces->open(*primary);
}

SystemFont::~SystemFont() = default;

double SystemFont::ascent() const {
    return double(_faces->primary->ascent) / MEASURING_SIZE;
}

double SystemFont::lineHeight() const {
    return double(_faces->primary->lineSkip) / MEASURING_SIZE;
}

SystemFont::ShapedText SystemFont::shape(std::u32string_view text) {
    return _faces->shape(text);
}

void SystemFont::draw(Bitmap& target, const Glyph& glyph, Point pen, int size, Color color) {
    const Picture& picture = _faces->pictureOf(glyph.face, glyph.id, size);
    const int left = int(std::lround(pen.x)) + picture.left, top = int(std::lround(pen.y)) + picture.top;
    if (_faces->faces[glyph.face].color)
        lay(target, left, top, picture.width, picture.height,
            [&](int x, int y) { return picture.pixels[y * picture.width + x]; });
    else
        lay(target, left, top, picture.width, picture.height, [&](int x, int y) {
            return (picture.pixels[y * picture.width + x] & 0xFF000000) | (color & 0xFFFFFF);
        });
}

std::size_t SystemFont::picturesKept() const {
    return _faces->pictures.size();
}

std::size_t SystemFont::pictureBytesKept() const {
    return _faces->pictureBytes;
}

std::string SystemFont::familyOf(char32_t character) {
    FcChar8* family = nullptr;
    FcPatternGetString(_faces->faceOf(character).description, FC_FAMILY, 0, &family);
    return family ? reinterpret_cast<const char*>(family) : "";
}

void SystemFont::markPictures(std::u32string& text) {
    // A space or a line's end has no picture, and marked it would no longer part words or end the line.
    for (std::size_t i = 1; i < text.size(); ++i)
        if (text[i] == PICTURE_SELECTOR && text[i - 1] > U' ')
            text[i - 1] |= AS_PICTURE;
}

} // namespace velmora
