#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace velmora {

class Texture;

/// A corner of a quad, in pixels of the frame. A negative `u` stands for plain white.
struct Vertex {
    float x, y;
    float u, v;
    std::array<std::uint8_t, 4> rgba;
};

/// Where the quads of a layer were drawn in the last frame, so that those which have hardly moved since may
/// be drawn there again, and the layer need not be drawn again for them.
struct HeldQuads {
    /// How far, in pixels, a quad may move and still be drawn where it was.
    double within = 0;
    std::vector<Vertex> corners;
    std::vector<const Texture*> textures;
};

} // namespace velmora
