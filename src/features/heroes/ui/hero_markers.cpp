/*
 * Decides when a hero, or a tab of the hero's window, is marked as having something to do. The
 * view manager follows the open hero window and tells the model which hero is shown; when a hero
 * is left, the model stores whether its marker may still show. The rules in
 * HeroesWindowNotifyIconUtil work from the player's present data and answer false for a null hero.
 * attachHeroTabMarker ties them to signals, so that a tab is judged again when these fire.
 */
#include "features/heroes/ui/hero_markers.h"

#include "base/global.h"
#include "base/strings.h"
#include "features/clan/model/player_clan.h"
#include "features/gear/model/gear_description.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/model/potion_plan.h"
#include "features/heroes/ui/window/hero_popup_mediator.h"
#include "features/runes/model/rune_description.h"
#include "features/skins/model/skin_description.h"
#include "game/config/settings.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/enum_storage.h"
#include "game/data/item_storages.h"
#include "game/markers/markers.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/player/refillables.h"
#include "game/ui/game_view.h"
#include "game/ui/popups/popup_base.h"
#include "game/ui/view_services.h"

#include <algorithm>

namespace velmora {

namespace {

using Util = HeroesWindowNotifyIconUtil;

Player& player() {
    return GameModel::player();
}

PlayerHeroWatcherEntry& watchOf(const PlayerHeroEntry& hero) {
    return player().heroes->watcher->getHeroWatch(hero.hero());
}

// A missing cost counts as payable, so callers for which no cost means no step have to test for
// null themselves.
bool canPay(const ResourceListData* cost) {
    return !cost || player().unsafeCanSpendFast(*cost);
}

std::string flagKey(const PlayerHeroEntry& hero) {
    return concat(HeroesWindowNotifyIconModel::HERO_NOTIFY_FLAG_, hero.id());
}

bool canCraftNow(const GearItemDescription& gear) {
    // The craft recipe goes before the merging of fragments, which is looked at only when there is
    // no recipe. Gear with neither, or with an empty cost, does not count as craftable.
    const ResourceListData* recipe = gear.craftRecipe         ? &*gear.craftRecipe
                                     : gear.fragmentMergeCost ? &*gear.fragmentMergeCost
                                                              : nullptr;
    return recipe && canPay(recipe) && !recipe->isEmpty();
}

std::vector<PotionStock> runeEnchantConsumables() {
    std::vector<PotionStock> kinds;
    for (const ConsumableDescription* kind :
         DataStorage::consumable().getItemsByType(ConsumableDescription::REWARD_TYPE_ENCHANT_VALUE))
        kinds.push_back({kind->rewardAmount, player().inventory->getItemCount(kind)});
    std::ranges::sort(kinds, {}, &PotionStock::value);
    return kinds;
}

/// Whether the player has the points for a rune's next level, and the gold for all that would be poured in.
bool canRaiseRune(const PlayerHeroEntry& hero, int slot, std::span<const PotionStock> consumables) {
    const RuneDescriptionStorage& runes = DataStorage::rune();
    const RuneTierDescription* tier = runes.getTier(slot);
    const RuneLevelDescription* level = runes.getLevel(hero.runes().getRuneLevel(slot));
    // The null tests stand first because the later conditions dereference tier and level. A rune
    // at its last level, of a tier above the hero's colour, or already at the cap for the hero's
    // level cannot rise.
    if (!tier || !level || !level->nextLevel || hero.color()->color->id < tier->color->id ||
        level->level >= runes.getMaxLevelByHeroLevel(hero.levelNumber()))
        return false;

    const int need = level->nextLevel->enchantValue - hero.runes().getRuneEnchantment(slot);
    const PotionPlan plan = getPotionAmountsForExpDelta(consumables, need);
    // The widening comes before the multiplication, whose result might not fit an int.
    int64_t price = int64_t{need} * level->goldPerEnchantPoint;
    int overshoot = plan.overshoot;
    // Points beyond the next level are charged too, each at the rate of the level it falls in.
    // With 30 needed at 10 gold and an overshoot of 20 falling in a level at 12 gold, the price is
    // 300 + 240 = 540. What is left over at the last level adds nothing.
    for (level = level->nextLevel; overshoot > 0 && level->nextLevel; level = level->nextLevel) {
        const int charged = std::min(overshoot, level->nextLevel->enchantValue - level->enchantValue);
        price += int64_t{charged} * level->goldPerEnchantPoint;
        overshoot -= charged;
    }
    return plan.covers() && player().gold() >= price;
}

/// Follows the watcher's entry of whichever hero is shown.
class ArtifactTabNotifyIconController : public BaseIconNotifyController {
public:
    using BaseIconNotifyController::BaseIconNotifyController;

private:
    void setupTriggers() override { watch(heroMarkers().model->heroChangeSignal); }

