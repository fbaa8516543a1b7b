/*
 * Reads an XML font description into a Face, converting pixel lengths to display units and cutting
 * character boxes out of the page, then serves lookups from that Face. Constructing from XML runs
 * readFace, which collects the glyphs first and the kernings after them, since a kerning is
 * attached to a glyph found through indexByCode. That map holds positions in the glyph vector, so
 * the vector must keep its order once filled. A description that is refused throws GraphicsError
 * before the font exists.
 */
#include "display/text/bitmap_font.h"

#include "base/strings.h"
#include "display/bitmap.h"
#include "display/texture.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>

namespace velmora {
namespace {

/// A length of the description, which counts pixels, in display units.
double lengthOf(const pugi::xml_node& node, const char* attribute, const Texture& page) {
    // A missing attribute reads as 0, so offsets may be left out.
    const double pixels = node.attribute(attribute).as_double();
    if (!std::isfinite(pixels))
        throw GraphicsError(concat("Bad font description: \"", attribute, "\" is not a number"));
    return pixels / page.scale();
}

Glyph readGlyph(const pugi::xml_node& node, Texture& page) {
    const auto length = [&](const char* attribute) { return lengthOf(node, attribute, page); };
    // The description knows nothing of margins that were trimmed off the page.
    const Rect stored = page.contentRect();
    // On a page with 4 units trimmed off its left, a glyph 10 wide at x 2 starts at -2: 8 units
    // are kept from 0, and the frame, at -2 and 10 wide, restores the full box.
    const Rect region{length("x") - stored.x, length("y") - stored.y, length("width"), length("height")};
    const Rect kept = region.intersection({0, 0, stored.width, stored.height});
    std::optional<Rect> frame;
    if (kept != region)
        frame = Rect{region.x - kept.x, region.y - kept.y, region.width, region.height};
    return {node.attribute("id").as_uint(),
            page.subTexture(kept, frame),
            length("xoffset"),
            length("yoffset"),
            length("xadvance"),
            {}};
}

void readKernings(const pugi::xml_node& font, BitmapFont::Face& face) {
    for (const pugi::xml_node node : font.child("kernings").children("kerning")) {
        // A pair is stored with its second character, the one that moves; pairs whose second
        // character has no glyph are dropped.
        const auto second = face.indexByCode.find(node.attribute("second").as_uint());
        if (second != face.indexByCode.end())
            face.glyphs[second->second].kernings.emplace_back(node.attribute("first").as_uint(),
                                                              lengthOf(node, "amount", *face.page));
    }
    // kerningAfter searches by halves and needs this order. If a pair is given twice, the smaller
    // amount sorts first and is the one found.
    for (Glyph& glyph : face.glyphs)
        std::ranges::sort(glyph.kernings);
}

BitmapFont::Face readFace(Ref<Texture> page, std::string_view xml) {
    if (!page)
        throw GraphicsError("A bitmap font needs a glyph page");
    pugi::xml_document document;
    if (const auto result = document.load_buffer(xml.data(), xml.size()); !result)
        throw GraphicsError(
            concat("Bad font description: ", result.description(), " at byte ", result.offset));
    const pugi::xml_node font = document.child("font");
    const pugi::xml_node common = font.child("common");

    BitmapFont::Face face;
    face.page = page;
    face.name = font.child("info").attribute("face").as_string();
    // A negative size means that it was matched to the character height.
    face.size = std::abs(lengthOf(font.child("info"), "size", *page));
    face.lineHeight = lengthOf(common, "lineHeight", *page);
    // Left empty when absent, so that baseline() also follows a line height set later.
    if (common.attribute("base"))
        face.baseline = lengthOf(common, "base", *page);
    for (const pugi::xml_node node : font.child("chars").children("char")) {
        Glyph glyph = readGlyph(node, *page);
        // The first entry for a code wins. The index is the vector's size before the push, which
        // is where the glyph then lands.
        if (face.indexByCode.emplace(glyph.code, face.glyphs.size()).second)
            face.glyphs.push_back(std::move(glyph));
    }
    // The size must be above zero because text scales are computed by dividing by it.
    if (face.size <= 0 || face.lineHeight <= 0 || face.glyphs.empty())
        throw GraphicsError("Bad font description: it needs a size, a line height and characters");
    readKernings(font, face);
    return face;
}

} // namespace

double Glyph::kerningAfter(char32_t previous) const {
    const auto found = std::ranges::lower_bound(kernings, previous, {}, &std::pair<char32_t, double>::first);
    return found != kernings.end() && found->first == previous ? found->second : 0;
}

BitmapFont::BitmapFont(Ref<Texture> page, std::string_view xml) : _face(readFace(std::move(page), xml)) {}

Ref<BitmapFont> BitmapFont::copy() const {
    // The copy has its own Face, so its line height changes alone, while the page is shared.
    return make<BitmapFont>(_face);
}

const Glyph* BitmapFont::glyph(char32_t code) const {
    const auto found = _face.indexByCode.find(code);
    // The pointer leads into this font's own vector and is valid only while the font lives.
    return found == _face.indexByCode.end() ? nullptr : &_face.glyphs[found->second];
}

bool BitmapFont::hasGlyphs(std::string_view text) const {
    // Empty text passes.
    return std::ranges::all_of(decodeUtf8(text),
                               [this](char32_t code) { return code == '\n' || code == '\r' || glyph(code); });
}

} // namespace velmora
