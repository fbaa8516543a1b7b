#pragma once

// The parts of the artifacts window.

#include "features/artifacts/ui/artifact_tile.h"
#include "game/ui/widgets/clip_button.h"
#include "game/ui/widgets/clip_list.h"

namespace velmora {

class ImageFile;

/// A hero's figure before its picture, which fades out and in again when the hero changes.
class HeroArtClip : public GuiClipNestedContainer {
public:
    HeroArtClip();

    Child<GuiClipImage> image{this, "image"};
    Child<GuiClipContainer> hero_position{this, "hero_position"};

    void show(const PlayerHeroEntry& hero);
    void dispose() override;

private:
    void showWhenReady();
    void dropPending();
    void release(ImageFile& file);

    Ref<ImageFile> _pending;
    Ref<ImageFile> _shown;
};

/// The selected artifact's name, stars, level and stats.
class ArtifactInfoPanel : public GuiClipNestedContainer {
public:
    ArtifactInfoPanel();

    Child<ClipLabel> tf_name{this, "tf_name"};
    Child<ClipLabel> tf_level{this, "tf_level"};
    Child<ClipLabel> tf_description{this, "tf_description"};
    Child<SpecialClipLabel> tf_stats{this, "tf_stats"};
    Children<ClipSprite> star{this, "star"};

    /// The flags draw the eye to what has just changed.
    void updateState(const PlayerHeroArtifact& artifact, const PlayerHeroEntry& hero, bool evolved = false,
                     bool levelledUp = false);
};

/// The next star or the next level of an artifact: its gain, its recipe and its button, or else why there is
/// none.
class ArtifactUpgradePanel : public GuiClipNestedContainer {
public:
    enum class Step { Star, Level };

    Child<ClipLabel> tf_title{this, "tf_title"};
    Child<SpecialClipLabel> tf_gain{this, "tf_gain"};
    Child<ClipLabel> tf_withheld{this, "tf_withheld"};
    Child<ListClip> craft_recipe_list{this, "craft_recipe_list"};
    Child<ClipButtonLabeledGlow> action_button{this, "action_button"};
    Signal<const InventoryItemDescription*> signal_itemSelected;

    explicit ArtifactUpgradePanel(Step step);

    void setNode(const Node& node) override;
    void updateState(const PlayerHeroArtifact& artifact, const PlayerHeroEntry& hero);

private:
    /// Empty when the step may be taken.
    std::string reasonToWithhold(const PlayerHeroArtifact& artifact, const PlayerHeroEntry& hero) const;

    Step _step;
};

} // namespace velmora
