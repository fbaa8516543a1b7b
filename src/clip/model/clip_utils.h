#pragma once

#include "clip/model/clip_asset.h"

#include <array>

namespace velmora {

class Sprite;

/// Questions about clips: where their markers lie, whether they move, what they show first.
/// The marker named N is a marker clip whose class name is "marker_" or "MARKER_" followed by N.
class ClipUtils {
public:
    /// The markers among the direct children of all entries, each once.
    static std::vector<const Node*> getMarkersNodes(const Clip& clip);
    static std::vector<const Node*> getMarkersNodesRecursive(const Clip& clip);
    static std::vector<const Node*> getMarkersByName(const Clip& clip, std::string_view name);
    /// Where the first marker of that name, at any depth, lies in the clip.
    static std::optional<Matrix> getMarkerTransform(const Clip& clip, std::string_view markerName);

    /// Whether the clip is, or leads through single children to, something animated, composite or linked.
    static bool findSubAnimation(const Clip* clip);
    /// Whether the clip or anything inside it has more than one entry.
    static bool doesClipHasNestedAnimation(const Clip& clip);

    /// The frame that the clip, or else its first child, shows first; null when there is none.
    static const Frame* firstFrame(const Clip& clip);
    /// A sprite that shows that frame's stored pixels from its origin; empty when there is none.
    static Ref<Sprite> firstFrameBlitted(const Clip& clip);

    /// Compares a quarter of the pixels at most, coarse samples first.
    static bool equalBitmaps(const Bitmap& a, const Bitmap& b);
    /// A one-frame clip of the bitmap, made once. With `checkCache`, that of an equal bitmap will do.
    static const Clip* clipFromBitmap(Ref<Bitmap> bitmap, bool checkCache);
};

/// The arithmetic of placements.
class ResourceUtils {
public:
    /// From a multiplier and an offset for each of red, green, blue and alpha, in that order.
    static ColorMatrix colorTransformArrayToColorMatrix(const std::array<double, 8>& transform);
    /// Within 0.01 in every element.
    static bool isMatrixEqual(const Matrix& a, const Matrix& b);
    /// Reads the values as four rows of four.
    static Matrix convertMatrix3DToMatrix2D(const std::array<double, 16>& values);
};

} // namespace velmora
