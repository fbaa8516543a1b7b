/*
 * Supplies the looks of an elemental spirit: name and icon come from the artifact and are empty or
 * null without one, while the frame and background textures need no artifact.
 */
#include "features/titans/model/titan_value_object.h"

#include "base/strings.h"
#include "features/artifacts/model/titan_artifact_description.h"
#include "game/assets/popup_theme.h"

namespace velmora {

std::string SpiritEntryValueObject::name() const {
    return _spirit ? _spirit->name() : "";
}

ImageDataRef SpiritEntryValueObject::icon() const {
    return _spirit ? _spirit->icon : nullptr;
}

Texture* SpiritEntryValueObject::qualityFrame() const {
    return popupTheme().getTexture("border_hexagon_super_titan");
}

Texture* SpiritEntryValueObject::qualityFrame_small() const {
    // The element completes the texture name: "fire" gives "border_totem_frame_fire". It must
    // therefore match the spelling used in the theme.
    return popupTheme().getTexture("border_totem_frame_" + _stats.element);
}

Texture* SpiritEntryValueObject::qualityBackground() const {
    return popupTheme().getTexture("bg_titan_" + _stats.element);
}

Texture* SpiritEntryValueObject::levelBackgroundAssetTexture() const {
    return popupTheme().getTexture("level_silver");
}

} // namespace velmora
