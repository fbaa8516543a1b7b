/*
 * Moves content behind a window by feeding touches, the wheel, a scroll bar and requests from code
 * into one ScrollAxis per direction. Those inputs mark the scroller invalid, and drawing then
 * measures the content if needed, runs a waiting request, places the view port and reports the new
 * state, in that order. While anything moves or is held, the scroller sits on the animation clock,
 * whose ticks advance both axes and ask for the next draw. The start and complete signals come
 * from comparing that activity with what was last recorded.
 */
#include "controls/scroller.h"

#include "controls/layout.h"
#include "controls/layout_group.h"
#include "controls/scoped_flag.h"
#include "controls/scroll_bar.h"
#include "display/stage.h"
#include "display/tween.h"

namespace velmora {
namespace {

/// How far a finger may wander, in stage units, and still be a tap.
constexpr double DRAG_THRESHOLD = 10;
constexpr double WHEEL_STEP = 70;
constexpr double WHEEL_DURATION = 0.25;

} // namespace

/// Holds the content and tells the scroller when that has to be arranged again.
class Scroller::ViewPort : public Control {
public:
    explicit ViewPort(Scroller& owner) : _owner(&owner) {}

    Rect localBounds() const override { return Sprite::localBounds(); }

private:
    void onChildAdded(DisplayObject&) override { onChildLayoutChanged(); }
    void onChildRemoved(DisplayObject&) override { onChildLayoutChanged(); }
    void onChildrenReordered() override { onChildLayoutChanged(); }
    // Arranging changes the children itself; without the flag each arrangement would ask for
    // another one.
    void onChildLayoutChanged() override {
        if (_owner && !_owner->_isArranging)
            _owner->invalidate(Invalid::Layout);
    }

