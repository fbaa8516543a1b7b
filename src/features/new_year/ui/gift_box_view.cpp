#include "features/new_year/ui/gift_box_view.h"

namespace velmora {

void UserNYGiftAnimationView::setNode(const Node& node) {
    ClipButton::setNode(node);
    region->graphics()->setAlpha(0);
    setGiftOpened(false);
}

void UserNYGiftAnimationView::setupState(ButtonState state, bool newTouch) {
    ClipButton::setupState(state, newTouch);
    if (state == ButtonState::Hover && !_opened && _playing != hover.get())
        play(*hover, false);
}

void UserNYGiftAnimationView::setGiftOpened(bool opened) {
    setOpenedState(opened);
    play(opened ? *idle2 : *idle, true);
}

void UserNYGiftAnimationView::playOpenAnimation() {
    setOpenedState(true);
    play(*open, false);
}

void UserNYGiftAnimationView::setOpenedState(bool opened) {
    _opened = opened;
    rays->graphics()->setVisible(!opened);
    region->graphics()->setTouchable(!opened);
    setEnabled(!opened);
}

void UserNYGiftAnimationView::play(GuiAnimation& animation, bool loop) {
    for (GuiAnimation* part : {idle.get(), hover.get(), open.get(), idle2.get()})
        part->graphics()->setVisible(part == &animation);
    _playing = &animation;
    animation.signal_completed.removeAll(this);
    if (loop)
        return animation.playLoop();
    // A play that ends goes back to looping, the open box's or the closed one's.
    animation.signal_completed.addOnce(this, [this] { setGiftOpened(_opened); });
    animation.playOnce();
}

void UserNYGiftAnimationView::dispose() {
    for (GuiAnimation* part : {idle.get(), hover.get(), open.get(), idle2.get(), rays.get()}) {
        part->signal_completed.removeAll(this);
        part->dispose();
    }
    ClipButton::dispose();
}

} // namespace velmora
