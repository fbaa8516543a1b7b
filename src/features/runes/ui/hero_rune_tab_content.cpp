/*
 * Runs the page on which the player picks a rune, selects materials and enchants it, with the
 * costs and the hero's figure and power alongside. initialize creates the clip, subscribes to the
 * mediator's signals and then calls the handlers once by hand to fill the page; later changes
 * arrive as signals that redraw their own part. The chosen rune is kept by the mediator and asked
 * for at each redraw. onSelectionUpdated only stores the progress values, and advanceTime moves
 * the bars and the selector ring while the page is on the animation clock.
 */
#include "features/runes/ui/hero_rune_tab_content.h"

#include "base/formatters.h"
#include "base/strings.h"
#include "base/translate.h"
#include "clip/gui/gui_elements.h"
#include "controls/layout.h"
#include "display/tween.h"
#include "features/battles/ui/scene/hero_preview.h"
#include "features/heroes/model/player_hero_entry.h"
#include "features/heroes/ui/hero_widgets.h"
#include "features/runes/model/rune_description.h"
#include "features/runes/ui/hero_rune_popup_mediator.h"
#include "features/runes/ui/rune_views.h"
#include "game/assets/rsx_game_asset.h"
#include "game/data/data_storage.h"
#include "game/data/enum_storage.h"
#include "game/data/item_storages.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/ui/popups/popup_effects.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/tiles/cost_button.h"
#include "game/ui/tiles/item_icon.h"
#include "game/ui/widgets/clip_list.h"
#include "game/ui/widgets/touch_controllers.h"

#include <cmath>
#include <numbers>

namespace velmora {

using Translate::translate;

namespace {

// The angle between neighbouring slots in radians, a fifth of a full turn. A rune of tier 2 puts
// the ring at about 2.51.
constexpr double SLOT_ANGLE = 2 * std::numbers::pi / 5;
constexpr double DISABLED_ALPHA = 0.35;
constexpr double DIMMED_LIST_ALPHA = 0.3;
constexpr double FIGURE_SCALE = 0.5;

using Material = HeroRunePopupMediator::Material;

/// A gain of this page rises from the power icon and reads "+" whatever its sign, as enchants only raise
/// stats.
std::string enchantGainText(const BattleStatValueObject& gain) {
    return concat(gain.name(), " +", gain.value());
}

/// A material: its picture, how many are picked of how many owned, and a button to take one back. A tap
/// on the picture picks one more.
class RuneMaterialClip : public GuiClipNestedContainer {
public:
    Child<InventoryItemIcon> icon{this, "icon"};
    Child<ClipLabel> tf_amount{this, "tf_amount"};
    Child<ClipButton> button_minus{this, "button_minus"};
};

// One tile of the material list. Its clicks change only the data, and the tile redraws when the
// data signals a change, so the text follows the real amounts.
class ClipListItemSelectableInventoryItem : public ListItemRenderer<Material> {
public:
    explicit ClipListItemSelectableInventoryItem(RsxGameAsset* asset)
        : _clip(asset->create<RuneMaterialClip>("rune_material")) {
        _clip->icon->signal_click.add(this, [this] {
            // Two limits must agree before a unit is added: canIncrease speaks for the material
            // and canAdd for the rune. hasData comes first, as data() is read right after it.
            if (hasData() && data()->canIncrease() && canAdd())
                data()->increaseAmount();
        });
        _clip->button_minus->signal_click.add(this, [this] {
            if (hasData())
                data()->decreaseAmount();
        });
        addChild(_clip->graphics());
    }

    /// The list asks before each unit whether the rune can still take points.
    std::function<bool()> canAdd = [] { return true; };

private:
    void commitData() override {
        setName(concat("material_", data()->item()->id));
        data()->signal_selectedAmountChanged.add(this, [this] { refresh(); });
        data()->signal_ownedAmountChanged.add(this, &ClipListItemSelectableInventoryItem::refresh);
        _clip->icon->setItemDescription(*data()->item());
        refresh();
    }

