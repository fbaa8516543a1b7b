/*
 * Lists the playable heroes as tiles and opens the window that fits the one tapped. The mediator
 * builds a value object for each hero, sorts them, shares the gear at hand out among them and
 * dispatches signal_updateData, on which the popup passes them to its list. A renderer shows one
 * value object at a time and redraws on its signals, and a tap travels back as EVENT_SELECT to
 * action_select. The clips and the tile helpers work on a unit's tile without knowing the
 * mediator.
 */
#include "features/heroes/ui/hero_list.h"

#include "base/formatters.h"
#include "controls/layout.h"
#include "display/filters.h"
#include "features/community/ui/link_panel.h"
#include "features/gear/model/gear_description.h"
#include "features/heroes/model/hero_inventory.h"
#include "features/heroes/model/hero_watcher.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/ui/hero_markers.h"
#include "features/heroes/ui/hero_widgets.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/images/game_image.h"
#include "game/ui/images/image_loaders.h"
#include "game/ui/popups/popup.h"

#include <algorithm>
#include <map>
#include <set>

namespace velmora {

using Translate::translate;

namespace {

using Tile = Ref<PlayerHeroListValueObject>;

constexpr double COLLECTING_ALPHA = 0.4;

/// One gear slot of a tile: the item, dimmed until it is worn, and a plus while it could be put on.
class HeroListPanelInventoryListPanel : public GuiClipNestedContainer {
public:
    Child<GuiClipImage> item_image{this, "item_image"};
    Child<GuiClipImage> item_border_image{this, "item_border_image"};
    Child<ClipSprite> plus_green{this, "plus_green"};
    Child<ClipSprite> plus_yellow{this, "plus_yellow"};

    // atHand tells whether shareOutGear left a piece for this hero. It matters for FILL and
    // LEVEL_NEEDED alone: with the piece promised to another tile, a FILL slot shows no plus,
    // while CRAFT shows the green one and CRAFT_GOLD_NEEDED the yellow one regardless.
    void setData(const HeroInventorySlotValueObject& slot, bool atHand) {
        using enum HeroInventorySlotState;
        constexpr Color NOT_WORN_TINT = 0x585E78;
        const HeroInventorySlotState state = slot.slotState();
        GameImage::from(item_image).setUsePreloader(false).setImage(slot.item()->icon);
        item_border_image->image()->setTexture(slot.qualityFrame());
        for (const GuiClipImage* part : {item_image.get(), item_border_image.get()})
            part->image()->setColor(state == FULL ? IconDisabledTint::NO_TINT : NOT_WORN_TINT);
        plus_green->graphics()->setVisible((state == FILL && atHand) || state == CRAFT);
        plus_yellow->graphics()->setVisible((state == LEVEL_NEEDED && atHand) || state == CRAFT_GOLD_NEEDED);
    }
};

/// The gear slots of a hero in a row.
class HeroListPanelInventoryList : public GuiClipNestedContainer {
public:
    Children<HeroListPanelInventoryListPanel> slot{this, "slot"};

    void setSlots(const PlayerHeroListValueObject& hero) {
        const HeroSlotList& slots = hero.inventory()->inventory();
        slot.showFirst(slots.size(), [&](auto& child, size_t index) {
            child.setData(*slots[index], hero.gearAtHand(slots[index]->slot()));
        });
    }
};

// One tile of the list. initialize builds its parts once, while commitData and releaseData bracket
// the time for which it shows one hero, so what the first subscribes on the hero the second drops.
class HeroListItemRenderer : public ListItemRenderer<Tile>, public ITutorialActionProvider {
public:
    TutorialActionsHolder registerTutorial(const TutorialTarget&) override {
        return unitTileActions(*this, *_clip, TutorialNavigator::HERO, TutorialNavigator::ACTION_OBTAIN_HERO,
                               hasData() ? data()->hero() : nullptr);
    }

private:
    using Self = HeroListItemRenderer;

    void initialize() override {
        _clip = createUnitTile(*this, create_dialog_hero_list_item());
        _gear = popupTheme().create<HeroListPanelInventoryList>("hero_list_gear");
        _clip->gear_list_layout_container->container()->addChild(_gear->graphics());
        // This subscription belongs to the tile and not to its hero, so it can fire while the tile
        // is empty, which is why updateRedDot asks hasData(). It is needed because closing a
        // hero's window can change whether that hero's dot is allowed.
        heroMarkers().model->popupClosedSignal.add(this, &Self::updateRedDot);
    }

