#include "display/render/draw_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <span>

namespace velmora {
namespace {

struct Box {
    float left, top, right, bottom;
    bool overlaps(const Box& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};

/// The rule by its letter, a quad at a time against every quad before it: a quad joins the first call with
/// its texture that comes no earlier than the latest call holding a quad under it.
std::vector<std::size_t> groupsByTheRule(const DrawList& list) {
    std::vector<Box> boxes;
    std::vector<std::size_t> groupOf;
    std::vector<const Texture*> groupTexture;
    for (const DrawCall& call : list.calls)
        for (std::size_t quad = call.firstQuad; quad < call.firstQuad + call.quadCount; ++quad) {
            const Vertex* v = &list.vertices[quad * 4];
            const Box box{v[0].x, v[0].y, v[3].x, v[3].y};
            std::size_t group = 0;
            for (std::size_t earlier = 0; earlier < boxes.size(); ++earlier)
                if (boxes[earlier].overlaps(box))
                    group = std::max(group, groupOf[earlier]);
            while (group < groupTexture.size() && groupTexture[group] != call.texture)
                ++group;
            if (group == groupTexture.size())
                groupTexture.push_back(call.texture);
            boxes.push_back(box);
            groupOf.push_back(group);
        }
    return groupOf;
}

// Random scenes of quads on three textures, apart and overlapping: each quad lands in the call that the rule
// gives it, in its order within the call.
TEST(DrawList, RegroupingPutsEachQuadInTheCallThatTheRuleGives) {
    static const char textures[3] = {};
    std::mt19937 random(7);
    for (int scene = 0; scene < 300; ++scene) {
        DrawList list;
        const std::size_t calls = 1 + random() % 30;
        for (std::size_t call = 0; call < calls; ++call) {
            const auto* texture = reinterpret_cast<const Texture*>(&textures[random() % 3]);
            const std::size_t count = 1 + random() % 6;
            list.calls.push_back(
                {.texture = texture, .firstQuad = list.vertices.size() / 4, .quadCount = count});
            for (std::size_t quad = 0; quad < count; ++quad) {
                // The id in `u` tells the quad again after the move.
                const float id = static_cast<float>(list.vertices.size() / 4);
                const float x = static_cast<float>(random() % 400), y = static_cast<float>(random() % 300);
                const float w = static_cast<float>(5 + random() % 60),
                            h = static_cast<float>(5 + random() % 60);
                for (const auto& [cx, cy] : {std::pair{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}})
                    list.vertices.push_back({cx, cy, id, 0, {}});
            }
        }
        const std::vector<std::size_t> expected = groupsByTheRule(list);
        list.regroup(0);

        std::vector<std::size_t> landed(expected.size());
        std::vector<float> ids;
        for (std::size_t group = 0; group < list.calls.size(); ++group) {
            const DrawCall& call = list.calls[group];
            for (std::size_t quad = call.firstQuad; quad < call.firstQuad + call.quadCount; ++quad) {
                const auto id = static_cast<std::size_t>(list.vertices[quad * 4].u);
                landed[id] = group;
                ids.push_back(list.vertices[quad * 4].u);
            }
        }
        ASSERT_EQ(landed, expected) << "scene " << scene;
        for (std::size_t group = 0, quad = 0; group < list.calls.size();
             quad += list.calls[group++].quadCount)
            EXPECT_TRUE(std::is_sorted(ids.begin() + quad, ids.begin() + quad + list.calls[group].quadCount));
    }
}

/// A list of one call for each quad given as x, y and size, all into the frame, or into layer 0 when the size
/// is negative; a quad at x 500 draws layer 0.
DrawList listOf(std::initializer_list<std::array<float, 3>> quads, int size = 200) {
    static const char texture = 0;
    DrawList list{.width = size, .height = size};
    for (const auto& [x, y, side] : quads) {
        DrawCall call{.texture = reinterpret_cast<const Texture*>(&texture),
                      .firstQuad = list.calls.size(),
                      .quadCount = 1};
        call.state.clip = {0, 0, double(size), double(size)};
        if (side < 0)
            call.state.targetLayer = 0;
        if (x == 500)
            call = {.state = {.clip = call.state.clip},
                    .sourceLayer = 0,
                    .firstQuad = call.firstQuad,
                    .quadCount = 1};
        const float w = x == 500 ? 30 : std::abs(side);
        const float left = x == 500 ? 100 : x;
        for (const auto& [cx, cy] : {std::pair{left, y}, {left + w, y}, {left, y + w}, {left + w, y + w}})
            list.vertices.push_back({cx, cy, 0, 0, {255, 255, 255, 255}});
        list.calls.push_back(call);
    }
    if (std::ranges::any_of(list.calls, [](const DrawCall& call) { return call.sourceLayer == 0; }))
        list.layers.push_back({.area = {100, 100, 64, 64},
                               .content = {100, 100, 30, 30},
                               .textureWidth = 64,
                               .textureHeight = 64});
    return list;
}

TEST(DrawList, ChangedAreasCoverWhatCameWentOrChangedAndNoMore) {
    const DrawList base = listOf({{10, 10, 10}, {100, 10, 10}, {150, 150, 20}});
    struct Case {
        const char* change;
        DrawList after;
        std::vector<Rect> areas;
    };
    const Case cases[] = {
        {"nothing", listOf({{10, 10, 10}, {100, 10, 10}, {150, 150, 20}}), {}},
        {"a quad moved",
         listOf({{10, 10, 10}, {100, 40.5, 10}, {150, 150, 20}}),
         {{100, 10, 10, 10}, {100, 40, 10, 11}}},
        {"one came first",
         listOf({{60, 60, 5}, {10, 10, 10}, {100, 10, 10}, {150, 150, 20}}),
         {{60, 60, 5, 5}}},
        {"one went", listOf({{10, 10, 10}, {150, 150, 20}}), {{100, 10, 10, 10}}},
        {"neighbours merge",
         listOf({{10, 10, 10}, {100, 10, 10}, {25, 10, 10}, {150, 150, 20}}),
         {{25, 10, 10, 10}}},
        {"another size", listOf({{10, 10, 10}, {100, 10, 10}, {150, 150, 20}}, 300), {{0, 0, 300, 300}}},
        {"side by side near each other, one pass",
         listOf({{10, 10, 10}, {100, 10, 10}, {150, 150, 20}, {30, 40, 20}, {60, 40, 20}}),
         {{30, 40, 50, 20}}},
        {"corner to corner, two: their union would take in two corners as large",
         listOf({{10, 10, 10}, {100, 10, 10}, {150, 150, 20}, {30, 40, 20}, {60, 70, 20}}),
         {{30, 40, 20, 20}, {60, 70, 20, 20}}},
        {"corner to corner with small corners, one",
         listOf({{10, 10, 10}, {100, 10, 10}, {150, 150, 20}, {30, 40, 10}, {42, 52, 10}}),
         {{30, 40, 22, 22}}},
    };
    for (const auto& [change, after, areas] : cases)
        EXPECT_EQ(changedAreas(base, after), areas) << change;

    // What a layer holds shows only where the layer is drawn.
    const DrawList layered = listOf({{110, 110, -5}, {500, 100, 0}, {10, 10, 10}});
    const std::vector<Rect> whereItIsDrawn{{100, 100, 30, 30}};
    EXPECT_EQ(changedAreas(layered, listOf({{112, 110, -5}, {500, 100, 0}, {10, 10, 10}})), whereItIsDrawn);
    EXPECT_TRUE(changedAreas(layered, listOf({{110, 110, -5}, {500, 100, 0}, {10, 10, 10}})).empty());
}

TEST(DrawList, ChangesThatAnOpaqueQuadDrawnLaterHidesNeedNoDrawing) {
    const DrawList base = listOf({{10, 10, 10}, {0, 0, 50}, {100, 100, 10}});
    const OpaqueTest opaque = [](const Texture*, const Rect&) { return true; };
    const OpaqueTest seeThrough = [](const Texture*, const Rect&) { return false; };
    struct Case {
        const char* change;
        DrawList after;
        OpaqueTest test;
        std::vector<Rect> areas;
    };
    const Case cases[] = {
        {"moved beneath", listOf({{20, 20, 10}, {0, 0, 50}, {100, 100, 10}}), opaque, {}},
        {"moved partly out", listOf({{45, 10, 10}, {0, 0, 50}, {100, 100, 10}}), opaque, {{50, 10, 5, 10}}},
        {"beneath one that lets it show",
         listOf({{20, 20, 10}, {0, 0, 50}, {100, 100, 10}}),
         seeThrough,
         {{10, 10, 20, 20}}},
        {"drawn after it",
         listOf({{10, 10, 10}, {0, 0, 50}, {30, 30, 10}}),
         opaque,
         {{100, 100, 10, 10}, {30, 30, 10, 10}}},
        {"the cover went", listOf({{10, 10, 10}, {100, 100, 10}}), opaque, {{0, 0, 50, 50}}},
    };
    for (const auto& [change, after, test, areas] : cases)
        EXPECT_EQ(changedAreas(base, after, test), areas) << change;
}

// A picture on an atlas page is often clear at its rim, where the page's padding shows: it still hides what
// lies under its inside.
TEST(DrawList, AQuadThatIsOpaqueWithinAClearRimCoversItsInside) {
    static const char texture = 0;
    DrawList list{.width = 200, .height = 200};
    list.calls.push_back({.state = {.clip = {0, 0, 200, 200}},
                          .texture = reinterpret_cast<const Texture*>(&texture),
                          .quadCount = 1});
    for (const auto& [x, y, u, v] :
         {std::array{10.0F, 10.0F, 0.0F, 0.0F}, {110, 10, 1, 0}, {10, 110, 0, 1}, {110, 110, 1, 1}})
        list.vertices.push_back({x, y, u, v, {255, 255, 255, 255}});
    const auto opaqueWithin = [](double rim) {
        return [rim](const Texture*, const Rect& uv) {
            return uv.x >= rim && uv.y >= rim && uv.right() <= 1 - rim && uv.bottom() <= 1 - rim;
        };
    };
    struct Case {
        const char* picture;
        OpaqueTest opaque;
        std::vector<Rect> covered;
    };
    const Case cases[] = {
        {"opaque to its edge", opaqueWithin(0), {{10, 10, 100, 100}}},
        {"clear at its rim", opaqueWithin(0.05), {{18, 18, 84, 84}}},
        {"clear further in", opaqueWithin(0.2), {}},
        // A hill whose skyline dips no lower than 0.3 of the picture hides what lies under the band below it,
        // found to within a pixel.
        {"clear above its skyline",
         [](const Texture*, const Rect& uv) { return uv.y >= 0.3 && uv.x >= 0.05 && uv.right() <= 0.95; },
         {{18, 41, 84, 61}}},
        {"clear at its foot",
         [](const Texture*, const Rect& uv) { return uv.y >= 0.3 && uv.bottom() <= 0.9; },
         {}},
    };
    for (const auto& [picture, opaque, covered] : cases) {
        std::vector<Rect> areas;
        for (const Cover& cover : coversOf(list, opaque))
            areas.push_back(cover.area);
        EXPECT_EQ(areas, covered) << picture;
    }
}

// A frame drawn anew is cut where its large covers begin and end, into rectangles that each lie wholly under
// the latest cover there or under none.
TEST(DrawList, AFrameIsSplitAtTheEdgesOfItsLargeCovers) {
    const Rect frame{0, 0, 200, 100};
    struct Case {
        const char* covers;
        std::vector<Cover> given;
        std::vector<Rect> areas;
    };
    const Case cases[] = {
        {"none", {}, {frame}},
        {"too small to cut", {{0, 0, {10, 10, 20, 20}}}, {frame}},
        {"one in the middle",
         {{0, 0, {50, 20, 100, 60}}},
         {{0, 0, 200, 20}, {0, 20, 50, 60}, {50, 20, 100, 60}, {150, 20, 50, 60}, {0, 80, 200, 20}}},
        // Two copies of the ground side by side, beyond the frame's edges, in front of the sky.
        {"the ground in two and the sky",
         {{0, 0, {-50, -50, 300, 110}}, {1, 1, {-100, 50, 180, 100}}, {1, 2, {80, 50, 200, 100}}},
         {{0, 0, 200, 50}, {0, 50, 80, 50}, {80, 50, 120, 50}}},
        {"a later cover inside an earlier one",
         {{0, 0, {0, 0, 200, 100}}, {1, 1, {0, 40, 100, 60}}},
         {{0, 0, 200, 40}, {0, 40, 100, 60}, {100, 40, 100, 60}}},
    };
    for (const auto& [covers, given, areas] : cases)
        EXPECT_EQ(splitAtCovers(frame, given), areas) << covers;
}

// A quad moves inside a layer of half the frame's resolution, which a quad draws into the frame through an
// effect that reads 5 pixels to either side: the frame changes around the move, as far as the effect reads
// and a texel of either side spreads, unless the layer is drawn aslant.
TEST(DrawList, ALayersChangesShowWhereItIsDrawnAsFarAsItsEffectReads) {
    static const char texture = 0;
    const auto layered = [](float x, bool aslant) {
        DrawList list{.width = 200, .height = 200};
        list.layers.push_back(
            {.area = {0, 0, 128, 128}, .content = {0, 0, 128, 128}, .textureWidth = 64, .textureHeight = 64});
        list.effects.push_back({.reach = {5, 0}});
        const Rect clip{0, 0, 200, 200};
        list.calls.push_back({.state = {.targetLayer = 0, .clip = clip},
                              .texture = reinterpret_cast<const Texture*>(&texture),
                              .firstQuad = 0,
                              .quadCount = 1});
        list.calls.push_back(
            {.state = {.effect = 0, .clip = clip}, .sourceLayer = 0, .firstQuad = 1, .quadCount = 1});
        for (const auto& [cx, cy] : {std::pair{x, 10.0F}, {x + 10, 10}, {x, 20}, {x + 10, 20}})
            list.vertices.push_back({cx, cy, 0, 0, {255, 255, 255, 255}});
        const float slant = aslant ? 1 : 0;
        list.vertices.push_back({0, 0, 0, 0, {255, 255, 255, 255}});
        list.vertices.push_back({128, slant, 1, 0, {255, 255, 255, 255}});
        list.vertices.push_back({0, 128, 0, 1, {255, 255, 255, 255}});
        list.vertices.push_back({128, 128 + slant, 1, 1, {255, 255, 255, 255}});
        return list;
    };
    using Areas = std::vector<Rect>;
    const Changes moved = changesBetween(layered(10, false), layered(12, false));
    ASSERT_EQ(moved.layers.size(), 1U);
    EXPECT_EQ(moved.layers[0], (Areas{{10, 10, 12, 10}}));
    EXPECT_EQ(moved.frame, (Areas{{2, 7, 28, 16}}));
    EXPECT_EQ(changesBetween(layered(10, true), layered(12, true)).frame, (Areas{{0, 0, 128, 129}}));

    const Changes still = changesBetween(layered(10, false), layered(10, false));
    EXPECT_TRUE(still.frame.empty());
    EXPECT_TRUE(still.layers.at(0).empty());

    // A layer that follows its figure is drawn again whole, and the frame only where it was and is drawn.
    DrawList followed = layered(10, false);
    followed.layers[0].area.x = followed.layers[0].content.x = 150;
    for (Vertex& corner : std::span(followed.vertices).subspan(4))
        corner.x += 150;
    const Changes followedChanges = changesBetween(layered(10, false), followed);
    EXPECT_EQ(followedChanges.layers[0], (Areas{{150, 0, 128, 128}}));
    EXPECT_EQ(followedChanges.frame, (Areas{{0, 0, 128, 128}, {150, 0, 50, 128}}));
}

} // namespace
} // namespace velmora
