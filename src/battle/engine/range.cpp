#include "battle/engine/range.h"

#include "battle/engine/movement.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace velmora::battle {

namespace {

/// A predicted crossing lands this close to the edge even late in a battle, when the clock is too
/// coarse for the tolerance of `inRange`. On the edge the direction of travel decides.
constexpr double EDGE = 1e-6;

/// A walker that catches up with a slower runner stops, loses it and catches it again, all in the
/// same instant. Holding on to such a catch for a moment lets the clock move.
constexpr double CATCH_HOLD_TIME = 0.05;

/// A range mostly watches the bodies of a team or two.
constexpr std::size_t FIRST_ROOM = 8;

/// Whether a body at that gap, closing in at that speed, touches the range.
bool touching(double gap, double speed) {
    return gap < -EDGE || (gap <= EDGE && speed >= 0);
}

/// When a body at that gap, closing in at that speed, enters the range.
double entryAt(double now, double gap, double speed) {
    if (!(speed > 0))
        return INFINITY_TIME;
    return std::min(INFINITY_TIME, now + gap / speed);
}

} // namespace

RangeBase::RangeBase(Timeline& timeline, MovingBody& base, double radius)
    : base(base), _timeline(timeline), _radius(radius) {
    base.hold();
    base.onMove.add({this, &RangeBase::onChange});
}

bool RangeBase::inRange(const MovingBody& target) const {
    catchUpIfDisposed();
    return target.x() + target.size + _radius > base.heldX() - 1e-12 &&
           target.x() - target.size - _radius < base.heldX() + 1e-12;
}

bool RangeBase::inRangeStrict(const MovingBody& target) const {
    catchUpIfDisposed();
    return target.x() + target.size + _radius > base.heldX() &&
           target.x() - target.size - _radius < base.heldX();
}

void RangeBase::setRadius(double radius) {
    _radius = radius;
    onChange();
}

bool RangeBase::watch(MovingBody& body) {
    if (_disposed || &body == &base || std::ranges::find(_objects, &body) != _objects.end())
        return false;
    if (_objects.capacity() == 0)
        _objects.reserve(FIRST_ROOM);
    _objects.push_back(&body);
    body.hold();
    // A range listens to the bodies it watches and to its base, and to no other.
    body.onMove.addNew({this, &RangeBase::onChange});
    return true;
}

bool RangeBase::unwatch(MovingBody& body) {
    if (std::erase(_objects, &body) == 0)
        return false;
    if (!_disposed)
        body.release();
    body.onMove.remove({this, &RangeBase::onChange});
    onObjectRemoved(body);
    return true;
}

void RangeBase::addObject(MovingBody& body) {
    if (watch(body))
        onChange();
}

void RangeBase::removeObject(MovingBody& body) {
    if (unwatch(body))
        onChange();
}

void RangeBase::setTargets(std::span<MovingBody* const> bodies) {
    while (!_objects.empty())
        unwatch(*_objects.back());
    for (MovingBody* body : bodies)
        watch(*body);
    onChange();
}

void RangeBase::dispose() {
    if (std::exchange(_disposed, true))
        return;
    base.onMove.remove({this, &RangeBase::onChange});
    base.release();
    for (MovingBody* body : _objects) {
        body->onMove.remove({this, &RangeBase::onChange});
        body->release();
    }
    if (_onTimeline)
        _timeline.remove(*this);
    time = INFINITY_TIME;
}

void RangeBase::catchUpBodies() const {
    base.catchUp();
    for (const MovingBody* body : _objects)
        body->catchUp();
}

double RangeBase::gapTo(const MovingBody& body) const {
    const double reach = body.size + _radius;
    if (reach >= 0)
        return std::abs(body.heldX() - base.heldX()) - reach;
    // A negative reach is met once the base has gone that far past the body's centre.
    const double motion = base.vx() - body.vx();
    if (motion == 0)
        return INFINITY_TIME;
    return (motion > 0 ? body.heldX() - base.heldX() : base.heldX() - body.heldX()) - reach;
}

