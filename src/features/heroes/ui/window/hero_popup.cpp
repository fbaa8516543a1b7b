/*
 * Builds the hero window and keeps it in step with its mediator. The window stores no hero of its
 * own: hero() and selectedPage() ask the mediator, button clicks go to its action methods, and
 * changes come back as signals that rerun the matching update method. A new hero, a promotion or
 * an evolution reruns commitData, which refreshes each area, while narrower signals refresh one.
 * build creates the showcase, the strip of portraits and the tab pages before the first
 * commitData, because that method uses all three.
 */
#include "features/heroes/ui/window/hero_popup.h"

#include "base/formatters.h"
#include "features/battles/ui/scene/hero_preview.h"
#include "features/heroes/model/hero_list_value_object.h"
#include "features/heroes/ui/hero_markers.h"
#include "features/heroes/ui/hero_widgets.h"
#include "features/heroes/ui/mini_hero_list.h"
#include "features/heroes/ui/window/gear_slot.h"
#include "features/heroes/ui/window/hero_popup_mediator.h"
#include "features/heroes/ui/window/hero_tab.h"
#include "features/skins/model/skin_description.h"
#include "game/data/enum_storage.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/images/image_loaders.h"
#include "game/ui/popups/popup.h"
#include "game/ui/screen_data.h"
#include "game/ui/widgets/clip_progress_bar.h"
#include "game/ui/widgets/tabs.h"

namespace velmora {

using NumberUtils::numberToString;
using Translate::translate;

namespace {

using Mediator = HeroPopupMediator;

class HeroPopupClip : public PopupClipBase {
public:
    Child<GuiClipScale3Image> ribbon_image{this, "ribbon_image"};
    Child<ClipLabel> label_name{this, "label_name", make<ClipLabel>(true)};
    // Members are initialised in the order of their declaration, so label_name has to stay above
    // the layout that takes it.
    Child<ClipLayout> layout_name{this, "layout_name", ClipLayout::horizontalMiddleCentered(8, label_name)};
    Children<ClipSprite> star{this, "star"};
    Child<ClipLayout> layout_starCounter{this, "layout_starCounter", ClipLayout::horizontalMiddleCentered(0)};
    Child<GuiAnimation> star_epic{this, "star_epic"};
    Child<GuiClipImage> aura{this, "aura"};
    Child<GuiClipContainer> hero_position{this, "hero_position"};
    Child<ClipLabel> tf_power_label{this, "tf_power_label", make<ClipLabel>(true)};
    Child<ClipLabel> tf_power{this, "tf_power", make<ClipLabel>(true, true)};
    // Takes both power labels, which for the same reason must be declared before it.
    Child<ClipLayout> layout_power{this, "layout_power",
                                   ClipLayout::horizontalMiddleCentered(8, tf_power_label, tf_power)};
    Children<HeroPopupInventoryItemRenderer> inventory_slot{this, "inventory_slot"};
    Child<ClipButtonLabeledGlow> button_promote{this, "button_promote"};
    Child<ClipLabel> max_rank{this, "max_rank"};

    Child<ClipLabel> tf_label_level{this, "tf_label_level"};
    Child<ClipLabel> tf_level{this, "tf_level"};
    Child<ClipProgressBar> progressbar_xp{this, "progressbar_xp"};
    Child<ClipLabel> tf_label_xp{this, "tf_label_xp"};
    Child<ClipButton> button_xp_plus{this, "button_xp_plus"};

    Child<ClipLabel> tf_label_fragments{this, "tf_label_fragments"};
    Child<ClipLabel> tf_fragments{this, "tf_fragments"};
    Child<ClipProgressBar> progressbar_fragments{this, "progressbar_fragments"};
    Child<ClipButton> button_fragments_plus{this, "button_fragments_plus"};
    Child<ClipButtonLabeledGlow> button_evolve{this, "button_evolve"};

    Child<ClipLayout> layout_tabs{this, "layout_tabs", ClipLayout::vertical(2)};
    Child<GuiClipLayoutContainer> layout_tab_content{this, "layout_tab_content"};
    Child<GuiAnimation> highlight_equipment{this, "highlight_equipment"};
    Child<GuiAnimation> highlight_evolution{this, "highlight_evolution"};
    Child<GuiAnimation> highlight_skills{this, "highlight_skills"};

    Child<GuiClipLayoutContainer> popup_bounds{this, "popup_bounds"};
    Child<GuiClipLayoutContainer> full_popup_bounds{this, "full_popup_bounds"};
    Child<ClipButton> leftArrow{this, "leftArrow"};
    Child<ClipButton> rightArrow{this, "rightArrow"};
    Child<GuiClipLayoutContainer> minilist_layout_container{this, "minilist_layout_container"};
    Child<ClipButton> miniList_leftArrow{this, "miniList_leftArrow"};
    Child<ClipButton> miniList_rightArrow{this, "miniList_rightArrow"};

