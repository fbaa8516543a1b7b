/*
 * Collects changes to controls as flags and applies them together just before a frame is rendered.
 * invalidate marks a control and, if it is on a stage, puts it in one shared queue; flush empties
 * that queue, and validate calls draw until no flag is left or the rounds run out. A changed size
 * is announced to the parent control, which may invalidate itself in turn and so join a later
 * round of the same flush.
 */
#include "controls/control.h"

#include "base/global.h"
#include "controls/scoped_flag.h"
#include "display/stage.h"

#include <deque>
#include <utility>

namespace velmora {
namespace {

/// Drawing may invalidate again. What has not settled after this many rounds waits for the next frame, so
/// that two controls that keep resizing each other cannot hang the game.
constexpr int MAX_ROUNDS = 16;

} // namespace

/// The invalid controls on the stage, which it validates just before each frame is drawn.
class ValidationQueue : public Object {
public:
    // The control must be on a stage, which enqueue checks first. The queue holds it weakly, so
    // waiting here does not keep it alive.
    void add(Control& control) {
        if (_stage.get() != control.stage()) {
            _stage = control.stage();
            _stage->signal_beforeRender.add(this, &ValidationQueue::flush);
        }
        _waiting.emplace_back(&control);
    }

private:
    void flush() {
        for (int round = 0; round < MAX_ROUNDS && !_waiting.empty(); ++round) {
            // The count is taken once per round, so a control that is queued meanwhile waits for
            // the next round.
            for (size_t count = _waiting.size(); count > 0; --count)
                validateNext();
        }
    }

    /// One at a time, so that a control that throws leaves the others waiting.
    void validateNext() {
        Control* control = _waiting.front().get();
        _waiting.pop_front();
        if (!control)
            return;
        // Cleared before validating, so that a change made during draw can queue the control
        // again.
        control->_isQueued = false;
        // A control that has left the stage keeps its flags, and onAddedToStage queues it when it
        // returns.
        if (control->stage())
            control->validate();
    }

    WeakRef<Stage> _stage;
    std::deque<WeakRef<Control>> _waiting;
};

void Control::dispose() {
    signal_resize.clear();
    Sprite::dispose();
}

void Control::invalidate(Invalid what) {
    _invalid = _invalid | what;
    enqueue();
}

void Control::validate() {
    // A call made from within draw ends here; the loop below picks up whatever has changed.
    if (_isValidating || isDisposed())
        return;
    initializeOnce();

    const ScopedFlag validating(_isValidating);
    // The flags are emptied before draw runs, so any that it sets itself survive and cause another
    // round.
    for (int round = 0; round < MAX_ROUNDS && isInvalid(); ++round)
        draw(std::exchange(_invalid, Invalid::None));
}

void Control::setWidth(double width) {
    // A fixed width takes effect at once and can be read before the next draw. NaN keeps the old
    // size until the content is measured.
    setExplicitSize(_limits.width, width);
    if (!std::isnan(width))
        setActualSize(width, _actualHeight);
}

void Control::setHeight(double height) {
    setExplicitSize(_limits.height, height);
    if (!std::isnan(height))
        setActualSize(_actualWidth, height);
}

void Control::setIncludeInLayout(bool include) {
    if (std::exchange(_includeInLayout, include) != include)
        announceResize(*this);
}

void Control::setAnchors(const Anchors& anchors) {
    _anchors = anchors;
    announceResize(*this);
}

void Control::setVisible(bool visible) {
    // includeInLayout is virtual, so a subclass may tie it to visibility. For a plain control the
    // answer stays the same and the parent hears nothing.
    const bool wasIncluded = includeInLayout();
    Sprite::setVisible(visible);
    if (includeInLayout() != wasIncluded)
        announceResize(*this);
}

void Control::onAddedToStage() {
    Sprite::onAddedToStage();
    initializeOnce();
    if (isInvalid())
        enqueue();
}

void Control::setMeasuredSize(double width, double height) {
    setActualSize(_limits.width.resolve(width), _limits.height.resolve(height));
}

void Control::initializeOnce() {
    if (!std::exchange(_isInitialized, true))
        runInitialization();
}

void Control::enqueue() {
    if (stage() && !std::exchange(_isQueued, true))
        global<ValidationQueue>().add(*this);
}

void Control::setExplicitSize(SizeLimit& limit, double size) {
    // NaN differs from itself, so without this test clearing a size that is already unset would
    // count as a change and invalidate.
    if (!std::isnan(size) || !std::isnan(limit.fixed))
        change(limit.fixed, size, Invalid::Size);
}

void Control::setActualSize(double width, double height) {
    // Stopping at an equal size lets a parent and its children settle instead of announcing to
    // each other without end.
    if (width == _actualWidth && height == _actualHeight)
        return;
    _actualWidth = width;
    _actualHeight = height;
    announceResize(*this);
    signal_resize.dispatch();
}

void announceResize(DisplayObject& object) {
    if (auto* parent = dynamic_cast<Control*>(object.parent()))
        parent->onChildLayoutChanged();
}

void validateTree(DisplayObject& object) {
    Sprite* sprite = object.asSprite();
    if (!sprite)
        return;
    if (auto* control = dynamic_cast<Control*>(sprite))
        return control->validate();
    for (int index = 0; index < sprite->numChildren(); ++index)
        validateTree(*sprite->getChildAt(index));
}

bool isTouchOver(const Touch& touch, const DisplayObject& object) {
    // A hit on a descendant counts too. Off the stage the answer is false.
    return object.stage() && object.contains(object.stage()->hitTest(touch.position));
}

} // namespace velmora
