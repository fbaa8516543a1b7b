#pragma once

#include "controls/control.h"
#include "controls/scroll_axis.h"

#include <functional>
#include <memory>
#include <optional>

namespace velmora {

class ScrollBar;
struct Layout;

/// A window onto larger content, which the player drags, throws and wheels. A drag cancels the press under
/// it.
class Scroller : public Control {
public:
    /// The position or its range changed.
    Signal<> signal_scroll;
    /// Around any stretch of dragging or animated movement, and around every scroll that code asks for.
    Signal<> signal_scrollStart;
    Signal<> signal_scrollComplete;
    /// Around a drag of the content or of the scroll bar. At the end the throw's target is known.
    Signal<> signal_beginInteraction;
    Signal<> signal_endInteraction;

    Scroller();
    ~Scroller() override;

    void dispose() override;

    const Layout& layout() const { return *_layout; }
    void setLayout(const Layout& layout);
    /// The container of the content.
    Sprite& viewPort() const { return *_viewPort; }

    /// Ranges, pages and throw targets, as of the last validation.
    const ScrollAxis& horizontal() const { return _x; }
    const ScrollAxis& vertical() const { return _y; }
    double horizontalScrollPosition() const { return _x.position(); }
    double verticalScrollPosition() const { return _y.position(); }
    double maxHorizontalScrollPosition() const { return _x.maxPosition(); }
    double maxVerticalScrollPosition() const { return _y.maxPosition(); }
    void setHorizontalScrollPosition(double position) { jump(_x, position); }
    void setVerticalScrollPosition(double position) { jump(_y, position); }
    bool isScrolling() const { return _isScrolling; }

    // These start at the next validation, when the content has its size.
    /// An UNSET coordinate stays as it is.
    void scrollToPosition(double x, double y, double seconds = 0);
    /// A page of -1 stays as it is; an UNSET time is that of a page turned by hand.
    void scrollToPageIndex(int horizontalPage, int verticalPage, double seconds = UNSET);
    void stopScrolling();

    void setScrollPolicy(ScrollPolicy horizontal, ScrollPolicy vertical);
    /// Off leaves the wheel and the scroll bar.
    void setDraggable(bool draggable) { _isDraggable = draggable; }
    /// See `ScrollAxis::elasticity`.
    void setElasticity(double elasticity) { _x.elasticity = _y.elasticity = elasticity; }
    void setSnapToPages(bool snap) { _x.snapToPages = _y.snapToPages = snap; }
    /// See `ScrollAxis::pageTurnSpeed`.
    void setPageTurnSpeed(double speed) { _x.pageTurnSpeed = _y.pageTurnSpeed = speed; }
    void setPageWidth(double width) { _x.explicitPageSize = width; }
    void setPageHeight(double height) { _y.explicitPageSize = height; }
    /// For scrolls asked for by code.
    void setScrollEase(Ease ease) { _ease = ease; }
    void setClipContent(bool clip) { change(_clipContent, clip, Invalid::Size); }
    /// Keeps the fractions of the content's place, for slow motion; text is sharper without.
    void setUseFloatCoordinates(bool use) { change(_useFloatCoordinates, use, Invalid::Scroll); }

    /// The bar stays wherever its owner put it; the scroller only keeps it in step.
    ScrollBar* verticalScrollBar() const { return _scrollBar.get(); }
    void setVerticalScrollBar(Ref<ScrollBar> bar);
    /// The width of the column beyond the right edge where an outside bar stands that its owner hides while
    /// there is nothing to scroll vertically. The content then takes that column as well, so that it keeps
    /// the middle of what is left; once it is too tall for the view, it gives the column back to the bar.
    void setBarColumn(double width) { change(_barColumn, width, Invalid::Size); }
    /// The width that the content is shown in: the scroller's own, and the bar's column while it is taken.
    double viewWidth() const { return actualWidth() + _columnTaken; }

    /// Called by the animation clock while scrolling.
    void advanceTime(double seconds);

protected:
    void construct() override;
    void draw(Invalid what) override;
    DisplayObject* hitTestContent(Point point) override;
    void onRemovedFromStage() override;

    virtual ContentSize arrangeContent(const LayoutBounds& bounds) = 0;
    /// The part of the content that is in view has changed.
    virtual void showContent(const Rect&) {}
    /// Runs after every redraw, for whatever shows the scroll position from outside.
    virtual void refreshExternalScrollElements() {}

    /// Runs a scroll at the next validation, and again while the content is still finding its size.
    void requestScroll(std::function<void()> scroll);
    void animateTo(double x, double y, double seconds);
    /// Moves where the motion under way ends, keeping the time it has left.
    void redirectTo(double x, double y);
    /// Keeps the same content in view after something before it has grown.
    void shiftContent(Point distance);

private:
    class ViewPort;

    void jump(ScrollAxis& axis, double position);
    void measure();
    /// The content arranged the bar's column wider, when it fits in the view's height either way.
    std::optional<ContentSize> arrangeInBarColumn(const LayoutBounds& bounds, const ContentSize& content);
    Rect viewBounds() const { return {0, 0, viewWidth(), actualHeight()}; }
    void placeViewPort();
    void trackMotion();
    void setScrolling(bool scrolling);
    bool isFlying() const;
    void onTouch(TouchEvent& event);
    void onWheel(WheelEvent& event);
    void drag(const Touch& touch);
    bool isDraggedInside(const DisplayObject* target) const;
    void release();
    void onBarPressed();
    void onBarMoved();
    void onBarReleased();

    // Held apart, as in `LayoutGroup`.
    std::unique_ptr<Layout> _layout;
    Ref<Sprite> _viewPort;
    Ref<ScrollBar> _scrollBar;
    ScrollAxis _x;
    ScrollAxis _y;
    double _barColumn = 0;
    double _columnTaken = 0;
    std::function<void()> _pendingScroll;
    int _scrollRequests = 0;
    Ease _ease = Ease::OutCubic;
    /// The position and its maximum that `signal_scroll` last told of.
    Rect _reported;
    Point _touchStart;
    int _touchId = -1;
    bool _isDraggable = true;
    bool _clipContent = true;
    bool _useFloatCoordinates = false;
    bool _isArranging = false;
    bool _isScrolling = false;
    bool _isBarHeld = false;
    bool _wasThrown = false;
};

/// A scroller over a fixed set of display objects, which go into `viewPort()`.
class ScrollContainer : public Scroller {
public:
    ScrollContainer() = default;
    explicit ScrollContainer(const Layout& layout) { setLayout(layout); }

    void addChild(Ref<DisplayObject>) = delete;

protected:
    ContentSize arrangeContent(const LayoutBounds& bounds) override;
};

} // namespace velmora
