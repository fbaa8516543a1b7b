#pragma once

#include "features/artifacts/ui/artifact_tile.h"
#include "features/heroes/ui/window/hero_tab.h"
#include "game/ui/widgets/clip_button.h"

namespace velmora {

/// One artifact of the hero window's tab, as a button.
class PlayerHeroArtifactMarkeredItemRenderer : public ClipButton {
public:
    Ref<ArtifactTile> tile;
    Ref<ClipLabel> tf_kind;
    Ref<ClipLabel> tf_name;
    Ref<ClipLabel> tf_state;

    void bind(ClipBinder& clip) override;
    /// Null hides the button.
    void setData(Ref<PlayerHeroArtifactVO> data);
};

/// The hero window's page of artifacts, which leads to the artifacts window.
class HeroArtifactsTab : public HeroPopupTab {
public:
    std::vector<Ref<PlayerHeroArtifactMarkeredItemRenderer>> artifact_;
    Ref<ClipButtonLabeled> button_go;

    void bind(ClipBinder& clip) override;
    void setMediator(HeroPopupMediator& owner) override;
    void update() override;
};

Ref<HeroPopupTab> createArtifactsTab(RsxGameAsset& asset);

} // namespace velmora
