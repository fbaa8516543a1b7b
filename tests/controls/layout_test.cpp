/*
 * Runs layouts over bare cells, with no stage or controls, and compares positions and content
 * sizes exactly. `arrange` writes the places into the cells it is given and returns the size of
 * the content, so each run needs cells of its own.
 */
#include "controls/layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora {
namespace {

using Places = std::vector<std::pair<double, double>>;

Places placesOf(const std::vector<LayoutCell>& cells) {
    Places places;
    for (const LayoutCell& cell : cells)
        places.emplace_back(cell.x, cell.y);
    return places;
}

TEST(Layout, PlacesThreeBoxes) {
    struct Case {
        const char* name;
        Layout layout;
        LayoutBounds bounds;
        Places places;
        std::pair<double, double> content;
    };
    const LayoutBounds box{{100}, {60}};
    // In the centred row the widths and gaps make 20 + 5 + 30 + 5 + 20 = 80, which leaves 10 on
    // the left of 100. Tiles take the largest cell, 30 by 20: two and a gap make 70, the row
    // starts at 15, and a box 20 wide sits 5 further in, at 20. Overflowing content is centred at
    // -10, but starts at 0 when the bounds are scrolled. A page is as wide as the box, so the
    // second starts at 40.
    const Case cases[] = {
        {"row", Layout::horizontal(5).padded(2), {}, {{2, 2}, {27, 2}, {62, 2}}, {84, 24}},
        {"overlapping row", Layout::horizontal(-2), {}, {{0, 0}, {18, 0}, {46, 0}}, {66, 20}},
        {"centred row", Layout::horizontal(5).centered(), box, {{10, 25}, {35, 20}, {70, 25}}, {80, 20}},
        {"corner column",
         Layout::vertical(4).aligned(HAlign::Right, VAlign::Bottom),
         box,
         {{80, 12}, {70, 26}, {80, 50}},
         {30, 48}},
        {"overflow",
         Layout::horizontal().aligned(HAlign::Center),
         {{50}, {}},
         {{-10, 0}, {10, 0}, {40, 0}},
         {70, 20}},
        {"scrolled overflow",
         Layout::horizontal().aligned(HAlign::Center),
         {{50}, {}, true},
         {{0, 0}, {20, 0}, {50, 0}},
         {70, 20}},
        {"tiles", Layout::tiledRows(10), box, {{20, 5}, {55, 0}, {20, 35}}, {70, 50}},
        {"square tiles",
         Layout::tiledRows(10).withSquareTiles(),
         box,
         {{20, 10}, {55, 5}, {20, 50}},
         {70, 70}},
        {"tiles with the short row centred",
         Layout::tiledRows(10).withShortLineCentred(),
         box,
         {{20, 5}, {55, 0}, {40, 35}},
         {70, 50}},
        {"columns", Layout::tiledColumns().withTilesPerLine(2), {}, {{5, 5}, {0, 20}, {35, 5}}, {60, 40}},
        {"pages",
         Layout::tiledColumns().withHorizontalPaging(),
         {{40}, {45}},
         {{5, 5}, {0, 20}, {45, 5}},
         {80, 40}},
    };
    for (const Case& c : cases) {
        std::vector<LayoutCell> cells = {{0, 0, 20, 10}, {0, 0, 30, 20}, {0, 0, 20, 10}};
        const ContentSize size = c.layout.arrange(cells, c.bounds);
        EXPECT_EQ(placesOf(cells), c.places) << c.name;
        EXPECT_EQ(std::pair(size.width, size.height), c.content) << c.name;
    }
}

TEST(Layout, AnchorsPinCentreAndStretch) {
    const Anchors corner{.right = 17, .bottom = 7};
    const Anchors middle{.top = 25, .horizontalCenter = 0};
    const Anchors band{.right = 10, .left = 30};
    // The cells point to the anchors, which must outlive the call. Right 17 gives x = 200 - 17 -
    // 20 = 163, and `band`, held on both sides, is stretched to 200 - 30 - 10 = 160. The cell
    // without anchors stays put.
    std::vector<LayoutCell> cells = {
        {0, 0, 20, 10, &corner}, {0, 0, 20, 10, &middle}, {0, 8, 20, 10, &band}, {3, 4, 20, 10}};

    Layout::anchor().arrange(cells, {{200}, {100}});

    EXPECT_EQ(placesOf(cells), (Places{{163, 83}, {90, 25}, {30, 8}, {3, 4}}));
    EXPECT_EQ(cells[2].width, 160);
}

TEST(Layout, TilesOfNoSizeDoNotDivideByZero) {
    // Cells, gap and box are all zero, so counting the tiles that fit a line or a page has nothing
    // to divide by.
    std::vector<LayoutCell> cells(3);
    EXPECT_EQ(Layout::tiledRows().withHorizontalPaging().arrange(cells, {{0}, {0}}).height, 0);
}

} // namespace
} // namespace velmora
