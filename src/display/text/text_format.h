#pragma once

#include "base/object.h"
#include "display/color.h"

#include <limits>

namespace velmora {

class BitmapFont;

enum class TextAlign { Left, Center, Right };

/// How text in a bitmap font looks.
struct BitmapTextFormat {
    Ref<BitmapFont> font;
    /// NaN is the font's own size.
    double size = std::numeric_limits<double>::quiet_NaN();
    Color color = COLOR_WHITE;
    TextAlign align = TextAlign::Left;
    double letterSpacing = 0;
    bool kerning = true;

    /// The size over the font's own.
    double scale() const;
};

/// How text in the system's sans-serif font looks.
struct SystemTextFormat {
    double size = 16;
    Color color = COLOR_WHITE;
    TextAlign align = TextAlign::Left;
    bool bold = false;
    bool italic = false;
    /// Extra space between lines.
    double leading = 0;

    bool operator==(const SystemTextFormat&) const = default;
};

} // namespace velmora
