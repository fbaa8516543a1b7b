/*
 * Finds packed clip assets by section key or by file name, and picks the class that each entry of
 * the section is made with. A lookup by name applies the replacement first, then looks for an
 * entry under the resulting name, and builds a plain asset only when there is none. The typed
 * accessors search by the same `IDENT` that `createEntry` compares with the key.
 */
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
    // Stored under the replaced name, so once the replacement changes, the requested name leads to
    // another entry and not to this one.
    _dict[replaced] = asset;
    return asset;
}

Texture* RSXAssetStorage::getTexture(std::string_view clipName, std::string_view assetKey) const {
    const RsxGameAsset* asset = getByKey(assetKey);
    return asset ? asset->getTexture(clipName) : missing();
}

RsxPopupTheme* RSXAssetStorage::popup_theme() const {
    return typed<RsxPopupTheme>();
}

RsxClanIconsAsset* RSXAssetStorage::clan_icons() const {
    return typed<RsxClanIconsAsset>();
}

TutorialGuiAsset* RSXAssetStorage::dialog_tutorial() const {
    return typed<TutorialGuiAsset>();
}

BattleGUIAsset* RSXAssetStorage::battle_interface() const {
    return typed<BattleGUIAsset>();
}

DialogBattleDefeatAsset* RSXAssetStorage::dialog_battle_defeat() const {
    return typed<DialogBattleDefeatAsset>();
}

WorldMapGUIAsset* RSXAssetStorage::world_map() const {
    return typed<WorldMapGUIAsset>();
}

namespace {

/// The entry of the first class whose key is the entry's, or a plain one.
template <class... Typed>
Ref<RequestableAsset> createTyped(const std::string& key, const Json& raw) {
    // The fold stops at the first match: "clan_icons" fails against "dialog_basic", makes the
    // second class and compares no further.
    Ref<RequestableAsset> made;
    ((key == Typed::IDENT && (made = make<Typed>(raw))) || ...);
    return made ? made : make<RsxGameAsset>(raw);
}

} // namespace

Ref<RequestableAsset> RSXAssetStorage::createEntry(const std::string& key, const Json& raw) {
    // A class reached through `typed` must be listed here, or its entry is made as a plain asset.
    return createTyped<RsxPopupTheme, RsxClanIconsAsset, TutorialGuiAsset, BattleGUIAsset,
                       DialogBattleDefeatAsset, WorldMapGUIAsset, ChestGraphicsAsset, EventChestGraphicsAsset,
                       BirthDayGraphicsAsset, DungeonFloorsAsset, TowerFloorsAsset, RsxRuneIconAsset>(key,
                                                                                                      raw);
}

} // namespace velmora
