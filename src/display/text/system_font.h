#pragma once

#include "display/color.h"
#include "display/geometry.h"

#include <memory>

namespace velmora {

class Bitmap;

/// The machine's sans-serif font in one style, with other installed fonts standing in for the characters that
/// it lacks. Measures are fractions of the font size.
class SystemFont {
public:
    /// Throws GraphicsError when the machine has no font at all.
    static SystemFont& get(bool bold, bool italic);

    SystemFont(bool bold, bool italic);
    ~SystemFont();

    double ascent() const;
    double lineHeight() const;
    double advance(char32_t character);
    double kerning(char32_t previous, char32_t character);

    /// Draws a character with the pen on the baseline; pen and size are in pixels.
    void draw(Bitmap& target, char32_t character, Point pen, int size, Color color);

private:
    struct Faces;
    std::unique_ptr<Faces> _faces;
};

} // namespace velmora