    /// The last star is one special one, in place of all the others.
    void setStarCount(int count) {
        // The threshold is the number of star clips in the layout. If there are 5, a count of 5
        // lights them all, and a count of 6 hides them all and shows star_epic.
        const bool epic = count > std::ssize(star);
        star_epic->graphics()->setVisible(epic);
        // Only lit stars stay in the centred layout; the others go back to the clip's own
        // container and take no place in the row. With 5 clips and a count of 3, the layout keeps
        // three stars and centres those.
        for (int i = 0; i < std::ssize(star); ++i) {
            star[i]->graphics()->setVisible(!epic && i < count);
            if (star[i]->graphics()->visible())
                layout_starCounter->addChild(star[i]->graphics());
            else
                container()->addChild(star[i]->graphics());
        }
    }

    /// Null is no upgrade to point at.
    void highlight(std::optional<HeroUpgradeType> wanted) {
        for (const auto& [type, animation] : {std::pair{HeroUpgradeType::EQUIPMENT, highlight_equipment},
                                              std::pair{HeroUpgradeType::EVOLUTION, highlight_evolution},
                                              std::pair{HeroUpgradeType::SKILLS, highlight_skills}}) {
            animation->graphics()->setTouchable(false);
            // An empty optional equals none of the types, so without a wanted upgrade all three
            // animations rest on their first frame.
            if (type == wanted)
                animation->playOnce();
            else
                animation->gotoAndStop(0);
        }
    }
};

// The popup is also the owner under which its signal handlers and its image cache lock are
// registered, which is why `this` is passed to both.
class HeroPopup : public AssetPopup<HeroPopupClip, Mediator>,
                  public IEscClosable,
                  public ITutorialNodePresenter,
                  public ITutorialActionProvider {
public:
    explicit HeroPopup(Mediator* owner) : AssetPopup(owner, "dialog_hero.rsx", "dialog_hero", "hero") {
        // The lock begins with the popup itself, before any activation. onDeactivate pauses it,
        // onActivate starts it again, and dispose completes it.
        GameImageCacheLocker::instance().start(this);
    }

    TutorialNode tutorialNode() const override { return TutorialNavigator::HERO; }
    TutorialActionsHolder registerTutorial(const TutorialTarget& target) override;
    void onScreenResize() override;
    void dispose() override;

private:
    void build() override;
    void buildControls();
    void buildHeroSwitching();
    void buildTabs();
    void followMediator();
    void onActivate() override { GameImageCacheLocker::instance().start(this); }
    void onDeactivate() override { GameImageCacheLocker::instance().pause(this); }

    void commitData();
    void updateName();
    void updateTab();
    void updateSelection();
    void updatePromoteButton();
    void updateFragments();
    void updateExperience();
    void step(int direction);

    const PlayerHeroEntry& hero() const { return mediator->hero(); }
    // The index is valid only once buildTabs has run, because _pages is filled there in the order
    // of the mediator's tabs.
    HeroPopupTab& selectedPage() const { return *_pages[mediator->selectedTabIndex()]; }

    // Null until build has run, which dispose has to allow for.
    Ref<UnitShowcase> _showcase;
    Ref<HeroPopupMiniHeroList> _miniList;
    // Null while the hero has no colour or create gives no badge for it. updateName replaces it
    // each time.
    Ref<HeroColorNumberClip> _colorBadge;
    Ref<ToggleGroup> _tabToggle = make<ToggleGroup>();
    /// In the order of the mediator's tabs.
    std::vector<Ref<HeroPopupTab>> _pages;
    /// The screen has no room for the strip of portraits, so arrows step through the heroes.
    bool _compact = true;
};

// commitData comes after the three build steps because it reads the strip and the selected page.
// The mediator's signals are connected last, when everything their handlers touch exists.
void HeroPopup::build() {
    clip->highlight(mediator->upgradeType());
    _showcase = make<UnitShowcase>(*clip->hero_position->container(), clip->tf_power, *this,
                                   UnitShowcase::Gains{clip->aura->graphics(), 110});

    buildControls();
    buildHeroSwitching();
    buildTabs();
    commitData();
    followMediator();
}

void HeroPopup::buildControls() {
    clip->tf_label_level->setText(translate("UI_DIALOG_HERO_LEVEL_LABEL"));
    clip->tf_power_label->setText(translate("UI_DIALOG_HERO_POWER_LABEL"));
    clip->tf_label_fragments->setText(translate("UI_DIALOG_HERO_FRAGMENTS"));
    clip->max_rank->setText(translate("UI_DIALOG_HERO_MAX_RANK"));

    clip->button_promote->signal_click.add(mediator, &Mediator::action_promoteHero);
    clip->button_evolve->initialize(translate("UI_DIALOG_HERO_BUTTON_EVOLVE"),
                                    {mediator, &Mediator::action_evolveHero});
    clip->button_fragments_plus->signal_click.add(mediator, &Mediator::action_evolveGetDropList);
    clip->button_xp_plus->signal_click.add(mediator, &Mediator::action_addExp);
    for (HeroPopupInventoryItemRenderer* slot : clip->inventory_slot)
        slot->signal_click.add(this, [this, slot] { mediator->action_inventorySlotSelect(*slot->data()); });
}

void HeroPopup::buildHeroSwitching() {
    clip->leftArrow->signal_click.add(this, [this] { step(-1); });
    clip->rightArrow->signal_click.add(this, [this] { step(1); });
    _miniList = make<HeroPopupMiniHeroList>(clip->minilist_layout_container->layoutGroup(),
                                            clip->miniList_leftArrow, clip->miniList_rightArrow, true);
    _miniList->setHeroes(mediator->miniHeroListDataProvider());
    // The choice goes to the mediator and returns as signal_heroChanged, which redraws the window.
    // The strip may report a change with no hero selected, and that is ignored.
    _miniList->signal_change.add(this, [this] {
        if (PlayerHeroListValueObject* chosen = _miniList->selectedHero())
            mediator->action_miniListSelectionUpdate(*chosen);
    });
}

void HeroPopup::buildTabs() {
    for (const std::string& id : mediator->tabs()) {
        // The result is dereferenced without a test: the mediator offers only ids for which
        // findHeroTab has found an entry.
        const HeroTabKind& kind = *findHeroTab(id);
        _pages.emplace_back(kind.createPage(*asset()))->setMediator(*mediator);

        const auto tab = popupTheme().create<PopupSideTab>("dialog_side_tab_short");
        tab->graphics()->setName(id);
        tab->setLabel(translate("UI_DIALOG_HERO_" + id));
        tab->layout_icon_1->container()->addChild(asset()->getImage(kind.icon));
        attachHeroTabMarker(id, tab);
        _tabToggle->addItem(tab);
        clip->layout_tabs->addChild(tab->graphics());
    }
    // Set before the handler below is added, so showing the initial tab doesn't count as a choice
    // by the player.
    _tabToggle->setSelectedIndex(mediator->selectedTabIndex());
    _tabToggle->signal_updateSelectedItem.add(
        this, [this] { mediator->action_tabSelect(_tabToggle->selectedIndex()); });
}

void HeroPopup::followMediator() {
    mediator->signal_heroChanged.add(this, [this] {
        // Gains still on display belong to the previous hero and have to go before the new one is
        // drawn.
        _showcase->dropGains();
        commitData();
    });
    // Promotion and evolution keep the same hero but can change gear, colour, stars and buttons
    // together, so both take the full refresh.
    mediator->signal_heroPromote.add(this, &HeroPopup::commitData);
    mediator->signal_heroEvolve.add(this, &HeroPopup::commitData);
    mediator->signal_tabUpdate.add(this, &HeroPopup::updateTab);
    mediator->signal_promotableStatusUpdate.add(this, &HeroPopup::updatePromoteButton);
    // Slot states decide whether the button equips, leads to the shop or promotes, so a change in
    // them redraws the button as a promotable change does.
    mediator->signal_inventorySlotActionAvailableUpdate.add(this, &HeroPopup::updatePromoteButton);
    mediator->signal_evolvableStatusUpdate.add(this, &HeroPopup::updateFragments);
    mediator->signal_fragmentCountUpdate.add(this, &HeroPopup::updateFragments);
    mediator->signal_experienceUpdate.add(this, &HeroPopup::updateExperience);
    mediator->signal_levelUp.add(this, &HeroPopup::updateExperience);
    // Unlike commitData, this lets the number animate, since the power of the hero on show has
    // changed.
    mediator->signal_powerUpdate.add(this, [this] { _showcase->power().setValue(hero().getPower()); });
    mediator->signal_statsUpdate.add(this,
                                     [this](const BattleStatList& gains) { _showcase->showGains(gains); });
    // Browsing changes the figure alone. The hero's own skin comes back with the next commitData,
    // which loads currentSkin().
    mediator->signal_skinBrowse.add(this, [this](const SkinDescription* skin) {
        _showcase->figure().loadHero(*hero().hero(), skin->id);
    });
}

// Redraws the whole window from the mediator's present state. It can run any number of times for
// the same hero.
void HeroPopup::commitData() {
    _showcase->figure().loadHero(*hero().hero(), hero().currentSkin());
    // No animation here: counting from one hero's power to another's would look like a gain.
    _showcase->power().setValueWithoutAnimation(hero().getPower());
    // One entry for each slot in the clip, null at first. The inventory is placed by slot number,
    // not by list order: an item with slot() 2 goes to the third button. Entries left null hide
    // their button, and a number beyond the clip's slots makes at() throw.
    std::vector<HeroInventorySlotValueObject*> slots(clip->inventory_slot.size());
    for (const auto& slot : mediator->inventoryList())
        slots.at(slot->slot()) = slot;
    for (size_t i = 0; i < slots.size(); ++i)
        clip->inventory_slot[i]->setData(slots[i]);

    updateName();
    updateSelection();
    updateTab();
    updatePromoteButton();
    updateFragments();
    updateExperience();
}

void HeroPopup::updateName() {
    clip->label_name->setText(hero().name());
    // The old badge goes before the early return below, so a hero without a colour doesn't keep
    // the badge of the one before. The exchange also leaves the field null in that case.
    if (const auto former = std::exchange(_colorBadge, nullptr))
        former->dispose();
    if (!hero().color())
        return;
    const HeroColor& color = *hero().color()->color;
    clip->ribbon_image->image()->setTextures(heroColorRibbon(color));
    clip->aura->image()->setColor(color.textColor);
    if ((_colorBadge = HeroColorNumberClip::create(&color, false)))
        clip->layout_name->addChild(_colorBadge->graphics());
}

void HeroPopup::updateTab() {
    Sprite& place = *clip->layout_tab_content->container();
    // The page is swapped only if another one is in place, so an update of the same tab leaves the
    // display tree alone. Removed pages live on in _pages and can be put back.
    if (selectedPage().graphics()->parent() != &place) {
        place.removeChildren();
        place.addChild(selectedPage().graphics());
    }
    selectedPage().update();
    // The selected page adds tutorial actions of its own, so they have to be collected again after
    // a switch.
    Tutorial::updateActionsFrom(this);
}

// Arrows show in the compact layout only, and not past the ends. With three heroes, index 0 shows
// the right arrow, index 1 both and index 2 the left.
void HeroPopup::updateSelection() {
    const int index = mediator->miniHeroListSelectedIndex();
    _miniList->showSelected(index);
    clip->leftArrow->graphics()->setVisible(_compact && index > 0);
    clip->rightArrow->graphics()->setVisible(_compact && index < _miniList->length() - 1);
}

// Moves to a neighbour in the order of the strip by the same action that a click on a portrait
// uses. If there is no entry at the new index, nothing happens.
void HeroPopup::step(int direction) {
    if (const auto* next =
            entryAt(mediator->miniHeroListDataProvider(), mediator->miniHeroListSelectedIndex() + direction))
        mediator->action_miniListSelectionUpdate(**next);
}

// The button has three labels in order of priority: equip what can be put on, go to the shop,
// promote.
void HeroPopup::updatePromoteButton() {
    const bool canEquip = !mediator->slotsToFill().empty();
    const bool canBuy = mediator->merchantSlotsAvailable();
    // A hero at the last colour still keeps the button while a slot can be filled or bought for.
    // Only when nothing of the three is left does max_rank take its place.
    const bool atTop = !(hero().color() && hero().color()->next) && !canBuy && !canEquip;
    clip->button_promote->setLabel(translate(canEquip ? "UI_DIALOG_HERO_BUTTON_EQUIP_ALL"
                                             : canBuy ? "UI_POPUP_SPECIAL_SHOP_SHORT_NAME"
                                                      : "UI_DIALOG_HERO_BUTTON_PROMOTE"));
    clip->button_promote->setGlow(mediator->watch().promotable() &&
                                  mediator->allowsGlow(HeroUpgradeType::EQUIPMENT));
    clip->button_promote->graphics()->setVisible(!atTop);
    clip->max_rank->setVisible(atTop);
    // The tutorial knows this button as equip or promote depending on the slots, so the actions
    // are registered anew.
    Tutorial::updateActionsFrom(this);
}

// The fragment bar and the evolve button take turns: once the hero can evolve, the bar and both
// its labels give way to the button.
void HeroPopup::updateFragments() {
    const int count = mediator->soulstoneCount();
    const int cost = mediator->soulstoneMaxCount();
    clip->setStarCount(hero().starCount());
    clip->progressbar_fragments->setRange(0, cost, count);
    // At the last star the cost is 0, so the plain count is written instead of a count out of 0.
    clip->tf_fragments->setText(mediator->soulstoneMax() ? numberToString(count)
                                                         : NumberUtils::countOf(count, cost));

    const bool evolvable = mediator->watch().evolvable();
    clip->tf_label_fragments->setVisible(!evolvable);
    clip->tf_fragments->setVisible(!evolvable);
    clip->progressbar_fragments->graphics()->setVisible(!evolvable);
    clip->button_evolve->graphics()->setVisible(evolvable);
    clip->button_evolve->setGlow(evolvable && mediator->allowsGlow(HeroUpgradeType::EVOLUTION));
}

void HeroPopup::updateExperience() {
    const int experience = hero().experience();
    const int next = mediator->xpNextLevel();
    // The bar covers the current level only, while the label gives totals. If the level starts at
    // 100, the next at 250 and the hero has 160, the bar stands at 60 of 150 and the label reads
    // 160 out of 250.
    clip->progressbar_xp->setRange(mediator->xpCurrentLevel(), next, experience);
    // At the last level there is no next one: the label reads the experience over 0.
    clip->tf_label_xp->setText(NumberUtils::countOf(experience, next));
    clip->tf_level->setText(toText(hero().levelNumber()));
}

void HeroPopup::onScreenResize() {
    // A resize can come before the clip exists; then only the base class handles it.
    if (clip) {
        const UiScreenArea& area = screenData().uiArea();
        // Dividing by the scale gives the height in the clip's own units. An area 640 high at
        // scale 0.8 offers 800, so full bounds of 850 don't fit and the compact layout is used.
        _compact = area.height / area.scale < clip->full_popup_bounds->graphics()->height();
        centerPopupBy((_compact ? clip->popup_bounds : clip->full_popup_bounds)->graphics());
        clip->minilist_layout_container->graphics()->setVisible(!_compact);
        // The arrows depend on _compact, so they are set again after it has changed.
        updateSelection();
    }
    AssetPopup::onScreenResize();
}

// Lists the buttons the tutorial may point at in the window's present state. Before the clip
// exists the list stays empty; updateTab and updatePromoteButton have it collected again later.
TutorialActionsHolder HeroPopup::registerTutorial(const TutorialTarget& target) {
    TutorialActionsHolder actions = TutorialActionsHolder::create(this);
    if (!clip)
        return actions;
    selectedPage().addTutorialActions(actions);
    // One button serves two tutorial steps. As long as a slot can be filled, a click equips, so it
    // must not be offered as the promotion step.
    const TutorialNode promotion = mediator->slotsToFill().empty() ? TutorialNavigator::ACTION_PROMOTE_HERO
                                                                   : TutorialNavigator::ACTION_EQUIP_HERO;
    actions.addButtonWithKey(promotion, clip->button_promote, hero().hero())
        .addButton(TutorialNavigator::HERO_USE_CONSUMABLE, clip->button_xp_plus)
        .addButton(TutorialNavigator::ACTION_EVOLVE_HERO, clip->button_evolve);

    const Mediator::Heroes& heroes = mediator->miniHeroListDataProvider();
    // Brings the portrait of the hero the tutorial asks for into view. This scrolls the strip and
    // doesn't select the hero.
    for (int i = 0; i < std::ssize(heroes); ++i)
        if (heroes[i]->unit() == target.unit())
            _miniList->scrollToDisplayIndex(i);

    HeroPopupInventoryItemRenderer* wanted = nullptr;
    for (const auto& slot : clip->inventory_slot)
        if (slot->data() && slot->data()->item() == target.gear())
            wanted = slot;
    if (wanted)
        actions.addButton(TutorialNavigator::HERO_SLOT, wanted);
    return actions.addCloseButton(clip->button_close);
}

// Also works for a popup closed before build: the showcase is null then and there are no pages.
void HeroPopup::dispose() {
    if (_showcase)
        _showcase->dispose();
    // Only the selected page goes with the clip.
    for (const Ref<HeroPopupTab>& page : _pages) {
        page->dispose();
        page->graphics()->removeFromParent(true);
    }
    // Ends the image lock begun in the constructor, whether or not the popup was ever activated.
    GameImageCacheLocker::instance().complete(this);
    AssetPopup::dispose();
}

} // namespace

Ref<PopupBase> createHeroPopup(HeroPopupMediator& mediator) {
    return make<HeroPopup>(&mediator);
}

} // namespace velmora
