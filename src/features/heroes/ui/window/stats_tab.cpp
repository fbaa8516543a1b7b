/*
 * Builds the hero window's page with the hero's description, a list of battle stats and one block
 * of gear per colour, all in a single scrolled column. The page is set up in two steps:
 * setMediator lays out the column and its two sections, then update fills them from the mediator's
 * hero. Stat lines and gear sets are thrown away and created anew on each refresh, so they hold no
 * state worth keeping. A click on a gear icon travels through its set's signal_itemSelect to the
 * mediator's action_gearItemSelect.
 */
#include "features/heroes/ui/window/stats_tab.h"

#include "controls/layout.h"
#include "features/gear/model/gear_description.h"
#include "features/heroes/ui/hero_widgets.h"
#include "features/heroes/ui/window/hero_popup_mediator.h"
#include "game/data/enum_storage.h"
#include "game/ui/popups/popup.h"
#include "game/ui/tiles/item_icon.h"
#include "game/ui/widgets/scrolled_list.h"

namespace velmora {

using Translate::translate;

namespace {

class HeroPopupStatListInfoBlock : public HeroDescriptionClip {
public:
    Child<ClipLabel> tf_name{this, "tf_name"};
    Child<ClipLabel> tf_desc{this, "tf_desc"};
    Child<GuiClipScale3Image> line{this, "line"};
    // Members are initialised in the order of declaration, so the labels and the line must stay
    // above the layout that takes them. The last three children come from the base class and exist
    // before any of these.
    Child<ClipLayout> layout_main{
        this, "layout_main",
        ClipLayout::vertical(4, tf_name, tf_desc, line, tf_line, tf_roleExtended, tf_main_stat)};

    void setData(const UnitDescription& hero) override {
        HeroDescriptionClip::setData(hero);
        tf_name->setText(hero.name());
        tf_desc->setText(hero.descText());
    }
};

class SectionHeaderClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_header{this, "tf_header"};
};

class HeroPopupGearSetClip : public GuiClipNestedContainer {
public:
    Signal<const GearItemDescription*> signal_itemSelect;
    Child<GuiClipScale9Image> bg_current{this, "bg_current"};
    Child<ClipSprite> icon_done{this, "icon_done"};
    Child<SpecialClipLabel> tf_color{this, "tf_color"};
    Children<InventoryItemIcon> item{this, "item"};

    // `reached` is the hero's present colour. With a reached id of 3, sets 1 and 2 show the done
    // icon, set 3 shows the current background and set 4 shows neither; with null, no set shows
    // either mark.
    void setData(const HeroGearListValueObject& set, const HeroColorData* reached) {
        const HeroColor& color = *set.color();
        bg_current->graphics()->setVisible(&set.colorData() == reached);
        icon_done->graphics()->setVisible(reached && color.id < reached->color->id);
        tf_color->setText(ColorUtils::colored(color.fullName(), color.textColor));
        // Icons and items are matched by index, so the set's list needs an entry for each icon of
        // the clip; a null entry is an empty slot and hides its icon.
        for (size_t slot = 0; slot < item.size(); ++slot) {
            const GearItemDescription* gear = set.itemList().at(slot);
            item[slot]->graphics()->setVisible(gear);
            if (gear)
                item[slot]->setItemDescription(*gear);
            item[slot]->signal_click.add(this, [this, gear] { signal_itemSelect.dispatch(gear); });
        }
    }
};

class HeroPopupStatList : public HeroPopupTab {
public:
    Child<GameScrolledContainerClip> content{this, "content"};
    Child<HeroPopupStatListInfoBlock> header_block{this, "header_block"};

    explicit HeroPopupStatList(RsxGameAsset& asset) : _asset(asset) {}

    // Meant to run once per tab, before update: a second call would append both section headers
    // again.
    void setMediator(HeroPopupMediator& owner) override {
        HeroPopupTab::setMediator(owner);
        content->scrollContainer->setLayout(
            Layout::vertical(6).aligned(HAlign::Center).padded({.top = 10, .bottom = 6}));
        header_block->layout_main->setHeight(UNSET);
        // The block's layout is put straight into the scrolled column, so header_block serves from
        // here on only to fill the texts.
        column().addChild(header_block->layout_main);
        addSection("UI_DIALOG_HERO_STAT_LIST_HEADER", _lines);
        addSection("UI_HERO_DIALOG_GEAR_LIST_HEADER", _gearSets);
        // Only the stat lines follow this signal; the gear sets are rebuilt in update alone.
        owner.signal_statsUpdate.add(this, &HeroPopupStatList::updateStats);
    }

    void update() override {
        header_block->setData(*mediator->hero().hero());
        updateStats();
        updateGear();
    }

private:
    Sprite& column() const { return content->scrollContainer->viewPort(); }

    void addSection(std::string_view titleKey, Ref<LayoutGroup> body) {
        const auto header = _asset.create<SectionHeaderClip>("hero_section_header");
        header->tf_header->setText(translate(titleKey));
        column().addChild(header->graphics());
        column().addChild(std::move(body));
    }

    void updateStats() {
        _lines->removeChildren(true);
        for (const BattleStatValueObject& stat : mediator->statList()) {
            const auto line = _asset.create<HeroPopupStatListItemRenderer>("hero_stat_line");
            line->setData(stat);
            // The count is taken before the line is added, so the first line (0 children) is
            // striped, the second (1) is not, and so on.
            line->setStriped(_lines->numChildren() % 2 == 0);
            _lines->addChild(line->graphics());
        }
    }

    void updateGear() {
        _gearSets->removeChildren(true);
        for (const HeroGearListValueObject& gear : mediator->gearList()) {
            const auto set = _asset.create<HeroPopupGearSetClip>("hero_popup_gear_list_set");
            set->setData(gear, mediator->hero().color());
            set->signal_itemSelect.add(mediator, &HeroPopupMediator::action_gearItemSelect);
            _gearSets->addChild(set->graphics());
        }
    }

    // Kept by reference for creating lines and sets on later refreshes, so the asset must outlive
    // the tab.
    RsxGameAsset& _asset;
    Ref<LayoutGroup> _lines = LayoutFactory::vertical(0);
    Ref<LayoutGroup> _gearSets = LayoutFactory::vertical(4);
};

} // namespace

Ref<HeroPopupTab> createStatsTab(RsxGameAsset& asset) {
    // The asset is passed twice: it creates the clip, and it goes on to the tab's constructor.
    return asset.create<HeroPopupStatList>("hero_page_stats", asset);
}

} // namespace velmora
