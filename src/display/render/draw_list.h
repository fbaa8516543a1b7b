#pragma once

#include "display/blend_mode.h"
#include "display/color.h"
#include "display/geometry.h"
#include "display/render/quads.h"
#include "display/texture.h"

#include <array>
#include <functional>
#include <vector>

namespace velmora {

/// Shader code that takes the place of the plain texture lookup; see ShaderFilter for its form.
struct Effect {
    const char* code = nullptr;
    std::array<std::array<double, 4>, 4> params{};
    /// From frame pixels to the space in which the code gets its position; the painter sets it.
    Matrix toLocal = {};
    /// How far from the pixel that it draws, in pixels of the frame, the code reads its source.
    Point reach = {};
};

/// A picture drawn aside for a filter. It stands for a rectangle of the frame.
struct Layer {
    Rect area;
    /// The part of the area that holds anything.
    Rect content;
    int textureWidth = 0;
    int textureHeight = 0;
};

/// What quads must have in common, besides their texture, to be drawn together.
struct DrawState {
    static constexpr int NONE = -1;

    /// Indices into the draw list's tables. With no target layer, the quads go to the frame itself.
    int targetLayer = NONE;
    int colorMatrix = NONE;
    int effect = NONE;
    BlendMode blendMode = BlendMode::NORMAL;
    Rect clip;

    bool operator==(const DrawState&) const = default;
};

struct DrawCall {
    DrawState state;
    /// A root texture or a layer; with neither, all the quads are plain.
    const Texture* texture = nullptr;
    int sourceLayer = DrawState::NONE;
    Smoothing smoothing = Smoothing::Bilinear;
    std::size_t firstQuad = 0;
    std::size_t quadCount = 0;
};

/// One frame, ready for the GPU. It points at textures, so it is good until the end of the turn.
struct DrawList {
    int width = 0;
    int height = 0;
    /// Four a quad: top left, top right, bottom left, bottom right.
    std::vector<Vertex> vertices;
    std::vector<DrawCall> calls;
    std::vector<ColorMatrix> colorMatrices;
    std::vector<Effect> effects;
    std::vector<Layer> layers;

    /// Draws the same picture in fewer calls, from that one on, by reordering quads that do not overlap.
    void regroup(std::size_t firstCall);
};

/// Whether a root texture's pixels are all opaque within a rectangle of it, given from 0 to 1. The texture of
/// a list kept from an earlier turn may be gone, so it is known by its address alone.
using OpaqueTest = std::function<bool(const Texture* root, const Rect& uv)>;

/// A quad of the frame that hides whatever was drawn before it: its draw call, its place among the list's
/// quads in drawing order, and the whole pixels that it covers.
struct Cover {
    std::size_t call;
    std::size_t quad;
    Rect area;
};

/// Covers smaller than this, in pixels on either side, are not worth their look.
constexpr double SMALLEST_COVER = 32;

/// The quads that replace the pixels that they cover: drawn straight into the frame, upright, without
/// effect or colour matrix, at least `smallest` pixels on either side, and either not blended or blended
/// normally and opaque, which a plain quad is at full alpha and a textured one where its texture is.
std::vector<Cover> coversOf(const DrawList& list, const OpaqueTest& opaque, double smallest = SMALLEST_COVER);

/// The frame cut along the edges of its largest covers into rectangles that each lie under one of them or
/// under none, so that a frame drawn anew is drawn from the cover on in each. A frame without such covers is
/// one.
std::vector<Rect> splitAtCovers(const Rect& frame, const std::vector<Cover>& covers);

/// Where two lists draw different pixels, in rectangles of whole pixels of the frame, a few at most.
struct Changes {
    /// Those of the frame: none when the lists draw the same picture.
    std::vector<Rect> frame;
    /// Those of each layer of the second list, within its area: none for a layer that holds what it held.
    std::vector<std::vector<Rect>> layers;
    /// The covers of the second list, which drawing it needs again.
    std::vector<Cover> covers;
};

/// Quads that came, went or changed count where they lie, in the frame or the layer that they are drawn
/// into. A layer's changes count where it is drawn, as far as the effect that draws it reads and the two
/// resolutions blur. A layer that moved or took another size changes whole; a frame of another size or
/// another number of layers changes the whole frame and every layer. What `opaque` tells of the textures'
/// pixels spares the parts of the frame's changes that a quad drawn later hides in its own list, and finds
/// the second list's covers.
Changes changesBetween(const DrawList& before, const DrawList& after, const OpaqueTest& opaque = {});

/// The rectangles of the frame, outside which two lists draw the same pixels from the same textures.
std::vector<Rect> changedAreas(const DrawList& before, const DrawList& after, const OpaqueTest& opaque = {});

} // namespace velmora