    // Undoes both subscriptions of commitData. Without this, a tile given another item would still
    // refresh on changes of the old one.
    void releaseData() override {
        data()->signal_selectedAmountChanged.removeAll(this);
        data()->signal_ownedAmountChanged.removeAll(this);
    }

    void refresh() {
        const HeroRunePopupInventoryItemValueObject& material = *data();
        _clip->tf_amount->setText(NumberUtils::countOf(material.selectedAmount(), material.ownedAmount()));
        // A veteran's stock runs to ten digits, past the tile's width.
        _clip->tf_amount->adjustSizeToFitWidth();
        _clip->button_minus->graphics()->setVisible(material.canDecrease());
        // Greyed by the owned amount alone; the selected amount plays no part.
        _clip->icon->applyFilterDisabled(material.ownedAmount() == 0);
    }

    Ref<RuneMaterialClip> _clip;
};

} // namespace

/// The clip of the symbols page, "hero_rune_tab_clip".
class HeroRuneTabClip : public GuiClipNestedContainer {
public:
    Children<RuneItemClip> rune{this, "rune"};
    Child<ClipSprite> selector{this, "selector"};
    Child<GuiClipLayoutContainer> rune_icon{this, "rune_icon"};
    Child<HeroRuneProgressClip> progress{this, "progress"};
    Child<SpecialClipLabel> tf_level_label{this, "tf_level_label", make<SpecialClipLabel>(true)};
    Child<SpecialClipLabel> tf_progress{this, "tf_progress", make<SpecialClipLabel>(true)};
    Child<SpecialClipLabel> tf_stat{this, "tf_stat", make<SpecialClipLabel>(true)};
    Child<ClipSprite> stat_glow{this, "stat_glow"};
    Child<GuiClipScale3Image> stat_glow_line{this, "stat_glow_line"};
    Child<ClipLabel> tf_locked{this, "tf_locked"};
    Child<GuiClipLayoutContainer> hero_position{this, "hero_position"};
    Child<ClipSprite> icon_power{this, "icon_power"};
    Child<ClipLabel> tf_power_label{this, "tf_power_label"};
    Child<ClipLabel> tf_power_value{this, "tf_power_value"};
    Child<ClipLabel> tf_items_label{this, "tf_items_label"};
    Child<ListClip> inventory_item_list{this, "inventory_item_list"};
    Child<ClipLabel> tf_label_no_runes{this, "tf_label_no_runes"};
    Child<ClipButtonLabeled> button_go{this, "button_go"};
    Child<ClipButtonLabeled> button_enchant{this, "button_enchant"};
    Child<CostPanel> cost_enchant{this, "cost_enchant"};
    Child<ClipButtonLabeled> button_enchant_gem{this, "button_enchant_gem"};
    Child<ClipLabel> tf_label_enchant_gem{this, "tf_label_enchant_gem"};
    Child<CostPanel> cost_gem{this, "cost_gem"};
    Child<GuiAnimation> animation_enchant{this, "animation_enchant"};
    Child<ClipButton> leftArrow{this, "leftArrow"};
    Child<ClipButton> rightArrow{this, "rightArrow"};
    Child<GuiClipLayoutContainer> minilist_layout_container{this, "minilist_layout_container"};
    Child<ClipButton> miniList_leftArrow{this, "miniList_leftArrow"};
    Child<ClipButton> miniList_rightArrow{this, "miniList_rightArrow"};

