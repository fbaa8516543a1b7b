/*
 * Builds the hint of an item: name, description, the level its gear needs and the heroes
 * concerned. The tooltip view makes the clip once, then passes it the texts and the hero list of
 * each item. The clip fills its labels and portraits before it measures the layout, and from that
 * sizes the background and the view, so anything that changes the content belongs before the
 * measuring.
 */
#include "game/ui/tooltips/item_tooltip.h"

#include "base/translate.h"
#include "features/gear/model/gear_description.h"
#include "features/heroes/model/item_tooltip_texts.h"
#include "features/heroes/model/unit_value_object.h"
#include "game/assets/popup_theme.h"
#include "game/data/item_storages.h"
#include "game/ui/text/markup.h"

namespace velmora {

namespace {

constexpr double BOTTOM_PADDING = 20;

const GearItemDescription* gearOf(const InventoryItemDescription& item) {
    // A scroll stands for the gear it belongs to, so its hint shows that gear's level. An item
    // that is neither gives null, which hides the level line.
    const auto* scroll = item.as<ScrollItemDescription>();
    return scroll ? scroll->gear : item.as<GearItemDescription>();
}

} // namespace

TooltipVO TooltipVO::item(Ref<InventoryItem> item) {
    return of<InventoryItemInfoTooltip>(std::move(item));
}

GearTooltipClip::GearTooltipClip() = default;

void GearTooltipClip::setNode(const Node& node) {
    GuiClipNestedContainer::setNode(node);
    // Drops the fixed height that the clip's node gave, so that the layout's height follows its
    // content; fill relies on that.
    tooltip_layout->setHeight(UNSET);
}

void GearTooltipClip::fill(Control& view, const InventoryItem& item, std::string name,
                           std::string description, const std::vector<Ref<HeroEntryValueObject>>& heroes) {
    tf_item_name->setText(std::move(name));
    // The emptiness test has to come before the next line, which moves the description away.
    tf_item_desc->setVisible(!description.empty());
    tf_item_desc->setText(std::move(description));
    const GearItemDescription* gear = gearOf(*item.item());
    tf_hero_level->setVisible(gear);
    if (gear)
        tf_hero_level->setText(concat(Translate::translate("UI_DIALOG_HERO_INVENTORY_SLOT_REQUIRED_LEVEL"),
                                      ColorUtils::hexToRGBFormat(COLOR_WHITE), " ", gear->heroLevel));
    showHeroes(heroes);

    // Validated now, because the height is read at once. A layout at y 15 and 120 high gives a
    // frame of 155.
    tooltip_layout->validate();
    Scale9Image& frame = *bg->graphics();
    frame.setHeight(tooltip_layout->y() + tooltip_layout->height() + BOTTOM_PADDING);
    view.setSize(frame.width(), frame.height());
}

void GearTooltipClip::showHeroes(const std::vector<Ref<HeroEntryValueObject>>& heroes) {
    tf_hero_list_label->setVisible(!heroes.empty());
    tf_hero_list_label->setText(Translate::translate("UI_INVENTORY_ITEM_INFO_TOOLTIP_HERO_LIST"));
    hero_list_container->setVisible(!heroes.empty());

    // The plate takes the last portrait's place, and counts the hero that it displaces too.
    const bool overflows = heroes.size() > hero.size();
    // With 5 portraits, 7 heroes show as 4 portraits and "+3", while exactly 5 heroes fill all the
    // places without a plate.
    const size_t shown = overflows ? hero.size() - 1 : heroes.size();
    // Every portrait is set, the unused ones to null, so that none keeps a hero from the item
    // before.
    for (size_t i = 0; i < hero.size(); ++i)
        hero[i]->setData(i < shown ? heroes[i] : nullptr);
    hero_plus_count->graphics()->setVisible(overflows);
    hero_plus_count->tf_plus_amount->setText(concat("+", heroes.size() - shown));
    hero_list_container->invalidate(Invalid::Layout);
}

void InventoryItemInfoTooltip::initialize() {
    clip = popupTheme().create<GearTooltipClip>("tooltip_gear");
    addChild(clip->graphics());
}

void InventoryItemInfoTooltip::fill(const Ref<InventoryItem>& item) {
    using namespace InventoryItemInfoTooltipDataFactory;
    // Only a fragment of a hero takes the special text; other fragments and whole items use their
    // own description.
    const HeroDescription* hero = item->isFragment() ? item->item()->as<HeroDescription>() : nullptr;
    clip->fill(*this, *item, item->name(), hero ? getHeroFragmentDesc(hero) : item->descText(),
               getHeroList(*item));
}

} // namespace velmora
