/*
 * Computes positions, and for anchors also sizes, for a span of cells. Layout::arrange turns the
 * layout and its bounds into two Axis values and hands them to the algorithm for its kind, which
 * works on either direction through member pointers. Each algorithm first finds the size of the
 * content, lets the limit resolve it to a view size, and then places the cells in that view. The
 * cells must arrive with their sizes filled in, and the content size goes back to the caller. The
 * with-style methods return changed copies and leave the original alone.
 */
#include "controls/layout.h"

#include <algorithm>

namespace velmora {
namespace {

/// Everything a layout needs along one direction, so that each algorithm is written once for both.
struct Axis {
    double LayoutCell::* position;
    double LayoutCell::* size;
    double paddingBefore;
    double paddingAfter;
    double gap;
    /// The share of the free room that goes before the content: 0, a half or 1.
    double alignment;
    SizeLimit limit;
    bool scrolls;

    double padding() const { return paddingBefore + paddingAfter; }

    /// Where something of the given size starts in a view. Whole units keep glyphs and frames sharp.
    double alignedStart(double contentSize, double viewSize) const {
        // Negative when the content is larger than the view. Without scrolling, centred content
        // then sticks out on both sides; with scrolling it starts at the padding, so that its
        // beginning stays within reach.
        const double free = viewSize - padding() - contentSize;
        const double offset = (scrolls ? std::max(free, 0.0) : free) * alignment;
        // Only the centred case can produce a half unit by itself, so only that one is rounded: 5
        // free units give 2.5, which becomes 3.
        return paddingBefore + (alignment == 0.5 ? std::floor(offset + 0.5) : offset);
    }

    // There is one gap fewer than there are tiles: 3 tiles of 40 with a gap of 10 take 3 * 50 - 10
    // = 140.
    double extentOf(int tiles, double tileSize) const { return tiles * (tileSize + gap) - gap; }

    int tilesThatFit(double viewSize, double tileSize, int most) const {
        // The reverse of extentOf. The extra gap stands in for the one that the last tile lacks:
        // 140 units without padding give (140 + 10) / 50 = 3 tiles.
        const double count = std::floor((viewSize - padding() + gap) / (tileSize + gap));
        // The minimum is taken as a double, before the cast, because the count from a very wide
        // view may not fit an int. At least one tile is placed even where none fits, which also
        // keeps later divisions by the count valid.
        return count >= 1 ? static_cast<int>(std::min<double>(count, most)) : 1;
    }
};

Axis horizontalAxis(const Layout& layout, const LayoutBounds& bounds) {
    // Dividing by 2.0 and not by 2 keeps the half for the middle value, which alignedStart
    // compares with exactly 0.5.
    return {&LayoutCell::x,       &LayoutCell::width,   layout.padding.left,
            layout.padding.right, layout.horizontalGap, static_cast<int>(layout.horizontalAlign) / 2.0,
            bounds.width,         bounds.scrolls};
}

Axis verticalAxis(const Layout& layout, const LayoutBounds& bounds) {
    return {&LayoutCell::y,        &LayoutCell::height, layout.padding.top,
            layout.padding.bottom, layout.verticalGap,  static_cast<int>(layout.verticalAlign) / 2.0,
            bounds.height,         bounds.scrolls};
}

double largest(std::span<const LayoutCell> cells, const Axis& axis) {
    double result = 0;
    for (const LayoutCell& cell : cells)
        result = std::max(result, cell.*axis.size);
    return result;
}

double farthestEdge(std::span<const LayoutCell> cells, const Axis& axis) {
    double result = 0;
    for (const LayoutCell& cell : cells)
        result = std::max(result, cell.*axis.position + cell.*axis.size);
    return result;
}

double placeInSequence(std::span<LayoutCell> cells, const Axis& axis) {
    // Starting one gap below zero cancels the gap that the loop adds after the last cell: sizes 30
    // and 50 with a gap of 10 give -10 + 40 + 60 = 90. Without cells the total is 0.
    double total = cells.empty() ? 0 : -axis.gap;
    for (const LayoutCell& cell : cells)
        total += cell.*axis.size + axis.gap;

    // The limit applies to the content with its padding. If those 90 units have a padding of 5 on
    // each side and the view resolves to 120, 20 are free; centred, the first cell starts at 5 +
    // 10 = 15 and the second at 55.
    double next = axis.alignedStart(total, axis.limit.resolve(total + axis.padding()));
    for (LayoutCell& cell : cells) {
        cell.*axis.position = next;
        next += cell.*axis.size + axis.gap;
    }
    return total + axis.padding();
}

double alignEach(std::span<LayoutCell> cells, const Axis& axis) {
    // The largest cell sets the content size, but each cell is aligned in the view by its own
    // size.
    const double content = largest(cells, axis) + axis.padding();
    const double view = axis.limit.resolve(content);
    for (LayoutCell& cell : cells)
        cell.*axis.position = axis.alignedStart(cell.*axis.size, view);
    return content;
}

/// The tiles of one page along one axis.
struct TileRun {
    // A reference, so the axis must outlive the run.
    const Axis& axis;
    double tileSize;
    int count;

