#pragma once

#include "game/ui/tiles/player_portrait.h"
#include "game/ui/widgets/clip_progress_bar.h"

namespace velmora {

/// The player's portrait, name, VIP level and way to the next team level, kept up to date.
class PlayerSummaryClip : public ClipButton {
public:
    Ref<GuiClipContainer> portrait_container;
    Ref<ClipLabel> tf_nickname;
    Ref<ClipLabel> tf_vip;
    Ref<ClipLabel> tf_experience;
    Ref<ClipProgressBar> progress;

    void bind(ClipBinder& clip) override;
    void setNode(const Node& node) override;

private:
    void update();

    Ref<PlayerPortraitClip> _portrait;
};

} // namespace velmora
