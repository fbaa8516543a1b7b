/*
 * Shows a hero's artifacts as buttons and passes clicks to the mediator, which leads to the
 * artifacts window. The wiring is done once when the mediator is set; after that, each upgrade or
 * level-up signal re-reads the hero's artifacts and hands them out slot by slot.
 */
#include "features/artifacts/ui/hero_artifacts_tab.h"

#include "base/translate.h"
#include "features/artifacts/model/artifact_description.h"
#include "features/heroes/ui/window/hero_popup_mediator.h"
#include "game/assets/rsx_game_asset.h"
#include "game/player/game_model.h"

namespace velmora {

PlayerHeroArtifactMarkeredItemRenderer::PlayerHeroArtifactMarkeredItemRenderer() = default;

void PlayerHeroArtifactMarkeredItemRenderer::setData(Ref<PlayerHeroArtifactVO> data) {
    // Null is passed on too, so the tile forgets its old artifact and a click finds nothing to
    // open.
    tile->setData(data);
    graphics()->setVisible(data);
    if (!data)
        return;
    tf_kind->setText(artifactKindName(*data->artifact->desc()));
    tf_name->setText(data->artifact->desc()->name());
    tf_state->setText(artifactLevelText(*data->artifact));
}

HeroArtifactsTab::HeroArtifactsTab() = default;

void HeroArtifactsTab::setMediator(HeroPopupMediator& owner) {
    HeroPopupTab::setMediator(owner);
    button_go->initialize(Translate::translate("UI_DIALOG_HERO_ARTIFACTS_NAVIGATE_TO_ARTIFACTS"),
                          {this, [this] { mediator->action_navigate_to_artifacts(); }});
    for (PlayerHeroArtifactMarkeredItemRenderer* button : artifact_)
        button->signal_click.add(this, [this, button] {
            // Read at click time, because `update` may have given this button another artifact
            // since it was wired.
            if (const PlayerHeroArtifactVO* data = button->tile->data())
                mediator->action_navigate_to_artifacts(data->artifact);
        });
    mediator->signal_heroArtifactUpgrade.add(this, &HeroArtifactsTab::update);
    mediator->signal_levelUp.add(this, &HeroArtifactsTab::update);
}

void HeroArtifactsTab::update() {
    const auto artifacts = PlayerHeroArtifactVO::heroArtifactsList(GameModel::player(), mediator->hero());
    // With 3 buttons and 2 artifacts, the third button gets null and hides.
    for (size_t slot = 0; slot < artifact_.size(); ++slot)
        artifact_[slot]->setData(slot < artifacts.size() ? artifacts[slot] : nullptr);
}

Ref<HeroPopupTab> createArtifactsTab(RsxGameAsset& asset) {
    return asset.create<HeroArtifactsTab>("hero_artifacts_page");
}

} // namespace velmora
