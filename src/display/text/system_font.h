#pragma once

#include "display/color.h"
#include "display/geometry.h"

#include <memory>
#include <string>

namespace velmora {

class Bitmap;

/// The machine's sans-serif font in one style, with other installed fonts standing in for the characters that
/// it lacks. Pictographs are drawn in their own colours from a colour font where one has them, and so is any
/// character that asks for its picture. Measures are fractions of the font size.
class SystemFont {
public:
    /// Added to a character, asks for its colour picture, as U+FE0F after it does in a text.
    static constexpr char32_t AS_PICTURE = 0x4000'0000;
    /// Adds AS_PICTURE to each character that U+FE0F follows, but for spaces and line ends.
    static void markPictures(std::u32string& text);

    /// Throws GraphicsError when the machine has no font at all.
    static SystemFont& get(bool bold, bool italic);

    SystemFont(bool bold, bool italic);
    ~SystemFont();

    double ascent() const;
    double lineHeight() const;
    double advance(char32_t character);
    double kerning(char32_t previous, char32_t character);

    /// Draws a character with the pen on the baseline; pen and size are in pixels. A colour picture keeps its
    /// own colours.
    void draw(Bitmap& target, char32_t character, Point pen, int size, Color color);
    /// The family of the font that draws a character.
    std::string familyOf(char32_t character);

private:
    struct Faces;
    std::unique_ptr<Faces> _faces;
};

} // namespace velmora
