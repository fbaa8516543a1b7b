/*
 * Draws pictures and font sheets into premultiplied 32-bit pixel buffers and converts such buffers
 * to and from PNG. Cairo surfaces are laid over a buffer without owning it, so drawing on a canvas
 * changes the buffer directly and the buffer must outlive the drawing. A picture alternates
 * between librsvg passes for its shapes and Pango stamps for its pictograms. A font's glyphs are
 * drawn one by one, given places by the atlas layout, pasted on a single page and described in XML
 * beside it.
 */
#include "packer/pixels.h"

#include "base/numbers.h"
#include "base/strings.h"

#include <algorithm>
#include <cmath>
#include <librsvg/rsvg.h>
#include <memory>
#include <numbers>
#include <numeric>
#include <pango/pangocairo.h>
#include <png.h>
#include <vector>

namespace velmora::packer {
namespace {

// Kept on each side of a picture, so two neighbours lie 4 pixels apart. Pixels::paste writes one
// pixel beyond each edge, so this must be at least 1.
constexpr int ATLAS_GAP = 2;

template <class T>
using GlibPtr = std::unique_ptr<T, decltype([](T* object) { g_object_unref(object); })>;
using Surface = std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)>;
using Canvas = std::unique_ptr<cairo_t, void (*)(cairo_t*)>;

// The const_cast serves both uses: drawPictogram only reads through the surface, while canvasOver
// draws through it. The stride of width * 4 relies on rows that follow each other without padding.
Surface surfaceOver(const Pixels& pixels) {
    auto* bytes = reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(pixels.data.data()));
    return {cairo_image_surface_create_for_data(bytes, CAIRO_FORMAT_ARGB32, pixels.width, pixels.height,
                                                pixels.width * 4),
            cairo_surface_destroy};
}

Canvas canvasOver(Pixels& pixels) {
    // The temporary surface may go at once, because the cairo context holds its own reference to
    // it.
    return {cairo_create(surfaceOver(pixels).get()), cairo_destroy};
}

void setColor(cairo_t* canvas, uint32_t rgb, double alpha) {
    cairo_set_source_rgba(canvas, (rgb >> 16 & 255) / 255.0, (rgb >> 8 & 255) / 255.0, (rgb & 255) / 255.0,
                          alpha);
}

/// One line of text in one font, unhinted so that it comes out the same on every machine.
class TextLine {
public:
    TextLine(cairo_t* canvas, const std::string& font, double pixelSize)
        : _layout(pango_cairo_create_layout(canvas)) {
        PangoContext* context = pango_layout_get_context(_layout.get());
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        // Together with the unrounded positions below, this keeps advances fractional. The kerning
        // amounts are small differences between advances and would suffer if each were rounded
        // first.
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);
        pango_context_set_round_glyph_positions(context, false);

        PangoFontDescription* description = pango_font_description_from_string(font.c_str());
        // An absolute size is in device units, so no screen resolution enters into it, and it
        // replaces a size given in the font's name.
        pango_font_description_set_absolute_size(description, pixelSize * PANGO_SCALE);
        pango_layout_set_font_description(_layout.get(), description);
        pango_font_description_free(description);

        PangoAttrList* attributes = pango_attr_list_new();
        // With ligatures on, a pair such as "fi" could be measured as one joined glyph, which
        // would spoil its kerning; the sheet holds single characters only.
        pango_attr_list_insert(attributes, pango_attr_font_features_new("liga 0"));
        pango_layout_set_attributes(_layout.get(), attributes);
        pango_attr_list_unref(attributes);
    }

    TextLine& set(const std::string& text) {
        pango_layout_set_text(_layout.get(), text.c_str(), -1);
        return *this;
    }
    bool isComplete() const { return pango_layout_get_unknown_glyphs_count(_layout.get()) == 0; }
    double baseline() const { return pango_units_to_double(pango_layout_get_baseline(_layout.get())); }
    // The logical width, which counts the space around the ink, so that a blank has an advance
    // too.
    double advance() const {
        PangoRectangle box;
        pango_layout_get_extents(_layout.get(), nullptr, &box);
        return pango_units_to_double(box.width);
    }
    // Whole pixels, rounded outward and measured from the layout's top left corner. The width is 0
    // for a blank, and x is negative where ink reaches left of the pen.
    PangoRectangle ink() const {
        PangoRectangle box;
        pango_layout_get_pixel_extents(_layout.get(), &box, nullptr);
        return box;
    }
    PangoLayout* layout() const { return _layout.get(); }

