/*
 * Implements what the objects of the display tree share: transforms, events, attached objects and
 * stage membership. Position, pivot, scale, skew and rotation are folded into a cached matrix, and
 * conversions between spaces multiply these matrices along the parent chain. Events climb the same
 * chain, visiting the objects that have a channel for the key. Entering and leaving the stage runs
 * the other way, from an object down through its children, with listeners called on the way.
 * Seldom needed state sits in a block allocated on first use.
 */
#include "display/display_object.h"

#include "display/filters.h"
#include "display/stage.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace velmora {
namespace {

/// The slope's angle, within a quarter turn either way, so that a mirrored axis shows as a negative scale.
double axisAngle(double rise, double run) {
    // A rise of 0 is caught first, since 0 / 0 would give NaN; a run of 0 alone divides to
    // infinity, which becomes a quarter turn. Rise 0 and run -2 give angle 0, and `axisScale` then
    // yields -2.
    return rise == 0 ? 0 : std::atan(rise / run);
}

double axisScale(double rise, double run, double angle) {
    // Divides by whichever of cosine and sine is the larger, so the divisor stays well away from
    // 0: rise 3 and run 0 give a quarter turn and 3 / 1 = 3.
    return std::abs(angle) < PI / 4 ? run / std::cos(angle) : rise / std::sin(angle);
}

} // namespace

// `companion` is a plain pointer whose validity `companionLink` tells; `heldCompanion` owns the
// same object, but just while there is a parent.
struct DisplayObject::Extras {
    std::vector<std::pair<const void*, std::unique_ptr<Channel>>> channels;
    std::vector<Ref<Object>> helpers;
    Object* companion = nullptr;
    WeakLink companionLink;
    Ref<Object> heldCompanion;
};

DisplayObject::DisplayObject() = default;
DisplayObject::~DisplayObject() = default;

void DisplayObject::dispose() {
    // The flag is set before any listener runs, so a listener that calls `dispose` again returns
    // here.
    if (std::exchange(_disposed, true))
        return;
    // Goes out before the clean-up, while the filter, helpers and companion are still in place.
    signal_disposed.dispatch();
    signal_disposed.clear();
    signal_touch.clear();
    signal_addedToStage.clear();
    signal_removedFromStage.clear();
    signal_enterFrame.clear();
    _filter = nullptr;
    if (_extras) {
        // The channels themselves stay, since one of them may be dispatching.
        for (auto& [key, channel] : _extras->channels)
            channel->clear();
        _extras->helpers.clear();
        setCompanion(nullptr);
    }
}

void DisplayObject::alignPivot(double horizontal, double vertical) {
    const Rect box = localBounds();
    setPivot(box.x + box.width * horizontal, box.y + box.height * vertical);
}

void DisplayObject::composeMatrix() const {
    _matrixStale = false;
    if (_rotation == 0 && _skewX == 0 && _skewY == 0) {
        _matrix = Matrix::scaling(_scaleX, _scaleY);
    } else {
        _matrix.a = _scaleX * std::cos(_rotation + _skewY);
        _matrix.b = _scaleX * std::sin(_rotation + _skewY);
        _matrix.c = -_scaleY * std::sin(_rotation + _skewX);
        _matrix.d = _scaleY * std::cos(_rotation + _skewX);
    }
    // Places the pivot, not the local origin, at (_x, _y). With _x 100, _pivotX 10, _scaleX 2 and
    // no turn, tx is 80, and the local x of 10 lands on 10 * 2 + 80 = 100.
    _matrix.tx = _x - _pivotX * _matrix.a - _pivotY * _matrix.c;
    _matrix.ty = _y - _pivotX * _matrix.b - _pivotY * _matrix.d;
}

