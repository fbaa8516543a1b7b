#include "display/render/draw_list.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>
#include <utility>

namespace velmora {
namespace {

constexpr std::size_t CORNERS = 4;
// Quads are compared byte by byte.
static_assert(sizeof(Vertex) == 5 * sizeof(float));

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

/// Whether a quad's sides run along the axes, its corners in their order.
bool isUpright(const Vertex* v) {
    return v[0].y == v[1].y && v[2].y == v[3].y && v[0].x == v[2].x && v[1].x == v[3].x;
}

/// Whether a quad of a call that draws straight into the frame hides what was drawn before it, wherever it
/// lies: it replaces what is there, or it blends normally at full alpha, plain or over opaque texels.
bool hidesWhatIsBelow(const DrawCall& call, const Vertex* v, const OpaqueTest& opaque) {
    if (call.state.blendMode == BlendMode::NONE)
        return true;
    if (!std::all_of(v, v + CORNERS, [](const Vertex& c) { return c.rgba[3] == 255; }))
        return false;
    // A plain quad is white under its tint; a textured one shows its texture's alpha.
    if (v[0].u < 0)
        return true;
    if (!call.texture || !opaque)
        return false;
    const auto [u0, u1] = std::minmax({v[0].u, v[1].u, v[2].u, v[3].u});
    const auto [v0, v1] = std::minmax({v[0].v, v[1].v, v[2].v, v[3].v});
    return opaque(call.texture, Rect::fromEdges(u0, v0, u1, v1));
}

/// Beyond a picture's edge on its page lie clear pixels that smooth sampling reads, and the page's opacity is
/// known in tiles, so a picture opaque to its edge seldom shows as such. Within this many pixels of its
/// sides, a quad is not asked what it hides.
constexpr float RIM = 8;

/// The part of a quad between fractions of its sides, from its first corner: its texture coordinates run as
/// along the whole quad's sides, which they do where they make a parallelogram.
std::array<Vertex, CORNERS> partOf(const Vertex* v, float left, float top, float right, float bottom) {
    std::array<Vertex, CORNERS> part{};
    for (std::size_t corner = 0; corner < CORNERS; ++corner) {
        const float a = corner % 2 ? right : left, b = corner / 2 ? bottom : top;
        Vertex& to = part[corner];
        to.rgba = v[corner].rgba;
        for (float Vertex::* coordinate : {&Vertex::x, &Vertex::y, &Vertex::u, &Vertex::v})
            to.*coordinate = v[0].*coordinate + a * (v[1].*coordinate - v[0].*coordinate) +
                             b * (v[2].*coordinate - v[0].*coordinate);
    }
    return part;
}

/// Where an upright quad hides what was drawn before it: the whole of it, or all but its rim, or below its
/// picture's skyline, or nowhere.
Rect hidingPart(const DrawCall& call, const Vertex* v, const OpaqueTest& opaque, const Rect& whole) {
    if (hidesWhatIsBelow(call, v, opaque))
        return whole;
    const auto parallel = [&](float Vertex::* coordinate) {
        return std::abs(v[3].*coordinate - (v[1].*coordinate + v[2].*coordinate - v[0].*coordinate)) < 1e-6f;
    };
    if (v[0].u < 0 || whole.width <= 2 * RIM || whole.height <= 2 * RIM || !parallel(&Vertex::u) ||
        !parallel(&Vertex::v))
        return {};
    const float across = RIM / float(whole.width), down = RIM / float(whole.height);
    const auto hidesFrom = [&](float top) {
        return hidesWhatIsBelow(call, partOf(v, across, top, 1 - across, 1 - down).data(), opaque);
    };
    if (hidesFrom(down))
        return whole.inflated(-RIM, -RIM);
    // A hill, a wall or a ridge of mountains is clear above its skyline and opaque below it, down to its
    // foot: it hides what lies under the band below its lowest dip, found to within a pixel.
    float clear = down, hiding = 1 - down - float(SMALLEST_COVER) / float(whole.height);
    if (clear >= hiding || !hidesFrom(hiding))
        return {};
    while ((hiding - clear) * float(whole.height) > 1) {
        const float middle = (clear + hiding) / 2;
        (hidesFrom(middle) ? hiding : clear) = middle;
    }
    const std::array<Vertex, CORNERS> band = partOf(v, across, hiding, 1 - across, 1 - down);
    const auto [left, right] = std::minmax(band[0].x, band[1].x);
    const auto [top, bottom] = std::minmax(band[0].y, band[2].y);
    return Rect::fromEdges(left, top, right, bottom);
}

bool canShare(const DrawCall& a, const DrawCall& b) {
    return a.texture == b.texture && a.smoothing == b.smoothing && a.state == b.state;
}

/// More rectangles than this are merged: each one costs every draw call that reaches it a pass of its own.
constexpr std::size_t MOST_CHANGED_AREAS = 16;
/// Rectangles closer than this, in pixels, are merged, since the pass costs more than the pixels between
/// them.
constexpr double MERGED_WITHIN = 16;

/// How far ahead a quad that does not match looks for its match, in quads of either list.
constexpr std::size_t MOST_QUADS_AHEAD = 64;

/// What a quad looks like, apart from its corners: what it is drawn from, where to and how.
struct QuadKind {
    const Texture* texture;
    int sourceLayer;
    int targetLayer;
    Smoothing smoothing;
    BlendMode blendMode;
    Rect clip;
    const ColorMatrix* colorMatrix;
    const Effect* effect;
};

bool sameEffect(const Effect* a, const Effect* b) {
    return a == b || (a && b && a->code == b->code && a->params == b->params && a->toLocal == b->toLocal &&
                      a->reach == b->reach);
}

bool sameKind(const QuadKind& a, const QuadKind& b) {
    return a.texture == b.texture && a.sourceLayer == b.sourceLayer && a.targetLayer == b.targetLayer &&
           a.smoothing == b.smoothing && a.blendMode == b.blendMode && a.clip == b.clip &&
           (a.colorMatrix == b.colorMatrix ||
            (a.colorMatrix && b.colorMatrix && *a.colorMatrix == *b.colorMatrix)) &&
           sameEffect(a.effect, b.effect);
}

bool sameLayer(const Layer& a, const Layer& b) {
    return a.area == b.area && a.content == b.content && a.textureWidth == b.textureWidth &&
           a.textureHeight == b.textureHeight;
}

/// The list's quads in the order in which they are drawn, each with its kind.
struct Quads {
    explicit Quads(const DrawList& list) : list(list) {
        kinds.reserve(list.vertices.size() / CORNERS);
        for (const DrawCall& call : list.calls) {
            const DrawState& state = call.state;
            const QuadKind kind{
                call.texture,
                call.sourceLayer,
                state.targetLayer,
                call.smoothing,
                state.blendMode,
                state.clip,
                state.colorMatrix == DrawState::NONE ? nullptr : &list.colorMatrices[state.colorMatrix],
                state.effect == DrawState::NONE ? nullptr : &list.effects[state.effect],
            };
            for (std::size_t quad = call.firstQuad; quad < call.firstQuad + call.quadCount; ++quad)
                order.push_back(quad);
            kinds.insert(kinds.end(), call.quadCount, kind);
        }
        matched.assign(order.size(), false);
    }

