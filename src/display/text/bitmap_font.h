#pragma once

#include "base/object.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velmora {

class Texture;

/// One character of a bitmap font, measured at the font's own size.
struct Glyph {
    char32_t code = 0;
    Ref<Texture> texture;
    double xOffset = 0;
    double yOffset = 0;
    double xAdvance = 0;
    /// By the preceding character, in ascending order.
    std::vector<std::pair<char32_t, double>> kernings;

    double kerningAfter(char32_t previous) const;
};

/// Glyphs cut from one texture, as described by a BMFont XML file.
class BitmapFont : public Object {
public:
    /// The page may be a region of an atlas, and trimmed. Throws GraphicsError for a bad description.
    BitmapFont(Ref<Texture> page, std::string_view xml);

    /// A font of the same glyphs whose line height can be set apart.
    Ref<BitmapFont> copy() const;

    const std::string& name() const { return _face.name; }
    double size() const { return _face.size; }
    double lineHeight() const { return _face.lineHeight; }
    void setLineHeight(double height) { _face.lineHeight = height; }
    /// From the top of a line; the line height when the file gives none.
    double baseline() const { return _face.baseline.value_or(_face.lineHeight); }
    Texture* texture() const { return _face.page.get(); }

    /// Null when the font lacks the character.
    const Glyph* glyph(char32_t code) const;
    /// In the file's order.
    const std::vector<Glyph>& glyphs() const { return _face.glyphs; }
    /// Whether every character of the text, line breaks apart, has a glyph.
    bool hasGlyphs(std::string_view text) const;

    /// Everything that a copy takes over.
    struct Face {
        Ref<Texture> page;
        std::string name;
        double size = 0;
        double lineHeight = 0;
        std::optional<double> baseline;
        std::vector<Glyph> glyphs;
        std::unordered_map<char32_t, std::size_t> indexByCode;
    };
    explicit BitmapFont(Face face) : _face(std::move(face)) {}

private:
    Face _face;
};

} // namespace velmora