double RangeBase::closingSpeed(const MovingBody& body) const {
    if (body.size + _radius < 0)
        return std::abs(base.vx() - body.vx());
    return body.heldX() > base.heldX() ? base.vx() - body.vx() : body.vx() - base.vx();
}

void RangeBase::updateRangeEvent(double at) {
    if (at == time)
        return;
    if (std::exchange(_onTimeline, true)) {
        _timeline.update(*this, at);
    } else {
        time = at;
        _timeline.add(*this);
    }
}

void RangeBase::onChange() {
    if (!_disposed)
        evaluate();
}

void RangeBase::onTime(Timeline& /*timeline*/) {
    onRangeCrossed();
}

bool PrimeRange::isOccupied() const {
    catchUpIfDisposed();
    // Positions count rather than the last report, since a body can be placed without notice.
    return std::ranges::any_of(objects(), [&](const MovingBody* body) {
        const double gap = gapTo(*body);
        return gap < -EDGE || (gap <= EDGE && _occupied);
    });
}

double PrimeRange::exitTime() const {
    double latest = now();
    for (const MovingBody* body : objects()) {
        if (!(gapTo(*body) <= EDGE))
            continue;
        const double velocity = body->vx() - base.vx();
        if (velocity == 0)
            return INFINITY_TIME;
        const double edge = std::copysign(body->size + getRadius(), velocity);
        latest = std::max(latest, now() + (edge - (body->heldX() - base.heldX())) / velocity);
    }
    if (latest - _occupiedSince < EDGE)
        return now() + CATCH_HOLD_TIME;
    return std::min(INFINITY_TIME, latest);
}

void PrimeRange::settle(bool crossing) {
    // Held while a body is inside, or on the edge and not on its way out, with each gap and speed measured
    // once, for the entry times too: ranges settle at every move. Only the crossing event lets go of a body
    // that is leaving over the edge.
    const bool keepsEdge = !crossing && _occupied;
    bool occupied = false;
    double firstEntry = INFINITY_TIME;
    for (const MovingBody* body : objects()) {
        const double gap = gapTo(*body);
        const double speed = closingSpeed(*body);
        if (touching(gap, keepsEdge ? 0 : speed)) {
            occupied = true;
            break;
        }
        firstEntry = std::min(firstEntry, entryAt(now(), gap, speed));
    }
    const bool changed = std::exchange(_occupied, occupied) != occupied;
    if (changed && occupied)
        _occupiedSince = now();

    double next = occupied ? exitTime() : firstEntry;
    if (crossing)
        next = std::max(next, std::nextafter(now(), INFINITY_TIME));
    updateRangeEvent(next);

    if (changed)
        (occupied ? onOccupied : onEmpty).fire();
}

void ImpactRange::evaluate() {
    std::erase_if(_inside, [&](const MovingBody* body) { return gapTo(*body) > EDGE; });

    _next = nullptr;
    double earliest = INFINITY_TIME;
    for (MovingBody* body : objects()) {
        if (std::ranges::find(_inside, body) != _inside.end())
            continue;
        const double gap = gapTo(*body);
        const double speed = closingSpeed(*body);
        const double contact = touching(gap, speed) ? now() : entryAt(now(), gap, speed);
        if (contact < earliest) {
            earliest = contact;
            _next = body;
        }
    }
    updateRangeEvent(earliest);
}

void ImpactRange::onRangeCrossed() {
    // Looked at afresh, since a body can be placed elsewhere without notice.
    evaluate();
    if (!_next || plannedTime() > now())
        return;
    occupator = _next;
    _inside.push_back(occupator);
    evaluate();
    onOccupied.fire();
}

void ImpactRange::onObjectRemoved(const MovingBody& body) {
    std::erase(_inside, &body);
}

} // namespace velmora::battle
