#include "display/render/draw_list.h"

#include <algorithm>
#include <limits>
#include <span>
#include <utility>

namespace velmora {
namespace {

constexpr std::size_t CORNERS = 4;

struct PlacedQuad {
    float left, top, right, bottom;
    std::size_t index;
    std::size_t group;

    bool overlaps(const PlacedQuad& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};

/// The smallest box around some quads. A coordinate that is not a number widens nothing, as such a quad
/// overlaps nothing.
struct Bounds {
    float left = std::numeric_limits<float>::infinity(), top = left;
    float right = -left, bottom = -left;

    void add(const PlacedQuad& quad) {
        if (quad.left < left)
            left = quad.left;
        if (quad.top < top)
            top = quad.top;
        if (quad.right > right)
            right = quad.right;
        if (quad.bottom > bottom)
            bottom = quad.bottom;
    }
    bool overlaps(const PlacedQuad& quad) const {
        return left < quad.right && quad.left < right && top < quad.bottom && quad.top < bottom;
    }
};

PlacedQuad placeOf(const std::vector<Vertex>& vertices, std::size_t index) {
    const Vertex* v = &vertices[index * CORNERS];
    const auto [left, right] = std::minmax({v[0].x, v[1].x, v[2].x, v[3].x});
    const auto [top, bottom] = std::minmax({v[0].y, v[1].y, v[2].y, v[3].y});
    return {left, top, right, bottom, index, 0};
}

bool canShare(const DrawCall& a, const DrawCall& b) {
    return a.texture == b.texture && a.smoothing == b.smoothing && a.state == b.state;
}

} // namespace

void DrawList::regroup(std::size_t firstCall) {
    const std::span<const DrawCall> given = std::span(calls).subspan(firstCall);
    const auto usesLayer = [&](const DrawCall& call) {
        return call.sourceLayer != DrawState::NONE ||
               call.state.targetLayer != given.front().state.targetLayer;
    };
    if (given.empty() || std::ranges::any_of(given, usesLayer))
        return;

    // A quad joins the first call that suits it and is not drawn before anything that the quad covers: no
    // earlier call than the latest that holds a quad under it. Each group's bounds spare the look at its
    // quads when the new one lies outside them all.
    std::vector<DrawCall> groups;
    std::vector<PlacedQuad> quads;
    std::vector<Bounds> bounds;
    std::vector<std::vector<std::size_t>> members;
    for (const DrawCall& call : given) {
        for (std::size_t index = call.firstQuad; index < call.firstQuad + call.quadCount; ++index) {
            PlacedQuad quad = placeOf(vertices, index);
            for (std::size_t group = groups.size(); group-- > 1;) {
                const auto under = [&](std::size_t earlier) { return quads[earlier].overlaps(quad); };
                if (bounds[group].overlaps(quad) && std::ranges::any_of(members[group], under)) {
                    quad.group = group;
                    break;
                }
            }
            while (quad.group < groups.size() && !canShare(groups[quad.group], call))
                ++quad.group;
            if (quad.group == groups.size()) {
                groups.emplace_back(call).quadCount = 0;
                bounds.emplace_back();
                members.emplace_back();
            }
            ++groups[quad.group].quadCount;
            bounds[quad.group].add(quad);
            members[quad.group].push_back(quads.size());
            quads.push_back(quad);
        }
    }

    const std::size_t firstQuad = given.front().firstQuad;
    std::size_t next = firstQuad;
    for (DrawCall& group : groups) {
        group.firstQuad = next;
        next += std::exchange(group.quadCount, 0);
    }
    const std::vector<Vertex> old(&vertices[firstQuad * CORNERS], vertices.data() + vertices.size());
    for (const PlacedQuad& quad : quads) {
        DrawCall& group = groups[quad.group];
        std::copy_n(&old[(quad.index - firstQuad) * CORNERS], CORNERS,
                    &vertices[(group.firstQuad + group.quadCount++) * CORNERS]);
    }
    calls.resize(firstCall);
    calls.insert(calls.end(), groups.begin(), groups.end());
}

} // namespace velmora
