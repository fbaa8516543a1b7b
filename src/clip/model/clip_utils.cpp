/*
 * Answers questions about clips by walking their tree of timeline entries, containers and child
 * nodes. The marker searches all start from one list of a clip's distinct children, and the
 * recursive ones carry a set of what they have visited, because clips are shared between parents.
 * The remaining functions judge whether a clip moves, extract its first picture, wrap bitmaps as
 * clips and convert matrices.
 */
#include "clip/model/clip_utils.h"

#include "base/global.h"
#include "clip/model/clip_textures.h"
#include "display/bitmap.h"
#include "display/image.h"
#include "display/sprite.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace velmora {

namespace {

/// Clips share children, so a search that forgot where it has been could take for ever.
using Visited = std::unordered_set<const void*>;

/// The children of all entries in timeline order, each once.
std::vector<const Node*> distinctNodes(const Clip& clip) {
    std::vector<const Node*> nodes;
    Visited seen;
    // Entries can share a container and containers can share nodes, so both are checked; the first
    // appearance fixes a node's place in the result.
    for (const ClipContent& content : clip.timeLine)
        if (content.container && seen.insert(content.container).second)
            for (const Node* node : content.container->nodes)
                if (seen.insert(node).second)
                    nodes.push_back(node);
    return nodes;
}

// Both spellings have the same length, so one prefix size serves: "marker_head" and "MARKER_head"
// match "head", while "Marker_head" does not.
bool isMarkerNamed(const Node& node, std::string_view name) {
    constexpr std::size_t PREFIX = std::string_view("marker_").size();
    const std::string_view className = node.clip->className;
    return node.clip->marker && (className.starts_with("marker_") || className.starts_with("MARKER_")) &&
           className.substr(PREFIX) == name;
}

// Markers are remembered by node, so two placements of one marker clip both count. Other clips are
// remembered by clip, so a shared one is entered once, and markers themselves are never entered.
void collectMarkers(const Clip& clip, Visited& visited, std::vector<const Node*>& markers) {
    for (const Node* node : distinctNodes(clip)) {
        if (node->clip->marker && visited.insert(node).second)
            markers.push_back(node);
        else if (!node->clip->marker && visited.insert(node->clip).second)
            collectMarkers(*node->clip, visited, markers);
    }
}

// Searches depth first: a child's whole subtree comes before its next sibling. A clip met again is
// skipped.
std::optional<Matrix> findMarker(const Clip& clip, std::string_view name, Visited& visited) {
    if (!visited.insert(&clip).second)
        return std::nullopt;
    for (const Node* node : distinctNodes(clip)) {
        if (isMarkerNamed(*node, name))
            return node->state.matrix;
        // The inner matrix is relative to the child, so the child's own placement follows it:
        // without scaling, a marker at x 5 in a child at x 10 ends at 15.
        if (const std::optional<Matrix> inner = findMarker(*node->clip, name, visited))
            return inner->then(node->state.matrix);
    }
    return std::nullopt;
}

struct BitmapClips {
    std::vector<Ref<ClipAsset>> assets;
};

} // namespace

std::vector<const Node*> ClipUtils::getMarkersNodes(const Clip& clip) {
    std::vector<const Node*> nodes = distinctNodes(clip);
    std::erase_if(nodes, [](const Node* node) { return !node->clip->marker; });
    return nodes;
}

std::vector<const Node*> ClipUtils::getMarkersNodesRecursive(const Clip& clip) {
    std::vector<const Node*> markers;
    Visited visited;
    collectMarkers(clip, visited, markers);
    return markers;
}

std::vector<const Node*> ClipUtils::getMarkersByName(const Clip& clip, std::string_view name) {
    std::vector<const Node*> nodes = distinctNodes(clip);
    std::erase_if(nodes, [&](const Node* node) { return !isMarkerNamed(*node, name); });
    return nodes;
}

std::optional<Matrix> ClipUtils::getMarkerTransform(const Clip& clip, std::string_view markerName) {
    Visited visited;
    return findMarker(clip, markerName, visited);
}

bool ClipUtils::findSubAnimation(const Clip* clip) {
    if (!clip)
        return false;
    if (!clip->linkSymbol.empty() || clip->length() > 1)
        return true;
    const Container* container = clip->container();
    if (!container || container->nodes.empty())
        return false;
    // Several children count as composite even if none moves; a single child passes the question
    // on.
    return container->nodes.size() > 1 || findSubAnimation(container->nodes.front()->clip);
}

