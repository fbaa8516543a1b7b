#pragma once

#include "features/chests/model/artifact_chest_drop.h"
#include "game/ui/tooltips/tooltip_view.h"

namespace velmora {

class GearTooltipClip;

/// Says what a drop of the artifact chest is, how many times over it comes, and from which chest level.
class ArtifactChestRewardInfoTooltip : public TooltipView<ArtifactChestDropItem> {
protected:
    void initialize() override;
    void fill(const ArtifactChestDropItem& drop) override;

private:
    Ref<GearTooltipClip> _clip;
};

} // namespace velmora
