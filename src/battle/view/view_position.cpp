/*
 * Does the plane geometry for placing fx: angles, distances and blends of points, and edits of a
 * transform's rotation and scale that leave its translation alone.
 */
#include "battle/view/view_position.h"

#include <cmath>

namespace velmora::battle {

double ViewPosition::getRotation(const ViewPosition& from, const ViewPosition& to) {
    return std::atan2(to.y - from.y, to.x - from.x);
}

// `f` is not clamped, so values outside 0 to 1 extrapolate.
ViewPosition ViewPosition::interpolate(const ViewPosition& from, const ViewPosition& to, double f) {
    return {from.x * (1 - f) + to.x * f, from.y * (1 - f) + to.y * f, from.z * (1 - f) + to.z * f};
}

double ViewPosition::flatDistanceTo(const ViewPosition& other) const {
    return std::hypot(other.x - x, other.y - y);
}

void ViewTransform::moveTo(const ViewPosition& position) {
    tx = position.x;
    ty = position.y;
    tz = position.z;
}

void ViewTransform::rotate(double angle) {
    const double cos = std::cos(angle);
    const double sin = std::sin(angle);
    *this = {a * cos - b * sin, a * sin + b * cos, c * cos - d * sin, c * sin + d * cos, tx, ty, tz};
}

// Scales along the view's axes, not the picture's: after a quarter turn, `sx` stretches the
// picture's height.
void ViewTransform::scale(double sx, double sy) {
    *this = {a * sx, b * sy, c * sx, d * sy, tx, ty, tz};
}

void ViewTransform::setRotationAngle(double angle) {
    directByVector(std::cos(angle), std::sin(angle));
}

void ViewTransform::directTo(double x, double y, double side) {
    // The kept c and d may already carry a `side` of -1, and applying it again would flip the
    // picture back.
    if (x == tx && y == ty) {
        return;
    }
    directByVector(x - tx, y - ty);
    c *= side;
    d *= side;
}

void ViewTransform::directByVector(double dx, double dy) {
    // A picture that has not moved keeps its heading.
    if (const double length = std::hypot(dx, dy); length > 0) {
        a = d = dx / length;
        b = dy / length;
        c = -b;
    }
}

// With `length` 100 and a target 300 away, the picture's x axis is stretched by 3, while `yScale`
// alone sets its thickness.
void ViewTransform::rayTo(double x, double y, double length, double yScale) {
    setRotationAngle(std::atan2(y - ty, x - tx));
    // The picture's length is unknown until the view has made it.
    const double stretch = length > 0 ? std::hypot(x - tx, y - ty) / length : 1;
    a *= stretch;
    b *= stretch;
    c *= yScale;
    d *= yScale;
}

} // namespace velmora::battle
