/*
 * Runs the gift box as a small state machine over its animations. _giftOpened decides whether the
 * box takes taps and shows its rays, and _playing is the one main animation on view; the rays run
 * beside it. setState changes the first and switchTo the second, and an animation played once
 * hands over to the matching idle loop.
 */
#include "features/new_year/ui/gift_box_view.h"

#include "features/new_year/model/new_year_lib.h"
#include "game/assets/rsx_game_asset.h"

namespace velmora {

std::vector<GuiAnimation*> UserNYGiftAnimationView::animations() const {
    return {idle.get(), hover.get(), open.get(), idle2.get(), rays.get()};
}

Ref<UserNYGiftAnimationView> UserNYGiftAnimationView::create(RsxGameAsset& asset,
                                                             const NYGiftDescription& box) {
    return asset.create<UserNYGiftAnimationView>("user_" + box.asset());
}

UserNYGiftAnimationView::UserNYGiftAnimationView() = default;

void UserNYGiftAnimationView::setNode(const Node& node) {
    ClipButton::setNode(node);
    // Invisible, yet still there to catch the taps; the animations themselves are made untouchable
    // below.
    region->graphics()->setAlpha(0);
    for (GuiAnimation* animation : animations()) {
        animation->graphics()->setTouchable(false);
        animation->stop();
        animation->graphics()->setVisible(false);
        animation->signal_completed.add(this, &UserNYGiftAnimationView::onPlayedOnce);
    }
    // The loop above has hidden everything, so this brings back the closed look: the idle loop and
    // the rays.
    setGiftOpened(false);
}

void UserNYGiftAnimationView::setGiftOpened(bool opened) {
    setState(opened);
    switchTo(opened ? *idle2 : *idle, true);
}

// The box counts as open from the first frame, so it takes no taps while it opens; onPlayedOnce
// then moves on to idle2.
void UserNYGiftAnimationView::playOpenAnimation() {
    setState(true);
    switchTo(*open, false);
}

void UserNYGiftAnimationView::setState(bool opened) {
    _giftOpened = opened;
    region->graphics()->setTouchable(!opened);
    rays->graphics()->setVisible(!opened);
    if (opened)
        rays->stop();
    else
        rays->playLoop();
}

// Asking for the animation that already plays changes nothing, so a repeated hover does not
// restart the bounce.
void UserNYGiftAnimationView::switchTo(GuiAnimation& animation, bool loop) {
    if (_playing == &animation)
        return;
    if (_playing) {
        _playing->stop();
        _playing->graphics()->setVisible(false);
    }
    _playing = &animation;
    animation.graphics()->setVisible(true);
    if (loop)
        animation.playLoop();
    else
        animation.playOnce();
}

void UserNYGiftAnimationView::onPlayedOnce() {
    // Only the animation that plays now is heard; one that was switched away from has stopped.
    if (!_playing || _playing->isLooping())
        return;
    // The bounce belongs to a closed box and returns to idle; after the opening the box rests in
    // idle2.
    switchTo(_playing == hover.get() ? *idle : *idle2, true);
}

void UserNYGiftAnimationView::setupState(ButtonState state, bool newTouch) {
    ClipButton::setupState(state, newTouch);
    if (state == ButtonState::Hover && !_giftOpened)
        switchTo(*hover, false);
}

void UserNYGiftAnimationView::dispose() {
    for (GuiAnimation* animation : animations())
        animation->signal_completed.removeAll(this);
    ClipButton::dispose();
}

} // namespace velmora