private:
    GlibPtr<PangoLayout> _layout;
};

Pixels renderPictogram(const Element& emoji) {
    // The size of the font's own bitmaps.
    constexpr int SIDE = 136;
    constexpr double FONT_SIZE = 109;
    Pixels pixels(SIDE, SIDE);
    Canvas canvas = canvasOver(pixels);
    std::u32string codePoints = decodeUtf8(emoji.innerText());
    // A lone U+2764 becomes U+2764 U+FE0F. Longer sequences, such as flags, are left as they were
    // written.
    if (codePoints.size() == 1)
        codePoints += U'\uFE0F'; // Asks for the coloured form.
    TextLine line(canvas.get(), "Noto Color Emoji", FONT_SIZE);
    line.set(encodeUtf8(codePoints));
    // A sequence that the font cannot join comes out as several glyphs side by side, so anything
    // wider than 136 * 1.2 = 163.2 pixels is refused.
    if (!line.isComplete() || codePoints.empty() || line.advance() > SIDE * 1.2)
        emoji.fail(concat("'", emoji.innerText(), "' is not one pictogram of Noto Color Emoji"));
    cairo_move_to(canvas.get(), 0, 4);
    pango_cairo_show_layout(canvas.get(), line.layout());
    return pixels;
}

// Moves each pixel toward the given hue, keeping its light and shade.
void recolor(Pixels& pixels, uint32_t rgb, double amount) {
    for (uint32_t& pixel : pixels.data) {
        double alpha = pixel >> 24;
        // The channels are premultiplied, so this is the brightness already scaled by alpha, and a
        // clear pixel stays clear.
        double light = 0.3 * (pixel >> 16 & 255) + 0.59 * (pixel >> 8 & 255) + 0.11 * (pixel & 255);
        uint32_t result = pixel & 0xFF000000;
        for (int shift : {0, 8, 16}) {
            // The factor runs from 0.15 for a hue channel of 0 to 1.5 for 255. In an opaque pixel
            // with light 200 these give 30 and 300, the latter cut to 255, because a premultiplied
            // channel may not exceed its alpha.
            double tinted = std::min(alpha, light * (0.15 + 1.35 * (rgb >> shift & 255) / 255));
            result |= toUint32(std::lerp(double(pixel >> shift & 255), tinted, amount)) << shift;
        }
        pixel = result;
    }
}