    void commitData() override {
        PlayerHeroListValueObject& hero = *data();
        setName(concat("hero_", hero.id()));
        for (const Signal<>* signal : signals())
            signal->add(this, &Self::refresh);
        refresh();
        // Comes after the data is in place, because registerTutorial names the hero only when
        // hasData() is true.
        Tutorial::addActionsFrom(this);
    }

    // Relies on data() still being the old hero, from which signals() takes the list to
    // unsubscribe.
    void releaseData() override {
        for (const Signal<>* signal : signals())
            signal->removeAll(this);
    }

    /// The dot also counts skins and artifacts, which the watcher announces apart from the other actions.
    std::vector<const Signal<>*> signals() const {
        const PlayerHeroListValueObject& hero = *data();
        return {&hero.signal_updateActionAvailable,
                &hero.signal_updateSkinsAvailable,
                &hero.signal_updateArtifactUpgradeAvaliable,
                &hero.signal_updateOwnershipStatus,
                &hero.signal_updateLevel,
                &hero.signal_fragmentCountUpdate,
                &hero.signal_heroEvolve,
                &hero.signal_heroPromote,
                &hero.signal_updateGear};
    }

    void refresh() {
        PlayerHeroListValueObject& hero = *data();
        _clip->portrait->setData(&hero);
        _clip->portrait->invalidate(Invalid::Data);
        _clip->tf_desc_label->setText(join(hero.hero()->role.localizedExtendedRoleList(), ", "));
        _clip->updateFragmentCount(hero.owned(), hero.fragmentCount(), hero.maxFragments());
        if (hero.inventory())
            _gear->setSlots(hero);
        updateName();
        updateRedDot();
    }

    void updateName() {
        _clip->tf_hero_name->setText(data()->name());
        if (_badge)
            _badge->dispose();
        _badge = HeroColorNumberClip::create(data()->color());
        if (_badge)
            _clip->layout_name->addChild(_badge->graphics());
    }

    void updateRedDot() {
        const bool marked = hasData() && heroMarkers().util.hasHeroNotifyIcon(data()->playerEntry());
        _clip->NewIcon_inst0->graphics()->setVisible(marked);
    }

