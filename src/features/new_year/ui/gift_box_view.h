#pragma once

#include "game/ui/popups/popup_effects.h"
#include "game/ui/widgets/clip_button.h"

namespace velmora {

class NYGiftDescription;
class RsxGameAsset;

/// The box of a gift between players: it idles with rays behind it while closed, bounces under a finger,
/// opens with a sound and then idles open. Only a closed box takes taps.
class UserNYGiftAnimationView : public ClipButton {
public:
    Child<GuiAnimation> idle{this, "idle"};
    Child<GuiAnimation> hover{this, "hover"};
    Child<SoundGuiAnimation> open{this, "open"};
    Child<GuiAnimation> idle2{this, "idle2"};
    Child<GuiAnimation> rays{this, "rays"};
    Child<ClipSprite> region{this, "region"};

    /// The clip "user_" and the box's asset, of the asset that the caller names.
    static Ref<UserNYGiftAnimationView> create(RsxGameAsset& asset, const NYGiftDescription& box);

    UserNYGiftAnimationView();

    void setNode(const Node& node) override;
    void setupState(ButtonState state, bool newTouch) override;
    void dispose() override;

    bool giftOpened() const { return _giftOpened; }
    void setGiftOpened(bool opened);
    void playOpenAnimation();

private:
    std::vector<GuiAnimation*> animations() const;
    void setState(bool opened);
    void switchTo(GuiAnimation& animation, bool loop);
    void onPlayedOnce();

    bool _giftOpened = false;
    GuiAnimation* _playing = nullptr;
};

} // namespace velmora
