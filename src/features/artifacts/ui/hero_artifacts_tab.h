#pragma once

#include "features/artifacts/ui/artifact_tile.h"
#include "features/heroes/ui/window/hero_tab.h"
#include "game/ui/widgets/clip_button.h"

namespace velmora {

/// One artifact of the hero window's tab, as a button.
class PlayerHeroArtifactMarkeredItemRenderer : public ClipButton {
public:
    PlayerHeroArtifactMarkeredItemRenderer();

    Child<ArtifactTile> tile{this, "tile"};
    Child<ClipLabel> tf_kind{this, "tf_kind"};
    Child<ClipLabel> tf_name{this, "tf_name"};
    Child<ClipLabel> tf_state{this, "tf_state"};

    /// Null hides the button.
    void setData(Ref<PlayerHeroArtifactVO> data);
};

/// The hero window's page of artifacts, which leads to the artifacts window.
class HeroArtifactsTab : public HeroPopupTab {
public:
    HeroArtifactsTab();

    Children<PlayerHeroArtifactMarkeredItemRenderer> artifact_{this, "artifact_"};
    Child<ClipButtonLabeled> button_go{this, "button_go"};

    void setMediator(HeroPopupMediator& owner) override;
    void update() override;
};

Ref<HeroPopupTab> createArtifactsTab(RsxGameAsset& asset);

} // namespace velmora
