#pragma once

#include "clip/gui/gui_animation.h"
#include "game/ui/widgets/clip_button.h"

namespace velmora {

/// The box of a gift between players, from the clip "user_" and the box's asset: it idles while closed,
/// stirs under the pointer, and opens once. Only a closed box takes taps.
class UserNYGiftAnimationView : public ClipButton {
public:
    Child<GuiAnimation> idle{this, "idle", make<GuiAnimation>(false)};
    Child<GuiAnimation> hover{this, "hover", make<GuiAnimation>(false)};
    Child<GuiAnimation> open{this, "open", make<GuiAnimation>(false)};
    Child<GuiAnimation> idle2{this, "idle2", make<GuiAnimation>(false)};
    Child<GuiAnimation> rays{this, "rays", make<GuiAnimation>(false)};
    Child<GuiClipImage> region{this, "region"};

    void setNode(const Node& node) override;
    void setupState(ButtonState state, bool newTouch) override;
    void dispose() override;

    bool giftOpened() const { return _opened; }
    void setGiftOpened(bool opened);
    void playOpenAnimation();

private:
    void setOpenedState(bool opened);
    /// Shows that one alone of the box's own animations.
    void play(GuiAnimation& animation, bool loop);

    bool _opened = false;
    GuiAnimation* _playing = nullptr;
};

} // namespace velmora
