/*
 * Runs the window that feeds experience potions to heroes. The mediator keeps the potion kinds
 * sorted by size, the selected index into them and the hero rows; the popup and its rows draw that
 * state and pass clicks back. A use button on a row leads to feed, which sends one command per
 * kind used. Changes of stock come back through the counter proxies to onAmountChange, which
 * corrects the selection first and then signals the tiles and buttons to redraw, while each row
 * follows the experience and level of its own hero.
 */
#include "features/heroes/ui/potion_popup.h"

#include "base/formatters.h"
#include "clip/gui/gui_animation.h"
#include "controls/layout.h"
#include "features/heroes/model/commands.h"
#include "features/heroes/model/hero_list_value_object.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/model/potion_plan.h"
#include "game/assets/popup_theme.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/enum_storage.h"
#include "game/data/item_storages.h"
#include "game/data/level_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/player/player_inventory.h"
#include "game/server/command_manager.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/popup.h"
#include "game/ui/tiles/hero_portrait.h"
#include "game/ui/tiles/item_icon.h"
#include "game/ui/widgets/clip_progress_bar.h"
#include "game/ui/widgets/scrolled_list.h"

#include <algorithm>

namespace velmora {

using NumberUtils::numberToString;
using Translate::translate;
using Translate::translateArgs;

// tf_max and tf_next_level never show together: the first is for a hero at maximum experience, the
// second for one that is held at the team's level cap but can still take experience.
class HeroListDialogConsumableItemClip : public GuiClipNestedContainer {
public:
    Child<GuiClipScale9Image> bg_selected{this, "bg_selected"};
    Child<HeroPortrait> portrait{this, "portrait"};
    Child<ClipLabel> tf_hero_name{this, "tf_hero_name"};
    Child<ClipLabel> tf_hero_lvl{this, "tf_hero_lvl"};
    Child<ClipProgressBar> xp_progressbar{this, "xp_progressbar"};
    Child<ClipLabel> tf_xp{this, "tf_xp"};
    Child<ClipLabel> tf_max{this, "tf_max"};
    Child<ClipLabel> tf_next_level{this, "tf_next_level"};
    Child<ClipButtonLabeled> button_use{this, "button_use"};
    Child<ClipButtonLabeled> button_level{this, "button_level"};
    Child<GuiAnimation> flash{this, "flash"};
};

Ref<HeroListDialogConsumableItemClip> create_dialog_hero_list_consumable_item() {
    return popupTheme().create<HeroListDialogConsumableItemClip>("dialog_hero_use_consumable_item");
}

namespace {

using Mediator = HeroUseConsumablePopupMediator;
using Hero = Ref<PlayerHeroListValueObject>;

const ConsumableDescription* potionOf(const InventoryItemCountProxy& kind) {
    return kind.item()->as<ConsumableDescription>();
}

class PotionTileClip : public InventoryItemIcon {
public:
    Child<GuiClipScale9Image> glow_select{this, "glow_select"};
    Child<InventoryItemCounterClip> item_counter{this, "item_counter"};
};

// A row reads the selection from the shared mediator and the hero from its own data, so its
// listeners fall into two groups: those on the mediator are added once in initialize, those on the
// hero come and go with the data in commitData and releaseData.
class PotionHeroRow : public ListItemRenderer<Hero>, public ITutorialActionProvider {
public:
    explicit PotionHeroRow(Mediator* mediator)
        : _mediator(mediator), _clip(create_dialog_hero_list_consumable_item()) {}

    TutorialActionsHolder registerTutorial(const TutorialTarget&) override {
        TutorialActionsHolder actions = TutorialActionsHolder::create(this);
        if (hasData() && !data()->isMaxExperience())
            actions.addButtonWithKey(TutorialNavigator::ACTION_HERO_USE_CONSUMABLE, _clip->button_level,
                                     data()->hero());
        return actions;
    }

private:
    void initialize() override {
        _clip->button_use->initialize(translate("UI_DIALOG_HERO_POTION_USE"),
                                      {this, [this] { _mediator->action_useItem(data()); }});
        _clip->button_level->initialize(translate("UI_DIALOG_HERO_POTION_ONE_LEVEL"),
                                        {this, [this] { _mediator->action_oneLevel(data()); }});
        _clip->tf_max->setText(translate("UI_DIALOG_HERO_POTION_AT_CAP"));
        _clip->flash->graphics()->setTouchable(false);
        _clip->flash->gotoAndStop(0);
        addChild(_clip->graphics());
        const DisplayObject& card = *_clip->bg_selected->graphics();
        setSize(card.width(), card.height());
        _mediator->property_hasConsumable().onValue(this, [this](bool) { updateButtons(); });
        _mediator->signal_consumeableChanged.add(this, &PotionHeroRow::updateButtons);
        _mediator->signal_itemAmountUpdate.add(this, &PotionHeroRow::updateButtons);
    }

