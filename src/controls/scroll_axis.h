#pragma once

#include "controls/layout_bounds.h"
#include "display/easing.h"

namespace velmora {

enum class ScrollPolicy {
    /// The player can drag only when the content is larger than the view.
    Auto,
    On,
    /// Only code scrolls.
    Off,
};

/// The position and motion of a scroller along one direction: dragging, throwing, elastic edges and pages.
class ScrollAxis {
public:
    ScrollPolicy policy = ScrollPolicy::Auto;
    /// How far the content follows a finger past an edge: 0 stops it there, 1 follows fully.
    double elasticity = 0.33;
    bool snapToPages = false;
    /// The least speed, in units a second, at which a finger let go turns the page rather than settling.
    double pageTurnSpeed = 400;
    /// The size of a page; unset means the size of the view.
    double explicitPageSize = UNSET;
    static constexpr double PAGE_THROW_DURATION = 0.5;
    /// Content that overhangs its view by less than this fits: sums of fractional sizes leave such crumbs,
    /// which would show a scroll bar with nothing to scroll.
    static constexpr double FIT_TOLERANCE = 0.01;

    /// Takes new sizes and brings a resting position back into range.
    void setExtents(double view, double content);
    double viewSize() const { return _view; }
    double contentSize() const { return _content; }
    double maxPosition() const { return _max; }
    bool canBeDragged() const;

    double position() const { return _position; }
    /// Jumps, ending any motion.
    void setPosition(double position);
    /// Moves the position and whatever motion is under way, because the content before it changed size.
    void shift(double distance);
    /// Where the present motion will end; the position when at rest.
    double targetPosition() const { return _moving ? clamp(_to) : _position; }
    /// An edge counts as reached as soon as a motion heads for it.
    bool isAtStart() const { return targetPosition() <= 0; }
    bool isAtEnd() const { return targetPosition() >= _max; }

    double pageSize() const;
    int pageCount() const;
    /// The page on which the present motion will end.
    int pageIndex() const { return nearestPage(targetPosition()); }
    double pagePosition(int page) const { return clamp(page * pageSize()); }

    void beginDrag(double finger);
    void dragTo(double finger);
    /// Lets go: the content flies on, snaps to a page or springs back from beyond an edge.
    void endDrag();
    bool isDragging() const { return _dragging; }

    void animateTo(double position, double seconds, Ease ease = Ease::OutCubic);
    /// Comes to a legal place from a standstill: inside the range, and on a page when snapping.
    void settle();
    /// Ends the motion under way elsewhere, in the time it has left; at rest, nothing.
    void redirect(double position);
    void stop() { _moving = false; }
    bool isMoving() const { return _moving; }
    void advanceTime(double seconds);

private:
    double clamp(double position) const;
    int nearestPage(double position) const;
    void start(double to, double seconds, Ease ease);
    void throwToPage();
    void throwFreely();

    double _view = 0;
    double _content = 0;
    double _max = 0;
    double _position = 0;

    bool _dragging = false;
    /// Position plus finger, which a drag inside the range keeps constant.
    double _dragOrigin = 0;
    double _finger = 0;
    double _sampledFinger = 0;
    double _velocity = 0;

    bool _moving = false;
    double _from = 0;
    double _to = 0;
    double _elapsed = 0;
    double _duration = 0;
    Ease _ease = Ease::OutCubic;
};

} // namespace velmora
