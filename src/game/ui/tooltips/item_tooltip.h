#pragma once

#include "game/ui/tiles/hero_portrait.h"
#include "game/ui/tooltips/tooltip_view.h"

namespace velmora {

/// The plate that counts the heroes for whom a hint has no room.
class GearTooltipClipPlus : public GuiClipNestedContainer {
public:
    Ref<ClipLabel> tf_plus_amount;

    void bind(ClipBinder& clip) override { clip.member("tf_plus_amount", tf_plus_amount); }
};

/// The clip of the hints of items.
class GearTooltipClip : public GuiClipNestedContainer {
public:
    Ref<ClipLabel> tf_item_name;
    Ref<SpecialClipLabel> tf_item_desc;
    Ref<SpecialClipLabel> tf_hero_level;
    Ref<ClipLabel> tf_hero_list_label;
    std::vector<Ref<MiniHeroPortraitClip>> hero;
    Ref<GearTooltipClipPlus> hero_plus_count;
    Ref<GuiClipScale9Image> bg;
    Ref<ClipLayout> hero_list_container = ClipLayout::horizontalMiddleCentered(0, hero, hero_plus_count);
    Ref<ClipLayout> tooltip_layout = ClipLayout::verticalCenter(4, tf_item_name, tf_item_desc, tf_hero_level,
                                                                tf_hero_list_label, hero_list_container);

    void bind(ClipBinder& clip) override;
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
