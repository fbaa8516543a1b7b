/*
 * Draws one hero's artifact as a tile and keeps it current by listening to the artifact's own
 * signals. setData moves the subscriptions from the old artifact to the new one and then draws; an
 * evolution or a new level redraws the tile, while an inventory change touches only the red dot.
 */
#include "features/artifacts/ui/artifact_tile.h"

#include "base/strings.h"
#include "base/translate.h"
#include "features/artifacts/model/artifact_description.h"
#include "game/assets/popup_theme.h"
#include "game/ui/images/game_image.h"

namespace velmora {

ArtifactTile::ArtifactTile() = default;

void ArtifactTile::setData(Ref<PlayerHeroArtifactVO> data) {
    // The old signals can be reached only through _data, so they are let go before it is replaced.
    // Setting the same data again therefore does not double the handlers.
    if (_data) {
        _data->signal_inventoryUpdated.removeAll(this);
        _data->artifact->signal_evolve.removeAll(this);
        _data->artifact->signal_levelUp.removeAll(this);
    }
    _data = std::move(data);
    graphics()->setVisible(_data);
    // Without data the tile is hidden and left unsubscribed; update must not run then, as it
    // dereferences _data.
    if (!_data)
        return;

    _data->signal_inventoryUpdated.add(this, &ArtifactTile::updateRedDotState);
    _data->artifact->signal_evolve.add(this, &ArtifactTile::update);
    _data->artifact->signal_levelUp.add(this, &ArtifactTile::update);
    GameImage::from(item_image).setImage(_data->artifact->desc()->icon);
    update();
}

void ArtifactTile::updateRedDotState() {
    red_dot->graphics()->setVisible(_data && _data->checkArtifactUpgradeAvaliable());
}

// Before the awakening the tile is drawn as disabled, in a plain frame and without a level. The
// icon is not set here, as it comes from the description and stays the same until the next
// setData.
void ArtifactTile::update() {
    const PlayerHeroArtifact& artifact = *_data->artifact;
    RsxPopupTheme::setDisabledFilter(item_image->graphics(), !artifact.awakened());
    item_border_image->image()->setTexture(
        popupTheme().getTexture(artifact.awakened() ? "border_item_" + artifact.color() : "SimpleFrame"));
    level_plate->image()->setTexture(popupTheme().getTexture("level_" + artifact.color()));
    level_plate->graphics()->setVisible(artifact.awakened());
    tf_level->setText(artifact.awakened() ? toText(artifact.level()) : "");
    stars->setValue(artifact.stars());
    updateRedDotState();
}

std::string artifactKindName(const ArtifactDescription& artifact) {
    return Translate::translate("UI_ARTIFACT_KIND_" + toUpper(artifact.artifactType));
}

std::string artifactLevelText(const PlayerHeroArtifact& artifact) {
    if (!artifact.awakened())
        return Translate::translate("UI_ARTIFACT_NOT_AWAKENED");
    return Translate::translateArgs("UI_ARTIFACT_LEVEL", artifact.level(),
                                    artifact.desc()->artifactTypeData->maxLevel());
}

} // namespace velmora
