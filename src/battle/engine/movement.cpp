#include "battle/engine/movement.h"

#include "base/numbers.h"
#include "battle/engine/hero.h"
#include "battle/engine/range.h"
#include "battle/engine/team.h"

#include <algorithm>

namespace velmora::battle {

int squaredDistance(double a, double b) {
    return toInt32((a - b) * (a - b) + 0.5);
}

void MovingBody::setX(double value) {
    x = value;
    onMove.fire(*this);
}

void MovingBody::setSize(double value) {
    size = value;
    onMove.fire(*this);
}

void MovementManager::remove(MovingBody& body) {
    const auto last = std::find(_objects.rbegin(), _objects.rend(), &body);
    if (last != _objects.rend())
        _objects.erase(std::next(last).base());
}

bool MovementManager::has(const MovingBody& body) const {
    return std::ranges::find(_objects, &body) != _objects.end();
}

void MovementManager::update(const Timeline& timeline) {
    if (!(timeline.time > oldTime))
        return;
    const double elapsed = timeline.time - oldTime;
    for (MovingBody* body : _objects)
        body->x += body->vx * elapsed;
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
    for (MovingBody* body : _range->objects()) {
        const int distance = squaredDistance(_hero.body.x, body->x);
        if (distance < best) {
            best = distance;
            nearest = body;
        }
    }
    return nearest;
}

void HeroMovement::adjustToTarget() {
    if (!_hero.canMove.isEnabled() || !_range)
        return;
    if (!_hero.canWalk.isEnabled() || _range->isOccupied() || _range->hasNoObjects()) {
        _hero.setVelocity(0);
        return;
    }
    int direction = _hero.team->direction;
    if (const MovingBody* nearest = getNearest())
        direction = nearest->x > _hero.body.x ? 1 : -1;
    _hero.walk(direction);
}

int HeroMovement::getVisualDirection(bool ignoreDirectionLock) const {
    if (!_range || (!ignoreDirectionLock && !_hero.canMove.isEnabled()))
        return _hero.lastDirection;
    if (_hero.canWalk.isEnabled() && _hero.body.vx != 0)
        return _hero.body.vx > 0 ? 1 : -1;
    const MovingBody* nearest = getNearest();
    if (!nearest)
        return _hero.lastDirection;
    return nearest->x > _hero.body.x ? 1 : -1;
}

} // namespace velmora::battle
