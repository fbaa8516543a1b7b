#pragma once

#include "controls/layout_bounds.h"

#include <span>

namespace velmora {

/// How a group or a list arranges its children. A value, built in one expression:
/// `Layout::vertical(8).aligned(HAlign::Center).padded({.top = 20})`.
struct Layout {
    using Kind = LayoutKind;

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
