#pragma once

#include "clip/gui/gui_elements.h"
#include "features/artifacts/model/hero_artifact_value_object.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/tiles/hero_portrait.h"

namespace velmora {

/// A hero's artifact with its level, its stars and its red dot, kept up to date: `<artifact_tile>`.
class ArtifactTile : public GuiClipNestedContainer {
public:
    ArtifactTile();

    Child<GuiClipImage> item_image{this, "item_image"};
    Child<GuiClipImage> item_border_image{this, "item_border_image"};
    Child<GuiClipImage> level_plate{this, "level_plate"};
    Child<ClipLabel> tf_level{this, "tf_level"};
    Child<HeroStarDisplay> stars{this, "stars"};
    Child<ClipSprite> red_dot{this, "red_dot"};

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
