#include "game/assets/rsx_asset_storage.h"

#include "game/assets/battle_gui_asset.h"
#include "game/assets/loading/asset_file.h"
#include "game/assets/loading/ident_replacement.h"
#include "game/assets/popup_theme.h"
#include "game/assets/typed_assets.h"
#include "game/core/game_core.h"

namespace velmora {

RsxGameAsset* RSXAssetStorage::getByName(const std::string& name) {
    const std::string replaced = core().replacement ? core().replacement->replace(name) : name;
    if (RsxGameAsset* known = getByKey(replaced))
        return known;
    const Ref<RsxFile> file = GameAsset::getRsxFile(replaced);
    if (!file)
        return nullptr;
    const Ref<RsxGameAsset> asset = make<RsxGameAsset>(file);
    _dict[replaced] = asset;
    return asset;
}

Texture* RSXAssetStorage::getTexture(std::string_view clipName, std::string_view assetKey) const {
    const RsxGameAsset* asset = getByKey(assetKey);
    return asset ? asset->getTexture(clipName) : missing();
}

RsxPopupTheme* RSXAssetStorage::popup_theme() const {
    return entry<RsxPopupTheme>(RsxPopupTheme::IDENT);
}

RsxClanIconsAsset* RSXAssetStorage::clan_icons() const {
    return entry<RsxClanIconsAsset>(RsxClanIconsAsset::IDENT);
}

TutorialGuiAsset* RSXAssetStorage::dialog_tutorial() const {
    return entry<TutorialGuiAsset>(TutorialGuiAsset::IDENT);
}

BattleGUIAsset* RSXAssetStorage::battle_interface() const {
    return entry<BattleGUIAsset>(BattleGUIAsset::IDENT);
}

DialogBattleDefeatAsset* RSXAssetStorage::dialog_battle_defeat() const {
    return entry<DialogBattleDefeatAsset>(DialogBattleDefeatAsset::IDENT);
}

Ref<RequestableAsset> RSXAssetStorage::createEntry(const std::string& key, const Json& raw) {
    if (key == RsxPopupTheme::IDENT)
        return make<RsxPopupTheme>(raw);
    if (key == RsxClanIconsAsset::IDENT)
        return make<RsxClanIconsAsset>(raw);
    if (key == TutorialGuiAsset::IDENT)
        return make<TutorialGuiAsset>(raw);
    if (key == BattleGUIAsset::IDENT)
        return make<BattleGUIAsset>(raw);
    if (key == DialogBattleDefeatAsset::IDENT)
        return make<DialogBattleDefeatAsset>(raw);
    return make<RsxGameAsset>(raw);
}

} // namespace velmora