    std::size_t size() const { return order.size(); }
    const Vertex* corners(std::size_t at) const { return &list.vertices[order[at] * CORNERS]; }
    Rect box(std::size_t at) const {
        const PlacedQuad place = placeOf(list.vertices, order[at]);
        return Rect::fromEdges(place.left, place.top, place.right, place.bottom).intersection(kinds[at].clip);
    }

    const DrawList& list;
    std::vector<std::size_t> order;
    std::vector<QuadKind> kinds;
    std::vector<bool> matched;
};

bool sameQuad(const Quads& before, std::size_t i, const Quads& after, std::size_t j) {
    return i < before.size() && j < after.size() &&
           std::memcmp(before.corners(i), after.corners(j), CORNERS * sizeof(Vertex)) == 0 &&
           sameKind(before.kinds[i], after.kinds[j]);
}

/// Pairs the quads that both lists draw, keeping their order, so that a pixel which only paired quads cover
/// is drawn by the same quads in the same order. A quad without a pair is one that came, went or changed.
void pairQuads(Quads& before, Quads& after) {
    std::size_t i = 0, j = 0;
    while (i < before.size() && j < after.size()) {
        std::size_t gone = 0, come = 0;
        for (std::size_t ahead = 1; !sameQuad(before, i, after, j) && ahead <= MOST_QUADS_AHEAD; ++ahead) {
            if (sameQuad(before, i + ahead, after, j + ahead)) {
                gone = come = ahead;
                break;
            }
            if (sameQuad(before, i + ahead, after, j)) {
                gone = ahead;
                break;
            }
            if (sameQuad(before, i, after, j + ahead)) {
                come = ahead;
                break;
            }
            gone = come = 1;
        }
        i += gone;
        j += come;
        if (sameQuad(before, i, after, j)) {
            before.matched[i++] = true;
            after.matched[j++] = true;
        }
    }
}

/// The whole pixels inside a rectangle.
Rect innerPixels(const Rect& rect) {
    return Rect::fromEdges(std::ceil(rect.x), std::ceil(rect.y), std::floor(rect.right()),
                           std::floor(rect.bottom()));
}

/// What of `rect` lies outside `hole`, in at most four rectangles.
void subtract(const Rect& rect, const Rect& hole, std::vector<Rect>& into) {
    const Rect cut = rect.intersection(hole);
    if (cut.isEmpty()) {
        into.push_back(rect);
        return;
    }
    const auto keep = [&](const Rect& part) {
        if (!part.isEmpty())
            into.push_back(part);
    };
    keep(Rect::fromEdges(rect.x, rect.y, rect.right(), cut.y));
    keep(Rect::fromEdges(rect.x, cut.bottom(), rect.right(), rect.bottom()));
    keep(Rect::fromEdges(rect.x, cut.y, cut.x, cut.bottom()));
    keep(Rect::fromEdges(cut.right(), cut.y, rect.right(), cut.bottom()));
}

/// A rectangle cut into more pieces than this by the covers in front of it is left as those pieces.
constexpr std::size_t MOST_UNCOVERED_PARTS = 8;

/// The parts of `box` that no cover hides which is drawn after the quad at `position`.
std::vector<Rect> uncovered(const Rect& box, std::size_t position, const std::vector<Cover>& covers) {
    std::vector<Rect> parts{box}, rest;
    const auto later =
        std::ranges::partition_point(covers, [&](const Cover& c) { return c.quad <= position; });
    for (auto cover = later; cover != covers.end() && !parts.empty(); ++cover) {
        if (parts.size() > MOST_UNCOVERED_PARTS)
            break;
        rest.clear();
        for (const Rect& part : parts)
            subtract(part, cover->area, rest);
        std::swap(parts, rest);
    }
    return parts;
}

/// Whether two rectangles are drawn in one pass: those that overlap, or stand side by side near each other,
/// where the pixels between them cost less than a pass. Corner to corner, their union takes in the two
/// corners beside them as well, as the dungeon's torch and the titans' glows took in the wall between them;
/// so those are drawn as one only while the corners come to no more than a strip of that width along the
/// union.
bool drawnAsOne(const Rect& a, const Rect& b) {
    if (!a.intersects(b.inflated(MERGED_WITHIN, MERGED_WITHIN)))
        return false;
    const bool sideBySide = std::min(a.right(), b.right()) > std::max(a.x, b.x) ||
                            std::min(a.bottom(), b.bottom()) > std::max(a.y, b.y);
    if (sideBySide)
        return true;
    const Rect both = a.united(b);
    const double corners = both.width * both.height - a.width * a.height - b.width * b.height;
    return corners <= MERGED_WITHIN * std::max(both.width, both.height);
}

/// Grows the set by a rectangle, in whole pixels, merging those that are drawn as one and, past the limit,
/// the two whose union wastes the least.
void addArea(std::vector<Rect>& areas, const Rect& area) {
    if (area.isEmpty())
        return;
    Rect grown = Rect::fromEdges(std::floor(area.x), std::floor(area.y), std::ceil(area.right()),
                                 std::ceil(area.bottom()));
    for (auto found = areas.begin(); found != areas.end();) {
        if (drawnAsOne(*found, grown)) {
            grown = grown.united(*found);
            areas.erase(found);
            found = areas.begin();
        } else {
            ++found;
        }
    }
    areas.push_back(grown);
    if (areas.size() <= MOST_CHANGED_AREAS)
        return;
    const auto waste = [&](std::size_t i, std::size_t j) {
        const Rect both = areas[i].united(areas[j]);
        return both.width * both.height - areas[i].width * areas[i].height - areas[j].width * areas[j].height;
    };
    std::pair<std::size_t, std::size_t> best{0, 1};
    for (std::size_t i = 0; i < areas.size(); ++i)
        for (std::size_t j = i + 1; j < areas.size(); ++j)
            if (waste(i, j) < waste(best.first, best.second))
                best = {i, j};
    const Rect merged = areas[best.first].united(areas[best.second]);
    areas.erase(areas.begin() + std::ptrdiff_t(best.second));
    areas.erase(areas.begin() + std::ptrdiff_t(best.first));
    addArea(areas, merged);
}

/// Where the changed part of a layer shows through a quad that draws it, upright and unchanged: grown by how
/// far the quad's effect reads and by a texel of either side, as sampling and drawing at a lower resolution
/// spread a pixel that far. A quad at a slant shows it anywhere.
Rect shownThrough(const Quads& quads, std::size_t at, const Rect& changed) {
    const Rect box = quads.box(at);
    const Vertex* v = quads.corners(at);
    const float u0 = v[0].u, u1 = v[1].u, v0 = v[0].v, v1 = v[2].v;
    if (!isUpright(v) || u0 == u1 || v0 == v1)
        return box;
    const QuadKind& kind = quads.kinds[at];
    const Layer& source = quads.list.layers[kind.sourceLayer];
    const auto texel = [](const Layer& layer) {
        return std::max(layer.area.width / std::max(layer.textureWidth, 1),
                        layer.area.height / std::max(layer.textureHeight, 1));
    };
    const double spread =
        texel(source) +
        (kind.targetLayer == DrawState::NONE ? 1 : texel(quads.list.layers[kind.targetLayer]));
    const Point reach = kind.effect ? kind.effect->reach : Point{};
    // From the source's pixels to its texture's share, and from there to where the quad puts it.
    const auto place = [&](double x, double y) {
        const double u = (x - source.area.x) / source.area.width,
                     w = (y - source.area.y) / source.area.height;
        return Point{v[0].x + (u - u0) / (u1 - u0) * (v[1].x - v[0].x),
                     v[0].y + (w - v0) / (v1 - v0) * (v[2].y - v[0].y)};
    };
    const Point a = place(changed.x, changed.y), b = place(changed.right(), changed.bottom());
    return Rect::fromEdges(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y))
        .inflated(reach.x + spread, reach.y + spread)
        .intersection(box);
}

} // namespace

