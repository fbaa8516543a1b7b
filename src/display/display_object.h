#pragma once

#include "base/object.h"
#include "base/signal.h"
#include "display/blend_mode.h"
#include "display/events.h"
#include "display/geometry.h"

#include <memory>
#include <string>
#include <vector>

namespace velmora {

class Filter;
class Painter;
class DisplayObject;
class Sprite;
class Stage;

/// `signal_enterFrame`: its first listener marks its object, so that a frame walks only the branches that
/// hold one.
class FrameSignal : public Signal<double> {
public:
    explicit FrameSignal(DisplayObject& owner) : _owner(owner) {}

    template <class... Args>
    void add(Args&&... args) const {
        markOwner();
        Signal::add(std::forward<Args>(args)...);
    }
    template <class... Args>
    void addOnce(Args&&... args) const {
        markOwner();
        Signal::addOnce(std::forward<Args>(args)...);
    }
    template <class... Args>
    void sign(bool subscribe, Args&&... args) const {
        if (subscribe)
            markOwner();
        Signal::sign(subscribe, std::forward<Args>(args)...);
    }

private:
    void markOwner() const;

    DisplayObject& _owner;
};

/// Anything that has a place on the display list. Angles are radians, clockwise.
class DisplayObject : public Object {
public:
    /// Touches on this object or on anything inside it.
    Signal<TouchEvent&> signal_touch;
    /// These two reach the whole subtree, parents first. During both the object is on the stage.
    Signal<> signal_addedToStage;
    Signal<> signal_removedFromStage;
    /// Every frame while on the stage, with the seconds passed.
    FrameSignal signal_enterFrame{*this};
    Signal<> signal_disposed;

    DisplayObject();
    ~DisplayObject() override;

    /// Drops the listeners, the filter and the attached helpers. It stays in its parent.
    void dispose() override;
    bool isDisposed() const { return _disposed; }

    const std::string& name() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }

    // Placement

    double x() const { return _x; }
    double y() const { return _y; }
    Point position() const { return {_x, _y}; }
    double scaleX() const { return _scaleX; }
    double scaleY() const { return _scaleY; }
    double scale() const { return _scaleX; }
    double rotation() const { return _rotation; }

    void setX(double x) { place(_x, x); }
    void setY(double y) { place(_y, y); }
    void setPosition(double x, double y) { setX(x), setY(y); }
    void setPosition(Point position) { setPosition(position.x, position.y); }
    void setScaleX(double scale) { place(_scaleX, scale); }
    void setScaleY(double scale) { place(_scaleY, scale); }
    void setScale(double scale) { setScaleX(scale), setScaleY(scale); }
    void setRotation(double radians) { place(_rotation, radians); }
    void setPivotX(double x) { place(_pivotX, x); }
    void setPivotY(double y) { place(_pivotY, y); }
    void setPivot(double x, double y) { setPivotX(x), setPivotY(y); }
    /// Puts the pivot at these fractions of the bounds: the centre, unless told otherwise.
    void alignPivot(double horizontal = 0.5, double vertical = 0.5);

    /// From this object's space to its parent's.
    const Matrix& transformationMatrix() const {
        if (_matrixStale)
            composeMatrix();
        return _matrix;
    }
    /// Decomposes the matrix into position, scale, rotation and skew, and zeroes the pivot.
    virtual void setTransformationMatrix(const Matrix& matrix);

    // Size

    /// In the parent's space, so scale and rotation count.
    virtual double width() const;
    virtual double height() const;
    /// These change the scale and keep its sign; objects that can resize override them.
    virtual void setWidth(double width);
    virtual void setHeight(double height);
    void setSize(double width, double height) { setWidth(width), setHeight(height); }

    /// The extent in the object's own space. Bounds, size and hit tests all start from it.
    virtual Rect localBounds() const = 0;
    /// The bounds as another object sees them; null stands for the space that holds the topmost ancestor.
    Rect getBounds(const DisplayObject* space) const;
    /// The bounds in the parent's space.
    Rect bounds() const;

    /// From this object's space to another's (null as in getBounds).
    Matrix matrixTo(const DisplayObject* space) const;
    Point localToGlobal(Point point) const;
    Point globalToLocal(Point point) const;

    // Look

    double alpha() const { return _alpha; }
    /// Clamped to 0–1. An object of alpha 0 still takes touches.
    void setAlpha(double alpha);
    bool visible() const { return _visible; }
    virtual void setVisible(bool visible) { _visible = visible; }
    /// Whether a layout gives it a place.
    virtual bool includeInLayout() const { return true; }
    BlendMode blendMode() const { return _blendMode; }
    void setBlendMode(BlendMode mode) { _blendMode = mode; }
    Filter* filter() const { return _filter.get(); }
    /// Covers everything inside the object. Filters may be shared; null removes it.
    void setFilter(Ref<Filter> filter);
    /// Whether it hides the whole stage with opaque pixels, as a window that fills the screen with a picture
    /// of its own does once that is built. Its parent then draws none of the children beneath it while it is
    /// drawn as it is (visible, at full alpha, blended normally, without a filter); they still take touches.
    virtual bool hidesStage() const { return false; }

