/*
 * Keeps the scroll position of one axis and moves it by finger or by timed animation. During a
 * drag, dragTo sets the position and advanceTime samples the finger's speed; endDrag decides from
 * both whether to spring back, turn a page or throw. animateTo clamps its target, while a drag or
 * a throw may go past 0 or `_max`, and is brought back when it ends.
 */
#include "controls/scroll_axis.h"

#include <algorithm>

namespace velmora {
namespace {

constexpr double MIN_THROW_SPEED = 60;
constexpr double THROW_DURATION = 1.1;
constexpr double SPRING_BACK_DURATION = 0.35;
constexpr double MAX_OVERSHOOT = 120;
/// The speed of a finger is averaged over about this long, so that a pause before letting go is no throw.
constexpr double VELOCITY_MEMORY = 0.04;

} // namespace

void ScrollAxis::setExtents(double view, double content) {
    const double oldMax = _max;
    _view = view;
    _content = content;
    _max = content - view < FIT_TOLERANCE ? 0 : content - view;
    if (_max == oldMax || _dragging)
        return;
    // A running animation gets a new end instead of a jump. During a drag nothing is clamped here,
    // as dragTo and endDrag apply the new range.
    if (_moving)
        _to = clamp(_to);
    else
        _position = clamp(_position);
}

bool ScrollAxis::canBeDragged() const {
    return policy == ScrollPolicy::On || (policy == ScrollPolicy::Auto && _max > 0);
}

void ScrollAxis::setPosition(double position) {
    _moving = false;
    // Shifting takes a drag under way along, so that its next move does not jump back; the
    // assignment below removes the rounding error of the sum.
    shift(clamp(position) - _position);
    _position = clamp(position);
}

void ScrollAxis::shift(double distance) {
    _position += distance;
    _dragOrigin += distance;
    _from += distance;
    _to += distance;
}

double ScrollAxis::pageSize() const {
    return std::isnan(explicitPageSize) ? _view : explicitPageSize;
}

int ScrollAxis::pageCount() const {
    // With pages of 300, a maximum of 600 gives 3 pages and one of 650 gives 4. The small
    // subtraction keeps a rounding error from adding a page.
    return pageSize() > 0 ? static_cast<int>(std::ceil(_max / pageSize() - 1e-6)) + 1 : 1;
}

void ScrollAxis::beginDrag(double finger) {
    _moving = false;
    _dragging = true;
    _finger = _sampledFinger = finger;
    _velocity = 0;
    // Caught beyond an edge, the content must not jump: undo the damping that `dragTo` applies.
    const double edge = clamp(_position);
    // At -30 with elasticity 0.5 the origin is the finger less 60, which dragTo damps back to -30.
    _dragOrigin = finger + edge + (elasticity > 0 ? (_position - edge) / elasticity : 0);
}

void ScrollAxis::dragTo(double finger) {
    _finger = finger;
    const double wanted = _dragOrigin - finger;
    _position = clamp(wanted) + (wanted - clamp(wanted)) * elasticity;
}

void ScrollAxis::endDrag() {
    _dragging = false;
    if (_position != clamp(_position))
        settle();
    else if (snapToPages)
        throwToPage();
    else if (std::abs(_velocity) >= MIN_THROW_SPEED)
        throwFreely();
}

void ScrollAxis::animateTo(double position, double seconds, Ease ease) {
    if (seconds <= 0 || clamp(position) == _position)
        setPosition(position);
    else
        start(clamp(position), seconds, ease);
}

void ScrollAxis::redirect(double position) {
    if (_moving)
        start(clamp(position), std::max(_duration - _elapsed, 0.0), _ease);
}

void ScrollAxis::settle() {
    if (snapToPages)
        animateTo(pagePosition(nearestPage(_position)), PAGE_THROW_DURATION);
    else
        animateTo(_position, SPRING_BACK_DURATION);
}

void ScrollAxis::advanceTime(double seconds) {
    if (seconds <= 0)
        return;
    if (_dragging) {
        const double speed = (_sampledFinger - _finger) / seconds;
        // A frame of 0.04 seconds counts for half of the average, one of 0.01 for a fifth.
        _velocity += (speed - _velocity) * seconds / (seconds + VELOCITY_MEMORY);
        _sampledFinger = _finger;
    }
    if (!_moving)
        return;

    _elapsed += seconds;
    if (_elapsed < _duration) {
        _position = _from + (_to - _from) * applyEase(_ease, _elapsed / _duration);
        return;
    }
    _position = _to;
    // Within the range this only ends the animation; after an overshoot it starts the way back to
    // the edge.
    animateTo(_position, SPRING_BACK_DURATION);
}

double ScrollAxis::clamp(double position) const {
    return std::isnan(position) ? 0 : std::clamp(position, 0.0, _max);
}

int ScrollAxis::nearestPage(double position) const {
    if (pageSize() <= 0)
        return 0;
    // The last page may be a short one, so compare with where the pages really stand.
    const int before = static_cast<int>(clamp(position) / pageSize());
    const bool nextIsNearer = pagePosition(before + 1) - position <= position - pagePosition(before);
    return std::min(before + (nextIsNearer ? 1 : 0), pageCount() - 1);
}

void ScrollAxis::start(double to, double seconds, Ease ease) {
    _moving = true;
    _from = _position;
    _to = to;
    _elapsed = 0;
    _duration = seconds;
    _ease = ease;
}

void ScrollAxis::throwToPage() {
    if (std::abs(_velocity) < pageTurnSpeed || pageSize() <= 0)
        return settle();
    const double pages = _position / pageSize();
    // A flick goes to the next page boundary in its direction, however far that is: from 310 with
    // pages of 300, forward gives 600 and back gives 300.
    animateTo((_velocity > 0 ? std::ceil(pages) : std::floor(pages)) * pageSize(), PAGE_THROW_DURATION);
}

void ScrollAxis::throwFreely() {
    // The cubic curve starts at three times its average speed.
    const double wanted = _position + _velocity * THROW_DURATION / 3;
    // From 380 at speed 900 with a maximum of 400, the throw wants 710; the excess of 310 is cut
    // to 120, and elasticity 0.5 ends it at 460, after about 0.27 seconds.
    const double excess = std::clamp(wanted - clamp(wanted), -MAX_OVERSHOOT, MAX_OVERSHOOT);
    const double to = clamp(wanted) + excess * elasticity;
    // A throw that an edge cuts short takes less time, so that it still starts at the finger's speed.
    if (to != _position)
        start(to, 3 * (to - _position) / _velocity, Ease::OutCubic);
}

} // namespace velmora
