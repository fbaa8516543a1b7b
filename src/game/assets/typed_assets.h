#pragma once

#include "game/assets/asset_storage.h"
#include "game/assets/rsx_game_asset.h"

// Packed clip assets that know more of their content than its clip names.

namespace velmora {

class ClipSprite;
class GrandBattleResultHeaderClip;
class MissionDefeatPopupClip;
class TutorialMessageClip;
class WorldMapButtonMajor;
class WorldMapButtonMinor;
class WorldMapMissionTooltip;
class WorldMapSelectionEffectAnimation;
class WorldMapViewToggleButton;

/// The parts from which clan flags and icons are put together. Ids count from 0. The clan feature puts them
/// together (`features/clan/ui/clan_flag.h`).
class RsxClanIconsAsset : public RsxGameAsset {
public:
    static constexpr std::string_view IDENT = "clan_icons";
    static constexpr int numIcons = 50;
    static constexpr int numColorPatterns = 17;

    using RsxGameAsset::RsxGameAsset;

    int numColors();
    Color getColor(int id);
    Texture* getIconTexture(int id) const;
    Texture* getFlagColorPatternTexture(int id) const;
    Texture* getIconColorPatternTexture(int id) const;
    Ref<ClipSprite> createEmptyClip() const;

private:
    const Bitmap& palette();

    Ref<Bitmap> _palette;
};

/// The tutorial's speech bubbles and icons.
class TutorialGuiAsset : public RsxGameAsset {
public:
    static constexpr std::string_view IDENT = "dialog_tutorial";

    using RsxGameAsset::RsxGameAsset;

    Ref<TutorialMessageClip> create_tutorialMessageLeft() const {
        return create_tutorialMessage(false, false);
    }
    Ref<TutorialMessageClip> create_tutorialMessageRight() const {
        return create_tutorialMessage(true, false);
    }
    Ref<TutorialMessageClip> create_tutorialMessageLeftBig() const {
        return create_tutorialMessage(false, true);
    }
    Ref<TutorialMessageClip> create_tutorialMessageRightBig() const {
        return create_tutorialMessage(true, true);
    }
    /// The big ones are for icons too wide for the panel's corner.
    Ref<TutorialMessageClip> create_tutorialMessage(bool onTheRight, bool bigOne) const;
    /// An empty sprite when there is no such icon.
    Ref<ClipSprite> getIcon(std::string_view iconKey) const;
};

/// The defeat windows' art. Those windows use it while they are open, and it leaves the memory with them.
/// Its factories are defined beside the clips that they make, in the campaign's and the arena's windows.
class DialogBattleDefeatAsset : public RsxGameAsset {
public:
    static constexpr std::string_view IDENT = "dialog_battle_defeat";

    using RsxGameAsset::RsxGameAsset;

    Ref<MissionDefeatPopupClip> create_dialog_defeat() const;
    Ref<GrandBattleResultHeaderClip> create_defeat_header_background() const;
};

/// The campaign's map: its decor and controls, the mission buttons, their states and markers, and the arrows
/// over a mission. The factories of the map's own classes are defined beside those classes, in the campaign's
/// map parts. A texture that the file lacks is the missing texture.
class WorldMapGUIAsset : public RsxGameAsset {
public:
    static constexpr std::string_view IDENT = "world_map";

    using RsxGameAsset::RsxGameAsset;

    Texture* state_majorClosed() const { return getTexture("MClosed"); }
    Texture* state_majorCompleted() const { return getTexture("MCompleted"); }
    Texture* state_majorOpen() const { return getTexture("MOpen"); }
    Texture* state_majorLava() const { return getTexture("MLava"); }
    Texture* state_minorCompleted() const { return getTexture("M2Completed"); }
    Texture* state_minorOpen() const { return getTexture("M2Open"); }
    Texture* state_minorClosed() const { return getTexture("M2Closed"); }

    Ref<WorldMapViewToggleButton> create_toggleButton() const;
    Ref<WorldMapMissionTooltip> create_tooltip_normal() const;
    Ref<WorldMapButtonMinor> create_button_minor() const;
    Ref<WorldMapButtonMajor> create_button_major() const;
    Ref<WorldMapSelectionEffectAnimation> create_super_arrow() const;
    Ref<WorldMapSelectionEffectAnimation> create_super_arrow_big() const;
    /// The big arrow at the height of a normal mission, for one that an offer names.
    Ref<WorldMapSelectionEffectAnimation> create_super_arrow_offer() const;
    /// The marker that stands over a major mission, by its clip's name.
    Ref<ClipSprite> create_mission_marker_sprite(std::string_view name) const;
    Ref<ClipSprite> create_map_background() const;
};

/// The ground of a battle, which loads together with its fog and animated layers.
class BattlegroundAsset : public RsxGameAsset {
public:
    /// The world map's marker for a mission on this ground that has none of its own.
    const std::string mapGuiMarker;
    const std::string mainClip;
    const bool noScrolling;
    const std::optional<AssetClipLink> fogOfDepth;
    const std::optional<AssetClipLink> animatedLayers;
    const int sideOffset;

    explicit BattlegroundAsset(const Json& raw);

    /// The file name without its ".rsx".
    std::string internalName() const;
    void prepare(AssetProvider& provider) override;
    bool completed() const override;

private:
    AssetList linkedAssets() const;
};

/// The battlegrounds by id.
class BattlegroundAssetStorage : public AssetTypeStorage {
public:
    /// Null for an id that the section lacks.
    BattlegroundAsset* getById(int id) const { return entry<BattlegroundAsset>(std::to_string(id)); }
    BattlegroundAsset* defaultAsset() const { return getById(1); }
    BattlegroundAsset* towerAsset() const { return getById(10); }

protected:
    Ref<RequestableAsset> createEntry(const std::string& key, const Json& raw) override;
};

} // namespace velmora
