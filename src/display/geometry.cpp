/*
 * Does the rectangle and affine matrix arithmetic that is too long for the header.
 */
#include "display/geometry.h"

#include <algorithm>
#include <cmath>

namespace velmora {

double Point::length() const {
    return std::hypot(x, y);
}

Rect Rect::intersection(const Rect& other) const {
    const Rect common = fromEdges(std::max(x, other.x), std::max(y, other.y),
                                  std::min(right(), other.right()), std::min(bottom(), other.bottom()));
    // Rectangles that are apart give a negative size and those that only touch give zero; both
    // become the zero rectangle.
    return common.isEmpty() ? Rect{} : common;
}

// Empty rectangles count too: uniting a default one with {50, 50, 10, 10} gives {0, 0, 60, 60}.
Rect Rect::united(const Rect& other) const {
    return fromEdges(std::min(x, other.x), std::min(y, other.y), std::max(right(), other.right()),
                     std::max(bottom(), other.bottom()));
}

Matrix Matrix::rotation(double radians) {
    const double cos = std::cos(radians);
    const double sin = std::sin(radians);
    return {cos, sin, -sin, cos, 0, 0};
}

Rect Matrix::transformBounds(const Rect& rect) const {
    const Point origin = transform(rect.topLeft());
    const Point across = transformVector({rect.width, 0});
    const Point down = transformVector({0, rect.height});
    // Each corner is the origin plus across, down, both or neither, so the negative parts alone
    // set the minimum. A 10 by 4 rectangle at the origin, turned by 90 degrees, becomes {-4, 0, 4,
    // 10}.
    return {origin.x + std::min(across.x, 0.0) + std::min(down.x, 0.0),
            origin.y + std::min(across.y, 0.0) + std::min(down.y, 0.0), std::abs(across.x) + std::abs(down.x),
            std::abs(across.y) + std::abs(down.y)};
}

Matrix Matrix::inverted() const {
    const double det = determinant();
    // A scale of 0 on either axis ends here.
    if (det == 0)
        return {};
    return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
}

} // namespace velmora
