#pragma once

// The values that each control keeps of its place in a layout. `Layout` itself, which changes more often and
// which fewer files use, is in layout.h.

#include <cmath>
#include <limits>

namespace velmora {

/// A size or distance that is not given: the control measures it, or the anchor is off.
inline constexpr double UNSET = std::numeric_limits<double>::quiet_NaN();
inline constexpr double UNBOUNDED = std::numeric_limits<double>::infinity();

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

/// The ways in which a `Layout` arranges children.
enum class LayoutKind { None, Horizontal, Vertical, TiledRows, TiledColumns, Anchor };

struct Insets {
    double top = 0;
    double right = 0;
    double bottom = 0;
    double left = 0;

    static constexpr Insets all(double value) { return {value, value, value, value}; }
    bool operator==(const Insets&) const = default;
};

/// Ties a control to the edges or the middle of a group with an anchor layout. Opposite edges stretch it.
struct Anchors {
    double top = UNSET;
    double right = UNSET;
    double bottom = UNSET;
    double left = UNSET;
    double horizontalCenter = UNSET;
    double verticalCenter = UNSET;
};

/// The box of one child: a layout reads its size and writes its place.
struct LayoutCell {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    const Anchors* anchors = nullptr;
};

/// What a container knows of its own size on one axis before it has measured its content.
struct SizeLimit {
    double fixed = UNSET;
    double min = 0;
    double max = UNBOUNDED;

    double resolve(double measured) const {
        return std::isnan(fixed) ? std::fmax(min, std::fmin(max, measured)) : fixed;
    }
    /// The most room that content can count on.
    double room() const { return std::isnan(fixed) ? max : fixed; }
};

struct LayoutBounds {
    SizeLimit width;
    SizeLimit height;
    /// Content that is too large starts at the origin instead of following its alignment, so that a
    /// scroller can reach all of it.
    bool scrolls = false;
};

/// The size of all content, paddings included.
struct ContentSize {
    double width = 0;
    double height = 0;
};

} // namespace velmora
