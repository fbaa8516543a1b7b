#pragma once

#include "game/assets/asset_storage.h"
#include "game/assets/rsx_game_asset.h"

namespace velmora {

class BattleGUIAsset;
class DialogBattleDefeatAsset;
class RsxClanIconsAsset;
class RsxPopupTheme;
class TutorialGuiAsset;

/// The packed clip assets: those of the "rsx" section by key, and any other by its file name.
class RSXAssetStorage : public AssetTypeStorage {
public:
    /// The asset of a file such as "dialog_rules.rsx", or of what replaces it today. Null when the index has
    /// no such file.
    RsxGameAsset* getByName(const std::string& name);
    /// The entry of a key of the section, or null.
    RsxGameAsset* getByKey(std::string_view key) const { return entry<RsxGameAsset>(key); }
    /// Never null.
    Texture* getTexture(std::string_view clipName, std::string_view assetKey) const;

    static Texture* missing() { return GuiClipUtils::placeholder(); }

    // Each is null when the section lacks its key.
    RsxPopupTheme* popup_theme() const;
    RsxClanIconsAsset* clan_icons() const;
    TutorialGuiAsset* dialog_tutorial() const;
    RsxGameAsset* asset_bundle() const { return getByKey("asset_bundle"); }
    BattleGUIAsset* battle_interface() const;
    DialogBattleDefeatAsset* dialog_battle_defeat() const;
    RsxGameAsset* birth_day_graphics() const { return getByKey("offer_birthday"); }
    RsxGameAsset* chest_graphics() const { return getByKey("chest_graphics"); }
    RsxGameAsset* dialog_boss() const { return getByKey("dialog_boss"); }
    RsxGameAsset* dialog_test_battle() const { return getByKey("dialog_test_battle"); }
    RsxGameAsset* dungeon_floors() const { return getByKey("dungeon_floors"); }
    RsxGameAsset* easter_graphics() const { return getByKey("easter_graphics"); }
    RsxGameAsset* event_chest_graphics() const { return getByKey("chest_graphics_ny"); }
    RsxGameAsset* event_icons() const { return getByKey("event_icons"); }
    RsxGameAsset* game_sound() const { return getByKey("game_sound"); }
    RsxGameAsset* rune_icons() const { return getByKey("rune_icons"); }
    RsxGameAsset* titan_icons() const { return getByKey("titan_icons"); }
    RsxGameAsset* tower_floors() const { return getByKey("tower_floors"); }
    RsxGameAsset* world_map() const { return getByKey("world_map"); }
    /// By name each time, so that it follows the seasons.
    RsxGameAsset* main_screen() { return getByName("main_screen.rsx"); }

protected:
    Ref<RequestableAsset> createEntry(const std::string& key, const Json& raw) override;
};

} // namespace velmora
