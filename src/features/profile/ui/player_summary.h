#pragma once

#include "game/tutorial/actions.h"
#include "game/ui/tiles/player_portrait.h"
#include "game/ui/widgets/clip_progress_bar.h"

namespace velmora {

/// The player's portrait, name, VIP level and way to the next team level, kept up to date.
class PlayerSummaryClip : public ClipButton, public ITutorialButtonBoundsProvider {
public:
    PlayerSummaryClip();

    // The tour lights the portrait, not the middle of the whole panel.
    double tutorialButtonOffsetX() const override { return _portraitCentre.x; }
    double tutorialButtonOffsetY() const override { return _portraitCentre.y; }
    double tutorialButtonRadius() const override;

    Child<GuiClipContainer> portrait_container{this, "portrait_container"};
    Child<ClipLabel> tf_nickname{this, "tf_nickname"};
    Child<ClipLabel> tf_vip{this, "tf_vip"};
    Child<ClipLabel> tf_experience{this, "tf_experience"};
    Child<ClipProgressBar> progress{this, "progress"};

    void setNode(const Node& node) override;

private:
    void update();

    Ref<PlayerPortraitClip> _portrait;
    Point _portraitCentre;
};

} // namespace velmora