Changes changesBetween(const DrawList& before, const DrawList& after, const OpaqueTest& opaque) {
    const Rect frame{0, 0, double(after.width), double(after.height)};
    Changes changes;
    changes.layers.resize(after.layers.size());
    if (opaque)
        changes.covers = coversOf(after, opaque);
    if (before.width != after.width || before.height != after.height ||
        before.layers.size() != after.layers.size()) {
        changes.frame = {frame};
        for (std::size_t layer = 0; layer < after.layers.size(); ++layer)
            changes.layers[layer] = {after.layers[layer].area};
        return changes;
    }
    // A layer that moved or took another size is drawn again whole, and shows that where it is drawn: a
    // figure with a glow that bobs as it walks, which drew the whole frame again.
    for (std::size_t layer = 0; layer < after.layers.size(); ++layer)
        if (!sameLayer(before.layers[layer], after.layers[layer]))
            changes.layers[layer] = {after.layers[layer].area};

    Quads was(before), is(after);
    pairQuads(was, is);
    const auto into = [&](const Quads& quads, std::size_t at, const Rect& box,
                          const std::vector<Cover>& covers) {
        const int target = quads.kinds[at].targetLayer;
        if (target != DrawState::NONE)
            addArea(changes.layers[target], box.intersection(after.layers[target].area));
        else
            // A pixel that a quad drawn later hides shows that quad, or what comes after it, in both frames.
            for (const Rect& part : uncovered(box.intersection(frame), at, covers))
                addArea(changes.frame, part);
    };
    const auto unmatched = [&](const Quads& quads, const std::vector<Cover>& covers) {
        for (std::size_t at = 0; at < quads.size(); ++at)
            if (!quads.matched[at])
                into(quads, at, quads.box(at), covers);
    };
    unmatched(was, opaque ? coversOf(before, opaque) : std::vector<Cover>{});
    unmatched(is, changes.covers);
    // A quad that both lists draw shows a layer's changes. The layer is drawn into before it is drawn, so
    // they are all known by then.
    const std::vector<Cover>& covers = changes.covers;
    for (std::size_t at = 0; at < is.size(); ++at) {
        const int source = is.kinds[at].sourceLayer;
        if (!is.matched[at] || source == DrawState::NONE)
            continue;
        for (const Rect& changed : std::vector(changes.layers[source]))
            into(is, at, shownThrough(is, at, changed), covers);
    }
    return changes;
}