    /// The chosen rune's large icon, and its progress dimmed while the slot is locked.
    void setRune(PlayerHeroRuneValueObject* slot) {
        // Half the side of an 80 by 80 icon. Moving the icon back by it on both axes centres the
        // picture on the container's origin.
        constexpr double HALF_ICON = 40;
        // The old icon goes first in every case, so a null slot or a slot without a type leaves
        // the place empty.
        rune_icon->container()->removeChildren(true);
        if (slot && slot->type()) {
            const Ref<Sprite> icon = createIconSprite(*slot->type());
            icon->setPosition(-HALF_ICON, -HALF_ICON);
            rune_icon->container()->addChild(icon);
        }
        progress->graphics()->setAlpha(slot && !slot->locked() ? 1 : 0.4);
    }
};

// Only the mediator exists after construction. Until initialize makes the clip, advanceTime,
// onSelectionUpdated and updateActionBlock return at once.
HeroRuneTabContent::HeroRuneTabContent(const HeroDescription* hero, PopupStashEventParams source)
    : ForgeHeroPage(make<HeroRunePopupMediator>(GameModel::player(), hero)), _source(std::move(source)) {}

void HeroRuneTabContent::initialize(RsxGameAsset& asset, bool showHeroList) {
    _clip = asset.create<HeroRuneTabClip>("hero_rune_tab_clip");
    addChild(_clip->graphics());
    _showcase = make<UnitShowcase>(*_clip->hero_position->container(), _clip->tf_power_value, *this,
                                   UnitShowcase::Gains{_clip->icon_power->graphics(), -30, enchantGainText});
    _showcase->figure().setScale(FIGURE_SCALE * 2);
    _clip->tf_power_label->setText(translate("UI_COMMON_HERO_POWER_COLON"));
    _gemHover = make<TouchHoverContoller>(_clip->button_enchant_gem->graphics());
    // Hovering changes both the progress on show and whether the materials can be touched.
    // onSelectionUpdated does not call updateActionBlock, so both are needed here.
    _gemHover->signal_hoverChanger.add(this, [this] {
        onSelectionUpdated();
        updateActionBlock();
    });

    followMediator();
    buildMaterials(asset);
    addHeroSwitch(*_clip, showHeroList);
    initializeEnchanting();

    // Fills the page from the mediator's present state. onHeroUpdated takes the figure and the
    // power from the mediator and not from its argument, so null still shows the current hero.
    // onSelectionUpdated comes last because it replaces the plain level number set by
    // onRuneUpdated with the full level text.
    onHeroUpdated(nullptr);
    onRunesUpdated();
    onRuneUpdated();
    onSelectionUpdated();
    _clip->animation_enchant->graphics()->setVisible(false);
    _clip->animation_enchant->stop();
    // Joined at the end, when the clip, the mediator's values and the first progress are all in
    // place for advanceTime.
    animationClock().join(this);
}

// Slot updates come from the nested rune mediator, while the other signals belong to the page's
// own mediator.
void HeroRuneTabContent::followMediator() {
    HeroRunePopupMediator& mediator = *_mediator;
    mediator.signal_heroUpdated.add(this, &HeroRuneTabContent::onHeroUpdated);
    mediator.runeMediator().signal_updated.add(this, &HeroRuneTabContent::onRunesUpdated);
    mediator.signal_runeUpdated.add(this, &HeroRuneTabContent::onRuneUpdated);
    mediator.signal_selectionUpdated.add(this, &HeroRuneTabContent::onSelectionUpdated);
    mediator.signal_runeEnchanted.add(this, &HeroRuneTabContent::onRuneEnchanted);
    mediator.signal_statsUpdated.add(this,
                                     [this](const BattleStatList& gains) { _showcase->showGains(gains); });
}

/// The items that enchant, which take no more once the rune's level is full.
void HeroRuneTabContent::buildMaterials(RsxGameAsset& asset) {
    List& materials = *_clip->inventory_item_list->list;
    materials.setLayout(Layout::tiledRows(8));
    // The factory is kept by the list after initialize returns, so it holds its own reference to
    // the asset rather than the parameter.
    materials.setItemRendererFactory([this, asset = Ref<RsxGameAsset>(&asset)]() -> Ref<ItemRenderer> {
        auto renderer = make<ClipListItemSelectableInventoryItem>(asset.get());
        // Asked at each tap and not once at creation, so the answer fits the rune chosen at that
        // moment. At a full rune the tap does nothing.
        renderer->canAdd = [this] { return _mediator->enchantProgress().canIncrease(); };
        return renderer;
    });
    materials.setItems(_mediator->inventoryItemListDataProvider());
}

/// The rune slots, which choose the rune to enchant, and the ways to enchant it.
void HeroRuneTabContent::initializeEnchanting() {
    HeroRunePopupMediator& mediator = *_mediator;
    // The click carries the slot's rune straight to the mediator, and the page keeps no copy of
    // the choice.
    for (RuneItemClip* slot : _clip->rune)
        slot->signal_select.add(&mediator, &HeroRunePopupMediator::action_selectRune);
    _clip->tf_label_no_runes->setText(translate("UI_DIALOG_RUNES_NO_RUNES"));
    _clip->tf_label_enchant_gem->setText(translate("UI_DIALOG_HERO_RUNE_ENCHANT_GEM"));
    _clip->button_go->initialize(translate("UI_DIALOG_HERO_RUNE_TO_REWARDS"),
                                 {&mediator, &HeroRunePopupMediator::action_toActivityRewards});
    // A way to enchant that cannot act fades, with its cost, instead of greying.
    for (ClipButton* button : {_clip->button_enchant.get(), _clip->button_enchant_gem.get()})
        button->keepColoursWhenDisabled();
    _clip->button_enchant->initialize(translate("UI_DIALOG_HERO_RUNE_ENCHANT"),
                                      {&mediator, &HeroRunePopupMediator::action_enchant});
    _clip->button_enchant_gem->initialize(translate("UI_DIALOG_HERO_RUNE_ENCHANT_LEVEL"),
                                          {&mediator, &HeroRunePopupMediator::action_enchantStarmoney});
}

std::string HeroRuneTabContent::header() const {
    return translate("UI_DIALOG_RUNES_NAME");
}

void HeroRuneTabContent::show(ITabData&) {
    animationClock().join(this);
}

// Off the clock, advanceTime no longer runs for this page. The bars and the ring stand still and
// carry on from their last values when show joins again.
void HeroRuneTabContent::hide() {
    animationClock().leave(this);
}

// Leaves the clock first, because advanceTime reads the mediator that is disposed at the end. The
// hover controller and the showcase are tested, as they are null if initialize never ran.
void HeroRuneTabContent::destroy() {
    animationClock().leave(this);
    if (_gemHover)
        _gemHover->dispose();
    if (_showcase)
        _showcase->dispose();
    disposeHeroSwitch();
    heroChange.clear();
    _mediator->close();
    _mediator->dispose();
}

void HeroRuneTabContent::advanceTime(double seconds) {
    if (!_clip)
        return;
    // Halves the gap to the projected value on each tick, so a move from 0 to 1 goes 0.5, 0.75,
    // 0.875 and so on. At the seventh tick the gap is about 0.008, under the 0.01 limit, and the
    // value snaps to its target instead of creeping towards it. The current progress is not eased
    // and jumps at once.
    _smoothedProgress = (_smoothedProgress + _projectedProgress) / 2;
    if (std::abs(_smoothedProgress - _projectedProgress) < 0.01)
        _smoothedProgress = _projectedProgress;
    _clip->progress->setValues(_currentProgress, _smoothedProgress);

    // The ring fades out, jumps to the chosen slot and fades in again.
    DisplayObject& ring = *_clip->selector->graphics();
    const PlayerHeroRuneValueObject* rune = _mediator->rune();
    const double target = rune ? rune->tier() * SLOT_ANGLE : 0;
    const double turn = 2 * std::numbers::pi;
    // The distance between ring and target within one turn, so rotations a whole turn apart count
    // as equal. Rounding can leave such a pair just under a full turn instead of near zero, which
    // is why the next test looks at both ends.
    const double apart = std::fmod(std::abs(std::fmod(ring.rotation() - target, turn)), turn);
    if (apart > 1e-6 && turn - apart > 1e-6) {
        // A full fade out takes about 0.11 seconds: at 60 ticks a second the ring loses 0.15 each
        // time and reaches zero on the seventh. The rotation changes only then, so the jump is not
        // seen. A target that changes during the fade is simply picked up at that point.
        const double alpha = ring.alpha() - 9 * seconds;
        if (alpha <= 0)
            ring.setRotation(target);
        ring.setAlpha(std::max(0.0, alpha));
    } else {
        // Fading in is slower, 0.2 seconds from nothing to full, and stops at 1.
        ring.setAlpha(std::min(1.0, ring.alpha() + 5 * seconds));
    }
}

void HeroRuneTabContent::onHeroUpdated(const HeroDescription* hero) {
    PlayerHeroEntry& entry = _mediator->hero();
    _showcase->figure().loadHero(*entry.hero(), entry.currentSkin());
    // Another hero's power is not a gain, so it is set without animation, unlike the setValue in
    // onRuneEnchanted.
    _showcase->power().setValueWithoutAnimation(entry.getPower());
    heroPicked(hero);
}

void HeroRuneTabContent::onRunesUpdated() {
    const auto& runes = _mediator->runeMediator().runes();
    // Stops at the shorter of the two lists, so a missing rune leaves its view as it was.
    for (size_t slot = 0; slot < _clip->rune.size() && slot < runes.size(); ++slot)
        _clip->rune[slot]->setData(runes[slot]);
    // The chosen rune may be among those changed, so its level, lock, costs and buttons are
    // redrawn too.
    onSelectionUpdated();
    updateActionBlock();
}

// Draws the icon, level, stat and material list of the chosen rune. The bars, the costs and the
// enchant buttons are left to onSelectionUpdated.
void HeroRuneTabContent::onRuneUpdated() {
    PlayerHeroRuneValueObject* rune = _mediator->rune();
    _clip->setRune(rune);
    _clip->tf_level_label->setText(toText(_mediator->enchantProgress().level()));
    showStat(_mediator->enchantProgress());
    updateActionBlock();
}

void HeroRuneTabContent::showStat(const HeroRuneEnchantProgress& progress) {
    _clip->tf_stat->setText(progress.statString());
    // Fitted to the whole field each time: fitted to its text, the label would cut a longer one, such as
    // the same stat with its gain.
    _clip->tf_stat->adjustSizeToFitWidth(_clip->tf_stat->assetWidth());
}

bool HeroRuneTabContent::gemHovered() const {
    return _gemHover && _gemHover->hover();
}

void HeroRuneTabContent::onSelectionUpdated() {
    if (!_clip || !_mediator->rune())
        return;
    showCosts();
    const PlayerHeroRuneValueObject& rune = *_mediator->rune();
    // Under the pointer, the gem button swaps the shown stat, level and bars to what gems would
    // bring. Only the display is swapped, and the selected materials stay as they are.
    const HeroRuneEnchantProgress& shown =
        gemHovered() ? _mediator->getGemProgress() : _mediator->enchantProgress();
    showStat(shown);
    _clip->tf_level_label->setVisible(!rune.locked());
    _clip->tf_progress->setVisible(!rune.locked());
    _clip->tf_locked->setVisible(rune.locked());
    if (rune.locked()) {
        _clip->tf_locked->setText(
            Translate::translateArgs("UI_DIALOG_HERO_RUNE_UNLOCK_TIER", rune.color()->fullName()));
    } else {
        _clip->tf_level_label->setText(shown.levelString());
        _clip->tf_progress->setText(shown.enchantPointsString());
    }
    // Both values are counted in levels and only stored here; advanceTime draws them. The smoothed
    // value is not reset, so the projected bar glides from wherever it stood.
    _currentProgress = shown.currentLevelProgressValue();
    _projectedProgress = shown.nextLevelProgressValue();

    // The buttons are judged by the enchant with materials, even while the gem preview is shown.
    // Enchanting needs some selected points and no hover over the gem button. Hover is left out of
    // canBuy, or the gem button would switch itself off under the pointer. Neither condition looks
    // at the player's money, which showCosts only marks on the price.
    const HeroRuneEnchantProgress& progress = _mediator->enchantProgress();
    const bool canEnchant = progress.selectedValue() > 0 && !gemHovered();
    const bool canBuy = progress.canIncreaseLevel() && !rune.locked();
    _clip->button_enchant->setEnabled(canEnchant);
    _clip->button_enchant->graphics()->setAlpha(canEnchant ? 1 : DISABLED_ALPHA);
    _clip->cost_enchant->graphics()->setAlpha(canEnchant ? 1 : DISABLED_ALPHA);
    _clip->button_enchant_gem->setEnabled(canBuy);
    _clip->button_enchant_gem->graphics()->setAlpha(canBuy ? 1 : DISABLED_ALPHA);
    _clip->cost_gem->graphics()->setAlpha(canBuy ? 1 : DISABLED_ALPHA);
}

// Gold is the price of the selected materials and gems the price of the gem enchant. Both are
// shown at all times, whichever the pointer is over. Having exactly the price counts as
// affordable.
void HeroRuneTabContent::showCosts() {
    const HeroRuneEnchantProgress& progress = _mediator->enchantProgress();
    const int gems = _mediator->getGemProgress().gemCost();
    const Player& player = GameModel::player();
    _clip->cost_enchant->setCostData(make<InventoryItem>(DataStorage::pseudo().COIN, progress.goldCost()));
    _clip->cost_enchant->showAffordable(player.gold() >= progress.goldCost());
    _clip->cost_gem->setCostData(make<InventoryItem>(DataStorage::pseudo().STARMONEY, gems));
    _clip->cost_gem->showAffordable(player.starmoney() >= gems);
}

void HeroRuneTabContent::updateActionBlock() {
    const PlayerHeroRuneValueObject* rune = _mediator->rune();
    if (!_clip || !rune)
        return;
    const bool atMax = rune->level() >= rune->maxLevel();
    // levelCap is the limit for now and maxLevel the final one. A rune at level 20 with a cap of
    // 20 and a maximum of 50 is capped but not at its maximum.
    const bool capped = rune->level() >= rune->levelCap();
    // A closed list stays in sight but is dimmed and takes no touch. Hovering over the gem button
    // closes it as well, since the preview then on show does not come from the materials.
    const bool closed = rune->locked() || capped || atMax || gemHovered();
    _clip->tf_items_label->graphics()->setAlpha(rune->locked() ? 0.5 : 1);
    DisplayObject& list = *_clip->inventory_item_list->graphics();
    list.setTouchable(!closed);
    list.setAlpha(closed ? DIMMED_LIST_ALPHA : 1);
    // With no items at all, a label and a button towards rewards take the place of the list.
    const bool none = _mediator->noItems();
    _clip->tf_label_no_runes->setVisible(none);
    _clip->button_go->graphics()->setVisible(none);
    list.setVisible(!none);
    // The maximum is tested before the cap because a rune can be at both, and the capped text
    // would then name a hero level for a rune that cannot grow. A locked slot gets the plain text
    // even when capped.
    if (atMax)
        _clip->tf_items_label->setText(translate("UI_DIALOG_RUNES_LEVEL_MAX_ITEMS"));
    else if (capped && !rune->locked())
        _clip->tf_items_label->setText(
            Translate::translateArgs("UI_DIALOG_RUNES_LEVEL_CAPED_ITEMS", rune->nextHeroLevel()));
    else
        _clip->tf_items_label->setText(translate("UI_DIALOG_RUNES_ITEMS"));
}

void HeroRuneTabContent::onRuneEnchanted() {
    _showcase->figure().preview().win();
    _showcase->power().setValue(_mediator->hero().getPower());
    GuiAnimation& flash = *_clip->animation_enchant;
    // playOnceAndHide leaves the flash hidden, so it has to be made visible again for every
    // enchant.
    flash.graphics()->setVisible(true);
    flash.playOnceAndHide();
    DisplayObject& icon = *_clip->rune_icon->graphics();
    // Tweens left from a quick earlier enchant are dropped first, or they would pull at the same
    // scale as the new ones.
    animationClock().removeTweens(&icon);
    tween(&icon, 0.15, Ease::OutQuad)->scaleTo(1.2);
    // Waits for the growth to end: up to 1.2 by 0.15 seconds, then back to 1 by 0.55.
    tween(&icon, 0.4, Ease::InQuad)->scaleTo(1)->delay(0.15);
}

} // namespace velmora