// librsvg draws colour glyphs as black shapes, so pictograms go in between its passes.
void drawPictogram(cairo_t* canvas, const Element& emoji) {
    Pixels pixels = renderPictogram(emoji);
    if (emoji.has("tint"))
        recolor(pixels, emoji.color("tint", 0), std::clamp(emoji.number("amount", 0.85), 0.0, 1.0));
    Surface surface = surfaceOver(pixels);
    double scale = emoji.number("size", 64) / pixels.width;
    // Cairo applies the last transform first: the bitmap is centred on the origin, scaled or
    // mirrored, rotated, and only then moved. So x and y name the pictogram's centre, and dx and
    // dy are not rotated: a shadow falls straight down however the pictogram is turned.
    auto stamp = [&](double dx, double dy, bool asSilhouette, double alpha) {
        cairo_save(canvas);
        cairo_translate(canvas, emoji.number("x") + dx, emoji.number("y") + dy);
        cairo_rotate(canvas, emoji.number("rotate") * std::numbers::pi / 180);
        cairo_scale(canvas, emoji.flag("flip") ? -scale : scale, scale);
        cairo_translate(canvas, -pixels.width / 2.0, -pixels.height / 2.0);
        if (asSilhouette) {
            setColor(canvas, emoji.color("ink", 0x0b0d16), alpha);
            // Uses only the pictogram's alpha, so its shape is filled with the ink colour.
            cairo_mask_surface(canvas, surface.get(), 0, 0);
        } else {
            cairo_set_source_surface(canvas, surface.get(), 0, 0);
            cairo_paint_with_alpha(canvas, alpha);
        }
        cairo_restore(canvas);
    };
    // The stamps cover one another, so the order is shadow, outline, pictogram.
    if (emoji.has("shadow"))
        stamp(0, emoji.number("shadow"), true, 0.45);
    // Twelve silhouettes, 30 degrees apart, make the ring. With an outline of 3, step 0 is moved
    // by (3, 0) and step 3 by (0, 3).
    for (int step = 0; emoji.has("outline") && step < 12; ++step) {
        double angle = step * std::numbers::pi / 6, reach = emoji.number("outline");
        stamp(reach * std::cos(angle), reach * std::sin(angle), true, 1);
    }
    // The opacity applies to this stamp alone, not to the shadow or the outline.
    stamp(0, 0, emoji.flag("silhouette"), emoji.number("opacity", 1));
}

void drawSvg(cairo_t* canvas, const Element& picture, const std::string& body) {
    // The viewBox and the viewport have the same size, so one SVG unit is one canvas unit, and any
    // scaling comes from the canvas.
    RsvgRectangle viewport{0, 0, picture.number("width"), picture.number("height")};
    std::string svg = concat("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 ", viewport.width, ' ',
                             viewport.height, "\">", body, "</svg>");
    GError* error = nullptr;
    GlibPtr<RsvgHandle> handle(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error));
    // Without a handle the rendering is skipped, and error then holds the parser's message;
    // otherwise it holds the renderer's.
    if (handle && rsvg_handle_render_document(handle.get(), canvas, &viewport, &error))
        return;
    // Copied because freeing the error frees its text as well.
    std::string message = error->message;
    g_error_free(error);
    picture.fail(message);
}

bool holdsPictogram(const Element& element) {
    return element.tag == "emoji" || std::ranges::any_of(element.children, holdsPictogram);
}

struct Glyph {
    char32_t code;
    Pixels pixels;
    // Where the bitmap's corner lies from the pen and from the top of the line; either can be
    // negative.
    int left, top;
    double advance;
};

Glyph drawGlyph(TextLine& line, char32_t code, const Element& font, int base) {
    line.set(encodeUtf8({&code, 1}));
    // Room for the outline and one more pixel for soft edges. With an outline of 2 the margin is
    // 3, and ink of 10 by 14 gets a bitmap of 16 by 21.
    int margin = 1 + toInt32(font.number("outline"));
    PangoRectangle ink = line.ink();
    Pixels pixels(ink.width + 2 * margin, ink.height + 2 * margin + 1);
    Canvas canvas = canvasOver(pixels);
    // Puts the baseline on a whole row, which lowers the ink by less than a pixel; the extra row
    // of the bitmap takes that up. With a baseline of 20.3, ink.y of 6 and a margin of 1, the row
    // is 21 - 6 + 1 = 16, and the layout starts at -4.3.
    int baselineRow = toInt32(std::ceil(line.baseline())) - ink.y + margin;
    cairo_move_to(canvas.get(), margin - ink.x, baselineRow - line.baseline());
    pango_cairo_layout_path(canvas.get(), line.layout());
    if (font.has("outline")) {
        setColor(canvas.get(), 0x14100c, 1);
        cairo_set_line_join(canvas.get(), CAIRO_LINE_JOIN_ROUND);
        // A stroke is centred on the path, so it needs twice the outline's width. The white fill
        // then covers the inner half, for which the path is preserved.
        cairo_set_line_width(canvas.get(), 2 * font.number("outline"));
        cairo_stroke_preserve(canvas.get());
    }
    setColor(canvas.get(), 0xffffff, 1);
    cairo_fill(canvas.get());
    return {code, std::move(pixels), ink.x - margin, base - baselineRow, line.advance()};
}