std::vector<Rect> changedAreas(const DrawList& before, const DrawList& after, const OpaqueTest& opaque) {
    return changesBetween(before, after, opaque).frame;
}

std::vector<Cover> coversOf(const DrawList& list, const OpaqueTest& opaque, double smallest) {
    std::vector<Cover> covers;
    std::size_t position = 0;
    for (std::size_t at = 0; at < list.calls.size(); ++at) {
        const DrawCall& call = list.calls[at];
        const DrawState& state = call.state;
        if (state.targetLayer != DrawState::NONE || call.sourceLayer != DrawState::NONE ||
            state.colorMatrix != DrawState::NONE || state.effect != DrawState::NONE ||
            (state.blendMode != BlendMode::NONE && state.blendMode != BlendMode::NORMAL)) {
            position += call.quadCount;
            continue;
        }
        const Rect clip = innerPixels(state.clip);
        for (std::size_t quad = call.firstQuad; quad < call.firstQuad + call.quadCount; ++quad, ++position) {
            const Vertex* v = &list.vertices[quad * CORNERS];
            if (!isUpright(v))
                continue;
            const auto [left, right] = std::minmax(v[0].x, v[1].x);
            const auto [top, bottom] = std::minmax(v[0].y, v[2].y);
            const Rect whole = Rect::fromEdges(left, top, right, bottom);
            const auto large = [&](const Rect& area) {
                return area.width >= smallest && area.height >= smallest;
            };
            if (!large(innerPixels(whole).intersection(clip)))
                continue;
            if (const Rect area = innerPixels(hidingPart(call, v, opaque, whole)).intersection(clip);
                large(area))
                covers.push_back({at, position, area});
        }
    }
    return covers;
}

