/*
 * Moves bodies along the axis as the clock advances and steers heroes by their range.
 * `MovementManager::update` shifts the listed bodies; a step that passes while others are parked
 * is recorded, and `takeMissedSteps` applies it once such a body is read, held or given a new
 * velocity. `HeroMovement` listens to its hero's speed and its range, stopping on contact and
 * planning the walk anew on the other signals.
 */
#include "battle/engine/movement.h"

#include "base/numbers.h"
#include "battle/engine/hero.h"
#include "battle/engine/range.h"
#include "battle/engine/team.h"

#include <algorithm>

namespace velmora::battle {

// Nearby distances can tie: gaps of 10 and 10.02 both give 100.
int squaredDistance(double a, double b) {
    return toInt32((a - b) * (a - b) + 0.5);
}

void MovingBody::setX(double value) {
    placeQuietly(value);
    onMove.fire(*this);
}

void MovingBody::setSize(double value) {
    size = value;
    onMove.fire(*this);
}

void MovingBody::placeQuietly(double value) {
    // The missed steps belong to the old place, so they are marked as taken; otherwise the next
    // read would add them to the new one.
    if (_parkedIn)
        _nextStep = stepsSoFar();
    _x = value;
}

void MovingBody::setVxQuietly(double value) {
    // Steps missed so far count at the old velocity: at 100, steps of 0.1 and 0.2 move the body 30
    // before the change.
    catchUp();
    _vx = value;
}

void MovingBody::takeMissedSteps() const {
    const RecycledVector<double>& steps = _parkedIn->_steps;
    for (; _nextStep < steps.size(); ++_nextStep)
        _x += _vx * steps[_nextStep];
}

std::size_t MovingBody::stepsSoFar() const {
    return _parkedIn->_steps.size();
}

void MovingBody::hold() {
    if (_parkedIn)
        _parkedIn->unpark(*this);
    ++_holds;
}

void MovementManager::add(MovingBody& body) {
    // Unparking lists the body once and the push below a second time, as when a listed body is
    // added again.
    if (body._parkedIn == this)
        unpark(body);
    _objects.push_back(&body);
}

void MovementManager::remove(MovingBody& body) {
    if (body._parkedIn == this)
        unpark(body);
    // Drops one listing, the latest, so a body added twice keeps moving.
    const auto last = std::find(_objects.rbegin(), _objects.rend(), &body);
    if (last != _objects.rend())
        _objects.erase(std::next(last).base());
}

bool MovementManager::has(const MovingBody& body) const {
    return body._parkedIn == this || std::ranges::find(_objects, &body) != _objects.end();
}

void MovementManager::park(MovingBody& body) {
    const auto listed = std::ranges::find(_objects, &body);
    // A body listed twice moves twice a step; it stays listed.
    if (body._holds > 0 || listed == _objects.end() ||
        std::find(std::next(listed), _objects.end(), &body) != _objects.end())
        return;
    // Each body moves by itself, so the order of the others does not matter.
    *listed = _objects.back();
    _objects.pop_back();
    body._parkedIn = this;
    body._nextStep = _steps.size();
    ++_parked;
}

void MovementManager::unpark(MovingBody& body) {
    // Must come before the pointer is cleared, since the steps are read through it.
    body.takeMissedSteps();
    body._parkedIn = nullptr;
    --_parked;
    _objects.push_back(&body);
}

void MovementManager::update(const Timeline& timeline) {
    if (!(timeline.time > oldTime))
        return;
    const double elapsed = timeline.time - oldTime;
    for (MovingBody* body : _objects)
        body->_x += body->_vx * elapsed;
    if (_parked > 0)
        _steps.push_back(elapsed);
    oldTime = timeline.time;
}

HeroMovement::HeroMovement(Hero& hero) : _hero(hero) {
    hero.speed.onChange.add({this, &HeroMovement::adjustToTarget});
}

void HeroMovement::setRange(PrimeRange* range) {
    if (_range) {
        _range->onOccupied.remove({this, &HeroMovement::onOccupiedRange});
        _range->onEmpty.remove({this, &HeroMovement::adjustToTarget});
    }
    _range = range;
    if (_range) {
        _range->onOccupied.add({this, &HeroMovement::onOccupiedRange});
        _range->onEmpty.add({this, &HeroMovement::adjustToTarget});
    }
}

void HeroMovement::onOccupiedRange() {
    _hero.stopMovement();
}

MovingBody* HeroMovement::getNearest() const {
    if (!_range)
        return nullptr;
    MovingBody* nearest = nullptr;
    int best = MAX_SQUARED_DISTANCE;
    // A disposed range no longer holds its bodies, so they may be parked and `heldX` would be out
    // of date.
    _range->catchUpIfDisposed();
    for (MovingBody* body : _range->objects()) {
        const int distance = squaredDistance(_hero.body.x(), body->heldX());
        // On a tie the first listed body wins.
        if (distance < best) {
            best = distance;
            nearest = body;
        }
    }
    return nearest;
}

void HeroMovement::adjustToTarget() {
    // A hero who may not move keeps its velocity, while one who merely may not walk is stopped
    // below.
    if (!_hero.canMove.isEnabled() || !_range)
        return;
    if (!_hero.canWalk.isEnabled() || _range->isOccupied() || _range->hasNoObjects()) {
        _hero.setVelocity(0);
        return;
    }
    // Kept when every candidate is too far away for `getNearest`.
    int direction = _hero.team->direction;
    if (const MovingBody* nearest = getNearest())
        direction = nearest->x() > _hero.body.x() ? 1 : -1;
    _hero.walk(direction);
}

int HeroMovement::getVisualDirection(bool ignoreDirectionLock) const {
    if (!_range || (!ignoreDirectionLock && !_hero.canMove.isEnabled()))
        return _hero.lastDirection;
    if (_hero.canWalk.isEnabled() && _hero.body.vx() != 0)
        return _hero.body.vx() > 0 ? 1 : -1;
    const MovingBody* nearest = getNearest();
    if (!nearest)
        return _hero.lastDirection;
    return nearest->x() > _hero.body.x() ? 1 : -1;
}

} // namespace velmora::battle
