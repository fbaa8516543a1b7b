#pragma once

#include "clip/gui/gui_elements.h"
#include "features/artifacts/model/hero_artifact_value_object.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/tiles/hero_portrait.h"

namespace velmora {

/// A hero's artifact with its level, its stars and its red dot, kept up to date: `<artifact_tile>`.
class ArtifactTile : public GuiClipNestedContainer {
public:
    Ref<GuiClipImage> item_image;
    Ref<GuiClipImage> item_border_image;
    Ref<GuiClipImage> level_plate;
    Ref<ClipLabel> tf_level;
    Ref<HeroStarDisplay> stars;
    Ref<ClipSprite> red_dot;

    void bind(ClipBinder& clip) override;

    PlayerHeroArtifactVO* data() const { return _data; }
    /// Null hides the tile.
    void setData(Ref<PlayerHeroArtifactVO> data);
    void updateRedDotState();

private:
    void update();

    Ref<PlayerHeroArtifactVO> _data;
};

/// "Weapon", "Book" or "Ring".
std::string artifactKindName(const ArtifactDescription& artifact);
/// "Level 20 of 80", or that it has not been awakened.
std::string artifactLevelText(const PlayerHeroArtifact& artifact);

} // namespace velmora
