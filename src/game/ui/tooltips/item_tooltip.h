#pragma once

#include "game/ui/tiles/hero_portrait.h"
#include "game/ui/tooltips/tooltip_view.h"

namespace velmora {

/// The plate that counts the heroes for whom a hint has no room.
class GearTooltipClipPlus : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_plus_amount{this, "tf_plus_amount"};
};

/// The clip of the hints of items.
class GearTooltipClip : public GuiClipNestedContainer {
public:
    GearTooltipClip();

    Child<ClipLabel> tf_item_name{this, "tf_item_name"};
    Child<SpecialClipLabel> tf_item_desc{this, "tf_item_desc"};
    Child<SpecialClipLabel> tf_hero_level{this, "tf_hero_level"};
    Child<ClipLabel> tf_hero_list_label{this, "tf_hero_list_label"};
    Children<MiniHeroPortraitClip> hero{this, "hero"};
    Child<GearTooltipClipPlus> hero_plus_count{this, "hero_plus_count"};
    Child<GuiClipScale9Image> bg{this, "bg"};
    Child<ClipLayout> hero_list_container{this, "hero_list_container",
                                          ClipLayout::horizontalMiddleCentered(0, hero, hero_plus_count)};
    Child<ClipLayout> tooltip_layout{this, "tooltip_layout",
                                     ClipLayout::verticalCenter(4, tf_item_name, tf_item_desc, tf_hero_level,
                                                                tf_hero_list_label, hero_list_container)};

    void setNode(const Node& node) override;

    /// Shows the texts, the level that the item's gear needs and the heroes, and sizes `view` to fit.
    void fill(Control& view, const InventoryItem& item, std::string name, std::string description,
              const std::vector<Ref<HeroEntryValueObject>>& heroes);

private:
    void showHeroes(const std::vector<Ref<HeroEntryValueObject>>& heroes);
};

/// An item's name and description; for gear, also the level that it needs and the heroes that need it.
class InventoryItemInfoTooltip : public TooltipView<Ref<InventoryItem>> {
public:
    Ref<GearTooltipClip> clip;

protected:
    void initialize() override;
    void fill(const Ref<InventoryItem>& item) override;
};

} // namespace velmora
