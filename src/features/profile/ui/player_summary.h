#pragma once

#include "game/tutorial/ringed_button.h"
#include "game/ui/tiles/player_portrait.h"
#include "game/ui/widgets/clip_progress_bar.h"

namespace velmora {

/// The player's portrait, name, VIP level and way to the next team level, kept up to date. The tour rings
/// its portrait.
class PlayerSummaryClip : public ClipButton, public TutorialRingedButton {
public:
    PlayerSummaryClip();

    Child<GuiClipContainer> portrait_container{this, "portrait_container"};
    Child<ClipLabel> tf_nickname{this, "tf_nickname"};
    Child<ClipLabel> tf_vip{this, "tf_vip"};
    Child<ClipLabel> tf_experience{this, "tf_experience"};
    Child<ClipProgressBar> progress{this, "progress"};

    void setNode(const Node& node) override;

private:
    void update();

    Ref<PlayerPortraitClip> _portrait;
};

} // namespace velmora
