/*
 * Hangs up to three decorations around a target in another window and positions them against it.
 * Applying a style stores the target and containers, listens to the target's signals, then inserts
 * and aligns the graphics; leaving the stage takes them out and coming back runs realign. Target
 * and containers are held weakly, the graphics by reference until dispose. The target's disposal
 * is only passed on as a signal, so ending the style is left to whoever listens.
 */
#include "game/offers/external_style.h"

#include "base/logger.h"
#include "controls/control.h"

namespace velmora {

namespace {

constexpr Logger logger("game.offers::RelativeAlignment");

struct Span {
    double start;
    double end;
};

struct RuleNames {
    std::string_view start, end, middle;
};

/// The object's place on one axis; none when the rule is not one of that axis.
std::optional<double> placeOnAxis(std::string_view rule, const RuleNames& names, bool internal, Span object,
                                  Span target) {
    if (rule == names.start)
        return internal ? target.start + object.start : target.start - object.end;
    if (rule == names.end)
        return internal ? target.end - object.end : target.end + object.start;
    // An object spanning 0 to 40 against a target from 100 to 200 gets (100 + 200 - 0 - 40) / 2 =
    // 130 and covers 130 to 170. Padding moves it by half the difference between the two sides, so
    // equal paddings cancel out.
    if (rule == names.middle)
        return (target.start + target.end - object.start - object.end) / 2;
    return std::nullopt;
}

} // namespace

void RelativeAlignment::apply(DisplayObject& object, const DisplayObject& target) const {
    if (!object.parent())
        return logger.debug("Could not align object without parent");
    // The target is measured in the space of the object's parent, because the object's position is
    // set there and the target may sit under another parent.
    const Rect area = target.getBounds(object.parent());
    const Rect own = object.localBounds();
    const Point origin = target.matrixTo(object.parent()).transform({});
    object.setX(placeOnAxis(alignHorizontal, {"left", "right", "center"}, internalAlignment,
                            {own.x - paddingLeft, own.right() + paddingRight}, {area.x, area.right()})
                    .value_or(origin.x + paddingLeft));
    object.setY(placeOnAxis(alignVertical, {"top", "bottom", "middle"}, internalAlignment,
                            {own.y - paddingTop, own.bottom() + paddingBottom}, {area.y, area.bottom()})
                    .value_or(origin.y + paddingTop));
}

void GuiElementExternalStyle::apply(DisplayObject* target, Sprite* backgroundContainer,
                                    Sprite* overlayContainer) {
    _target = target;
    _backContainer = backgroundContainer;
    _overlayContainer = overlayContainer;
    if (target) {
        // A layout gives the target its place only when it first measures itself.
        if (auto* layout = as<Control>(target->parent()))
            layout->signal_resize.addOnce(this, &GuiElementExternalStyle::align);
        target->signal_disposed.add(this, &GuiElementExternalStyle::onTargetDisposed);
        target->signal_addedToStage.add(this, &GuiElementExternalStyle::realign);
        target->signal_removedFromStage.add(this, &GuiElementExternalStyle::takeOut);
    }
    insertBack();
    insertOverlay();
    insertNextAbove();
    align();
}

void GuiElementExternalStyle::realign() {
    // Taken out first, so that the target's index is read without the decorations around it.
    takeOut();
    insertBack();
    insertNextAbove();
    insertOverlay();
    align();
}

void GuiElementExternalStyle::align() {
    for (const Decoration* decoration : {&_back, &_nextAbove, &_overlay})
        if (_target && decoration->alignment && decoration->graphics && decoration->graphics->parent())
            decoration->alignment->apply(*decoration->graphics, *_target);
}

void GuiElementExternalStyle::insertBack() {
    // Inserting at the target's own index pushes the target one up. A target that is not a direct
    // child has a negative index, which becomes 0, the bottom.
    if (_backContainer && _back.graphics)
        _backContainer->addChildAt(_back.graphics, std::max(0, _backContainer->getChildIndex(_target)));
}

void GuiElementExternalStyle::insertNextAbove() {
    if (!_overlayContainer || !_nextAbove.graphics)
        return;
    const int index = _overlayContainer->getChildIndex(_target);
    _overlayContainer->addChildAt(_nextAbove.graphics,
                                  index < 0 ? _overlayContainer->numChildren() : index + 1);
}

void GuiElementExternalStyle::insertOverlay() {
    if (_overlayContainer && _overlay.graphics)
        _overlayContainer->addChild(_overlay.graphics);
}

// The decorations keep their references, so realign can insert the same graphics again.
void GuiElementExternalStyle::takeOut() {
    for (const Decoration* decoration : {&_back, &_nextAbove, &_overlay})
        if (decoration->graphics)
            decoration->graphics->removeFromParent();
}

// Both callbacks are registered under the owner, which is how disposeFor finds them. They capture
// a plain pointer and do not keep the owner alive; keep does that.
void GuiElementExternalStyle::tie(Object* owner) {
    signal_dispose.add(owner, [owner] { owner->dispose(); });
    signal_target_disposed.add(owner, [owner] { owner->dispose(); });
}

void GuiElementExternalStyle::keep(Ref<Object> owner) {
    tie(owner.get());
    _kept = std::move(owner);
}

void GuiElementExternalStyle::disposeFor(const Object* owner) {
    signal_dispose.removeAll(owner);
    signal_target_disposed.removeAll(owner);
    dispose();
}

void GuiElementExternalStyle::dispose() {
    // Each field is emptied before its graphics are removed, so a nested call finds nothing left
    // to remove.
    for (Decoration* decoration : {&_back, &_nextAbove, &_overlay})
        if (Ref<DisplayObject> graphics = std::exchange(decoration->graphics, nullptr))
            graphics->removeFromParent(true);
    signal_dispose.dispatch();
    signal_dispose.clear();
    signal_target_disposed.clear();
    _target.reset();
    // Released last, since the dispatch above may still call the kept owner's dispose.
    _kept = nullptr;
}

} // namespace velmora