    /// A kind that has run out cannot be used one at a time, though "+1 level" still draws on the others.
    void updateButtons() {
        const bool owned = _mediator->property_hasConsumable().value();
        const InventoryItemCountProxy* selected = _mediator->selected();
        _clip->button_use->setEnabled(owned && selected && selected->amount() > 0);
        _clip->button_level->setEnabled(owned);
    }

    void commitData() override {
        PlayerHeroListValueObject& hero = *data();
        hero.signal_updateExp.add(this, &PotionHeroRow::updateExperience);
        hero.signal_updateLevel.add(this, &PotionHeroRow::onLevelUp);
        _clip->graphics()->setName(concat("hero_", hero.id()));
        _clip->bg_selected->graphics()->setVisible(hero.hero() == _mediator->preselectedHero());
        _clip->portrait->setData(data());
        _clip->tf_hero_name->setText(hero.name());
        updateExperience();
        Tutorial::addActionsFrom(this);
    }

    // Undoes the two subscriptions of commitData. Left in place, a hero that the row no longer
    // shows would still trigger redraws and level flashes here.
    void releaseData() override {
        data()->signal_updateExp.removeAll(this);
        data()->signal_updateLevel.removeAll(this);
    }

    void updateExperience() {
        const PlayerHeroListValueObject& hero = *data();
        const bool capped = hero.isMaxExperience();
        // With a level starting at 100, the next at 300 and 150 in total, the label gets 150 and
        // 300 while the bar runs from 100 to 300 and stands a quarter full. A hero at maximum
        // experience gets a range of 0 to 1 with the value 1, so its bar is full whatever the
        // thresholds are.
        const int levelStart = hero.playerEntry()->level()->exp;
        _clip->tf_hero_lvl->setText(translateArgs("UI_COMMON_LEVEL", hero.level()));
        // The experience reads as in the hero window: the total over the next level's threshold, while the
        // bar shows the way through the current level.
        _clip->tf_xp->setText(NumberUtils::countOf(hero.exp(), hero.expNextLvl()));
        _clip->xp_progressbar->setMinValue(capped ? 0 : levelStart);
        _clip->xp_progressbar->setMaxValue(capped ? 1 : hero.expNextLvl());
        _clip->xp_progressbar->setValue(capped ? 1 : hero.exp());
        _clip->tf_max->setVisible(capped);
        _clip->button_use->graphics()->setVisible(!capped);
        // At the team's hero level cap no potion brings a level, only experience up to the cap, which waits
        // there for the team level that lifts it: the row says which, in the place of "+1 level".
        const bool atLevelCap = hero.level() >= _mediator->maxLevel();
        _clip->button_level->graphics()->setVisible(!capped && !atLevelCap);
        // Zero covers both a hero below the cap and a cap that no later team level raises; either
        // way the label stays hidden.
        const int lifting = atLevelCap ? _mediator->teamLevelLifting(hero.level()) : 0;
        _clip->tf_next_level->setVisible(!capped && lifting > 0);
        if (lifting > 0)
            _clip->tf_next_level->setText(translateArgs("UI_DIALOG_HERO_POTION_NEXT_LEVEL_AT", lifting));
    }

    void onLevelUp() {
        updateExperience();
        _clip->portrait->update_level();
        _clip->flash->playOnce();
    }

