/*
 * Drives the look and the touch behaviour of town buttons: red dot, label, lock, glow and hover
 * sound. A pointer change reaches onHover(), which tweens one intensity between 0 and 100, and
 * setHoverAnimationIntensity() turns that number into the alpha of the glow clips. Locking a
 * building goes through setIsDissableEffect(), which swaps the moving clips for the still picture
 * and darkens the glow. The chest overrides these steps so that its red marker also decides what
 * is shown, and the airship lends the base class the parts of its nested clip.
 */
#include "features/home/ui/town_buttons.h"

#include "display/filters.h"
#include "display/tween.h"
#include "features/home/ui/hover_sound.h"
#include "game/assets/popup_theme.h"
#include "game/markers/red_markers.h"
#include "game/ui/screen_data.h"

#include <cmath>

namespace velmora {

namespace {

constexpr double GLOW_SECONDS = 0.5;

Ref<Filter> lockedFilter() {
    return make<ColorMatrixFilter>(ColorMatrix{{0.42, 0.56, -0.12, 0, 0, //
                                                0.07, 0.91, -0.12, 0, 0, //
                                                0.07, 0.56, 0.23,  0, 0, //
                                                0,    0,    0,     1, 0}});
}

// Keeps the part where it is on the screen. Its place must be read through the old parent first,
// since addChildAt() takes it away from there.
void moveInto(Sprite& layer, DisplayObject& part, int index) {
    Point place = layer.globalToLocal(part.parent()->localToGlobal(part.position()));
    layer.addChildAt(&part, index);
    part.setPosition(place);
}

void letTouchesThrough(std::initializer_list<GuiAnimation*> parts) {
    for (GuiAnimation* part : parts)
        if (part)
            part->graphics()->setTouchable(false);
}

// A hidden animation is also sent back to frame 0 and stopped, so it does not play on unseen.
void run(GuiAnimation& animation, bool running) {
    animation.graphics()->setVisible(running);
    running ? animation.playLoop() : animation.gotoAndStop(0);
}

} // namespace

// A disabled town button hides its label and plate instead.
HomeScreenGuiClipButton::HomeScreenGuiClipButton() {
    keepColoursWhenDisabled();
}

void HomeScreenGuiClipButton::setNode(const Node& node) {
    ClipButton::setNode(node);
    if (red_dot) {
        red_dot->container()->addChild(popupTheme().getImage("NewIcon"));
        red_dot->container()->setVisible(false);
    }
}

void HomeScreenGuiClipButton::setEnabled(bool enabled) {
    ClipButton::setEnabled(enabled);
    if (labelBackground)
        labelBackground->graphics()->setVisible(enabled);
    if (guiClipLabel)
        guiClipLabel->setVisible(enabled);
}

void HomeScreenGuiClipButton::dispose() {
    // The state is held by a bare pointer and can outlive the button, so its signal must not keep
    // a listener that is disposed.
    if (_redMarkerState)
        _redMarkerState->signal_update.removeAll(this);
    _redMarkerState = nullptr;
    ClipButton::dispose();
}

void HomeScreenGuiClipButton::setLabel(std::string text) {
    if (!guiClipLabel)
        return;
    guiClipLabel->setText(std::move(text));
    guiClipLabel->adjustSizeToFitWidth();
}

void HomeScreenGuiClipButton::setRedMarkerState(const RedMarkerState* state) {
    // Leaving the old state first keeps the button subscribed to one state at a time.
    if (_redMarkerState)
        _redMarkerState->signal_update.removeAll(this);
    _redMarkerState = state;
    if (_redMarkerState)
        _redMarkerState->signal_update.add(this, &HomeScreenGuiClipButton::updateRedMarker);
    // Shows the present value without waiting for a signal. With null, isMarked() is false and the
    // dot goes.
    updateRedMarker();
}

void HomeScreenGuiClipButton::setLocked(bool locked) {
    if (icon)
        icon->graphics()->setFilter(locked ? lockedFilter() : nullptr);
    if (guiClipLabel)
        guiClipLabel->setAlpha(locked ? 0.6 : 1);
}

void HomeScreenGuiClipButton::liftInto(Sprite& layer) {
    if (guiClipLabel)
        moveInto(layer, *guiClipLabel, layer.numChildren());
}

void HomeScreenGuiClipButton::updateRedMarker() {
    if (red_dot)
        red_dot->container()->setVisible(isMarked());
}

bool HomeScreenGuiClipButton::isMarked() const {
    return _redMarkerState && _redMarkerState->value();
}

void GuiClipHitTestImage::setNode(const Node& node) {
    GuiClipImage::setNode(node);
    // Above the alpha of the shadow on the ground.
    _image->setHitAlphaThreshold(128);
}

HomeScreenBuildingButton::HomeScreenBuildingButton() = default;

void HomeScreenBuildingButton::setNode(const Node& node) {
    HomeScreenGuiClipButton::setNode(node);
    // Where there is a solid picture, it alone should take the touches; the glow and the moving
    // parts around it would otherwise widen the area that answers.
    if (hitTest_image)
        letTouchesThrough({hover_back, animation, hover_front});
    // Puts the parts into their unlocked look and brings the intensity from its initial -1 to 0.
    setIsDissableEffect(false);
    _hover = make<TouchHoverContoller>(graphics());
    _hover->signal_hoverChanger.add(this, &HomeScreenBuildingButton::onHover);
}

void HomeScreenBuildingButton::liftInto(Sprite& layer) {
    HomeScreenGuiClipButton::liftInto(layer);
    // Index 0 puts the padlock beneath the names already in the layer, so padlocks do not come
    // between labels that are drawn together.
    if (icon_lock)
        moveInto(layer, *icon_lock->graphics(), 0);
}

void HomeScreenBuildingButton::dispose() {
    // The sound is not owned here and can outlive the button. A hover still in progress is ended
    // now, or the sound would play on.
    if (_hover && _hover->hover() && _hoverSound)
        _hoverSound->mouseOut();
    _hoverSound = nullptr;
    // Must come before the parts are disposed, since a running tween would go on setting their
    // alpha.
    animationClock().removeTweens(this);
    for (GuiAnimation* part : {animation.get(), hover_front.get(), hover_back.get()})
        if (part)
            part->dispose();
    HomeScreenGuiClipButton::dispose();
}

void HomeScreenBuildingButton::setHoverAnimationIntensity(int value) {
    // The value is kept even while locked, when the glow is drawn at 0. A stored 60 is thus drawn
    // again as 60 when setIsDissableEffect(false) passes it back.
    _intensity = value;
    for (GuiAnimation* glow : {hover_front.get(), hover_back.get()})
        showGlow(glow, _isDissableEffect ? 0 : value);
}

void HomeScreenBuildingButton::setupAnimation(bool isOn) {
    using Self = HomeScreenBuildingButton;
    // Two tweens must not pull at the same intensity. The new one sets out from the present value:
    // a pointer that leaves at 40 fades from 40 to 0.
    animationClock().removeTweens(this);
    tween(this, GLOW_SECONDS)
        ->animate(&Self::hoverAnimationIntensity, &Self::setHoverAnimationIntensity, isOn ? 100 : 0);
    if (labelBackground)
        labelBackground->graphics()->setFilter(isOn ? ColorMatrixFilter::brightness(0.1) : nullptr);
}

void HomeScreenBuildingButton::setIsDissableEffect(bool value) {
    _isDissableEffect = value;
    graphics()->setFilter(value ? lockedFilter() : nullptr);
    if (labelBackground)
        labelBackground->graphics()->setAlpha(value ? 0 : 1);
    // Set on the label itself, so it also works after liftInto() has moved the label out of this
    // button.
    if (guiClipLabel)
        guiClipLabel->setAlpha(value ? 0 : 1);
    // Hidden by alpha and not by setVisible(), because the picture must go on taking touches while
    // the animation is shown in its place.
    if (hitTest_image)
        hitTest_image->graphics()->setAlpha(value ? 1 : 0);
    if (icon_lock)
        icon_lock->graphics()->setVisible(value);
    showAnimation();
    setHoverAnimationIntensity(std::max(_intensity, 0));
}

void HomeScreenBuildingButton::showGlow(GuiAnimation* glow, int intensity) {
    if (!glow)
        return;
    // Dividing by 100.0 keeps the fraction: 45 gives 0.45, where whole numbers would give 0. At 0
    // the clip is hidden and stopped as well.
    glow->graphics()->setAlpha(intensity / 100.0);
    glow->graphics()->setVisible(intensity > 0);
    glow->setIsPlaying(intensity > 0);
}

void HomeScreenBuildingButton::showAnimation() {
    if (animation)
        animation->graphics()->setVisible(!_isDissableEffect);
}

void HomeScreenBuildingButton::onHover() {
    // A locked building counts as not hovered, so it neither glows nor starts its sound.
    bool isOn = _hover->hover() && !_isDissableEffect;
    setupAnimation(isOn);
    if (_hoverSound)
        isOn ? _hoverSound->mouseOver() : _hoverSound->mouseOut();
}

HomeScreenGuiChestClipButton::HomeScreenGuiChestClipButton() = default;

void HomeScreenGuiChestClipButton::setNode(const Node& node) {
    HomeScreenBuildingButton::setNode(node);
    letTouchesThrough({hover_back_2, animation_closed});
}

void HomeScreenGuiChestClipButton::setHoverAnimationIntensity(int value) {
    // While marked, the base glows stay at 100 whatever the tween asks for. The base call also
    // stores that 100, so the real value is put back after it; the tween reads it as its starting
    // point.
    HomeScreenBuildingButton::setHoverAnimationIntensity(isMarked() ? 100 : value);
    _intensity = value;
    // This glow follows the pointer alone and reaches at most 45: a value of 50 gives 50 * 45 /
    // 100 = 22, an alpha of 0.22.
    showGlow(hover_back_2, isDissableEffect() ? 0 : value * 45 / 100);
}

double HomeScreenGuiChestClipButton::tutorialButtonOffsetY() const {
    return -40 * screenData().appArea().scale;
}

double HomeScreenGuiChestClipButton::tutorialButtonRadius() const {
    return 90 * screenData().appArea().scale;
}

void HomeScreenGuiChestClipButton::updateRedMarker() {
    HomeScreenBuildingButton::updateRedMarker();
    // A new marker value swaps the open and the closed chest. Passing 0 then works out the glow
    // afresh: 100 if marked, otherwise none.
    showAnimation();
    setHoverAnimationIntensity(0);
}

void HomeScreenGuiChestClipButton::showAnimation() {
    // Unlocked, exactly one of the two clips runs; locked, neither does, and the still picture
    // stands in.
    run(*animation, !isDissableEffect() && isMarked());
    run(*animation_closed, !isDissableEffect() && !isMarked());
}

HomeScreenExpeditionsButton::HomeScreenExpeditionsButton() = default;

void HomeScreenExpeditionsButton::setNode(const Node& node) {
    // The base setNode() tests and adjusts these parts, so they must point into the nested clip
    // before it runs. The resting place is read after it, once the clip has its position.
    hitTest_image = button->hitTest_image;
    animation = button->animation;
    hover_front = button->hover_front;
    HomeScreenBuildingButton::setNode(node);
    _base = button->graphics()->position();
    graphics()->signal_enterFrame.add(this, &HomeScreenExpeditionsButton::sway);
}

void HomeScreenExpeditionsButton::sway(double seconds) {
    _time += seconds;
    // Worked out from _base on each frame, so rounding never adds up to a drift. The airship moves
    // up to 4 sideways in about 19 seconds and up to 3 in height in about 6.
    Point place{_base.x + 4 * std::sin(_time / 3), _base.y + 3 * std::sin(_time)};
    button->graphics()->setPosition(place);
    // The back glow lies outside the nested clip, so it has to be moved along separately.
    if (hover_back)
        hover_back->graphics()->setPosition(place);
}

HomeScreenExpeditionsButtonZeppelinClip::HomeScreenExpeditionsButtonZeppelinClip() = default;

} // namespace velmora