void DisplayObject::setTransformationMatrix(const Matrix& matrix) {
    _matrix = matrix;
    _matrixStale = false;
    _x = matrix.tx;
    _y = matrix.ty;
    // A matrix cannot tell a pivot from a shift, so the whole translation goes to the position.
    _pivotX = _pivotY = _rotation = 0;
    _skewX = axisAngle(-matrix.c, matrix.d);
    _skewY = axisAngle(matrix.b, matrix.a);
    _scaleX = axisScale(matrix.b, matrix.a, _skewY);
    _scaleY = axisScale(-matrix.c, matrix.d, _skewX);
    // Equal skews of both axes are a plain rotation. For a = 0, b = 1, c = -1, d = 0 both angles
    // are a quarter turn and both scales 1, so this becomes a rotation of PI / 2.
    if (std::abs(_skewX - _skewY) < 1e-4) {
        _rotation = _skewX;
        _skewX = _skewY = 0;
    }
}

double DisplayObject::width() const {
    return bounds().width;
}

double DisplayObject::height() const {
    return bounds().height;
}

void DisplayObject::setWidth(double width) {
    // Measures at a scale of 1 or -1, which keeps a mirrored object mirrored and lets one of scale
    // 0 grow again. At scale -0.5 with a local width of 100, setting 30 measures 100 and ends at
    // -0.3. If nothing can be measured, the unit scale stays.
    setScaleX(_scaleX < 0 ? -1 : 1);
    if (const double natural = this->width(); natural != 0)
        setScaleX(_scaleX * width / natural);
}

void DisplayObject::setHeight(double height) {
    setScaleY(_scaleY < 0 ? -1 : 1);
    if (const double natural = this->height(); natural != 0)
        setScaleY(_scaleY * height / natural);
}

Rect DisplayObject::getBounds(const DisplayObject* space) const {
    return matrixTo(space).transformBounds(localBounds());
}

Rect DisplayObject::bounds() const {
    return transformationMatrix().transformBounds(localBounds());
}

Matrix DisplayObject::matrixTo(const DisplayObject* space) const {
    // Going only as far as the common ancestor keeps the result right under an ancestor of scale 0.
    Matrix up;
    const DisplayObject* common = this;
    for (; common && !common->contains(space); common = common->_parent)
        up = up.then(common->transformationMatrix());
    // Also the way out for a null space: `contains` is false for null, so the climb passes the
    // root and takes in its matrix too.
    if (common == space)
        return up;

    Matrix down;
    for (const DisplayObject* object = space; object != common; object = object->_parent)
        down = down.then(object->transformationMatrix());
    return up.then(down.inverted());
}

Point DisplayObject::localToGlobal(Point point) const {
    return matrixTo(nullptr).transform(point);
}

Point DisplayObject::globalToLocal(Point point) const {
    return matrixTo(nullptr).inverted().transform(point);
}

void DisplayObject::setAlpha(double alpha) {
    // The comparison is written so that NaN fails it and becomes 0.
    _alpha = alpha > 0 ? std::min(alpha, 1.0) : 0;
}

void DisplayObject::setFilter(Ref<Filter> filter) {
    _filter = std::move(filter);
}

DisplayObject* DisplayObject::hitTestContent(Point point) {
    return localBounds().contains(point) ? this : nullptr;
}

void DisplayObject::removeFromParent(bool dispose) {
    if (_parent)
        _parent->removeChild(this);
    if (dispose)
        this->dispose();
}

bool DisplayObject::contains(const DisplayObject* other) const {
    // An object counts as containing itself, and null is contained by nothing; `matrixTo` relies
    // on both.
    while (other && other != this)
        other = other->_parent;
    return other != nullptr;
}

DisplayObject::Extras& DisplayObject::extras() {
    if (!_extras)
        _extras = std::make_unique<Extras>();
    return *_extras;
}

void DisplayObject::attach(Ref<Object> helper) {
    // Attaching a helper twice keeps one entry, moved to the end. The parameter holds a reference
    // meanwhile, so detaching cannot free it.
    detach(helper.get());
    extras().helpers.push_back(std::move(helper));
}

void DisplayObject::detach(const Object* helper) {
    if (_extras)
        std::erase_if(_extras->helpers, [&](const Ref<Object>& held) { return held.get() == helper; });
}

const std::vector<Ref<Object>>& DisplayObject::helpers() const {
    // Static, so that the returned reference outlives the call when there are no extras.
    static const std::vector<Ref<Object>> NONE;
    return _extras ? _extras->helpers : NONE;
}