    Ref<Mediator> _mediator;
    Ref<HeroListDialogConsumableItemClip> _clip;
};

class HeroUseConsumablePopupClip : public PopupClipBase {
public:
    Child<ClipLayout> layout_potions{this, "layout_potions", ClipLayout::horizontalMiddleLeft(0)};
    Child<SpecialClipLabel> tf_potion_name{this, "tf_potion_name"};
    Child<ClipLabel> tf_potion_details{this, "tf_potion_details"};
    Child<ClipLabel> tf_max_level{this, "tf_max_level"};
    Child<ClipButtonLabeled> button_missions{this, "button_missions"};
    Child<ClipButtonLabeled> button_shop{this, "button_shop"};
    Child<GameScrolledListClip> heroes{this, "heroes"};
};

class HeroUseConsumablePopup : public AssetPopup<HeroUseConsumablePopupClip, Mediator>,
                               public IEscClosable,
                               public ITutorialNodePresenter,
                               public ITutorialActionProvider {
public:
    explicit HeroUseConsumablePopup(Mediator* owner)
        : AssetPopup(owner, "dialog_hero_use_consumable.rsx", "dialog_hero_use_consumable", "hero_add_exp") {}

    TutorialNode tutorialNode() const override { return TutorialNavigator::HERO_USE_CONSUMABLE; }

    TutorialActionsHolder registerTutorial(const TutorialTarget& target) override {
        if (target.unit())
            scrollTo(target.unit());
        return TutorialActionsHolder::create(this).addCloseButton(clip->button_close);
    }

private:
    void build() override {
        clip->setTitle(translate("UI_DIALOG_HERO_POTION_TITLE"));
        clip->button_missions->initialize(translate("UI_DIALOG_HERO_POTION_TO_MISSIONS"),
                                          {mediator, &Mediator::action_toMissions});
        clip->button_shop->initialize(translate("UI_DIALOG_HERO_POTION_TO_SHOP"),
                                      {mediator, &Mediator::action_toShop});
        clip->tf_max_level->setText(translateArgs("UI_DIALOG_HERO_POTION_MAX_LEVEL", mediator->maxLevel()));

        // The tile index is also the index into consumables and the value that action_select
        // takes; updatePotions relies on the same match. The click handler captures it by value
        // because the loop variable is gone by the time of a click.
        for (int tier = 0; tier < std::ssize(mediator->consumables()); ++tier) {
            const auto tile = _tiles.emplace_back(asset()->create<PotionTileClip>("potion_tile"));
            tile->graphics()->setName("potion");
            tile->setItemProxy(*mediator->consumables()[tier]);
            tile->signal_click.add(this, [this, tier] { mediator->action_select(tier); });
            clip->layout_potions->addChild(tile->graphics());
        }

        List& list = *clip->heroes->list;
        list.setLayout(Layout::tiledRows(8).padded(6));
        list.setItemRenderer<PotionHeroRow>(mediator.get());
        list.setItems(mediator->heroes());
        scrollTo(mediator->preselectedHero());

        mediator->signal_consumeableChanged.add(this, &HeroUseConsumablePopup::updatePotions);
        mediator->signal_itemAmountUpdate.add(this, &HeroUseConsumablePopup::updatePotions);
        // The mediator made its first selection in its constructor, before this window could
        // listen, so the first drawing is asked for directly.
        updatePotions();
    }

    // Rows are matched by the address of the unit's description. A hero outside the list leaves
    // the scroll position as it is.
    void scrollTo(const UnitDescription* hero) {
        const auto& heroes = mediator->heroes();
        const auto found = std::ranges::find(heroes, hero, [](const Hero& row) { return row->unit(); });
        if (found != heroes.end())
            clip->heroes->list->scrollToDisplayIndex(static_cast<int>(found - heroes.begin()));
    }

    void updatePotions() {
        const bool owned = mediator->property_hasConsumable().value();
        // The mediator keeps its last selection after the potions run out. Treating it as null
        // here puts out the glow on every tile and leads to the early return below.
        const InventoryItemCountProxy* selected = owned ? mediator->selected() : nullptr;
        for (size_t tier = 0; tier < _tiles.size(); ++tier) {
            const InventoryItemCountProxy& kind = *mediator->consumables()[tier];
            _tiles[tier]->glow_select->graphics()->setVisible(&kind == selected);
            _tiles[tier]->item_counter->setText(numberToString(kind.amount()));
            _tiles[tier]->applyFilterDisabled(kind.amount() == 0);
        }
        clip->button_missions->graphics()->setVisible(!owned);
        clip->button_shop->graphics()->setVisible(!owned);
        clip->tf_potion_details->setVisible(owned);
        clip->tf_max_level->setVisible(owned);
        if (!selected)
            return clip->tf_potion_name->setText(translate("UI_DIALOG_HERO_POTION_NONE"));

        const ConsumableDescription& potion = *potionOf(*selected);
        clip->tf_potion_name->setText(ColorUtils::colored(potion.name(), nameColor(potion)));
        clip->tf_potion_details->setText(translateArgs("UI_DIALOG_HERO_POTION_DETAILS",
                                                       NumberUtils::numberToString(potion.rewardAmount),
                                                       NumberUtils::numberToString(selected->amount())));
    }

    // The potion's colour is matched by ident to a hero colour to get a text colour; a potion
    // without a colour, or with one that has no match, falls back to beige.
    static uint32_t nameColor(const ConsumableDescription& potion) {
        const HeroColor* grade =
            potion.color ? DataStorage::enums().getByIdent_HeroColor(potion.color->ident) : nullptr;
        return grade ? grade->textColor : ColorUtils::DEFAULT_BEIGE;
    }

    std::vector<Ref<PotionTileClip>> _tiles;
};

} // namespace

// The kinds have to be listed before a selection is tried, because a selection is an index into
// them. An item that is null or is no listed potion falls back to the smallest owned kind; with
// nothing owned, _selected stays -1.
HeroUseConsumablePopupMediator::HeroUseConsumablePopupMediator(PlayerHeroEntry* hero, InventoryItem* item)
    : _preselectedHero(hero ? hero->hero() : nullptr) {
    auto potions =
        DataStorage::consumable().getItemsByType(ConsumableDescription::REWARD_TYPE_HERO_EXPERIENCE);
    // This order gives the indices their meaning: selectAvailableConsumable takes the first owned
    // kind as the smallest, and action_oneLevel takes a prefix as the kinds up to a size.
    std::ranges::stable_sort(potions, {}, &ConsumableDescription::rewardAmount);
    for (const ConsumableDescription* potion : potions) {
        _consumables.push_back(player.inventory->getItemCounterProxy(potion));
        _consumables.back()->signal_update.add(this, &Mediator::onAmountChange);
    }
    if (!item || !trySelectConsumable(*item))
        selectAvailableConsumable();
    listHeroes();
}

// The result tells whether the item is a listed potion, not whether that very kind got selected:
// one with none left yields true with another kind selected, or with the selection unchanged if
// nothing is owned.
bool HeroUseConsumablePopupMediator::trySelectConsumable(const InventoryItem& item) {
    const auto kind =
        std::ranges::find(_consumables, item.item(), [](const auto& proxy) { return proxy->item(); });
    if (kind == _consumables.end())
        return false;
    if ((*kind)->amount() <= 0)
        return selectAvailableConsumable(), true;
    // Set before the selection, because listeners to the selection signal read this property.
    _property_hasConsumable.setValue(true);
    action_select(static_cast<int>(kind - _consumables.begin()));
    return true;
}

// Sorts heroes under the cap first, the most experienced leading, then heroes at the cap with the
// least experienced leading; ties go to the higher sort power. Under the cap, 900 experience
// becomes -900 and precedes -400; at the cap, 5000 precedes 7000. The rows are built once from
// this order, so feeding a hero does not move its row.
void HeroUseConsumablePopupMediator::listHeroes() {
    const auto rank = [cap = maxLevel()](const Ref<PlayerHeroEntry>& hero) {
        const bool capped = hero->levelNumber() >= cap;
        return std::tuple(capped, capped ? hero->experience() : -hero->experience(), -hero->getSortPower());
    };
    PlayerHeroList owned = player.heroes->getList();
    std::ranges::stable_sort(owned, {}, rank);
    for (const Ref<PlayerHeroEntry>& hero : owned)
        _heroes.push_back(make<PlayerHeroListValueObject>(hero->hero(), player));
}

Ref<PopupBase> HeroUseConsumablePopupMediator::createPopup() {
    return make<HeroUseConsumablePopup>(this);
}

void HeroUseConsumablePopupMediator::dispose() {
    for (const auto& kind : _consumables)
        kind->dispose();
    for (const Hero& hero : _heroes)
        hero->dispose();
    PopupMediator::dispose();
}

int HeroUseConsumablePopupMediator::maxLevel() const {
    return player.levelData().level()->maxHeroLevel;
}

// Walks up from the current team level to the first whose cap exceeds heroLevel. For a hero at 60
// and successive caps of 60, 60 and 62, it answers with the third level's number. A cap equal to
// heroLevel is passed over, as it would not let the hero rise.
int HeroUseConsumablePopupMediator::teamLevelLifting(int heroLevel) const {
    const PlayerTeamLevel* level = player.levelData().level();
    while (level && level->maxHeroLevel <= heroLevel)
        level = level->nextLevel;
    return level ? level->level : 0;
}

// Selecting the same kind again is silent. Since _selected starts at -1, the first selection of a
// kind does signal.
void HeroUseConsumablePopupMediator::action_select(int tier) {
    if (std::exchange(_selected, tier) != tier)
        signal_consumeableChanged.dispatch();
}

// Picks the first kind with any stock. When there is none, only the property changes and _selected
// keeps its old index, so selected() may name a kind with an amount of 0.
void HeroUseConsumablePopupMediator::selectAvailableConsumable() {
    const auto owned =
        std::ranges::find_if(_consumables, [](const auto& kind) { return kind->amount() > 0; });
    _property_hasConsumable.setValue(owned != _consumables.end());
    if (_property_hasConsumable.value())
        action_select(static_cast<int>(owned - _consumables.begin()));
}

void HeroUseConsumablePopupMediator::onAmountChange() {
    const bool owned = std::ranges::any_of(_consumables, [](const auto& kind) { return kind->amount() > 0; });
    // Reselects only when the stock goes from nothing to something or back; a selected kind that a
    // feeding uses up while others remain is replaced in feed. The signal follows, so that
    // listeners see the settled selection, and it also covers the case where the same index was
    // selected again silently.
    if (owned != _property_hasConsumable.value())
        selectAvailableConsumable();
    signal_itemAmountUpdate.dispatch();
}

void HeroUseConsumablePopupMediator::action_useItem(const Hero& hero) {
    if (hero->isMaxExperience() || !selected() || selected()->amount() <= 0)
        return;
    // One entry per kind up to the selected one, zero except the last: with _selected at 2 this is
    // {0, 0, 1}, a single potion of the third kind.
    std::vector<int> amounts(_selected + 1);
    amounts.back() = 1;
    feed(*hero, amounts);
}

void HeroUseConsumablePopupMediator::action_oneLevel(const Hero& hero) {
    if (hero->isMaxExperience() || !selected())
        return;
    const std::vector<PotionStock> stock = mapped(_consumables, [](const auto& kind) {
        return PotionStock{potionOf(*kind)->rewardAmount, kind->amount()};
    });
    const int expDelta = hero->expNextLvl() - hero->exp();
    PotionPlan plan;
    // The first attempt uses the selected kind and all smaller ones; each further one admits the
    // next larger kind. With index 1 selected out of 4 kinds, it tries the first 2, then 3, then
    // 4, and stops at the first plan that covers the need. If none does, the plan made from all
    // kinds stays in place and is fed.
    for (size_t kinds = _selected + 1; kinds <= stock.size(); ++kinds) {
        plan = getPotionAmountsForExpDelta(std::span(stock).first(kinds), expDelta);
        if (plan.covers())
            break;
    }
    feed(*hero, plan.amounts);
}

// Positions in amounts are indices into _consumables. Both callers have checked that something is
// selected, which the last step depends on.
void HeroUseConsumablePopupMediator::feed(PlayerHeroListValueObject& hero, const std::vector<int>& amounts) {
    Tutorial::events().triggerEvent_heroUseConsumable();
    for (size_t tier = 0; tier < amounts.size(); ++tier)
        if (amounts[tier] > 0)
            core().commandManager->hero->heroConsumableUseXP_add(
                *hero.playerEntry(), potionOf(*_consumables[tier]), amounts[tier]);
    // Moves on to the smallest kind left once the selected one is used up, so that the next click
    // has something to spend.
    if (selected()->amount() == 0)
        selectAvailableConsumable();
}

// The window closes before navigation starts, unless the tutorial's returnToMap flag is set.
void HeroUseConsumablePopupMediator::action_toMissions() {
    if (!Tutorial::flags().returnToMap())
        close();
    gameNavigator().navigateToMechanic(MechanicStorage::MISSION, stashClick("campaign"));
}

void HeroUseConsumablePopupMediator::action_toShop() {
    const std::string shop = "merchant";
    gameNavigator().navigateToShop(shop, stashClick("store:" + shop));
}

} // namespace velmora
