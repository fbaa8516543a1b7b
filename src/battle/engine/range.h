#pragma once

#include "battle/core/recycled.h"
#include "battle/core/signal.h"
#include "battle/core/timeline.h"

#include <span>
#include <vector>

namespace velmora::battle {

class MovingBody;

/// A radius around a body, and the candidate bodies that it watches.
///
/// A range predicts the next crossing from the velocities and sleeps on the timeline until then.
/// It predicts anew whenever one of its bodies announces a change.
class RangeBase : private TimelineObject {
public:
    RangeBase(Timeline& timeline, MovingBody& base, double radius);

    /// The base's own size plays no part.
    bool inRange(const MovingBody& target) const;
    bool inRangeStrict(const MovingBody& target) const;

    double getRadius() const { return _radius; }
    void setRadius(double radius);

    const RecycledVector<MovingBody*>& objects() const { return _objects; }
    bool hasNoObjects() const { return _objects.empty(); }
    /// The base itself and bodies already watched are ignored.
    void addObject(MovingBody& body);
    void removeObject(MovingBody& body);
    void setTargets(std::span<MovingBody* const> bodies);

    /// Stops all reporting, and lets go of the bodies.
    void dispose();
    bool isDisposed() const { return _disposed; }
    /// The bodies of a disposed range may be parked since; what it is still asked reads them caught up.
    void catchUpIfDisposed() const {
        if (_disposed)
            catchUpBodies();
    }

    MovingBody& base;
    SignalNotifier<> onOccupied{"Range.onOccupied"};
    SignalNotifier<> onEmpty{"Range.onEmpty"};

protected:
    /// How far the body is from touching the range; negative inside.
    double gapTo(const MovingBody& body) const;
    /// How fast the body's centre comes closer; negative while it moves away.
    double closingSpeed(const MovingBody& body) const;

    double now() const { return _timeline.time; }
    double plannedTime() const { return time; }
    void updateRangeEvent(double at);

    /// Something changed: the bodies, their motion or the radius.
    virtual void evaluate() = 0;
    virtual void onRangeCrossed() = 0;
    virtual void onObjectRemoved(const MovingBody& /*body*/) {}

private:
    void onTime(Timeline& timeline) override;
    void onChange();
    void catchUpBodies() const;
    bool watch(MovingBody& body);
    bool unwatch(MovingBody& body);

    Timeline& _timeline;
    double _radius;
    RecycledVector<MovingBody*> _objects;
    bool _onTimeline = false;
    bool _disposed = false;
};

/// Tells whether any of its bodies is within reach: the range of a skill.
class PrimeRange : public RangeBase {
public:
    using RangeBase::RangeBase;

    bool isOccupied() const;

private:
    void evaluate() override { settle(false); }
    void onRangeCrossed() override { settle(true); }
    void settle(bool crossing);
    double exitTime() const;

    bool _occupied = false;
    double _occupiedSince = 0;
};

/// Reports each body that comes within reach, one per event: the tip of a projectile or a charge.
///
/// A body that is already inside when it is added is reported too, by an event at the same time.
class ImpactRange : public RangeBase {
public:
    using RangeBase::RangeBase;

    /// The time of the next expected contact.
    double getNextTime() const { return plannedTime(); }

    /// The body of the latest report.
    MovingBody* occupator = nullptr;

private:
    void evaluate() override;
    void onRangeCrossed() override;
    void onObjectRemoved(const MovingBody& body) override;

    /// Reported, and not to be reported again until they have left.
    RecycledVector<const MovingBody*> _inside;
    MovingBody* _next = nullptr;
};

} // namespace velmora::battle