namespace {

/// Covers that take less of the frame than this do not cut it: each cut costs every call that reaches both
/// sides a pass more.
constexpr double LEAST_CUTTING_SHARE = 1.0 / 32;
/// The largest covers, at most so many, cut the frame.
constexpr std::size_t MOST_CUTTING_COVERS = 6;

} // namespace

std::vector<Rect> splitAtCovers(const Rect& frame, const std::vector<Cover>& covers) {
    std::vector<const Cover*> cutting;
    for (const Cover& cover : covers)
        if (const Rect area = cover.area.intersection(frame);
            area.width * area.height >= LEAST_CUTTING_SHARE * frame.width * frame.height)
            cutting.push_back(&cover);
    const auto size = [&](const Cover* cover) {
        const Rect area = cover->area.intersection(frame);
        return area.width * area.height;
    };
    std::ranges::stable_sort(cutting, std::greater{}, size);
    cutting.resize(std::min(cutting.size(), MOST_CUTTING_COVERS));
    if (cutting.empty())
        return {frame};
    std::ranges::sort(cutting, {}, &Cover::quad);

    std::vector<double> xs{frame.x, frame.right()}, ys{frame.y, frame.bottom()};
    for (const Cover* cover : cutting) {
        const Rect area = cover->area.intersection(frame);
        xs.insert(xs.end(), {area.x, area.right()});
        ys.insert(ys.end(), {area.y, area.bottom()});
    }
    for (std::vector<double>* edges : {&xs, &ys}) {
        std::ranges::sort(*edges);
        edges->erase(std::unique(edges->begin(), edges->end()), edges->end());
    }
    // Each cell is known by the latest cover that hides it whole, or none; alike cells side by side make one
    // run, and a run with the same one under it in the row above grows down.
    const auto hiderOf = [&](const Rect& cell) {
        for (std::size_t at = cutting.size(); at-- > 0;)
            if (cutting[at]->area.intersection(cell) == cell)
                return int(at);
        return -1;
    };
    struct Run {
        Rect area;
        int hider;
    };
    std::vector<Run> done, open;
    for (std::size_t row = 0; row + 1 < ys.size(); ++row) {
        std::vector<Run> runs;
        for (std::size_t column = 0; column + 1 < xs.size(); ++column) {
            const Rect cell = Rect::fromEdges(xs[column], ys[row], xs[column + 1], ys[row + 1]);
            const int hider = hiderOf(cell);
            if (!runs.empty() && runs.back().hider == hider)
                runs.back().area = runs.back().area.united(cell);
            else
                runs.push_back({cell, hider});
        }
        for (Run& run : runs) {
            const auto above = std::ranges::find_if(open, [&](const Run& was) {
                return was.hider == run.hider && was.area.x == run.area.x &&
                       was.area.right() == run.area.right();
            });
            if (above != open.end()) {
                run.area = above->area.united(run.area);
                open.erase(above);
            }
        }
        done.insert(done.end(), open.begin(), open.end());
        open = std::move(runs);
    }
    done.insert(done.end(), open.begin(), open.end());
    std::vector<Rect> areas;
    for (const Run& run : done)
        areas.push_back(run.area);
    return areas;
}

namespace {

/// The calls that the quads of some calls fall into, each with its count of quads, and the quads in drawing
/// order, each with its call.
struct Grouping {
    std::vector<DrawCall> groups;
    std::vector<PlacedQuad> quads;
};

// A quad joins the first call that suits it and is not drawn before anything that the quad covers: no earlier
// call than the latest that holds a quad under it. Each group's bounds spare the look at its quads when the
// new one lies outside them all.
Grouping groupQuads(std::span<const DrawCall> given, const std::vector<Vertex>& vertices) {
    Grouping grouping;
    std::vector<DrawCall>& groups = grouping.groups;
    std::vector<PlacedQuad>& quads = grouping.quads;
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
    return grouping;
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

    auto [groups, quads] = groupQuads(given, vertices);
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
