#pragma once

namespace velmora {

/// Where a width search between 0 and a wrapped text's room ended: `wide` is the narrowest width found to
/// keep the property, `narrow` one under a pixel less that does not.
struct WidthBounds {
    double narrow;
    double wide;
};

/// Halves the widths between 0 and `room` until the last narrow and wide are under a pixel apart. `keeps` is
/// taken to hold at `room` and, once it holds, at every wider width.
template <class Keeps>
WidthBounds searchWidth(double room, Keeps keeps) {
    // Twelve halvings bring any room a label has under a pixel.
    constexpr int steps = 12;
    WidthBounds bounds{0, room};
    for (int step = 0; step < steps; ++step) {
        const double middle = (bounds.wide + bounds.narrow) / 2;
        (keeps(middle) ? bounds.wide : bounds.narrow) = middle;
    }
    return bounds;
}

} // namespace velmora