    // Weak and checked before use, because a reference to the view port can outlive the scroller.
    WeakRef<Scroller> _owner;
};

void Scroller::construct() {
    Control::construct();
    _viewPort = add<ViewPort>(*this);
    signal_touch.add(this, &Scroller::onTouch);
    on<WheelEvent>().add(this, &Scroller::onWheel);
}

Scroller::Scroller() : _layout(std::make_unique<Layout>()) {}

// Defaulted here because the header only declares Layout, and unique_ptr needs the complete type
// to delete it.
Scroller::~Scroller() = default;

void Scroller::setLayout(const Layout& layout) {
    change(*_layout, layout, Invalid::Layout);
}

void Scroller::dispose() {
    // Cleared first, so that the teardown below does not reach their listeners.
    for (Signal<>* signal : {&signal_scroll, &signal_scrollStart, &signal_scrollComplete,
                             &signal_beginInteraction, &signal_endInteraction})
        signal->clear();
    setVerticalScrollBar(nullptr);
    // Left directly, since setScrolling() does nothing once the scroller is disposed.
    animationClock().leave(this);
    Control::dispose();
}

void Scroller::scrollToPosition(double x, double y, double seconds) {
    requestScroll([=, this] { animateTo(x, y, seconds); });
}

void Scroller::scrollToPageIndex(int horizontalPage, int verticalPage, double seconds) {
    // Page positions are looked up when the request runs, after measure(), because they depend on
    // the view and content sizes of that moment.
    requestScroll([=, this] {
        animateTo(horizontalPage < 0 ? UNSET : _x.pagePosition(horizontalPage),
                  verticalPage < 0 ? UNSET : _y.pagePosition(verticalPage),
                  std::isnan(seconds) ? ScrollAxis::PAGE_THROW_DURATION : seconds);
    });
}

void Scroller::stopScrolling() {
    _pendingScroll = nullptr;
    // Forgetting the finger makes its further moves count for nothing until a new press.
    _touchId = -1;
    for (ScrollAxis* axis : {&_x, &_y}) {
        if (axis->isDragging())
            axis->endDrag();
        // Letting go may have started a throw or a spring back, so this jump to the present place
        // has to come after endDrag().
        axis->setPosition(axis->position());
    }
    invalidate(Invalid::Scroll);
    trackMotion();
}

void Scroller::setScrollPolicy(ScrollPolicy horizontal, ScrollPolicy vertical) {
    _x.policy = horizontal;
    _y.policy = vertical;
}

void Scroller::setVerticalScrollBar(Ref<ScrollBar> bar) {
    if (_scrollBar) {
        _scrollBar->signal_beginInteraction.remove(this, &Scroller::onBarPressed);
        _scrollBar->signal_change.remove(this, &Scroller::onBarMoved);
        _scrollBar->signal_endInteraction.remove(this, &Scroller::onBarReleased);
    }
    _scrollBar = std::move(bar);
    if (_scrollBar) {
        _scrollBar->signal_beginInteraction.add(this, &Scroller::onBarPressed);
        _scrollBar->signal_change.add(this, &Scroller::onBarMoved);
        _scrollBar->signal_endInteraction.add(this, &Scroller::onBarReleased);
        invalidate(Invalid::Scroll);
    }
}

void Scroller::advanceTime(double seconds) {
    _x.advanceTime(seconds);
    _y.advanceTime(seconds);
    invalidate(Invalid::Scroll);
    // Whoever hears that the scroll is complete expects to find the rows at their final places.
    if (!_x.isMoving() && !_y.isMoving())
        validate();
    trackMotion();
}

void Scroller::draw(Invalid what) {
    // Pure scrolling skips the arranging of content, which keeps a frame of motion cheap.
    if (what != Invalid::Scroll)
        measure();
    // std::function objects cannot be compared with each other, so the counter tells whether the
    // request left at the end is the one that ran here.
    const int request = _scrollRequests;
    const bool wasRequested = _pendingScroll != nullptr;
    if (wasRequested)
        _pendingScroll();
    placeViewPort();
    // Showing the content may have called for a new layout. The request stays pending and runs
    // again against the new sizes, and the bar and the signals wait for that round.
    if (isInvalid(Invalid::Layout))
        return;
    // A row that came into view may have asked for another scroll just now: that one runs next round.
    if (_scrollRequests == request)
        _pendingScroll = nullptr;

    if (_scrollBar) {
        // Scaled so that page / maximum equals view / content: a view of 300 on content of 1200
        // with a maximum of 900 gives a page of 225, a quarter of the bar.
        const double share = _y.contentSize() > 0 ? _y.viewSize() / _y.contentSize() : 0;
        _scrollBar->setRange(_y.position(), _y.maxPosition(), _y.maxPosition() * share);
    }
    refreshExternalScrollElements();
    const Rect state{_x.position(), _y.position(), _x.maxPosition(), _y.maxPosition()};
    if (std::exchange(_reported, state) != state)
        signal_scroll.dispatch();
    // Whoever asked for a scroll may wait for its end, even when there was nowhere to go.
    if (wasRequested)
        setScrolling(true);
    // If nothing moves, this ends at once what the line above began, so start and complete both
    // come in this draw.
    trackMotion();
}

DisplayObject* Scroller::hitTestContent(Point point) {
    const bool inside = viewBounds().contains(point);
    // A finger that catches flying content must not press the row that happens to pass under it.
    if (inside && isFlying())
        return this;
    if (DisplayObject* child = Control::hitTestContent(point))
        return child;
    return inside && (_x.canBeDragged() || _y.canBeDragged()) ? this : nullptr;
}

void Scroller::onRemovedFromStage() {
    Control::onRemovedFromStage();
    release();
}

void Scroller::requestScroll(std::function<void()> scroll) {
    // A newer request replaces one that has not run yet.
    _pendingScroll = std::move(scroll);
    ++_scrollRequests;
    invalidate(Invalid::Scroll);
}

void Scroller::animateTo(double x, double y, double seconds) {
    // Only a throw by hand can be caught by a touch; see isFlying().
    _wasThrown = false;
    if (!std::isnan(x))
        _x.animateTo(x, seconds, _ease);
    if (!std::isnan(y))
        _y.animateTo(y, seconds, _ease);
}

void Scroller::redirectTo(double x, double y) {
    _x.redirect(x);
    _y.redirect(y);
}

void Scroller::shiftContent(Point distance) {
    _x.shift(distance.x);
    _y.shift(distance.y);
}

void Scroller::jump(ScrollAxis& axis, double position) {
    // The range may be out of date, for instance when rows were added just before the jump, so it
    // is brought up to date first.
    if (isInvalid(Invalid::Data | Invalid::Size | Invalid::Layout))
        validate();
    axis.setPosition(position);
    invalidate(Invalid::Scroll);
}

void Scroller::measure() {
    LayoutBounds bounds = limits();
    bounds.scrolls = true;
    ContentSize content;
    {
        const ScopedFlag arranging(_isArranging);
        content = arrangeContent(bounds);
        const std::optional<ContentSize> widened = arrangeInBarColumn(bounds, content);
        // Has to be set before the extents and the clip, which both read it through viewWidth().
        _columnTaken = widened ? _barColumn : 0;
        if (widened)
            content = *widened;
    }
    setMeasuredSize(content.width, content.height);
    _x.setExtents(viewWidth(), content.width);
    _y.setExtents(actualHeight(), content.height);
    setClipRect(_clipContent ? std::optional(viewBounds()) : std::nullopt);
}

std::optional<ContentSize> Scroller::arrangeInBarColumn(const LayoutBounds& bounds,
                                                        const ContentSize& content) {
    // As the axis counts it, so that content which shows no bar takes the bar's column.
    const auto fits = [&bounds](const ContentSize& size) {
        return size.height - bounds.height.resolve(size.height) < ScrollAxis::FIT_TOLERANCE;
    };
    // Without a fixed width there is nothing to add the column to, and content that already
    // overflows needs the bar.
    if (_barColumn <= 0 || std::isnan(bounds.width.fixed) || !fits(content))
        return std::nullopt;
    LayoutBounds wide = bounds;
    wide.width.fixed += _barColumn;
    const ContentSize widened = arrangeContent(wide);
    if (fits(widened))
        return widened;
    // Content that grows taller for being wider stays out of the column.
    arrangeContent(bounds);
    return std::nullopt;
}

void Scroller::placeViewPort() {
    const auto place = [this](double position) {
        // Position 120.7 puts the view port at -120, and showContent() below is given the rounded
        // place, not the exact one.
        return _useFloatCoordinates ? position : std::trunc(position);
    };
    _viewPort->setPosition(-place(_x.position()), -place(_y.position()));
    const ScopedFlag arranging(_isArranging);
    showContent({-_viewPort->x(), -_viewPort->y(), viewWidth(), actualHeight()});
}

void Scroller::trackMotion() {
    setScrolling(_isBarHeld || _x.isDragging() || _y.isDragging() || _x.isMoving() || _y.isMoving());
}

void Scroller::setScrolling(bool scrolling) {
    // The new state is stored before the signal goes out, so a listener that calls back in does
    // not set off the same signal twice.
    if (isDisposed() || std::exchange(_isScrolling, scrolling) == scrolling)
        return;
    if (scrolling) {
        animationClock().join(this);
        signal_scrollStart.dispatch();
    } else {
        animationClock().leave(this);
        signal_scrollComplete.dispatch();
    }
}

bool Scroller::isFlying() const {
    const Point left{_x.targetPosition() - _x.position(), _y.targetPosition() - _y.position()};
    // Measured across both directions: 6 and 9 units left make about 10.8 and count as flying, 6
    // and 8 make exactly 10 and do not.
    return _wasThrown && left.length() > DRAG_THRESHOLD;
}

void Scroller::onTouch(TouchEvent& event) {
    if (!isEnabled() || !_isDraggable)
        return;
    if (const Touch* touch = _touchId < 0 ? nullptr : event.getTouch(this, {}, _touchId)) {
        if (touch->phase == TouchPhase::Moved)
            drag(*touch);
        else if (touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Cancelled)
            release();
        // A fresh press under the same id goes on to the block below and starts over.
        if (touch->phase != TouchPhase::Began)
            return;
    }
    if (const Touch* touch = event.getTouch(this, TouchPhase::Began)) {
        _touchId = touch->id;
        _touchStart = touch->position;
        // The throw flag stays set, so that release() can settle content that was caught and let
        // go without a drag.
        if (isFlying()) {
            _x.stop();
            _y.stop();
        }
    }
}

void Scroller::onWheel(WheelEvent& event) {
    const auto turns = [](const ScrollAxis& axis) { return axis.canBeDragged() && axis.maxPosition() > 0; };
    // Vertical goes first; the horizontal axis gets the wheel only when the vertical one has
    // nowhere to go, and then takes deltaY if deltaX is 0.
    ScrollAxis& axis = turns(_y) ? _y : _x;
    const double notches = &axis == &_x && event.deltaX != 0 ? event.deltaX : -event.deltaY;
    // Returning before stopPropagation() leaves the event for whoever is further out.
    if (!isEnabled() || !turns(axis) || axis.isDragging() || notches == 0)
        return;

    event.stopPropagation();
    _wasThrown = false;
    // Steps add to the target, not the position, so two quick notches from 0 head for 140 if the
    // range allows. With pages, a notch during a turn is swallowed, and one event turns one page
    // however large its delta.
    if (!axis.snapToPages)
        axis.animateTo(axis.targetPosition() + notches * WHEEL_STEP, WHEEL_DURATION);
    else if (!axis.isMoving())
        axis.animateTo(axis.pagePosition(axis.pageIndex() + (notches > 0 ? 1 : -1)),
                       ScrollAxis::PAGE_THROW_DURATION);
    trackMotion();
}

void Scroller::drag(const Touch& touch) {
    const bool wasDragging = _x.isDragging() || _y.isDragging();
    // An inner scroller that already drags keeps the finger, and this one gives it up until the
    // next press.
    if (!wasDragging && isDraggedInside(touch.target.get()))
        return release();

    const Point travelled = touch.position - _touchStart;
    const Point start = globalToLocal(_touchStart);
    const Point finger = touch.location(this);
    const auto follow = [&](ScrollAxis& axis, double Point::* coordinate) {
        const double distance = travelled.*coordinate;
        // The drag starts from the threshold, not the press, to avoid a jump. Unscaled, a press at
        // 200 and a finger at 188 begin at 190, so the content moves by 2, not 12.
        if (!axis.isDragging() && axis.canBeDragged() && std::abs(distance) >= DRAG_THRESHOLD)
            axis.beginDrag(start.*coordinate + std::copysign(DRAG_THRESHOLD, distance));
        if (axis.isDragging())
            axis.dragTo(finger.*coordinate);
    };
    follow(_x, &Point::x);
    follow(_y, &Point::y);
    if (!_x.isDragging() && !_y.isDragging())
        return;

    invalidate(Invalid::Scroll);
    // Runs once per drag. A request that has not run yet gives way to the finger.
    if (!wasDragging) {
        _pendingScroll = nullptr;
        stage()->captureTouch(touch.id, this);
        signal_beginInteraction.dispatch();
        trackMotion();
    }
}

bool Scroller::isDraggedInside(const DisplayObject* target) const {
    for (; target && target != this; target = target->parent()) {
        const auto* inner = dynamic_cast<const Scroller*>(target);
        if (inner && (inner->_x.isDragging() || inner->_y.isDragging()))
            return true;
    }
    return false;
}

void Scroller::release() {
    if (std::exchange(_touchId, -1) < 0)
        return;
    // Read before the loop, because endDrag() clears it.
    const bool wasDragging = _x.isDragging() || _y.isDragging();
    for (ScrollAxis* axis : {&_x, &_y}) {
        if (axis->isDragging())
            axis->endDrag();
        else if (_wasThrown && !axis->isMoving() && axis->canBeDragged())
            axis->settle();
    }
    if (wasDragging) {
        _wasThrown = true;
        invalidate(Invalid::Scroll);
        // Sent after endDrag(), so listeners can read where the throw will end.
        signal_endInteraction.dispatch();
    }
    trackMotion();
}

void Scroller::onBarPressed() {
    _isBarHeld = true;
    // Otherwise a motion under way would pull against the held bar.
    _y.stop();
    signal_beginInteraction.dispatch();
    trackMotion();
}

void Scroller::onBarMoved() {
    // The value is read before jump() runs, whose validation may write the old position back into
    // the bar.
    jump(_y, _scrollBar->value());
}

void Scroller::onBarReleased() {
    // Cleared before trackMotion(), which would otherwise go on counting the bar as held. If
    // settling starts a motion, the complete signal waits for its end.
    _isBarHeld = false;
    _y.settle();
    signal_endInteraction.dispatch();
    trackMotion();
}

ContentSize ScrollContainer::arrangeContent(const LayoutBounds& bounds) {
    return arrangeChildren(viewPort(), layout(), bounds);
}

} // namespace velmora
