/*
 * Shows hints beside the finger while a display object is pressed. A TooltipNode attached to the
 * object turns touches into press and release, and both ask the layer for a validation, at once or
 * after the record's delay. The validation compares the nodes in `_active` with the views on show,
 * then shows or hides what differs. Views come from a pool per hint class and go back to it when
 * hidden. Objects that are no source themselves get a proxy, made by TooltipHelper and held by
 * their node.
 */
#include "game/ui/tooltips/tooltip_layer.h"

#include "base/collections.h"
#include "base/global.h"
#include "display/stage.h"
#include "game/ui/screen_data.h"
#include "game/ui/tooltips/tooltip_view.h"

#include <algorithm>

namespace velmora {

/// Follows the touches on one source's display object, to which it is attached.
class TooltipNode : public Object {
public:
    // Weak, since the node lives with the display object and may outlast its source; `vo()` then
    // gives null and the hint is let go without a delay.
    WeakRef<ITooltipSource> source;
    /// Keeps alive a source that nobody else holds.
    Ref<ITooltipSource> proxy;
    /// The node of the hint in which the source lies.
    WeakRef<TooltipNode> parent;
    /// Set while the hint is shown, with what its record said at that time.
    Ref<ITooltipView> view;
    // The pool to which the view goes back. It is kept here because the record may name another
    // class by then: setTooltip replaces the record before the old hint is hidden.
    TooltipVO::HintClass viewClass = nullptr;
    bool isFloating = false;
    bool sourceOvered = false;
    bool viewOvered = false;

    // Leaving the stage counts as a release, since a removed object may get no end of its touch.
    TooltipNode(ITooltipSource& owner, DisplayObject& graphics) : source(&owner), _graphics(&graphics) {
        graphics.signal_touch.add(this, &TooltipNode::onSourceTouch);
        graphics.signal_removedFromStage.add(this, &TooltipNode::removeTip);
        graphics.signal_disposed.add(this, &TooltipNode::dispose);
    }

    static TooltipNode* of(const DisplayObject* graphics) {
        return graphics ? graphics->attached<TooltipNode>() : nullptr;
    }

    const TooltipVO* vo() const { return source ? source->tooltipVO() : nullptr; }
    DisplayObject* graphics() const { return _graphics; }
    // Once dispose has cleared `_graphics` the node no longer counts as pressed or hovered,
    // whatever the flags say, so the next validation can drop it.
    bool isOvered() const { return _graphics && (sourceOvered || viewOvered); }

    // The flags go first, because hiding the hint can run a validation, which would show it again
    // for a node that is still pressed. Taking `_graphics` out makes a second call harmless, and
    // detach comes last because it ends the display object's hold on this node.
    void dispose() override {
        sourceOvered = viewOvered = false;
        if (view)
            layer().hideHint(*this);
        if (DisplayObject* graphics = std::exchange(_graphics, nullptr)) {
            graphics->signal_touch.removeAll(this);
            graphics->signal_removedFromStage.removeAll(this);
            graphics->detach(this);
        }
    }

    /// A hint whose parts measure themselves only after it was placed (pictures that come later) is placed
    /// again at its new size, so that it stays clear of the finger and on the screen.
    void onViewResize() {
        if (view && source)
            view->placeHint(*source, *layer().tooltipLayer());
    }

    void onViewTouch(TouchEvent& event) {
        // Losing the hover lets go just once; later touch events without a hover find the flag
        // already cleared.
        if (event.getTouch(view, TouchPhase::Hover))
            viewOvered = true;
        else if (std::exchange(viewOvered, false))
            letGo();
    }

private:
    static TooltipLayerMediator& layer() { return TooltipLayerMediator::instance(); }

    // A move matches neither branch, so the stored position stays that of the press. A missing
    // touch is treated like an ended one.
    void onSourceTouch(TouchEvent& event) {
        const Touch* touch = event.getTouch(_graphics);
        if (!touch || touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Cancelled)
            removeTip();
        else if (touch->phase == TouchPhase::Began)
            layer().press(*this, touch->position);
    }

    // The end of a touch and the removal from the stage may both arrive for one press; the
    // exchange lets only the first of them through.
    void removeTip() {
        if (std::exchange(sourceOvered, false))
            letGo();
    }

    void letGo() { layer().invalidate(vo() ? vo()->hideTimeout : TooltipVO::TIMEOUT_IMMEDIATE); }

    WeakRef<DisplayObject> _graphics;
};

namespace {

/// From the finger to the hint, so that the hand does not cover it.
constexpr double FINGER_GAP = 40;
// Added to both coordinates before the gap is applied, so a hint to the left of or above the
// finger is 35 away from it, and one to the right or below is 45 away.
constexpr double TOUCH_OFFSET = 5;

/// The source of a display object that is none itself.
class TooltipProxy : public Object, public ITooltipSource {
public:
    // Changed in place by setTooltip, so a pointer from getTooltipData stays good as long as the
    // proxy lives.
    TooltipVO vo;