    Ref<HeroListDialogItemClip> _clip;
    Ref<HeroListPanelInventoryList> _gear;
    Ref<HeroColorNumberClip> _badge;
};

// The hero list's window. It holds the image cache from construction to disposal: start in the
// constructor and on activation, pause while inactive, and complete at the end, each under the
// same key, this.
class HeroListPopup : public ThemePopup<HeroListDialogClip, HeroListPopupMediator>,
                      public IEscClosable,
                      public ITutorialNodePresenter,
                      public ITutorialActionProvider {
public:
    explicit HeroListPopup(HeroListPopupMediator* owner)
        : ThemePopup(owner, create_dialog_hero_list, "heroes") {
        GameImageCacheLocker::instance().start(this);
    }

    void dispose() override {
        ThemePopup::dispose();
        GameImageCacheLocker::instance().complete(this);
    }

    TutorialNode tutorialNode() const override { return TutorialNavigator::HEROES; }

    TutorialActionsHolder registerTutorial(const TutorialTarget& target) override {
        holdTutorialTile(list(), mediator->data(), target);
        return TutorialActionsHolder::create(this).addCloseButton(clip->button_close);
    }

private:
    void build() override {
        clip->setTitle(mediator->title());
        if (core().community->getAvailable(CommunityPage::HERO_GUIDE_PAGE)) {
            clip->showLinkPanel();
            _links = make<LinkPanelController>(*clip->link_panel);
            _links->setStashParams(stashParams());
            _links->setPage(CommunityPage::HERO_GUIDE_PAGE);
        }
        list().setItemRenderer<HeroListItemRenderer>();
        list().onItemEvent<Tile>(ItemRenderer::EVENT_SELECT, mediator.get(),
                                 &HeroListPopupMediator::action_select);
        // A dispatch made before this subscription goes unheard, so showTiles is also called once
        // directly.
        mediator->signal_updateData.add(this, &HeroListPopup::showTiles);
        showTiles();
    }

    void onActivate() override { GameImageCacheLocker::instance().start(this); }
    void onDeactivate() override { GameImageCacheLocker::instance().pause(this); }
    void showTiles() { list().setItems(mediator->data()); }
    List& list() const { return *clip->list_clip->list; }

    Ref<LinkPanelController> _links;
};

} // namespace

void HeroListPopupMediator::construct() {
    PopupMediator::construct();
    player.heroes->watcher->signal_update.add(this, &HeroListPopupMediator::shareOutGear);
    action_tabSelect(0);
}

Ref<PopupBase> HeroListPopupMediator::createPopup() {
    return make<HeroListPopup>(this);
}

void HeroListPopupMediator::dispose() {
    // The watcher is let go first, so that it cannot call shareOutGear on tiles that are being
    // disposed.
    player.heroes->watcher->signal_update.removeAll(this);
    signal_updateData.clear();
    disposeTiles();
    PopupMediator::dispose();
}

std::string HeroListPopupMediator::title() const {
    return translate("UI_DIALOG_HERO_LIST_TITLE");
}

// An owned hero opens its own window, one that can be summoned the cost window, and any other its
// description. The choice is made here, so the card and its summon button can send the same event.
void HeroListPopupMediator::action_select(const Tile& tile) {
    const PopupList& popups = PopupList::instance();
    if (tile->owned())
        popups.dialog_hero(tile->hero());
    else if (tile->canCraft())
        popups.popup_hero_evolve_cost(tile->hero());
    else
        popups.dialog_hero_description(tile->hero(), true, stashClick("heroes_list"));
}

// Index 0 keeps every playable hero; index 2, TAB_MID, keeps those whose battleOrderIndex() is 2.
void HeroListPopupMediator::action_tabSelect(int index) {
    disposeTiles();
    for (const HeroDescription* hero : getHeroesList())
        if (hero->isPlayable() && (index == 0 || hero->battleOrderIndex() == index))
            _data.push_back(make<PlayerHeroListValueObject>(hero, player));
    // The sort is stable, so heroes that compare equal keep the order of getHeroesList().
    std::ranges::stable_sort(_data, PlayerHeroListValueObject::sort);
    // Needs the sorted order, which decides who gets a piece first, and has to be done before the
    // list draws the tiles.
    shareOutGear();
    signal_updateData.dispatch();
}

void HeroListPopupMediator::shareOutGear() {
    // Each hero's watcher counts only its own slots, so one piece at hand offered itself on every hero that
    // wants it, though only one of them can take it.
    std::map<const GearItemDescription*, int> left;
    std::vector<std::set<int>> claimed(_data.size());
    // Slots that can be filled now are served before those short of a level. With one sword and
    // tiles A (LEVEL_NEEDED), B (FILL) and C (FILL), B takes it in the first pass, C finds none
    // left and is marked, and so is A in the second pass.
    for (const HeroInventorySlotState pass :
         {HeroInventorySlotState::FILL, HeroInventorySlotState::LEVEL_NEEDED})
        for (size_t tile = 0; tile < _data.size(); ++tile) {
            const HeroInventoryProxy* gear = _data[tile]->inventory();
            for (const auto& slot : gear ? gear->inventory() : HeroSlotList{}) {
                if (slot->slotState() != pass)
                    continue;
                // Only the first slot that wants an item puts the stock in the map; later ones get
                // the running count, which carries over from one pass to the next.
                const auto [piece, fresh] =
                    left.try_emplace(slot->item(), player.inventory->getItemCount(slot->item()));
                // Tested before the decrement: a stock of 2 serves two slots, and the third reads
                // 0 and is marked as claimed elsewhere.
                if (piece->second-- <= 0)
                    claimed[tile].insert(slot->slot());
            }
        }
    // Every tile is given a set, even an empty one, so that claims from an earlier sharing do not
    // linger.
    for (size_t tile = 0; tile < _data.size(); ++tile)
        _data[tile]->setGearClaimedElsewhere(std::move(claimed[tile]));
}

std::vector<const HeroDescription*> HeroListPopupMediator::getHeroesList() const {
    return DataStorage::hero().getPlayableHeroes();
}

void HeroListPopupMediator::disposeTiles() {
    // The member is emptied before the first dispose, so code that runs during disposal finds no
    // disposed tiles in it.
    for (const Tile& tile : std::exchange(_data, {}))
        tile->dispose();
}

Ref<HeroListDialogItemClip> createUnitTile(ItemRenderer& tile, Ref<HeroListDialogItemClip> clip) {
    for (ClipButton* button : std::initializer_list<ClipButton*>{clip->bg_button, clip->button_summon})
        button->signal_click.add(&tile, [&tile] { tile.dispatchDataEvent(ItemRenderer::EVENT_SELECT); });
    tile.addChild(clip->graphics());
    tile.setSize(clip->bg_button->graphics()->width(), clip->bg_button->graphics()->height());
    return clip;
}

TutorialActionsHolder unitTileActions(ItemRenderer& tile, const HeroListDialogItemClip& clip,
                                      TutorialNode open, TutorialNode summon, const UnitDescription* unit) {
    TutorialActionsHolder actions = TutorialActionsHolder::create(&tile);
    if (unit)
        actions.addButtonWithKey(open, clip.bg_button, unit)
            .addButtonWithKey(summon, clip.button_summon, unit);
    return actions;
}

HeroListDialogClip::HeroListDialogClip() = default;

Ref<HeroListDialogClip> create_dialog_hero_list() {
    return popupTheme().create<HeroListDialogClip>("dialog_hero_list");
}

void HeroListDialogClip::setNode(const Node& node) {
    PopupClipBase::setNode(node);
    list_clip->list->setLayout(Layout::tiledRows(2).padded({.top = 24, .bottom = 6, .left = 8}));
    // Though hidden, the layout still serves as a measure: showLinkPanel reads its height.
    layout_list->graphics()->setVisible(false);
    link_panel->setVisible(false);
}

void HeroListDialogClip::showLinkPanel() {
    list_clip->setHeight(layout_list->graphics()->height());
    link_panel->setVisible(true);
}

HeroListDialogItemClip::HeroListDialogItemClip() = default;

Ref<HeroListDialogItemClip> create_dialog_hero_list_item() {
    return popupTheme().create<HeroListDialogItemClip>("dialog_hero_list_hero_panel");
}

void HeroListDialogItemClip::setNode(const Node& node) {
    GuiClipNestedContainer::setNode(node);
    // Touch is left to the two buttons alone, so the portrait and labels lying on the card do not
    // catch a tap meant for it.
    for (const Ref<DisplayObject>& part : container()->children())
        part->setTouchable(part == bg_button->graphics() || part == button_summon->graphics());
    bg_button->ringPart(bg_button->graphics(), portrait->graphics());
    // A hero ready to be summoned takes the summon button's click, in full colour.
    bg_button->keepColoursWhenDisabled();
    button_summon->setLabel(translate("UI_DIALOG_HERO_LIST_SUMMON"));
    tf_fragment_label->setText(translate("UI_DIALOG_HERO_LIST_ITEM_FRAGMENT_COUNT"));
}

// An owned unit shows its gear; any other is either ready or collecting. With 30 stones needed, 30
// or more make it ready, while 12 grey the portrait and fill the bar to 0.4. The filter, opacity
// and visibility are set in every case, since the tile may have shown another state before.
void HeroListDialogItemClip::updateFragmentCount(bool owned, int fragments, int fragmentsNeeded) {
    const bool isReady = !owned && fragments >= fragmentsNeeded;
    const bool isCollecting = !owned && !isReady;
    portrait->setFilter(isCollecting ? ColorMatrixFilter::saturation(-1) : nullptr);
    portrait->setAlpha(isCollecting ? COLLECTING_ALPHA : 1);
    gear_list_layout_container->graphics()->setVisible(owned);

    bg_button->setEnabled(!isReady);
    sun_glow->graphics()->setVisible(isReady);
    button_summon->graphics()->setVisible(isReady);
    button_summon->setGlow(isReady);

    layout_fragment_count->setVisible(isCollecting);
    fragmentsProgressbar->graphics()->setVisible(isCollecting);
    if (isCollecting) {
        tf_fragment_count->setText(NumberUtils::countOf(fragments, fragmentsNeeded));
        // Collecting means fragments < fragmentsNeeded, so with a count of zero or more the
        // divisor is at least 1. The cast keeps the fraction, which integer division would cut to
        // 0.
        fragmentsProgressbar->setValue(static_cast<double>(fragments) / fragmentsNeeded);
    }
}

} // namespace velmora
