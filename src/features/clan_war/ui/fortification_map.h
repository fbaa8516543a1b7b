#pragma once

// The map of a clan's six fortifications, drawn once for the plan and for both sides of the war map.

#include "features/clan_war/ui/clan_war_widgets.h"

#include <functional>

namespace velmora {

struct ClanIconValueObject;
class ClanWarFortificationDescription;
class ClanWarSlotBase;

namespace clan_war {
class ClanWarFortificationDescription;
class ClanWarMap;
class ClanWarSlot;
class ClanWarType;
template <class Tag>
class ClanWarId;
struct FortificationTag;
using ClanWarFortificationId = ClanWarId<FortificationTag>;
} // namespace clan_war

/// One slot of a building: the kind of team it takes, and whether a defender stands there or it fell.
class ClanWarSlotMarkClip : public GuiClipNestedContainer {
public:
    Child<ClipSprite> icon_hero{this, "icon_hero"};
    Child<ClipSprite> icon_titan{this, "icon_titan"};
    Child<ClipSprite> filled{this, "filled"};
    Child<ClipSprite> defeated{this, "defeated"};

    ClanWarSlotMarkClip();
    ~ClanWarSlotMarkClip() override;

    void setSlot(bool hero, const ClanWarSlotBase* slot);
    /// A defender stands in it, or it has fallen.
    void setMark(bool hero, bool standing, bool fallen);
};

/// A fortification: its building in the clan's colours, its name and its slots. In the war between servers
/// the building follows its slots itself: `init`, then `setDesc` and `addSlot` for each slot in order.
class ClanWarBuildingComponent : public GuiClipNestedContainer {
public:
    Child<ClipButton> button{this, "button"};
    Child<ClanFlagHolder> flag{this, "flag"};
    Child<ClipLabel> tf_name{this, "tf_name"};
    Child<ClipLabel> tf_points{this, "tf_points"};
    Children<ClanWarSlotMarkClip> slot{this, "slot"};
    Child<ClipSprite> lock{this, "lock"};
    Child<ClipSprite> ruin{this, "ruin"};
    /// The highlight of an enemy building that can be attacked.
    Child<ClipSprite> over{this, "over"};

    ClanWarBuildingComponent();
    ~ClanWarBuildingComponent() override;

    /// The slots in the fortification's order; a slot that the map lacks shows empty.
    void setData(const ClanWarFortificationDescription& fortification, const ClanIconValueObject& colours,
                 const std::vector<const ClanWarSlotBase*>& slots);

    /// Starts the building anew for a kind of war, without slots. On the map of another clan than the
    /// player's it follows the war: faded while its tier is locked, and once all its slots have fallen.
    void init(const clan_war::ClanWarType& type, clan_war::ClanWarMap* warMap = nullptr);
    void setDesc(const clan_war::ClanWarFortificationId* fortificationId, const clan_war::ClanWarType& type);
    void addSlot(clan_war::ClanWarSlot& slot);
    /// The fortification, once `setDesc` has named it.
    const clan_war::ClanWarFortificationDescription* desc() const { return _desc; }

    void dispose() override;

private:
    void release();
    void updateLook();

    clan_war::ClanWarMap* _warMap = nullptr;
    const clan_war::ClanWarFortificationDescription* _desc = nullptr;
    std::vector<clan_war::ClanWarSlot*> _slots;
};

/// The six buildings, the one of fortification n at position n - 1.
class ClanWarMapClip : public GuiClipNestedContainer {
public:
    Children<ClanWarBuildingComponent> building{this, "building"};
    /// The parts of the map tinted in the clan's colours, one list for each colour.
    OptionalChildren<GuiClipImage> color1{this, "color1"};
    OptionalChildren<GuiClipImage> color2{this, "color2"};
    OptionalChildren<GuiClipImage> color3{this, "color3"};

    ClanWarMapClip();
    ~ClanWarMapClip() override;

    /// Every building flies the clan's flag, and the map takes its colours: a flag of one colour gives its
    /// second place to the symbol's colour.
    void setClanIcon(const ClanIconValueObject& icon);

    using SlotsOf =
        std::function<std::vector<clan_war::ClanWarSlot*>(const clan_war::ClanWarFortificationDescription&)>;
    /// Starts the building of each of the war's fortifications anew (`ClanWarBuildingComponent::init`) and
    /// gives it the slots that `slotsOf` finds for it; a fortification beyond the six buildings is left out.
    void showFortifications(const clan_war::ClanWarType& type, const SlotsOf& slotsOf,
                            clan_war::ClanWarMap* warMap = nullptr);
};

} // namespace velmora
