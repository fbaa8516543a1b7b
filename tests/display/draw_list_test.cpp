#include "display/render/draw_list.h"

#include <gtest/gtest.h>

#include <random>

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

} // namespace
} // namespace velmora