    TooltipProxy(DisplayObject* graphics, TooltipVO record) : vo(std::move(record)), _graphics(graphics) {}

    const TooltipVO* tooltipVO() override { return &vo; }
    DisplayObject* graphics() override { return _graphics; }

private:
    WeakRef<DisplayObject> _graphics;
};

// Null also for an object whose node belongs to a source of its own, which keeps the TooltipHelper
// functions from changing or removing that source.
TooltipProxy* proxyOf(const DisplayObject* object) {
    const TooltipNode* node = TooltipNode::of(object);
    return node ? as<TooltipProxy>(node->proxy) : nullptr;
}

} // namespace

TooltipLayerMediator& TooltipLayerMediator::instance() {
    return global<TooltipLayerMediator>();
}

// The hint goes to the side with more room, and above the finger if it fits there. In an area of
// 1000 by 600, a hint of 200 by 100 for a press at (700, 80) starts from (705, 85): x is 705 - 40
// - 200 = 465, and since 85 - 40 - 100 is below zero, y becomes 85 + 40 = 125. The size must be
// measured before the call.
Point TooltipLayerMediator::calcPosition(const DisplayObject& hint) {
    const ScreenArea& area = screenData().uiArea();
    const Point touch = instance()._mousePosition + Point{TOUCH_OFFSET, TOUCH_OFFSET};
    const double x = touch.x > area.width / 2.0 ? touch.x - FINGER_GAP - hint.width() : touch.x + FINGER_GAP;
    const double above = touch.y - FINGER_GAP - hint.height();
    const double y = above > 0 ? above : touch.y + FINGER_GAP;
    return {std::min(std::max(x, 0.0), area.width - hint.width()),
            std::min(std::max(y, 0.0), area.height - hint.height())};
}

void TooltipLayerMediator::init(Stage& stage) {
    // A new game root on the same stage calls this again.
    stage.on<TooltipEvent>().removeAll(this);
    stage.on<TooltipEvent>().add(this, &TooltipLayerMediator::onSourceEvent);
}

void TooltipLayerMediator::onSourceEvent(TooltipEvent& event) {
    ITooltipSource* source = as<ITooltipSource>(event.target);
    if (!source)
        source = event.data;
    if (!source)
        return;
    if (event.type == TooltipEventType::SOURCE_ADDED)
        addSource(*source);
    else if (event.type == TooltipEventType::SOURCE_REMOVED)
        removeSource(*source);
    else if (event.type == TooltipEventType::SOURCE_UPDATED)
        updateSource(*source);
}

void TooltipLayerMediator::addSource(ITooltipSource& source) {
    DisplayObject* graphics = source.graphics();
    if (graphics && !TooltipNode::of(graphics))
        graphics->attach(make<TooltipNode>(source, *graphics));
}

// The node is found through the display object, so `graphics()` must still return it at this
// point; with null nothing is removed.
void TooltipLayerMediator::removeSource(ITooltipSource& source) {
    if (TooltipNode* node = TooltipNode::of(source.graphics()))
        node->dispose();
}

void TooltipLayerMediator::updateSource(ITooltipSource& source) {
    TooltipNode* node = TooltipNode::of(source.graphics());
    if (!node || !node->view)
        return;
    // A view takes its data in `show` alone, and the new record may ask for another class, so the
    // hint is hidden and shown afresh. Hiding clears `viewOvered`, and the validation then removes
    // a hint that only the hover had kept.
    hideHint(*node);
    showHint(*node);
    validate();
}

void TooltipLayerMediator::hideAll() {
    // Goes through a copy, because hiding a hint can run a validation, which erases from
    // `_active`. The view is checked at each step, as such a validation may have hidden it
    // already.
    for (const Ref<TooltipNode>& node : std::vector(_active))
        if (node->view)
            hideHint(*node);
}

void TooltipLayerMediator::press(TooltipNode& node, Point position) {
    _mousePosition = _tooltipLayer->globalToLocal(position);
    node.sourceOvered = true;
    // Looked up at every press, since the object may by now lie in another hint or in none. It
    // must be set before the validation, which follows the parents to keep the outer hint open.
    node.parent = findSourceParent(*node.graphics());
    if (!contains(_active, &node))
        _active.emplace_back(&node);
    if (const TooltipVO* vo = node.vo())
        invalidate(vo->showTimeout);
    // Floating hints that are already showing move to the new press. This goes straight to
    // `placeSelf`, so a `placeFn` has no say here.
    for (const Ref<TooltipNode>& shown : std::vector(_active))
        if (shown->view && shown->isFloating && shown->source)
            shown->view->placeSelf(*shown->source, *_tooltipLayer);
}

// One timer serves all nodes, which is enough because a validation looks at the whole active list.
// An immediate request also cancels a waiting one, as validate stops the timer first.
void TooltipLayerMediator::invalidate(int timeout) {
    if (timeout == TooltipVO::TIMEOUT_IMMEDIATE)
        validate();
    else
        _validationTimeout.start(timeout, {this, &TooltipLayerMediator::validate});
}

void TooltipLayerMediator::validate() {
    _validationTimeout.stop();
    // Hiding a hint takes the sources inside it off the stage, which comes back here.
    for (const Ref<TooltipNode>& node : std::vector(_active)) {
        // Worked out inside the loop, since hiding or showing an earlier hint may have changed the
        // flags.
        const bool wanted = isBranchOvered(*node);
        if (node->view && !wanted)
            hideHint(*node);
        else if (!node->view && wanted)
            showHint(*node);
    }
    // A pressed node stays even without a view, which is how a hint closed by hideAll can come
    // back.
    std::erase_if(_active, [](const Ref<TooltipNode>& node) { return !node->view && !node->isOvered(); });
}

// Keeps an outer hint open for the sake of the inner ones: when source B inside the hint of A is
// pressed, A is wanted through B although its own flags are false.
bool TooltipLayerMediator::isBranchOvered(const TooltipNode& node) const {
    return node.isOvered() || std::any_of(_active.begin(), _active.end(), [&](const Ref<TooltipNode>& child) {
               return child->parent == &node && isBranchOvered(*child);
           });
}

TooltipNode* TooltipLayerMediator::findSourceParent(const DisplayObject& graphics) const {
    for (const Ref<TooltipNode>& node : _active)
        if (node->view && node->view->contains(graphics.parent()))
            return node;
    return nullptr;
}

void TooltipLayerMediator::showHint(TooltipNode& node) {
    const TooltipVO* vo = node.vo();
    if (!vo || !vo->hintClass)
        return;
    // The hint class is both the key of the pool and the function that makes a new view, called
    // only when no hidden view is left to reuse.
    std::vector<Ref<ITooltipView>>& pool = _hintPool[vo->hintClass];
    if (pool.empty())
        pool.push_back(vo->hintClass());
    node.view = pool.back();
    pool.pop_back();
    node.viewClass = vo->hintClass;
    node.isFloating = vo->behavior == TooltipVO::Behavior::Moving;
    // Views of the other behaviors get no touch listener, so their `viewOvered` stays false and
    // they close with the press.
    if (vo->behavior == TooltipVO::Behavior::StaticInteractive)
        node.view->signal_touch.add(&node, &TooltipNode::onViewTouch);
    // The order matters: `show` fills and measures the view, placing needs that size, and the
    // resize listener comes last so that the measuring does not place the hint early.
    node.view->show(*node.source, *_tooltipLayer);
    node.view->placeHint(*node.source, *_tooltipLayer);
    node.view->signal_resize.add(&node, &TooltipNode::onViewResize);
}

// Needs a node with a view. The view is taken out of the node first, so that a validation started
// by `hide` sees the hint as gone, and it enters the pool last, without listeners that would tie
// its next use to this node.
void TooltipLayerMediator::hideHint(TooltipNode& node) {
    const Ref<ITooltipView> view = std::exchange(node.view, nullptr);
    node.viewOvered = false;
    view->signal_touch.removeAll(&node);
    view->signal_resize.removeAll(&node);
    view->hide();
    _hintPool[node.viewClass].push_back(view);
}

void TooltipHelper::setTooltip(DisplayObject* object, TooltipVO vo) {
    if (TooltipProxy* proxy = proxyOf(object)) {
        proxy->vo = std::move(vo);
        TooltipLayerMediator::instance().updateSource(*proxy);
    } else {
        addTooltip(object, std::move(vo));
    }
}

void TooltipHelper::addTooltip(DisplayObject* object, TooltipVO vo) {
    if (!object || TooltipNode::of(object))
        return;
    const auto proxy = make<TooltipProxy>(object, std::move(vo));
    TooltipLayerMediator::instance().addSource(*proxy);
    // The layer holds the source weakly, so without this the proxy would die with the local
    // reference. The node is there, because the object is not null and had no node before
    // addSource.
    TooltipNode::of(object)->proxy = proxy;
}

void TooltipHelper::removeTooltip(DisplayObject* object) {
    if (proxyOf(object))
        TooltipNode::of(object)->dispose();
}

TooltipVO* TooltipHelper::getTooltipData(const DisplayObject* object) {
    TooltipProxy* proxy = proxyOf(object);
    return proxy ? &proxy->vo : nullptr;
}

} // namespace velmora