    double content() const { return axis.extentOf(count, tileSize) + axis.padding(); }
    double view() const { return axis.limit.resolve(content()); }

    void place(LayoutCell& cell, int slot) const {
        // The start comes from the full count, so count and tileSize must be final before the
        // first cell is placed.
        const double start = axis.alignedStart(axis.extentOf(count, tileSize), view());
        // A cell smaller than its tile is centred in it, rounded down: 25 in a tile of 40 moves by
        // 7.
        const double inTile = std::floor((tileSize - cell.*axis.size) / 2);
        cell.*axis.position = start + slot * (tileSize + axis.gap) + inTile;
    }
};

ContentSize placeInTiles(std::span<LayoutCell> cells, const Layout& layout, const Axis& x, const Axis& y) {
    if (cells.empty())
        return {x.padding(), y.padding()};

    TileRun columns{x, largest(cells, x), 1};
    TileRun rows{y, largest(cells, y), 1};
    if (layout.useSquareTiles)
        columns.tileSize = rows.tileSize = std::max(columns.tileSize, rows.tileSize);

    const int total = static_cast<int>(cells.size());
    const bool byRows = layout.kind == Layout::Kind::TiledRows;
    // line runs along one row or column and lines counts how many of those there are. Both are
    // references, so setting their counts also sets those of columns and rows.
    TileRun& line = byRows ? columns : rows;
    TileRun& lines = byRows ? rows : columns;
    line.count = layout.tilesPerLine > 0
                     ? layout.tilesPerLine
                     : line.axis.tilesThatFit(line.axis.limit.room(), line.tileSize, total);
    // Rounds up, so that a partly filled line counts: 7 cells at 3 per line need 3 lines.
    lines.count = (total + line.count - 1) / line.count;
    // With paging, the lines are cut to what one view holds, but never raised above what the cells
    // need.
    if (layout.horizontalPaging)
        lines.count = lines.axis.tilesThatFit(lines.axis.limit.room(), lines.tileSize, lines.count);

    const int perPage = line.count * lines.count;
    for (int index = 0; index < total; ++index) {
        LayoutCell& cell = cells[index];
        line.place(cell, index % line.count);
        lines.place(cell, index % perPage / line.count);
        if (layout.centersShortLine) {
            // Counts the cells in this cell's line. For index 6 of 7 at 3 per line that is 1, so
            // with tiles of 40 and a gap of 10 it moves by 2 * 50 / 2 = 50.
            const int inLine = std::min(line.count, total - (index - index % line.count));
            cell.*line.axis.position +=
                std::floor((line.count - inLine) * (line.tileSize + line.axis.gap) / 2);
        }
        // Pages always advance to the right by a whole view, for tiled columns as well.
        cell.x += (index / perPage) * columns.view();
    }
    const int pages = (total + perPage - 1) / perPage;
    // Several pages report whole views, even if the last one is partly empty; a single page
    // reports its content.
    return {pages > 1 ? pages * columns.view() : columns.content(), rows.content()};
}

struct AnchorFields {
    double Anchors::* before;
    double Anchors::* after;
    double Anchors::* center;
};

double placeByAnchors(std::span<LayoutCell> cells, const Axis& axis, const AnchorFields& fields) {
    static constexpr Anchors NO_ANCHORS;
    const auto anchorsOf = [](const LayoutCell& cell) { return cell.anchors ? *cell.anchors : NO_ANCHORS; };
    const auto orZero = [](double value) { return std::isnan(value) ? 0 : value; };

    // The content is measured in a first pass because right and centre anchors need the view size,
    // which depends on all cells.
    double content = 0;
    for (const LayoutCell& cell : cells) {
        const Anchors anchors = anchorsOf(cell);
        const bool free = std::isnan(anchors.*fields.before) && std::isnan(anchors.*fields.after) &&
                          std::isnan(anchors.*fields.center);
        // A cell without anchors on this axis counts from where it already stands. One with only a
        // centre anchor adds just its size, whatever its offset.
        const double margins =
            free ? cell.*axis.position : orZero(anchors.*fields.before) + orZero(anchors.*fields.after);
        content = std::max(content, margins + cell.*axis.size);
    }

    const double view = axis.limit.resolve(content);
    for (LayoutCell& cell : cells) {
        const Anchors anchors = anchorsOf(cell);
        const double before = anchors.*fields.before;
        const double after = anchors.*fields.after;
        // The near anchor comes first, then the far one, then the centre, which is ignored if
        // either of the others is set. Both edges together stretch the cell: in a view of 200,
        // anchors of 20 and 30 leave it 150. The far anchor alone puts a cell of 50 at 200 - 30 -
        // 50 = 120.
        if (!std::isnan(before)) {
            cell.*axis.position = before;
            if (!std::isnan(after))
                cell.*axis.size = std::max(0.0, view - before - after);
        } else if (!std::isnan(after)) {
            cell.*axis.position = view - after - cell.*axis.size;
        } else if (!std::isnan(anchors.*fields.center)) {
            cell.*axis.position = std::round((view - cell.*axis.size) / 2) + anchors.*fields.center;
        }
    }
    return content;
}

Layout layoutOf(Layout::Kind kind, double gap) {
    Layout layout;
    layout.kind = kind;
    return layout.withGaps(gap, gap);
}

template <class T>
Layout with(Layout layout, T Layout::* field, T value) {
    // The layout came in by value, so this changes a copy, and calls can be chained from a const
    // layout.
    layout.*field = value;
    return layout;
}

} // namespace

Layout Layout::horizontal(double gap) {
    return layoutOf(Kind::Horizontal, gap);
}

Layout Layout::vertical(double gap) {
    return layoutOf(Kind::Vertical, gap);
}

Layout Layout::tiledRows(double gap) {
    return layoutOf(Kind::TiledRows, gap).aligned(HAlign::Center);
}

Layout Layout::tiledColumns(double gap) {
    return layoutOf(Kind::TiledColumns, gap);
}

Layout Layout::anchor() {
    return layoutOf(Kind::Anchor, 0);
}

Layout Layout::aligned(HAlign align) const {
    return with(*this, &Layout::horizontalAlign, align);
}

Layout Layout::aligned(VAlign align) const {
    return with(*this, &Layout::verticalAlign, align);
}

Layout Layout::aligned(HAlign horizontal, VAlign vertical) const {
    return aligned(horizontal).aligned(vertical);
}

Layout Layout::padded(Insets insets) const {
    return with(*this, &Layout::padding, insets);
}

Layout Layout::withGaps(double horizontal, double vertical) const {
    return with(with(*this, &Layout::horizontalGap, horizontal), &Layout::verticalGap, vertical);
}

Layout Layout::withSquareTiles() const {
    return with(*this, &Layout::useSquareTiles, true);
}

Layout Layout::withTilesPerLine(int count) const {
    return with(*this, &Layout::tilesPerLine, count);
}

Layout Layout::withHorizontalPaging() const {
    return with(*this, &Layout::horizontalPaging, true);
}

Layout Layout::withShortLineCentred() const {
    return with(*this, &Layout::centersShortLine, true);
}

ContentSize Layout::arrange(std::span<LayoutCell> cells, const LayoutBounds& bounds) const {
    const Axis x = horizontalAxis(*this, bounds);
    const Axis y = verticalAxis(*this, bounds);
    switch (kind) {
    case Kind::Horizontal: return {placeInSequence(cells, x), alignEach(cells, y)};
    case Kind::Vertical: return {alignEach(cells, x), placeInSequence(cells, y)};
    case Kind::TiledRows:
    case Kind::TiledColumns: return placeInTiles(cells, *this, x, y);
    case Kind::Anchor:
        return {placeByAnchors(cells, x, {&Anchors::left, &Anchors::right, &Anchors::horizontalCenter}),
                placeByAnchors(cells, y, {&Anchors::top, &Anchors::bottom, &Anchors::verticalCenter})};
    case Kind::None: break;
    }
    // For cells that stay where they are, the content reaches from 0 to the farthest edge, and
    // padding is not added.
    return {farthestEdge(cells, x), farthestEdge(cells, y)};
}

} // namespace velmora
