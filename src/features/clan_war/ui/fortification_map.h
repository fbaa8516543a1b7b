#pragma once

// The map of a clan's six fortifications, drawn once for the plan and for both sides of the war map.

#include "features/clan_war/ui/clan_war_widgets.h"

namespace velmora {

struct ClanIconValueObject;
class ClanWarFortificationDescription;
class ClanWarSlotBase;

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

/// A fortification: its building in the clan's colours, its name and its slots.
class ClanWarBuildingClip : public GuiClipNestedContainer {
public:
    Child<ClipButton> button{this, "button"};
    Child<ClanFlagHolder> flag{this, "flag"};
    Child<ClipLabel> tf_name{this, "tf_name"};
    Child<ClipLabel> tf_points{this, "tf_points"};
    Children<ClanWarSlotMarkClip> slot{this, "slot"};
    Child<ClipSprite> lock{this, "lock"};
    Child<ClipSprite> ruin{this, "ruin"};

    ClanWarBuildingClip();
    ~ClanWarBuildingClip() override;

    /// The slots in the fortification's order; a slot that the map lacks shows empty.
    void setData(const ClanWarFortificationDescription& fortification, const ClanIconValueObject& colours,
                 const std::vector<const ClanWarSlotBase*>& slots);
};

/// The six buildings, the one of fortification n at position n - 1.
class ClanWarMapClip : public GuiClipNestedContainer {
public:
    Children<ClanWarBuildingClip> building{this, "building"};

    ClanWarMapClip();
    ~ClanWarMapClip() override;
};

} // namespace velmora
