/*
 * Runs short texts that rise and fade, each in a label taken from a pool and given back at the
 * end. start places a label, appends it to the active list and joins the animation clock with the
 * first text; advanceTime moves and fades the texts, retires the finished ones and leaves the
 * clock once none is active. Both end in keepApart, which relies on the list running from oldest
 * to newest. FloatingTextContainer puts one shared layer on the stage for its callers.
 */
#include "game/ui/text/floating_text.h"

#include "base/global.h"
#include "display/stage.h"
#include "display/tween.h"
#include "game/ui/popups/popup_mediator.h"
#include "game/ui/theme/label_style.h"

namespace velmora {

namespace {

constexpr double DURATION = 1.6;

} // namespace

void RisingTextLayer::start(Point top, double width, std::string text, PopupMediator* owner, double rise) {
    if (_pool.empty())
        _pool.push_back(_makeLabel());
    const Ref<GameLabel> label = _pool.back();
    _pool.pop_back();
    // A reused label still has the alpha that its last flight faded to.
    label->setAlpha(1);
    label->setWidth(width);
    label->setText(std::move(text));
    label->validate();
    // The text's own width is known only after validate. With top.x at 200 and a width of 80, the
    // label starts at 160.
    label->setPosition(top.x - label->width() / 2, top.y);
    addChild(label);
    if (_active.empty())
        animationClock().join(this);
    // The weak reference reads null both for a text without an owner and for one whose owner is
    // gone; the flag tells them apart.
    _active.push_back({label, owner, owner != nullptr, rise});
    keepApart();
}

void RisingTextLayer::keepApart() {
    // Texts slow down as they rise, so a quick series of them from one point would catch up with each other:
    // an older text never goes lower than just above a newer one that it would cover.
    for (size_t older = _active.size(); older-- > 0;) {
        // Going from the newest back lets a push carry upwards: texts 20 high at 90, 95 and 100,
        // oldest first, end at 60, 80 and 100.
        GameLabel& label = *_active[older].label;
        for (size_t newer = older + 1; newer < _active.size(); ++newer) {
            const GameLabel& below = *_active[newer].label;
            const bool sideBySide =
                label.x() >= below.x() + below.width() || label.x() + label.width() <= below.x();
            if (!sideBySide && label.y() + label.height() > below.y())
                label.setY(below.y() - label.height());
        }
    }
}

void RisingTextLayer::advanceTime(double seconds) {
    for (Text& text : _active) {
        text.elapsed += seconds;
        const double t = text.elapsed / DURATION;
        if (t >= 1 || (text.hasOwner && (!text.owner || text.owner->disposed()))) {
            removeChild(text.label);
            // The null label marks the entry for erase_if below, since erasing here would break
            // the loop over the list.
            _pool.push_back(std::exchange(text.label, nullptr));
        } else {
            // The speed falls as (1 - t)², which over the whole flight adds up to `rise`.
            const double startSpeed = 3 * text.rise / DURATION;
            // With the default rise the speed starts at 100 a second and is down to 25 halfway
            // through the flight.
            text.label->setY(text.label->y() - startSpeed * seconds * (1 - t) * (1 - t));
            text.label->setAlpha(1 - t * t);
        }
    }
    std::erase_if(_active, [](const Text& text) { return !text.label; });
    keepApart();
    if (_active.empty())
        animationClock().leave(this);
}

void RisingTextLayer::dispose() {
    // Leaving the clock keeps further steps from reaching a disposed layer.
    animationClock().leave(this);
    _active.clear();
    Sprite::dispose();
}

FloatingTextContainer::FloatingTextContainer()
    : RisingTextLayer(&LabelStyle::buttonLabel_size18_skillUpgrade) {
    setTouchable(false);
}

void FloatingTextContainer::show(std::string text, PopupMediator* owner, std::optional<Point> point,
                                 double width) {
    Stage* stage = Stage::current();
    if (!stage)
        return;
    FloatingTextContainer& layer = global<FloatingTextContainer>();
    // Added at every show, not just once, so that the layer follows the current stage and lies
    // above what was added since.
    stage->addChild(&layer);
    layer.start(point.value_or(stage->pointerPosition()), width, std::move(text), owner);
}

void FloatingTextContainer::showInDisplayObjectCenter(const DisplayObject& object, double dx, double dy,
                                                      std::string text, PopupMediator* owner, double width) {
    if (!object.stage())
        return;
    const Rect bounds = object.getBounds(object.stage());
    show(std::move(text), owner, Point{bounds.center().x + dx, bounds.y + dy}, width);
}

} // namespace velmora