    // Touch

    bool touchable() const { return _touchable; }
    void setTouchable(bool touchable) { _touchable = touchable; }
    bool useHandCursor() const { return _useHandCursor; }
    void setUseHandCursor(bool use) { _useHandCursor = use; }

    /// The topmost visible, touchable object at a point of this object's space, or null.
    DisplayObject* hitTest(Point point) { return _visible && _touchable ? hitTestContent(point) : nullptr; }

    // Tree

    Sprite* parent() const { return _parent; }
    /// Null while off the stage.
    Stage* stage() const { return _stage; }
    void removeFromParent(bool dispose = false);
    /// Whether `other` is this object or lies inside it.
    bool contains(const DisplayObject* other) const;

    /// Keeps a helper (a touch controller, a clip binding) alive until this object is disposed or freed.
    void attach(Ref<Object> helper);
    void detach(const Object* helper);
    /// The attached helper of that type, or null.
    template <class T>
    T* attached() const {
        for (const Ref<Object>& helper : helpers())
            if (T* found = as<T>(helper))
                return found;
        return nullptr;
    }
    /// For a helper that owns this object: it is kept alive only while the object has a parent, so the two
    /// are freed together once nothing else holds them.
    void setCompanion(Object* companion);
    Object* companion() const;

    // Events of any type derived from DisplayEvent

    template <class Event>
    Signal<Event&>& on() {
        if (!findChannel(channelKey<Event>()))
            addChannel(channelKey<Event>(), std::make_unique<ChannelOf<Event>>());
        return static_cast<ChannelOf<Event>*>(findChannel(channelKey<Event>()))->signal;
    }
    /// Sends the event to this object, then to each ancestor.
    template <class Event>
    void bubble(Event& event) {
        bubbleOn(channelKey<Event>(), event);
    }

    /// Draws the content in the object's own space; the painter has applied placement, alpha and filter.
    virtual void render(Painter& painter) = 0;
    /// Spares tree walks a dynamic cast.
    virtual Sprite* asSprite() { return nullptr; }

protected:
    /// By default, anything inside the local bounds is a hit.
    virtual DisplayObject* hitTestContent(Point point);
    /// Run just before the signals of the same names.
    virtual void onAddedToStage() {}
    virtual void onRemovedFromStage() {}

private:
    friend class FrameSignal;
    friend class Sprite;
    friend class Stage;

    struct Channel {
        virtual ~Channel() = default;
        virtual void dispatch(DisplayEvent& event) = 0;
        virtual void clear() = 0;
    };
    template <class Event>
    struct ChannelOf : Channel {
        static constexpr char KEY = 0;
        Signal<Event&> signal;
        void dispatch(DisplayEvent& event) override { signal.dispatch(static_cast<Event&>(event)); }
        void clear() override { signal.clear(); }
    };
    /// What few objects have, kept apart so that the rest stay small.
    struct Extras;

    template <class Event>
    static const void* channelKey() {
        return &ChannelOf<Event>::KEY;
    }
    Channel* findChannel(const void* key) const;
    void addChannel(const void* key, std::unique_ptr<Channel> channel);
    void bubbleOn(const void* key, DisplayEvent& event);
    void deliver(const std::vector<DisplayObject*>& route, const void* key, DisplayEvent& event);
    Extras& extras();
    const std::vector<Ref<Object>>& helpers() const;

    void place(double& field, double value) {
        if (field != value) {
            field = value;
            _matrixStale = true;
        }
    }
    void composeMatrix() const;
    void setParent(Sprite* parent);
    void followParentOntoStage();
    void leaveStage();
    /// Takes the subtree off the stage without telling anyone.
    void forgetStage();

    mutable Matrix _matrix;
    double _x = 0, _y = 0;
    double _scaleX = 1, _scaleY = 1;
    double _rotation = 0;
    double _pivotX = 0, _pivotY = 0;
    double _skewX = 0, _skewY = 0;
    double _alpha = 1;
    BlendMode _blendMode;
    mutable bool _matrixStale = false;
    bool _visible = true;
    bool _touchable = true;
    bool _useHandCursor = false;
    bool _disposed = false;
    bool _leavingStage = false;
    bool _listensToFrames = false;
    /// The objects of this branch, this one included, that have ever had a frame listener.
    int _frameListenersWithin = 0;
    Ref<Filter> _filter;
    Sprite* _parent = nullptr;
    Stage* _stage = nullptr;
    std::unique_ptr<Extras> _extras;
    std::string _name;
};

} // namespace velmora
