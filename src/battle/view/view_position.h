#pragma once

namespace velmora::battle {

/// The scale at which unit art is drawn.
inline constexpr double ASSET_SCALE = 0.7;

/// A point of the battle view; y grows downwards and a larger z is nearer the viewer.
struct ViewPosition {
    double x = 0;
    double y = 0;
    double z = 0;

    /// The angle of the line from `from` to `to`, in radians.
    static double getRotation(const ViewPosition& from, const ViewPosition& to);
    static ViewPosition interpolate(const ViewPosition& from, const ViewPosition& to, double f);

    void interpolateTo(const ViewPosition& to, double f) { *this = interpolate(*this, to, f); }
    double flatDistanceTo(const ViewPosition& other) const;

    ViewPosition operator+(const ViewPosition& other) const {
        return {x + other.x, y + other.y, z + other.z};
    }
    bool operator==(const ViewPosition&) const = default;
};

/// The anchor points of a hero's picture.
struct HeroViewAnchors {
    /// Under the hero; at x = y = 0 until the hero is placed.
    ViewPosition ground;
    /// Where hits and projectiles aim.
    ViewPosition chest;
    /// Where rays, streams and hooks start.
    ViewPosition marker;
    double scale = 1;
};

/// Places an fx: a point (x, y) of its picture goes to (a·x + c·y + tx, b·x + d·y + ty), at depth tz.
struct ViewTransform {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;
    double tz = 0;

    /// Upright at `position`, mirrored when `direction` is -1.
    static ViewTransform at(const ViewPosition& position, double direction = 1) {
        return {direction, 0, 0, 1, position.x, position.y, position.z};
    }

    ViewPosition position() const { return {tx, ty, tz}; }
    void moveTo(const ViewPosition& position);

    /// These two change the picture about its own origin and leave it where it is.
    void rotate(double angle);
    void scale(double sx, double sy);

    /// These four replace the rotation and the scale.
    void setRotationAngle(double angle);
    /// A `side` of -1 flips the cross axis, which keeps a picture upright when it points left.
    void directTo(double x, double y, double side = 1);
    void directByVector(double dx, double dy);
    /// Points at (x, y) and stretches a picture `length` long to reach it.
    void rayTo(double x, double y, double length, double yScale = 1);

    bool operator==(const ViewTransform&) const = default;
};

} // namespace velmora::battle
