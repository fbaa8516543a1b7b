/*
 * Evaluates marker rules and draws their outcome on a clip. Setting a target subscribes the rule
 * and evaluates it once; after that each watched signal leads through `refresh` to `onTrigger`,
 * which sets either a dot or a glow.
 */
#include "game/markers/markers.h"

#include "display/image.h"
#include "game/assets/popup_theme.h"
#include "game/ui/widgets/clip_button.h"

namespace velmora {

namespace {

template <class Base>
class ExpressionRule : public Base {
public:
    template <class Target>
    ExpressionRule(Target* target, const Object* owner, std::function<bool()> holds)
        : Base(target), _owner(owner), _holds(std::move(holds)) {}

private:
    // The owner is tested first, so that an expression which captured it is not run after its
    // death.
    bool check() override { return _owner.isAlive() && _holds(); }

    WeakLink _owner;
    std::function<bool()> _holds;
};

} // namespace

void AbstractNotifyIconController::setTarget(GuiClipNestedContainer* target) {
    _target = target;
    if (!target)
        return;
    setupTriggers();
    refresh();
}

void AbstractNotifyIconController::refresh() {
    if (_target && !_disposed)
        onTrigger();
}

void BaseIconNotifyController::dispose() {
    AbstractNotifyIconController::dispose();
    // The base has already marked the rule as disposed, so a late signal cannot bring the marker
    // back.
    setupIcon(EMPTY_ICON);
}

void BaseIconNotifyController::setupIcon(std::string_view type) {
    DisplayObject* child = _target ? _target->container()->getChildByName("marker_icon") : nullptr;
    if (!child)
        return;
    child->setVisible(!type.empty());
    Sprite* place = child->asSprite();
    if (!place)
        return; // The layout has drawn the dot itself.

    // Has to be measured before the children go, and is kept from then on: later calls would
    // measure the marker image instead.
    if (_area.isEmpty())
        _area = place->localBounds();
    place->removeChildren(true);
    if (type.empty())
        return;
    Image* image = place->add<Image>(popupTheme().getTexture(type));
    if (!_area.isEmpty()) {
        image->setPosition(_area.topLeft());
        image->setSize(_area.width, _area.height);
    }
}

BaseGlowButtonNotifyController::BaseGlowButtonNotifyController(ClipButtonLabeledGlow* button)
    : AbstractNotifyIconController(button) {}

void BaseGlowButtonNotifyController::setupGlow(bool value) {
    // The target is held as a weak reference to the base type, so a button that is gone or of
    // another class is passed over.
    if (auto* button = as<ClipButtonLabeledGlow>(_target.get()))
        button->setGlow(value);
}

AbstractNotifyIconController& markWhen(const Object* owner, GuiClipNestedContainer* clip,
                                       std::function<bool()> holds) {
    return attachMarker<ExpressionRule<BaseIconNotifyController>>(clip, owner, std::move(holds));
}

} // namespace velmora
