#pragma once

#include "display/color.h"
#include "display/geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmora {

class Bitmap;

/// The machine's sans-serif font in one style, with other installed fonts standing in for the characters that
/// it lacks. Texts are shaped in runs of one direction, script and font, so that letters join and a sequence
/// of pictographs draws as one. Pictographs are drawn in their own colours from a colour font where one has
/// them, and so is any character that asks for its picture. Measures are fractions of the font size.
class SystemFont {
public:
    /// Added to a character, asks for its colour picture, as U+FE0F after it does in a text.
    static constexpr char32_t AS_PICTURE = 0x4000'0000;
    /// Adds AS_PICTURE to each character that U+FE0F follows, but for spaces and line ends.
    static void markPictures(std::u32string& text);

    /// One glyph of a shaped text.
    struct Glyph {
        /// In its font.
        std::uint32_t id;
        /// The first character of those that the glyph draws.
        std::uint32_t cluster;
        std::uint32_t face;
        /// How far the glyph moves the pen.
        float advance;
        /// Where it is drawn from the pen, up being positive.
        float x;
        float y;
    };

    struct ShapedText {
        /// Each run's glyphs from left to right, the runs in the text's order. The glyphs of a character
        /// stand together.
        std::vector<Glyph> glyphs;
        /// The bidirectional embedding level of each character, odd where it is written from the right; empty
        /// where every character is written from the left.
        std::vector<std::uint8_t> levels;
    };

    /// Throws GraphicsError when the machine has no font at all.
    static SystemFont& get(bool bold, bool italic);

    SystemFont(bool bold, bool italic);
    ~SystemFont();

    double ascent() const;
    double lineHeight() const;
    /// Characters below a space are shaped as spaces.
    ShapedText shape(std::u32string_view text);

    /// Draws a glyph with the pen on the baseline; pen and size are in pixels. A colour picture keeps its own
    /// colours.
    void draw(Bitmap& target, const Glyph& glyph, Point pen, int size, Color color);
    /// The family of the font that draws a character.
    std::string familyOf(char32_t character);
    /// The drawn glyphs kept for drawing again, of every face and size; never more than MAX_PICTURES.
    std::size_t picturesKept() const;
    /// The bytes of their pixels; never more than MAX_PICTURE_BYTES, unless one glyph alone is more.
    std::size_t pictureBytesKept() const;

    /// Of the glyphs drawn for the sizes of text shown: the letters of a few scripts and some hundred
    /// pictographs, at a few sizes.
    static constexpr std::size_t MAX_PICTURES = 1024;
    /// A pictograph 100 pixels high is some 40 KB, and one as high as the screen megabytes: the count alone
    /// let a zoom keep hundreds of megabytes.
    static constexpr std::size_t MAX_PICTURE_BYTES = std::size_t(8) << 20;

private:
    struct Faces;
    std::unique_ptr<Faces> _faces;
};

} // namespace velmora
