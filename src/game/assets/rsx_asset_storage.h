#pragma once

#include "game/assets/art_assets.h"
#include "game/assets/asset_storage.h"

namespace velmora {

class BattleGUIAsset;
class DialogBattleDefeatAsset;
class RsxClanIconsAsset;
class RsxPopupTheme;
class TutorialGuiAsset;
class WorldMapGUIAsset;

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
    BirthDayGraphicsAsset* birth_day_graphics() const { return typed<BirthDayGraphicsAsset>(); }
    ChestGraphicsAsset* chest_graphics() const { return typed<ChestGraphicsAsset>(); }
    RsxGameAsset* dialog_boss() const { return getByKey("dialog_boss"); }
    RsxGameAsset* dialog_test_battle() const { return getByKey("dialog_test_battle"); }
    DungeonFloorsAsset* dungeon_floors() const { return typed<DungeonFloorsAsset>(); }
    RsxGameAsset* easter_graphics() const { return getByKey("easter_graphics"); }
    EventChestGraphicsAsset* event_chest_graphics() const { return typed<EventChestGraphicsAsset>(); }
    RsxGameAsset* event_icons() const { return getByKey("event_icons"); }
    RsxGameAsset* game_sound() const { return getByKey("game_sound"); }
    RsxRuneIconAsset* rune_icons() const { return typed<RsxRuneIconAsset>(); }
    RsxGameAsset* titan_icons() const { return getByKey("titan_icons"); }
    TowerFloorsAsset* tower_floors() const { return typed<TowerFloorsAsset>(); }
    WorldMapGUIAsset* world_map() const;
    /// By name each time, so that it follows the seasons.
    RsxGameAsset* main_screen() { return getByName("main_screen.rsx"); }

protected:
    Ref<RequestableAsset> createEntry(const std::string& key, const Json& raw) override;

private:
    template <class T>
    T* typed() const {
        return entry<T>(T::IDENT);
    }
};

} // namespace velmora