std::string kerningsOf(TextLine& line, const std::vector<Glyph>& glyphs) {
    std::string xml;
    for (const Glyph& first : glyphs) {
        for (const Glyph& second : glyphs) {
            // Pairs are limited to ASCII, since their number grows with the square of the glyphs:
            // 95 characters already take 9025 measurements.
            if (first.code > '~' || second.code > '~')
                continue;
            double pair = line.set(encodeUtf8(std::u32string{first.code, second.code})).advance();
            // Pairs that round to 0 are left out. A pair 20.4 wide whose letters advance by 11 and
            // 10.6 gives -1.2, written as -1. The unary plus turns the character into a number.
            if (int amount = toInt32(roundHalfUp(pair - first.advance - second.advance)))
                xml += concat("<kerning first=\"", +first.code, "\" second=\"", +second.code, "\" amount=\"",
                              amount, "\"/>\n");
        }
    }
    return xml;
}

} // namespace

void Pixels::paste(const Pixels& picture, int x, int y) {
    // Repeats the border one pixel outward, so that filtering at an edge meets the picture's own
    // colour: a picture two rows high is copied as rows 0, 0, 1, 1. Nothing is checked here: the
    // picture must not be empty, and the page needs a free pixel on each side of it.
    for (int row = -1; row <= picture.height; ++row) {
        const uint32_t* from = &picture.data[size_t(std::clamp(row, 0, picture.height - 1)) * picture.width];
        uint32_t* to = &data[size_t(y + row) * width + x];
        std::copy_n(from, picture.width, to);
        to[-1] = from[0];
        to[picture.width] = from[picture.width - 1];
    }
}

