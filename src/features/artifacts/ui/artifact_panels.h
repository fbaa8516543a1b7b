#pragma once

// The parts of the artifacts window.

#include "features/artifacts/ui/artifact_tile.h"
#include "game/ui/widgets/clip_button.h"
#include "game/ui/widgets/clip_list.h"

namespace velmora {

class AssetFile;
class ImageFile;

/// A hero's figure before its picture, which fades out and in again when the hero changes.
class HeroArtClip : public GuiClipNestedContainer {
public:
    Ref<GuiClipImage> image;
    Ref<GuiClipContainer> hero_position;

    void bind(ClipBinder& clip) override;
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
    Ref<ClipLabel> tf_name;
    Ref<ClipLabel> tf_level;
    Ref<ClipLabel> tf_description;
    Ref<SpecialClipLabel> tf_stats;
    std::vector<Ref<ClipSprite>> star;

    void bind(ClipBinder& clip) override;
    /// The flags draw the eye to what has just changed.
    void updateState(const PlayerHeroArtifact& artifact, const PlayerHeroEntry& hero, bool evolved = false,
                     bool levelledUp = false);
};

/// The next star or the next level of an artifact: its gain, its recipe and its button, or else why there is
/// none.
class ArtifactUpgradePanel : public GuiClipNestedContainer {
public:
    enum class Step { Star, Level };

    Ref<ClipLabel> tf_title;
    Ref<SpecialClipLabel> tf_gain;
    Ref<ClipLabel> tf_withheld;
    Ref<ListClip> craft_recipe_list;
    Ref<ClipButtonLabeledGlow> action_button;
    Signal<const InventoryItemDescription*> signal_itemSelected;

    explicit ArtifactUpgradePanel(Step step) : _step(step) {}

    void bind(ClipBinder& clip) override;
    void setNode(const Node& node) override;
    void updateState(const PlayerHeroArtifact& artifact, const PlayerHeroEntry& hero);

private:
    /// Empty when the step may be taken.
    std::string reasonToWithhold(const PlayerHeroArtifact& artifact, const PlayerHeroEntry& hero) const;

    Step _step;
};

} // namespace velmora
