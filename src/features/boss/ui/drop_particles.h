#pragma once

#include "base/object.h"
#include "display/geometry.h"

#include <functional>
#include <memory>
#include <vector>

namespace velmora {

class DisplayObject;
class InventoryItemDescription;
class Sprite;

/// Scratch points, so that a frame of many particles makes few new ones.
class PointPool {
public:
    Point* point(double x = 0, double y = 0);
    void pool(Point* p);

private:
    std::vector<std::unique_ptr<Point>> _free;
    std::vector<std::unique_ptr<Point>> _lent;
};

/// One segment of a particle's route. `t` runs from 0 at the segment's start to 1 at its end.
class DropParticleMovement : public Object {
public:
    static PointPool POOL;

    DropParticleMovement* prev = nullptr;
    DropParticleMovement* next = nullptr;
    /// Seconds; 0 for a segment that is passed at once.
    double duration = 0;

    /// In the coordinates of the route's container; pixels, and pixels a second.
    virtual Point getPosition(double t) const { return {}; }
    virtual Point getVelocity(double t) const { return {}; }
    /// The particle leaves the segment.
    virtual void complete() {}

protected:
    Point* point(double x = 0, double y = 0) const { return POOL.point(x, y); }
    void pool(Point* p) const { POOL.pool(p); }
    /// Where and how fast the particle enters: the end of the previous segment.
    Point entryPosition() const { return prev ? prev->getPosition(1) : Point(); }
    Point entryVelocity() const { return prev ? prev->getVelocity(1) : Point(); }
};

/// Stands at a point with a velocity; a route begins with one, whose velocity is the launch.
class DropParticleMovementPoint : public DropParticleMovement {
public:
    DropParticleMovementPoint(double x, double y, double vx = 0, double vy = 0)
        : _position{x, y}, _velocity{vx, vy} {}

    Point getPosition(double) const override { return _position; }
    Point getVelocity(double) const override { return _velocity; }

private:
    Point _position;
    Point _velocity;
};

/// Bends from the entry velocity under a constant pull, to be at the point exactly when the time is up.
class DropParticleMovementToPointInTime : public DropParticleMovement {
public:
    /// The duration is above 0.
    DropParticleMovementToPointInTime(double x, double y, double seconds) : _target{x, y} {
        duration = seconds;
    }

    Point getPosition(double t) const override;
    Point getVelocity(double t) const override;

private:
    Point acceleration() const;

    Point _target;
};

/// Calls back as the particle passes, where the previous segment ended.
class DropParticleMovementCallback : public DropParticleMovement {
public:
    explicit DropParticleMovementCallback(std::function<void()> callback) : _callback(std::move(callback)) {}

    Point getPosition(double) const override { return entryPosition(); }
    Point getVelocity(double) const override { return entryVelocity(); }
    void complete() override {
        if (_callback)
            _callback();
    }

private:
    std::function<void()> _callback;
};

/// Stays where the previous segment ended, carried along by the scale and turn of a display object, so that
/// a particle resting on it follows its pulsing.
class DropParticleMovementStopMapToDisplayObject : public DropParticleMovement {
public:
    /// `parent` is the container in whose space the route runs.
    DropParticleMovementStopMapToDisplayObject(double seconds, DisplayObject& object, DisplayObject& parent);

    Point getPosition(double t) const override;
    Point getVelocity(double) const override { return entryVelocity(); }

private:
    WeakRef<DisplayObject> _object;
    WeakRef<DisplayObject> _parent;
};

/// What the system needs of a particle's view.
class IDropParticleView : public Object {
public:
    virtual void setParticlePosition(double x, double y) = 0;
    virtual void removeParticle() = 0;
};

using DropParticleRoute = std::vector<Ref<DropParticleMovement>>;

/// The live particles and their routes.
class DropParticleSystem : public Object {
public:
    /// The route is not empty and begins with a point.
    void addParticle(Ref<IDropParticleView> view, DropParticleRoute route);
    void advanceTime(double timeDelta);
    size_t size() const { return _particles.size(); }

private:
    struct Particle {
        Ref<IDropParticleView> view;
        DropParticleRoute route;
        size_t segment = 0;
        /// Since the current segment began.
        double time = 0;
    };

    /// False once the route is over.
    static bool advance(Particle& particle, double timeDelta);

    std::vector<Particle> _particles;
};

/// The picture of one item, centred on the particle's position.
class InventoryItemDropParticle : public IDropParticleView {
public:
    explicit InventoryItemDropParticle(const InventoryItemDescription& item, double scale = 1);

    Sprite* graphics() const { return _graphics; }

    void setParticlePosition(double x, double y) override;
    void removeParticle() override;

private:
    Ref<Sprite> _graphics;
};

/// Shows particles in one container and moves them every frame.
class DropLayer : public Object {
public:
    /// Active when hidden, it runs on the global animation clock; otherwise only while its container is on
    /// the stage.
    explicit DropLayer(bool activeWhenHidden = false);

    Sprite* graphics() const { return _graphics; }
    DropParticleSystem& system() { return *_system; }

    /// The view goes on top of the container; a caller may move it to another parent afterwards.
    void add(Ref<InventoryItemDropParticle> particle, DropParticleRoute route);
    void advanceTime(double timeDelta);
    void dispose() override;

private:
    void onEnterFrame(double seconds) { advanceTime(seconds); }

    Ref<Sprite> _graphics;
    Ref<DropParticleSystem> _system = make<DropParticleSystem>();
    bool _activeWhenHidden;
};

} // namespace velmora