// Unlike findSubAnimation, several still children give false here. Past the length check at most
// one entry is left, so looking at the first is enough.
bool ClipUtils::doesClipHasNestedAnimation(const Clip& clip) {
    if (clip.length() > 1)
        return true;
    const Container* container = clip.container();
    return container && std::any_of(container->nodes.begin(), container->nodes.end(),
                                    [](const Node* node) { return doesClipHasNestedAnimation(*node->clip); });
}

// Looks just one level down: a first child that itself starts with a container yields null.
const Frame* ClipUtils::firstFrame(const Clip& clip) {
    const Container* container = clip.container();
    return container && !container->nodes.empty() ? container->nodes.front()->clip->frame() : clip.frame();
}

Ref<Sprite> ClipUtils::firstFrameBlitted(const Clip& clip) {
    Ref<Sprite> sprite = make<Sprite>();
    const Frame* frame = firstFrame(clip);
    const Texture* texture = frame ? ClipImageCache::getFrameTexture(*frame) : nullptr;
    if (texture && !texture->isDisposed()) {
        const Rect& area = frame->area;
        Ref<Bitmap> copy = make<Bitmap>(static_cast<int>(area.width), static_cast<int>(area.height));
        copy->copyPixels(*texture->bitmap(), area);
        sprite->add<Image>(Texture::fromBitmap(copy));
    }
    return sprite;
}

bool ClipUtils::equalBitmaps(const Bitmap& a, const Bitmap& b) {
    if (a.width() != b.width() || a.height() != b.height())
        return false;
    // Each coarser grid is part of the stride 2 grid, which alone decides the result; the earlier
    // passes only find differences sooner. In a 4 by 4 bitmap it reads columns and rows 3 and 1.
    for (const int stride : {16, 8, 4, 2})
        for (int x = a.width() - 1; x >= 0; x -= stride)
            for (int y = a.height() - 1; y >= 0; y -= stride)
                if (a.pixel(x, y) != b.pixel(x, y))
                    return false;
    return true;
}

const Clip* ClipUtils::clipFromBitmap(Ref<Bitmap> bitmap, bool checkCache) {
    std::vector<Ref<ClipAsset>>& assets = global<BitmapClips>().assets;
    const auto find = [&](auto matches) -> const Clip* {
        for (const Ref<ClipAsset>& asset : assets)
            if (matches(*asset->images().front().bitmapData))
                return &asset->clips().front();
        return nullptr;
    };
    // Identity is tried over the whole list first, so a known bitmap gets its own clip even when
    // an equal one was stored earlier.
    const Clip* clip = find([&](const Bitmap& known) { return &known == bitmap.get(); });
    if (!clip && checkCache)
        clip = find([&](const Bitmap& known) { return equalBitmaps(known, *bitmap); });
    // The list's reference keeps the asset, and with it the returned clip, alive; growing the list
    // moves references, not clips.
    return clip ? clip : &assets.emplace_back(ClipAsset::fromBitmap(bitmap))->clips().front();
}

ColorMatrix ResourceUtils::colorTransformArrayToColorMatrix(const std::array<double, 8>& transform) {
    ColorMatrix matrix = ColorMatrix::multiplier(transform[0], transform[2], transform[4], transform[6]);
    // Multipliers sit at even indexes and offsets at odd ones. Each offset goes to the fifth
    // column of its row: green's, transform[3], lands in values[9].
    for (std::size_t row = 0; row < 4; ++row)
        matrix.values[row * 5 + 4] = transform[row * 2 + 1];
    return matrix;
}

bool ResourceUtils::isMatrixEqual(const Matrix& a, const Matrix& b) {
    for (const double difference : {a.a - b.a, a.b - b.b, a.c - b.c, a.d - b.d, a.tx - b.tx, a.ty - b.ty})
        if (std::abs(difference) > 0.01)
            return false;
    return true;
}

// The first two rows supply x and y, with the translation in their fourth column; the z column and
// the last two rows are dropped.
Matrix ResourceUtils::convertMatrix3DToMatrix2D(const std::array<double, 16>& values) {
    return {values[0], values[4], values[1], values[5], values[3], values[7]};
}

} // namespace velmora
