/*
 * Buttons built from clips: a touch controller reports states, and the button answers with a
 * filter, a sound and its click signal. Binding a node moves the placed scale from the container
 * into the size of the skin and the hit zone, so that labels and content are not distorted. The
 * subclasses call the base `setNode` first and then arrange a label, a glow, free content or a
 * selected state around the stretched skin.
 */
#include "game/ui/widgets/clip_button.h"

#include "base/strings.h"
#include "clip/model/clip_asset.h"
#include "controls/layout.h"
#include "display/filters.h"
#include "display/tween.h"
#include "game/assets/disabled_color_filter.h"
#include "game/assets/popup_theme.h"
#include "game/assets/sound_player.h"

namespace velmora {
namespace {

constexpr double PRESSED_BRIGHTNESS = 0.1;
// One fade, from lit to dark or back, so a full pulse lasts 1.3.
constexpr double GLOW_HALF_PERIOD = 0.65;
constexpr double DISABLED_LOOK_ALPHA = 0.4;

} // namespace

ClipButton::ClipButton(Ref<Sprite> container) : GuiClipNestedContainer(std::move(container)) {}

// Makes the controller that `setNode` and `dispose` use without a check, so it must run before
// either.
void ClipButton::construct() {
    GuiClipNestedContainer::construct();
    controller = createTouchController();
    container()->setUseHandCursor(true);
}

// The name is the part after the prefix: "green" looks for the clip "skin_green". An unknown name
// leaves the present skin.
void ClipButton::setSkin(std::string_view name) {
    if (const Clip* skin = popupTheme().data()->getClipByName(concat("skin_", name)); skin && upSkin)
        upSkin->showClip(*skin);
}

// The parts wear the filter, since a press clears the button's own.
void ClipButton::showAsDisabled(bool disabled) {
    // Changes the look alone; the controller keeps its state.
    for (const Ref<DisplayObject>& part : container()->children())
        RsxPopupTheme::setDisabledFilter(part.get(), disabled);
    container()->setAlpha(disabled ? DISABLED_LOOK_ALPHA : 1);
    container()->setUseHandCursor(!disabled);
}

Rect ClipButton::bodyBounds(const DisplayObject& space) {
    if (!upSkin)
        return graphics()->getBounds(&space);
    DisplayObject& skin = *upSkin->graphics();
    Rect body = skin.localBounds();
    // Cut off in the skin's own space, before the transform, so that the shadow shrinks or grows
    // with the skin. The clamp covers skins lower than the shadow.
    body.height = std::max(0.0, body.height - SKIN_SHADOW);
    return skin.matrixTo(&space).transformBounds(body);
}

void ClipButton::setNode(const Node& node) {
    GuiClipNestedContainer::setNode(node);
    if (hit) {
        for (const Ref<DisplayObject>& child : container()->children())
            child->setTouchable(false);
        controller->setHitZone(hit->graphics());
        // The new zone has taken over the disabled state, which must not stick to the container.
        container()->setTouchable(true);
    }
    if (upSkin) {
        container()->setScale(1);
        // The skin goes first, but its position stays as it was, its offset from itself being
        // zero; the offset of the hit zone is therefore still the drawn one.
        stretchWithSkin(*upSkin->graphics(), node);
        if (hit)
            stretchWithSkin(*hit->graphics(), node);
    }
}

// The listeners go first, so that no click reaches them while the controller and the parts are
// taken down.
void ClipButton::dispose() {
    signal_click.clear();
    controller->dispose();
    GuiClipNestedContainer::dispose();
}

void ClipButton::setupState(ButtonState state, bool newTouch) {
    // A mouse that merely passes over must not strip a look that the window gave the button.
    const bool wasHovered = std::exchange(_isHovered, state == ButtonState::Hover);
    // Up, Hover, Up changes no filter at all. In Hover, Down, Up the last step does clear the
    // brightness, since the state before it was Down.
    if (_isHovered || (wasHovered && state == ButtonState::Up))
        return;
    container()->setFilter(filterFor(state));
    // Going down again within the same touch brightens the button but makes no second sound.
    if (state == ButtonState::Down && newTouch)
        playClickSound();
}

Ref<Filter> ClipButton::filterFor(ButtonState state) const {
    if (state == ButtonState::Down)
        return ColorMatrixFilter::brightness(PRESSED_BRIGHTNESS);
    if (state == ButtonState::Disabled && _greysWhenDisabled)
        return RsxPopupTheme::filter_disabled();
    return nullptr;
}

Ref<TouchButtonController> ClipButton::createTouchController() {
    return make<TouchButtonController>(container(), this);
}

void ClipButton::playClickSound() {
    if (GameSoundPlayer* player = GameSoundPlayer::current())
        player->playDefaultClickSound();
}

// Scales a part's size and its distance from the skin. With `a` = 2, a part 10 to the right of the
// skin moves on by 10 to an offset of 20 and doubles its width. A mirrored node has a negative
// factor, which flips the offset while the size stays positive.
void ClipButton::stretchWithSkin(DisplayObject& part, const Node& node) const {
    const Matrix& matrix = node.state.matrix;
    const Point offset = part.position() - upSkin->graphics()->position();
    part.setPosition(part.position() + Point{(matrix.a - 1) * offset.x, (matrix.d - 1) * offset.y});
    part.setSize(part.width() * std::abs(matrix.a), part.height() * std::abs(matrix.d));
}

ClipButtonLabeled::ClipButtonLabeled() = default;

void ClipButtonLabeled::setNode(const Node& node) {
    ClipButton::setNode(node);
    if (!upSkin)
        return;
    const Matrix& matrix = node.state.matrix;
    ClipLabel& text = *guiClipLabel;
    if (labelContainer) {
        LayoutGroup& area = *labelContainer->layoutGroup();
        stretchWithSkin(area, node);
        area.setLayout(Layout::vertical().centered());
        area.addChild(&text);
    } else {
        // The extra term keeps the text centred on its scaled middle without scaling the text: at
        // y 10 with height 20 and `d` = 2, y becomes 20 + 10 = 30, which moves the middle from 20
        // to 40.
        text.setPosition(text.x() * matrix.a, text.y() * matrix.d + text.height() * (matrix.d - 1) / 2);
    }
    // NaN marks a width that was not set; such a label goes on measuring itself.
    if (!std::isnan(text.explicitWidth()))
        text.setWidth(text.actualWidth() * matrix.a);
}

void ClipButtonLabeled::initialize(std::string text, const Delegate<>& onClick) {
    setLabel(std::move(text));
    signal_click.add(onClick);
}

// Keeps the middle of the text in place. The first validation makes the old height current; if it
// grows from 20 to 26, the label moves up by 3.
void ClipButtonLabeled::setFontSize(int size) {
    guiClipLabel->validate();
    const double before = guiClipLabel->height();
    guiClipLabel->setFontSize(size);
    guiClipLabel->setY(guiClipLabel->y() - roundHalfUp((guiClipLabel->height() - before) / 2));
}

ClipButtonLabeledGlow::ClipButtonLabeledGlow() = default;

void ClipButtonLabeledGlow::setNode(const Node& node) {
    ClipButtonLabeled::setNode(node);
    if (upSkin && button_glow) {
        // The glow reaches past the skin by the same margin, however far the skin was stretched.
        const Rect skin = upSkin->graphics()->bounds();
        Scale9Image& glow = *button_glow->graphics();
        // The node's factors recover how much the skin has grown: a skin now 200 wide with `a` = 2
        // was 100, so a glow of 120 becomes 220. Both factors must differ from zero.
        glow.setSize(glow.width() + skin.width * (1 - 1 / node.state.matrix.a),
                     glow.height() + skin.height * (1 - 1 / node.state.matrix.d));
    }
    // A glow asked for before the node was bound had no part to light, so it is applied here.
    showGlow();
}

// Stops the pulse while the glow part still exists.
void ClipButtonLabeledGlow::dispose() {
    setGlow(false);
    ClipButtonLabeled::dispose();
}

void ClipButtonLabeledGlow::setGlow(bool glow) {
    if (std::exchange(_glow, glow) != glow)
        showGlow();
}

void ClipButtonLabeledGlow::setEnabled(bool enabled) {
    const bool was = isEnabled();
    ClipButtonLabeled::setEnabled(enabled);
    if (was != enabled)
        showGlow();
}

// The old pulse must stop before the alpha is set, or it would go on changing it. Setting the
// alpha to 1 also gives the new pulse its starting point, wherever the last one stopped.
void ClipButtonLabeledGlow::showGlow() {
    if (_pulse)
        std::exchange(_pulse, nullptr)->stop();
    if (!button_glow)
        return;
    const bool lit = _glow && isEnabled();
    button_glow->graphics()->setAlpha(lit ? 1 : 0);
    if (lit)
        _pulse = tween(button_glow->graphics(), GLOW_HALF_PERIOD)->fadeTo(0)->repeat(0, true);
}

void AutoSizeButton::setNode(const Node& node) {
    ClipButton::setNode(node);
    if (upSkin)
        _content->setHeight(upSkin->graphics()->height());
    // The default layout is used only if none was chosen before binding.
    if (layout().kind == Layout::Kind::None)
        setLayout(Layout::horizontal().centered().padded({.right = 20, .left = 20}));
    // The content is added after the base has switched off the touches of the children, so it has
    // to follow the same rule here.
    _content->setTouchable(!hit);
    _content->signal_resize.add(this, &AutoSizeButton::fitSkin);
    container()->addChild(_content);
}

void AutoSizeButton::setMinWidth(double width) {
    _minWidth = width;
    _content->setMinWidth(width);
    _content->validate();
}

// The hit zone keeps its drawn margin by growing as much as the skin: when the skin goes from 100
// to 130, a zone of 110 becomes 140. The difference is taken before the skin is resized. Content
// without a width leaves the skin as drawn.
void AutoSizeButton::fitSkin() {
    if (upSkin && _content->width() > 0) {
        const double growth = _content->width() - upSkin->graphics()->width();
        upSkin->graphics()->setWidth(_content->width());
        if (hit)
            hit->graphics()->setWidth(hit->graphics()->width() + growth);
    }
    announceResize(*graphics());
}

ContainerButton::ContainerButton() : ClipButton(make<LayoutGroup>()) {}

void ContainerButton::setNode(const Node& node) {
    ClipButton::setNode(node);
    validateTree(*container());
    // Measured after the tree is validated and before the content is added, so that it holds the
    // drawn parts alone. The qualified call passes over any override in the layout group.
    _initialSkinBounds = container()->Sprite::localBounds();
    _content = layoutPlacer ? Ref<LayoutGroup>(layoutPlacer->layoutGroup()) : make<LayoutGroup>();
    _initialContentBounds = layoutPlacer ? _content->bounds() : _initialSkinBounds;
    _content->setLayout(Layout::horizontal(10).centered().padded(10));
    _content->setHeight(_initialContentBounds.height);
    _content->signal_resize.add(this, &ContainerButton::fitSkin);
    container()->addChild(_content);
    applyAutoSize();
}

// Before binding there is no content yet, so only the flag is stored, and `setNode` applies it at
// its end.
void ContainerButton::setAutoSize(bool autoSize) {
    if (std::exchange(_autoSize, autoSize) != autoSize && _content)
        applyAutoSize();
}

void ContainerButton::applyAutoSize() {
    _content->setWidth(_autoSize ? UNSET : _initialContentBounds.width);
    fitSkin();
}

// Only the width ever follows the content; the height stays as drawn in both modes.
void ContainerButton::fitSkin() {
    const double width = _autoSize ? _content->width() : _initialSkinBounds.width;
    container()->setSize(width, _initialSkinBounds.height);
    if (upSkin)
        upSkin->graphics()->setSize(width, _initialSkinBounds.height);
}

void ClipToggleButton::setNode(const Node& node) {
    ClipButton::setNode(node);
    // Until now a selection was only stored, as the parts that show it were not bound; the update
    // below catches up.
    _isBound = true;
    updateViewState();
}

void ClipToggleButton::click() {
    // The selection changes before the click is passed on, so click listeners read the new state.
    setSelected(!_isSelected);
    ClipButton::click();
}

void ClipToggleButton::setSelected(bool selected) {
    if (selected == _isSelected)
        return;
    setIsSelectedSilently(selected);
    signal_updateSelectedState.dispatch(*this);
}

// Updates the look without the signal, for callers that set the state themselves and need no echo.
void ClipToggleButton::setIsSelectedSilently(bool selected) {
    if (std::exchange(_isSelected, selected) != selected && _isBound)
        updateViewState();
}

ToggleRadioButton::ToggleRadioButton() = default;

void ToggleRadioButton::updateViewState() {
    if (bg_selected)
        bg_selected->graphics()->setVisible(isSelected());
    if (bg_up)
        bg_up->graphics()->setVisible(!isSelected());
}

CheckBoxLabeledGuiToggleButton::CheckBoxLabeledGuiToggleButton() = default;

Ref<ClipButtonLabeled> button_label18() {
    return popupTheme().create<ClipButtonLabeled>("green_labeled_button_130");
}

Ref<ClipButton> button_settings() {
    return popupTheme().create<ClipButton>("squareButton_settings");
}

} // namespace velmora