    bool check() override {
        const PlayerHeroEntry* hero = heroMarkers().model->getCurrentHero();
        PlayerHeroWatcherEntry* entry = hero ? &watchOf(*hero) : nullptr;
        // The artifact signal belongs to one hero's entry, so a change of hero moves the
        // subscription: the old entry is dropped, and the new one is watched if there is one. An
        // unchanged entry is not subscribed again.
        if (entry != _followed) {
            if (_followed)
                _followed->signal_updateArtifactUpgradeAvaliable.removeAll(this);
            if ((_followed = entry))
                watch(entry->signal_updateArtifactUpgradeAvaliable);
        }
        return entry && entry->artifactUpgradeAvaliable();
    }

    Ref<PlayerHeroWatcherEntry> _followed;
};

} // namespace

bool HeroesWindowNotifyIconModel::mayShow(const PlayerHeroEntry& hero) const {
    // A hero with no flag stored yet may show its marker.
    return core().settings->local().get(flagKey(hero), true).asBool();
}

void HeroesWindowNotifyIconModel::setCurrentHero(PlayerHeroEntry* hero) {
    // Judges the hero being left, so it has to run before _currentHero and _powerAtArrival are
    // replaced. Arriving at power 1200 and leaving at 1200 stores false and mutes the hero's dot;
    // leaving at 1250 stores true.
    if (_currentHero)
        core().settings->local().setValue(flagKey(*_currentHero),
                                          _currentHero->getPower() != _powerAtArrival);
    _currentHero = hero;
    _powerAtArrival = hero ? hero->getPower() : 0;
    heroChangeSignal.dispatch();
}

bool Util::hasHeroesNotifyIcon() const {
    return std::ranges::any_of(DataStorage::hero().getHeroList(), [this](const HeroDescription* hero) {
        const PlayerHeroEntry* owned = player().heroes->getById(hero->id);
        return owned ? hasHeroNotifyIcon(owned) : hasSummonableNotifyIcon(hero);
    });
}

bool Util::hasHeroNotifyIcon(const PlayerHeroEntry* hero) const {
    return hero && _model.mayShow(*hero) &&
           (hasPromotableNotifyIcon(hero) || hasEvolvableNotifyIcon(hero) || hasSkillTabNotifyIcon(hero) ||
            hasSkinTabNotifyIcon(hero) || hasRuneTabNotifyIcon(hero) || hasSlotsNotifyIcon(hero) ||
            hasArtifactUpgradeAvaliable(hero));
}

bool Util::hasSummonableNotifyIcon(const HeroDescription* hero) {
    const EvolutionStar* star = hero && hero->startingStar ? hero->startingStar->star : nullptr;
    return star && player().inventory->getFragmentCount(hero) >= star->summonFragmentCost &&
           canPay(&star->evolveGoldCost);
}

bool Util::hasPromotableNotifyIcon(const PlayerHeroEntry* hero) {
    if (!hero || !hero->color() || !hero->color()->next)
        return false;
    // Only slots for which the colour names an item have to be filled; a slot without one does not
    // hold the promotion back.
    for (int slot = 0; slot < HeroColorData::SLOTS_COUNT; ++slot)
        if (hero->color()->itemList[slot] && !hero->isItemSlotBusy(slot))
            return false;
    return true;
}

bool Util::hasEvolvableNotifyIcon(const PlayerHeroEntry* hero) {
    const HeroStarEvolutionData* next = hero && hero->star() ? hero->star()->next : nullptr;
    return next && player().inventory->getFragmentCount(hero->hero()) >= next->star->evolveFragmentCost;
}

bool Util::hasSlotsNotifyIcon(const PlayerHeroEntry* hero) {
    for (int slot = 0; hero && hero->color() && slot < HeroColorData::SLOTS_COUNT; ++slot) {
        const GearItemDescription* gear = hero->color()->itemList[slot];
        if (!gear || hero->isItemSlotBusy(slot))
            continue;
        const bool owned = player().inventory->getItemCount(gear) > 0;
        // A piece in the inventory counts if the hero's level allows it: gear for level 40 gives a
        // level 35 hero no marker. Crafting is considered only without a piece, and the level is
        // then not asked about.
        if (owned ? gear->heroLevel <= hero->levelNumber() : canCraftNow(*gear))
            return true;
    }
    return false;
}

bool Util::hasSkillTabNotifyIcon(const PlayerHeroEntry* hero) {
    return hero && std::ranges::any_of(hero->skillData().getSkillList(), [hero](const PlayerHeroSkill& own) {
               return canUpgradeSkill(*own.skill, hero);
           });
}

bool Util::canUpgradeSkill(const SkillDescription& skill, const PlayerHeroEntry* hero) {
    return hero && hasSkillPoint(player()) && hero->canUpgradeSkill(skill) &&
           canPay(hero->skillUpgradeCost(skill));
}

bool Util::hasSkinTabNotifyIcon(const PlayerHeroEntry* hero) {
    return hero && std::ranges::any_of(DataStorage::skin().getSkinsByHeroId(hero->id()),
                                       [hero](const auto* skin) { return hasSkinNotifyIcon(skin, hero); });
}

bool Util::hasSkinNotifyIcon(const SkinDescription* skin, const PlayerHeroEntry* hero) {
    const ResourceListData* cost =
        hero && skin && skin->enabled ? hero->skinData().nextLevelCost(*skin) : nullptr;
    // The null test has to come first, as canPay takes a missing cost for a payable one. A missing
    // hero and a missing or disabled skin end here too, and an empty cost gives no marker either.
    return cost && canPay(cost) && !cost->isEmpty();
}

bool Util::hasRuneTabNotifyIcon(const PlayerHeroEntry* hero) {
    // Runes are enchanted in the clan's forge: outside a clan there is nothing to do about them.
    if (!hero || !hero->color() || !player().clan->clan())
        return false;
    // Counted once for all slots; each rune is then judged against the whole stock, as if it were
    // the only one to be raised.
    const std::vector<PotionStock> consumables = runeEnchantConsumables();
    for (int slot = 0; slot < PlayerHeroRunes::MAX_SLOTS_COUNT; ++slot)
        if (canRaiseRune(*hero, slot, consumables))
            return true;
    return false;
}

bool Util::hasArtifactUpgradeAvaliable(const PlayerHeroEntry* hero) {
    return hero && watchOf(*hero).artifactUpgradeAvaliable();
}

void HeroesWindowNotifyIconViewManager::init() {
    view().dialogManager->popupOpen.add(this, &HeroesWindowNotifyIconViewManager::onPopupOpen);
}

// Windows of other kinds are ignored, and so is a second hero window while one is followed.
void HeroesWindowNotifyIconViewManager::onPopupOpen(PopupBase& popup) {
    auto* window = as<HeroPopupMediator>(popup.popupMediator());
    if (!window || _followed)
        return;
    _followed = window;
    window->signal_heroChanged.add(this, [this] { model->setCurrentHero(&_followed->hero()); });
    window->signal_dispose.add(this, &HeroesWindowNotifyIconViewManager::onHeroWindowClosed);
    // The subscription above hears only later changes, so the first hero is set by hand.
    model->setCurrentHero(&window->hero());
}

void HeroesWindowNotifyIconViewManager::onHeroWindowClosed() {
    _followed->signal_heroChanged.removeAll(this);
    _followed.reset();
    // Leaving the hero stores its flag, and only then may popupClosedSignal go out, on which the
    // hero list's tiles read that flag to redraw their dots.
    model->setCurrentHero(nullptr);
    model->popupClosedSignal.dispatch();
}

HeroesWindowNotifyIconViewManager& heroMarkers() {
    return global<HeroesWindowNotifyIconViewManager>();
}

void attachHeroTabMarker(std::string_view tabId, GuiClipNestedContainer* tab) {
    // The rule is asked about whichever hero is current when a signal fires, not the one shown
    // when the tab was built. The signals watched here are common to the tabs that use mark.
    const auto mark = [tab](bool (*rule)(const PlayerHeroEntry*)) -> AbstractNotifyIconController& {
        HeroesWindowNotifyIconModel* model = heroMarkers().model;
        return markWhen(model, tab, [=] { return rule(model->getCurrentHero()); })
            .watch(model->heroChangeSignal, player().signal_spendCost, player().signal_takeReward);
    };
    // A level or a colour opens skills and runes, and both change the power.
    const Signal<>& power = player().heroes->signal_heroesPowerChange;
    // Tabs differ in the further signals they follow. Artifacts have a controller of their own,
    // because their signal belongs to the shown hero's entry; a tab with any other id gets no
    // marker.
    if (tabId == HeroPopupMediator::TAB_SKILLS)
        mark(&Util::hasSkillTabNotifyIcon).watch(power, player().refillable->signal_update);
    else if (tabId == HeroPopupMediator::TAB_SKINS)
        mark(&Util::hasSkinTabNotifyIcon).watch(player().heroes->signal_heroUpgradeSkin);
    else if (tabId == HeroPopupMediator::TAB_RUNE)
        mark(&Util::hasRuneTabNotifyIcon).watch(power);
    else if (tabId == HeroPopupMediator::TAB_ARTIFACTS)
        attachMarker<ArtifactTabNotifyIconController>(tab);
}

} // namespace velmora