void DisplayObject::setCompanion(Object* companion) {
    extras().companion = companion;
    _extras->companionLink = WeakLink(companion);
    _extras->heldCompanion = _parent ? companion : nullptr;
}

Object* DisplayObject::companion() const {
    // Not a WeakRef: an object that changes parent takes back a companion that was unheld for a moment.
    return _extras && !_extras->companionLink.isFreed() ? _extras->companion : nullptr;
}

void FrameSignal::markOwner() const {
    // An object is counted once however often this is called. The count goes to the object itself
    // and to its ancestors.
    if (std::exchange(_owner._listensToFrames, true))
        return;
    for (DisplayObject* object = &_owner; object; object = object->_parent)
        ++object->_frameListenersWithin;
}

void DisplayObject::setParent(Sprite* parent) {
    // The count covers the whole subtree, so moving one with 2 listening objects takes 2 from each
    // old ancestor and adds 2 to each new one. This has to happen before `_parent` changes, as the
    // first loop climbs the old chain.
    if (const int listeners = _frameListenersWithin) {
        for (DisplayObject* above = _parent; above; above = above->_parent)
            above->_frameListenersWithin -= listeners;
        for (DisplayObject* above = parent; above; above = above->_parent)
            above->_frameListenersWithin += listeners;
    }
    _parent = parent;
    if (_extras)
        _extras->heldCompanion = parent ? companion() : nullptr;
}

DisplayObject::Channel* DisplayObject::findChannel(const void* key) const {
    if (_extras)
        for (const auto& [channelKey, channel] : _extras->channels)
            if (channelKey == key)
                return channel.get();
    return nullptr;
}

void DisplayObject::addChannel(const void* key, std::unique_ptr<Channel> channel) {
    // A key should be added once, since `findChannel` returns the first match and would hide a
    // second.
    extras().channels.emplace_back(key, std::move(channel));
}

void DisplayObject::bubbleOn(const void* key, DisplayEvent& event) {
    // The route is fixed first, since a listener may well take its object off the list.
    std::vector<DisplayObject*> route;
    for (DisplayObject* object = this; object; object = object->_parent)
        if (object->findChannel(key))
            route.push_back(object);
    deliver(route, key, event);
}

void DisplayObject::deliver(const std::vector<DisplayObject*>& route, const void* key, DisplayEvent& event) {
    event.target = this;
    for (DisplayObject* object : route) {
        if (event.stopped)
            return;
        event.currentTarget = object;
        if (Channel* channel = object->findChannel(key))
            channel->dispatch(event);
    }
}

void DisplayObject::followParentOntoStage() {
    if (_stage || !_parent || !_parent->_stage || _parent->_leavingStage)
        return;
    // Set before the listeners run, so that they see the object on the stage. The parent is told
    // before its children, whose list is copied because a listener may change it; a child that has
    // since lost its place is turned away by the checks above.
    _stage = _parent->_stage;
    onAddedToStage();
    signal_addedToStage.dispatch();
    if (const Sprite* sprite = asSprite())
        for (const auto& child : std::vector(sprite->children()))
            child->followParentOntoStage();
}

void DisplayObject::leaveStage() {
    // `_stage` stays set until the subtree has been told, so listeners can still reach it. The
    // flag stops a nested call from starting over, and keeps children added meanwhile from
    // entering.
    if (!_stage || std::exchange(_leavingStage, true))
        return;
    // A listener that throws must not leave the subtree half on the stage.
    try {
        onRemovedFromStage();
        signal_removedFromStage.dispatch();
        // Works on a copy of the children and skips those that a listener has moved to another
        // parent.
        if (const Sprite* sprite = asSprite())
            for (const auto& child : std::vector(sprite->children()))
                if (child->_parent == sprite)
                    child->leaveStage();
    } catch (...) {
        forgetStage();
        throw;
    }
    _stage = nullptr;
    _leavingStage = false;
}

// Calls no listeners, so the child list can be walked without a copy; descendants not yet told
// leave silently.
void DisplayObject::forgetStage() {
    _stage = nullptr;
    _leavingStage = false;
    if (const Sprite* sprite = asSprite())
        for (const auto& child : sprite->children())
            child->forgetStage();
}

} // namespace velmora
