#pragma once

#include "base/scheduler.h"
#include "clip/gui/gui_clip.h"
#include "clip/gui/gui_elements.h"

namespace velmora {

class GuiAnimation;
class HeroElementPopupCircleSpinController;
class RsxGameAsset;

/// The circle of the titans' gift, "circle_with_pyramids" of "clan_circle.rsx": piece i is lit while the
/// gift's level is above i, and a lit piece glows now and then.
class HeroElementPopupCircleClip : public GuiClipNestedContainer {
public:
    static constexpr const char* ASSET = "clan_circle.rsx";

    Children<ClipSprite> t{this, "t"};
    Children<GuiAnimation> fx{this, "fx"};
    Child<ClipSprite> circleMc{this, "circleMc"};

    /// Null while the asset is not in.
    static Ref<HeroElementPopupCircleClip> create();

    explicit HeroElementPopupCircleClip(RsxGameAsset* asset);

    void setNode(const Node& node) override;
    void dispose() override;

    void setLevel(int level);
    /// Lights the piece of the present level, nudges the circle and gives it a spin.
    void showInsertAnimation();

private:
    void restartGlowTimer();
    void playFxAnimation();
    void pushTheCircle();
    void showInsertCompleteAnimation(int level);
    /// Plays an animation of the asset once over a piece, turned by `rotation` radians.
    void playOver(ClipSprite& piece, std::string_view clipName, double rotation = 0);

    Ref<RsxGameAsset> _asset;
    Ref<HeroElementPopupCircleSpinController> _spin;
    Timer _glowTimer;
    int _level = 0;
    bool _disposed = false;
    double _homeX;
    double _homeY;
};

} // namespace velmora
