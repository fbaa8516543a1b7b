#pragma once

#include <cmath>
#include <limits>
#include <span>

namespace velmora {

/// A size or distance that is not given: the control measures it, or the anchor is off.
inline constexpr double UNSET = std::numeric_limits<double>::quiet_NaN();
inline constexpr double UNBOUNDED = std::numeric_limits<double>::infinity();

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct Insets {
    double top = 0;
    double right = 0;
    double bottom = 0;
    double left = 0;

    static constexpr Insets all(double value) { return {value, value, value, value}; }
    bool operator==(const Insets&) const = default;
};

/// Ties a control to the edges or the middle of a group with an anchor layout. Opposite edges stretch it.
struct Anchors {
    double top = UNSET;
    double right = UNSET;
    double bottom = UNSET;
    double left = UNSET;
    double horizontalCenter = UNSET;
    double verticalCenter = UNSET;
};

/// The box of one child: a layout reads its size and writes its place.
struct LayoutCell {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    const Anchors* anchors = nullptr;
};

/// What a container knows of its own size on one axis before it has measured its content.
struct SizeLimit {
    double fixed = UNSET;
    double min = 0;
    double max = UNBOUNDED;

    double resolve(double measured) const {
        return std::isnan(fixed) ? std::fmax(min, std::fmin(max, measured)) : fixed;
    }
    /// The most room that content can count on.
    double room() const { return std::isnan(fixed) ? max : fixed; }
};

struct LayoutBounds {
    SizeLimit width;
    SizeLimit height;
    /// Content that is too large starts at the origin instead of following its alignment, so that a
    /// scroller can reach all of it.
    bool scrolls = false;
};

/// The size of all content, paddings included.
struct ContentSize {
    double width = 0;
    double height = 0;
};

/// How a group or a list arranges its children. A value, built in one expression:
/// `Layout::vertical(8).aligned(HAlign::Center).padded({.top = 20})`.
struct Layout {
    enum class Kind { None, Horizontal, Vertical, TiledRows, TiledColumns, Anchor };

    Kind kind = Kind::None;
    double horizontalGap = 0;
    double verticalGap = 0;
    Insets padding;
    HAlign horizontalAlign = HAlign::Left;
    VAlign verticalAlign = VAlign::Top;
    bool useSquareTiles = false;
    /// Tiles in each row (or column, for tiled columns); 0 takes as many as fit.
    int tilesPerLine = 0;
    /// Tiles fill one view, then go on in the next view to the right.
    bool horizontalPaging = false;
    /// A last line that is not full stands in the middle of the lines above it.
    bool centersShortLine = false;

    /// Children stay where they were put.
    static Layout none() { return {}; }
    static Layout horizontal(double gap = 0);
    static Layout vertical(double gap = 0);
    /// Equal tiles, row after row; the grid is centred horizontally.
    static Layout tiledRows(double gap = 0);
    /// Equal tiles, column after column.
    static Layout tiledColumns(double gap = 0);
    /// Each control is placed by its own `Anchors`.
    static Layout anchor();

    [[nodiscard]] Layout aligned(HAlign align) const;
    [[nodiscard]] Layout aligned(VAlign align) const;
    [[nodiscard]] Layout aligned(HAlign horizontal, VAlign vertical) const;
    [[nodiscard]] Layout centered() const { return aligned(HAlign::Center, VAlign::Middle); }
    [[nodiscard]] Layout padded(Insets insets) const;
    [[nodiscard]] Layout padded(double all) const { return padded(Insets::all(all)); }
    [[nodiscard]] Layout withGaps(double horizontal, double vertical) const;
    [[nodiscard]] Layout withSquareTiles() const;
    [[nodiscard]] Layout withTilesPerLine(int count) const;
    [[nodiscard]] Layout withHorizontalPaging() const;
    [[nodiscard]] Layout withShortLineCentred() const;

    ContentSize arrange(std::span<LayoutCell> cells, const LayoutBounds& bounds) const;

    bool operator==(const Layout&) const = default;
};

} // namespace velmora