namespace {

// Straight RGBA rows, from cairo's premultiplied native-endian words. Most of an atlas is clear or opaque,
// which is copied as it is: divided out channel by channel, four million pixels a page took seconds
// unoptimised.
std::vector<uint8_t> unpremultiplied(const Pixels& pixels) {
    // Starts zeroed, so clear pixels need no writing below.
    std::vector<uint8_t> rgba(pixels.data.size() * 4);
    uint8_t* out = rgba.data();
    for (uint32_t pixel : pixels.data) {
        const uint32_t alpha = pixel >> 24;
        if (alpha == 255) {
            out[0] = static_cast<uint8_t>(pixel >> 16);
            out[1] = static_cast<uint8_t>(pixel >> 8);
            out[2] = static_cast<uint8_t>(pixel);
            out[3] = 255;
        } else if (alpha != 0) {
            // Adding alpha / 2 rounds to the nearest value: channel 64 at alpha 128 gives (16320 +
            // 64) / 128 = 128.
            for (int channel = 0; channel < 3; ++channel)
                out[channel] =
                    static_cast<uint8_t>(((pixel >> (16 - 8 * channel) & 255) * 255 + alpha / 2) / alpha);
            out[3] = static_cast<uint8_t>(alpha);
        }
        out += 4;
    }
    return rgba;
}

// libpng leaves by longjmp on an error, so nothing here may need destroying.
bool encodePng(png_structp png, png_infop info, const Pixels& pixels, png_bytepp rows) {
    // Returns a second time, with a non-zero value, when the error callback jumps here. The
    // vectors in use belong to toPng, whose frame is still alive then.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, pixels.width, pixels.height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Atlases are mostly flat colour and empty space, where row filters cost twice the time and save 3%.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

} // namespace

Bytes Pixels::toPng() const {
    std::vector<uint8_t> rgba = unpremultiplied(*this);
    std::vector<png_bytep> rows(height);
    for (int y = 0; y < height; ++y)
        rows[y] = &rgba[size_t(y) * width * 4];

    Bytes bytes;
    // Stands for a create call that returns null without a message; the error callback replaces
    // it.
    std::string problem = "out of memory";
    png_structp png = png_create_write_struct(
        PNG_LIBPNG_VER_STRING, &problem,
        [](png_structp png, png_const_charp message) {
            *static_cast<std::string*>(png_get_error_ptr(png)) = message;
            // An error handler must not return to libpng.
            png_longjmp(png, 1);
        },
        nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool written = false;
    if (info) {
        png_set_write_fn(
            png, &bytes,
            [](png_structp png, png_bytep data, size_t size) {
                static_cast<Bytes*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
            },
            nullptr);
        written = encodePng(png, info, *this, rows.data());
    }
    // Comes before the throw, so that both structs are freed on failure too; it accepts null for
    // either.
    png_destroy_write_struct(&png, &info);
    if (!written)
        throw std::runtime_error(concat("Cannot encode a picture: ", problem));
    return bytes;
}

// The view is a copy that the callback shortens as cairo reads, so the caller's own view does not
// move.
Pixels Pixels::fromPng(ByteView png) {
    auto take = [](void* in, unsigned char* bytes, unsigned count) {
        ByteView& rest = *static_cast<ByteView*>(in);
        if (rest.copy(reinterpret_cast<char*>(bytes), count) != count)
            return CAIRO_STATUS_READ_ERROR;
        rest.remove_prefix(count);
        return CAIRO_STATUS_SUCCESS;
    };
    Surface decoded(cairo_image_surface_create_from_png_stream(take, &png), cairo_surface_destroy);
    // Cairo reports a failure through the status of the surface it returns, not through a null
    // pointer.
    if (cairo_status_t status = cairo_surface_status(decoded.get()))
        throw std::runtime_error(concat("Cannot decode a picture: ", cairo_status_to_string(status)));
    Pixels pixels(cairo_image_surface_get_width(decoded.get()),
                  cairo_image_surface_get_height(decoded.get()));
    // Painting converts what the decoder chose, which may lack alpha, to this buffer's own format.
    Canvas canvas = canvasOver(pixels);
    cairo_set_source_surface(canvas.get(), decoded.get(), 0, 0);
    cairo_paint(canvas.get());
    return pixels;
}

AtlasLayout::AtlasLayout(const std::vector<Size>& sizes, int pageWidth, int mostPageHeight)
    : places(sizes.size()) {
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    // Tallest first, so a shelf's first picture sets a height that fits all later ones, and the
    // search below compares widths only. The stable sort keeps equal heights in input order, which
    // makes the layout repeatable.
    std::ranges::stable_sort(order, std::greater(), [&](size_t i) { return sizes[i].height; });

    struct Shelf {
        int page, y, height, used;
    };
    std::vector<Shelf> shelves;
    for (size_t i : order) {
        int width = sizes[i].width + 2 * ATLAS_GAP, height = sizes[i].height + 2 * ATLAS_GAP;
        auto shelf =
            std::ranges::find_if(shelves, [&](const Shelf& s) { return s.used + width <= pageWidth; });
        if (shelf == shelves.end()) {
            // Only the last page takes new shelves, though shelves of earlier pages still fill up.
            // A picture beyond a limit gets a shelf or page of its own, which then exceeds that
            // limit.
            if (pages.empty() || pages.back().height + height > mostPageHeight)
                pages.push_back({0, 0});
            shelf =
                shelves.insert(shelf, {static_cast<int>(pages.size()) - 1, pages.back().height, height, 0});
            pages.back().height += height;
        }
        // Stored under the input's index, not the sorted one. On a page 100 wide, pictures of 40
        // by 30, 20 and 10 go to (2, 2), (46, 2) and (2, 36), and the page ends up 88 by 48.
        places[i] = {shelf->page, shelf->used + ATLAS_GAP, shelf->y + ATLAS_GAP};
        shelf->used += width;
        pages[shelf->page].width = std::max(pages[shelf->page].width, shelf->used);
    }
}

Pixels drawPicture(const Element& picture, const std::string& sharedDefs, double scale) {
    Pixels pixels(toInt32(std::ceil(picture.number("width") * scale)),
                  toInt32(std::ceil(picture.number("height") * scale)));
    Canvas canvas = canvasOver(pixels);
    cairo_scale(canvas.get(), scale, scale);
    std::string defs = sharedDefs, shapes;
    // Each pass gets all definitions met so far, but a shape is drawn once, as the exchange
    // empties the list. A definition must therefore stand before the pictogram that ends the pass
    // using it.
    auto flush = [&] {
        if (!shapes.empty())
            drawSvg(canvas.get(), picture, defs + std::exchange(shapes, ""));
    };
    for (const Element& child : picture.children) {
        if (child.tag == "emoji") {
            // Draws the waiting shapes first, so that the pictogram lies over them and under those
            // that follow.
            flush();
            drawPictogram(canvas.get(), child);
        } else if (holdsPictogram(child)) {
            child.fail("holds an <emoji>, which must be a direct child of its picture");
        } else {
            bool isDefinition =
                child.tag == "defs" || child.tag == "clipPath" || child.tag.ends_with("Gradient");
            (isDefinition ? defs : shapes) += child.toXml();
        }
    }
    flush();
    return pixels;
}

FontSheet drawFont(const Element& font) {
    // A font's size is its line, of which the letters take a little less.
    int size = toInt32(font.number("size")), base = toInt32(roundHalfUp(size * 0.86));
    // Only gives the text line a canvas to be made for; each glyph is drawn on its own.
    Pixels scratch(1, 1);
    Canvas canvas = canvasOver(scratch);
    TextLine line(canvas.get(), font.required("family"), size * 0.9);

    std::vector<Glyph> glyphs;
    std::vector<AtlasLayout::Size> sizes;
    std::vector<double> ranges = font.numbers("codes");
    // Pairs of first and last code, both included: "32 126 160 255" gives 95 + 96 = 191 glyphs.
    for (size_t i = 0; i + 1 < ranges.size(); i += 2) {
        for (char32_t code = toUint32(ranges[i]); code <= ranges[i + 1]; ++code) {
            glyphs.push_back(drawGlyph(line, code, font, base));
            sizes.push_back({glyphs.back().pixels.width, glyphs.back().pixels.height});
        }
    }
    // Must precede the atlas, which has no page 0 when there are no glyphs.
    if (glyphs.empty())
        font.fail("needs codes=\"first last ...\"");

    // The unlimited height keeps all glyphs on one page, as the XML states.
    AtlasLayout atlas(sizes, 1000, INT32_MAX);
    Pixels page(atlas.pages[0].width, atlas.pages[0].height);
    std::string name = font.required("name");
    std::string xml =
        concat("<font>\n<info face=\"", name, "\" size=\"", size, "\"/>\n<common lineHeight=\"",
               roundHalfUp(size * 1.1), "\" base=\"", base, "\" pages=\"1\"/>\n<pages><page id=\"0\" ",
               "file=\"", name, "_0\"/></pages>\n<chars>\n");
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const auto& [code, pixels, left, top, advance] = glyphs[i];
        page.paste(pixels, atlas.places[i].x, atlas.places[i].y);
        // Half the outline widens the advance, so 12.3 with an outline of 2 becomes 13.30. The
        // kernings are still worked out from the plain advances.
        xml += concat("<char id=\"", +code, "\" x=\"", atlas.places[i].x, "\" y=\"", atlas.places[i].y,
                      "\" width=\"", pixels.width, "\" height=\"", pixels.height, "\" xoffset=\"", left,
                      "\" yoffset=\"", top, "\" xadvance=\"",
                      toFixed(advance + font.number("outline") / 2, 2), "\"/>\n");
    }
    return {page.toPng(),
            concat(xml, "</chars>\n<kernings>\n", kerningsOf(line, glyphs), "</kernings>\n</font>\n")};
}

} // namespace velmora::packer
