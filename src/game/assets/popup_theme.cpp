/*
 * Publishes the popup theme's clips as the common asset that other clips link to, and puts the
 * disabled filter on display objects or takes it off. Setting the common asset also fills the
 * linked clips already waiting for it; without data, nothing is published.
 */
#include "game/assets/popup_theme.h"

#include "base/logger.h"
#include "game/assets/disabled_color_filter.h"
#include "game/assets/loading/loader_items.h"
#include "game/assets/rsx_asset_storage.h"

namespace velmora {

RsxPopupTheme::RsxPopupTheme(const Json& raw) : RsxGameAsset(raw) {
    // Other assets show its clips through their links, without counting as its users.
    _permanent = true;
}

void RsxPopupTheme::doComplete() {
    if (!data())
        return;
    RsxAssetLoader::commonAsset().setValue(data());
    GuiClipUtils::setMissingTextureClip(getClip("missing_texture"));
    _published = true;
}

Ref<DisabledColorFilter> RsxPopupTheme::filter_disabled() {
    return make<DisabledColorFilter>();
}

void RsxPopupTheme::setDisabledFilter(DisplayObject* graphics, bool value) {
    // A filter of another kind is left alone both ways: it is neither replaced nor removed.
    if (value && !graphics->filter())
        graphics->setFilter(filter_disabled());
    else if (!value && as<DisabledColorFilter>(graphics->filter()))
        graphics->setFilter(nullptr);
}

RsxPopupTheme& popupTheme() {
    RsxPopupTheme* theme = AssetStorage::rsx().popup_theme();
    ensure(theme, "the asset section has no \"dialog_basic\"");
    return *theme;
}

} // namespace velmora
