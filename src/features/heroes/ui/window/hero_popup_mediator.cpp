/*
 * Holds the state behind the hero window: the shown hero, the selected tab, the owned heroes and
 * the proxies for the hero's gear, fragments and skills. Model signals are relayed as the
 * mediator's own, so the window subscribes once and its subscriptions outlast a change of hero.
 * setHero makes that change by releasing the old hero, following the new one and only then
 * announcing it. The action methods turn clicks into server commands, popups or navigation.
 */
#include "features/heroes/ui/window/hero_popup_mediator.h"

#include "base/game_timer.h"
#include "features/artifacts/ui/hero_artifacts_popup.h"
#include "features/clan/model/player_clan.h"
#include "features/gear/model/gear_description.h"
#include "features/heroes/model/commands.h"
#include "features/heroes/model/hero_list_value_object.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/ui/window/hero_popup.h"
#include "features/heroes/ui/window/skills_tab.h"
#include "features/heroes/ui/window/slot_popup.h"
#include "features/shops/model/merchant.h"
#include "features/shops/ui/merchant_windows.h"
#include "features/skins/model/skin_description.h"
#include "game/core/critical_error.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/enum_storage.h"
#include "game/data/item_storages.h"
#include "game/data/mechanic_storage.h"
#include "game/player/game_model.h"
#include "game/player/refillables.h"
#include "game/requirements/requirements.h"
#include "game/server/command_manager.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_effects.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/resources/popup_resource_list.h"

#include <algorithm>

namespace velmora {

namespace {

using Self = HeroPopupMediator;
using Slot = HeroInventorySlotValueObject;

// Milliseconds between the slots that the queue hands out, so equip-all sends its inserts spaced
// out instead of all at once.
constexpr int AUTO_EQUIP_PACE_MS = 200;

HeroCommandList& commands() {
    return *core().commandManager->hero;
}

// The order of this table is the order of the tabs on screen and the meaning of the tab index. The
// first entry carries no condition, and the constructor takes the front of the result as the
// initial tab.
std::vector<std::string> offeredTabs() {
    const MechanicDescription* skins = core().mechanics->getById(MechanicId::valueOf("skin"));
    const std::pair<const char*, bool> tabs[] = {
        {Self::TAB_SKILLS, true},
        {Self::TAB_SKINS, skins && skins->enabled && core().requirements->isMet(*skins->requirements)},
        {Self::TAB_STATS, true},
        {Self::TAB_ARTIFACTS, true},
        {Self::TAB_RUNE, GameNavigator::isMechanicEnabled(MechanicStorage::ENCHANT)},
        {Self::TAB_ELEMENTS, true},
    };
    std::vector<std::string> ids;
    for (const auto& [id, offered] : tabs)
        if (offered && findHeroTab(id))
            ids.emplace_back(id);
    return ids;
}

} // namespace

void HeroPopupMediator::openOn(const HeroDescription* hero, const std::string& tab) {
    const auto mediator = make<HeroPopupMediator>(GameModel::player().heroes->getById(hero->id));
    // Chosen before open, so the window is built with this tab selected. An empty string leaves
    // the default.
    if (!tab.empty())
        mediator->setTabSelected(tab);
    mediator->open();
}

// _tabSelected reads _tabs, so _tabs has to be declared before it in the class.
HeroPopupMediator::HeroPopupMediator(PlayerHeroEntry* hero, std::optional<HeroUpgradeType> upgradeType)
    : _hero(hero),
      _upgradeType(upgradeType),
      _tabs(offeredTabs()),
      _tabSelected(_tabs.front()),
      _queue_autoEquip(make<TimerQueueDispenser<Ref<Slot>>>(AUTO_EQUIP_PACE_MS)) {}

void HeroPopupMediator::construct() {
    // The lookup in openOn can give null for a hero the player doesn't own. It is stopped here,
    // before followHero dereferences it.
    if (!_hero)
        throw CriticalError("illegal hero data", "hero must be not null");

    for (const HeroDescription* hero : DataStorage::hero().getPlayableHeroes())
        if (player.heroes->getById(hero->id))
            _miniHeroList.push_back(make<PlayerHeroListValueObject>(hero, player));
    // The stable sort leaves heroes that compare equal in the order of the data storage.
    std::ranges::stable_sort(_miniHeroList, &PlayerHeroListValueObject::sort);

    _queue_autoEquip->signal_onElement.add(this, [this](const Ref<Slot>& slot) {
        // The state is checked again because it may have changed while the slot waited in the
        // queue. The tutorial is told only once the queue has run empty, so a whole series doesn't
        // report every item.
        if (slot->slotState() == HeroInventorySlotState::FILL)
            insertItem(*slot, _queue_autoEquip->isEmpty());
    });
    followPlayer();
    followHero();
}

NavigateExecutor HeroPopupMediator::getExecutor() {
    return [](const Navigation& navigation) {
        const auto* hero = navigation.dataAs<const HeroDescription*>();
        // The payload is a pointer to a hero pointer, and both levels may be null. A hero who
        // isn't owned is refused here, so this path never reaches the exception in construct.
        PlayerHeroEntry* owned = hero && *hero ? GameModel::player().heroes->getById((*hero)->id) : nullptr;
        if (!owned)
            return navigation.refuse("a hero whom the player owns");
        make<Self>(owned)->open(navigation.source);
    };
}

Ref<PopupBase> HeroPopupMediator::createPopup() {
    return createHeroPopup(*this);
}

// These subscriptions concern the player, not the hero on show, so they are made once and stay
// when the hero changes.
void HeroPopupMediator::followPlayer() {
    player.refillable->signal_update.add(this, &Self::onRefillableUpdate);
    player.signal_update.level.add(this, &Self::skillList_updateUpgradeAvailability);
    GameTimer::instance().oneSecTimer.add(this, [this] {
        // The timer gives -1 when the points are full, so no update goes out every second with
        // nothing to count down.
        if (skillPointsRegenTimer() > 0)
            signal_skillPointTimerUpdate.dispatch();
    });

    PlayerHeroData& heroes = *player.heroes;
    // Fires for whichever hero was promoted, also one who is not on show; onHeroPromoted then
    // switches to that hero.
    heroes.signal_heroPromoteColor.add(this, [this](PlayerHeroEntry& hero, int) { onHeroPromoted(hero); });
    heroes.signal_heroUpgradeSkin.add(this, [this](PlayerHeroEntry&, const SkinDescription* skin) {
        signal_skinUpgrade.dispatch(skin, _hero->skinData().getSkinLevelByID(skin->id));
    });
    for (auto* signal : {&heroes.signal_heroArtifactAwaken, &heroes.signal_heroArtifactEvolveStar,
                         &heroes.signal_heroArtifactLevelUp})
        signal->add(this, [this] { signal_heroArtifactUpgrade.dispatch(); });
}

// Creates everything that belongs to one hero and subscribes to it. Each hero or watcher signal
// added here needs its counterpart in releaseHero, or a hero left behind would go on updating the
// window.
void HeroPopupMediator::followHero() {
    // Relays a signal and drops its arguments. The target is captured by reference, so it has to
    // be a member of the mediator and not a local.
    const auto forward = [this](const auto& source, Signal<>& target) {
        source.add(this, [&target] { target.dispatch(); });
    };

    _inventory = make<HeroInventoryProxy>(player, *_hero);
    _fragments = player.inventory->getItemCounterProxy(_hero->hero(), true);
    // The starting point for the first difference in onStatsUpdate.
    _statList = BattleStatValueObjectProvider::fromBattleStats(_hero->battleStats());
    _skillList = mapped(_hero->skillData().getSkillList(), [this](const PlayerHeroSkill& own) {
        return make<HeroPopupSkillValueObject>(*_hero, own.skill);
    });

    _hero->signal_updateBattleStats.add(this, &Self::onStatsUpdate);
    _hero->signal_levelUp.add(this, &Self::skillList_updateUpgradeAvailability);
    forward(_hero->signal_levelUp, signal_levelUp);
    forward(_hero->signal_updateExp, signal_experienceUpdate);
    forward(_hero->signal_evolve, signal_heroEvolve);
    forward(watch().signal_updateSkillsAvailable, signal_skillWatchUpdate);
    forward(watch().signal_updateSkinsAvailable, signal_skinWatchUpdate);
    forward(watch().signal_updatePromotableStatus, signal_promotableStatusUpdate);
    forward(watch().signal_updateEvolvableStatus, signal_evolvableStatusUpdate);
    forward(_inventory->signal_slotStatesUpdate, signal_inventorySlotActionAvailableUpdate);
    forward(_fragments->signal_update, signal_fragmentCountUpdate);
}

// Must run while _hero is still the old hero, because watch() looks its entry up through it.
void HeroPopupMediator::releaseHero() {
    const auto drop = [this](const auto&... signals) { (signals.removeAll(this), ...); };
    drop(_hero->signal_updateBattleStats, _hero->signal_levelUp, _hero->signal_updateExp,
         _hero->signal_evolve, watch().signal_updateSkillsAvailable, watch().signal_updateSkinsAvailable,
         watch().signal_updatePromotableStatus, watch().signal_updateEvolvableStatus);
    // Slots still waiting belong to the hero being left, and without the reset they would be
    // filled after the switch.
    _queue_autoEquip->reset();
    _inventory->dispose();
    _fragments->dispose();
}

void HeroPopupMediator::setHero(PlayerHeroEntry& hero) {
    // Choosing the hero on show again would otherwise cancel a running equip-all and redraw the
    // window for nothing.
    if (&hero == _hero)
        return;
    releaseHero();
    _hero = &hero;
    followHero();
    // Sent only after followHero, since the window answers by reading the inventory, fragments and
    // watcher of the new hero.
    signal_heroChanged.dispatch();
    refreshResourcePanel();
}

void HeroPopupMediator::dispose() {
    releaseHero();
    player.heroes->signal_heroPromoteColor.removeAll(this);
    for (const auto& hero : _miniHeroList)
        hero->dispose();
    PopupMediator::dispose();
}

// Looked up at each call instead of being stored, so it follows _hero without any upkeep.
PlayerHeroWatcherEntry& HeroPopupMediator::watch() const {
    return player.heroes->watcher->getHeroWatch(_hero->hero());
}

int HeroPopupMediator::selectedTabIndex() const {
    // A selected tab that isn't among those offered has no index; max then gives 0, the first tab.
    return std::max(0, indexOf(_tabs, _tabSelected));
}

int HeroPopupMediator::xpCurrentLevel() const {
    return _hero->level() ? _hero->level()->exp : 0;
}

// Gives 0 at the last level and for a hero without a level entry.
int HeroPopupMediator::xpNextLevel() const {
    return _hero->level() && _hero->level()->nextLevel ? _hero->level()->nextLevel->exp : 0;
}

int HeroPopupMediator::soulstoneCount() const {
    return _fragments->amount();
}

int HeroPopupMediator::soulstoneMaxCount() const {
    // soulstoneMax is asked first because it covers both pointers that the other branch follows.
    return soulstoneMax() ? 0 : _hero->star()->next->star->evolveFragmentCost;
}

bool HeroPopupMediator::soulstoneMax() const {
    return !_hero->star() || !_hero->star()->next;
}

int HeroPopupMediator::skillPointsAvailable() const {
    const PlayerRefillableEntry* points = player.refillable->skillpoints();
    return points ? points->value() : 0;
}

int HeroPopupMediator::skillPointsMax() const {
    const PlayerRefillableEntry* points = player.refillable->skillpoints();
    return points ? points->maxValue() : 0;
}

int HeroPopupMediator::skillPointsRegenTimer() const {
    // Without an entry both numbers are 0, and 0 < 0 is false, so the entry is dereferenced only
    // when it exists.
    return skillPointsAvailable() < skillPointsMax() ? player.refillable->skillpoints()->refillTimeLeft()
                                                     : -1;
}

// Takes the first default skin whose first level has a price to show; default skins without one
// are passed over. Null makes the resource panel fall back to gold.
const CoinDescription* HeroPopupMediator::heroDefaultSkinFirstLevelCostCoinType() const {
    for (const SkinDescription* skin : DataStorage::skin().getSkinsByHeroId(_hero->id()))
        if (skin->isDefault && !skin->levels.empty())
            if (const Ref<InventoryItem> price = skin->levels.front().cost.outputDisplayFirst())
                return price->item()->as<CoinDescription>();
    return nullptr;
}

std::vector<HeroGearListValueObject> HeroPopupMediator::gearList() const {
    std::vector<HeroGearListValueObject> colors;
    // Follows the chain of colours from the hero's starting one until next is null, so the list
    // runs in order of rank.
    for (const HeroColorData* color = _hero->hero()->startingColor; color; color = color->next)
        colors.emplace_back(*color);
    return colors;
}

// Shared by the button's label, the click on it and the tutorial, so all three agree on when the
// button equips.
HeroSlotList HeroPopupMediator::slotsToFill() const {
    return filtered(inventoryList(),
                    [](const Ref<Slot>& slot) { return slot->slotState() == HeroInventorySlotState::FILL; });
}

bool HeroPopupMediator::merchantSlotsAvailable() const {
    return core().merchant->utils->slotsAvailable(*_hero);
}

// Counts in the order of _miniHeroList, the same list the strip is filled from, so the index fits
// both.
int HeroPopupMediator::miniHeroListSelectedIndex() const {
    return indexOf(mapped(_miniHeroList, [](const auto& item) { return item->hero(); }), _hero->hero());
}

Ref<ResourcePanelValueObjectGroup> HeroPopupMediator::resourcePanelList() {
    // Only the skins tab asks for its coin, which then stands in the panel instead of gold.
    const CoinDescription* coin =
        _tabSelected == TAB_SKINS ? heroDefaultSkinFirstLevelCostCoinType() : nullptr;
    if (!coin)
        return resourcePanels({Panel::Starmoney, Panel::Gold});
    const auto panels = resourcePanels({Panel::Starmoney});
    panels->require_item(coin);
    return panels;
}

void HeroPopupMediator::refreshResourcePanel() {
    // A window that is covered gets its panels when it comes back.
    if (popup() && popup()->active())
        GamePopupManager::instance().resourcePanel().setResourcePanelList(resourcePanelList(), stashParams());
}

void HeroPopupMediator::action_tabSelect(int index) {
    // Set before the signal, because the window answers by asking for selectedTabIndex. An index
    // outside the list makes at() throw.
    _tabSelected = _tabs.at(index);
    signal_tabUpdate.dispatch();
    refreshResourcePanel();
}

void HeroPopupMediator::action_miniListSelectionUpdate(PlayerHeroListValueObject& item) {
    setHero(*item.playerEntry());
}

// One button with several meanings, tried in this order: fill slots, promote, go to the shop,
// explain what is lacking.
void HeroPopupMediator::action_promoteHero() {
    // Until the running promotion is answered, further clicks do nothing, so a double click can't
    // send the command twice.
    if (_promotion && !_promotion->isAnswered())
        return;
    // Cleared first, so a second click during equip-all starts over with the slots still open
    // instead of queueing them twice.
    _queue_autoEquip->reset();
    // Asked first, since it also brings the slots up to date.
    const bool promotable = watch().promotable();
    if (const HeroSlotList slots = slotsToFill(); !slots.empty()) {
        _queue_autoEquip->add(slots);
    } else if (promotable) {
        // The collection announced the promotion while the command applied it; the window hears of it once
        // more when the command is done.
        _promotion = commands().heroPromote(*_hero);
        _promotion->onClientExecute(this, [this] {
            skillList_updateUpgradeAvailability();
            signal_heroPromote.dispatch();
        });
    } else if (merchantSlotsAvailable()) {
        view().navigator->navigateTo(EquipShopPopup::WINDOW_NAME, stashClick("equip_shop"), &*_hero);
        // The cast gives null if the navigation didn't put this shop on top. When it did, the
        // window moves to the hero on whom the shop was closed.
        if (auto* shop = dynamic_cast<EquipShopPopup*>(GamePopupManager::instance().topMostPopup()))
            shop->signal_closedOn.add(this, &HeroPopupMediator::selectHero);
    } else {
        PopupList::instance().message(Translate::translate("UI_DIALOG_HERO_PROMOTE_REQUIREMENT"));
    }
}

void HeroPopupMediator::action_evolveHero() {
    const PopupList& popups = PopupList::instance();
    // With a cost of 50 and 30 fragments this is 20, which goes into the message. At the last star
    // the cost is 0 and the result is never positive, so that case has to be tested before the
    // others.
    const int missing = soulstoneMaxCount() - soulstoneCount();
    if (soulstoneMax())
        popups.message(Translate::translate("UI_DIALOG_HERO_EVOLVE_MAX"));
    else if (missing > 0)
        popups.message(Translate::translateArgs("UI_DIALOG_HERO_EVOLVE_REQUIREMENT", missing));
    else
        popups.popup_hero_evolve_cost(_hero->hero());
}

// A slot that can be filled is filled at once, and a lacking level leads to the experience dialog.
// Every other state, a full slot included, opens the slot's own popup.
void HeroPopupMediator::action_inventorySlotSelect(Slot& slot) {
    if (slot.slotState() == HeroInventorySlotState::FILL)
        insertItem(slot, true);
    else if (slot.slotState() == HeroInventorySlotState::LEVEL_NEEDED)
        action_addExp();
    else
        make<HeroSlotPopupMediator>(slot)->open();
}

void HeroPopupMediator::insertItem(Slot& slot, bool tellTutorial) {
    // A slot's state follows the hero a moment late: one that equip-all has just filled may still offer
    // itself.
    if (slot.hero().isItemSlotBusy(slot.slot()))
        return;
    const Ref<HeroCommand> command = commands().heroInsertItem(slot.hero(), slot.slot());
    // A single insert asks for this event, and a queued one only when it ends the series.
    if (tellTutorial)
        command->onClientExecute(this, [this] { Tutorial::events().triggerEvent_heroEquip(_hero->hero()); });
}

void HeroPopupMediator::action_gearItemSelect(const GearItemDescription* item) {
    PopupList::instance().popup_item_info(item, _hero->hero(), stashClick("item_info"));
}

void HeroPopupMediator::action_skillUpgrade(HeroPopupSkillValueObject& skill) {
    if (skillPointsAvailable() <= 0)
        return openSkillPointsRefill("not_enough_skillpoints");
    // The first point spent starts the server's refill clock, so that one waits for the answer.
    const bool isImmediate = skillPointsAvailable() == skillPointsMax();
    commands()
        .heroSkillUpgrade(*_hero, skill.skill(), isImmediate)
        ->onClientExecute(this, &Self::onSkillUpgraded);
}

void HeroPopupMediator::action_skillPointsRefill() {
    openSkillPointsRefill("refill_skillpoints");
}

void HeroPopupMediator::openSkillPointsRefill(const std::string& click) {
    gameNavigator().navigateToRefillable(
        DataStorage::refillable().getByIdent(RefillableDescription::SKILLPOINT), stashClick(click));
}

void HeroPopupMediator::action_evolveGetDropList() {
    PopupList::instance().popup_item_info(_hero->hero(), _hero->hero(), stashClick("fragments_info"));
}

void HeroPopupMediator::action_addExp() {
    PopupList::instance().dialog_hero_add_exp(_hero);
}

void HeroPopupMediator::action_goForRunes() {
    // Without a clan the player is led to the clan screen instead of the rune dialog.
    if (player.clan->clan())
        PopupList::instance().dialog_runes(_hero->hero(), stashClick("hero_runes"));
    else
        gameNavigator().navigateToClan(stashClick("hero_guilds"));
}

void HeroPopupMediator::action_navigate_to_artifacts(PlayerHeroArtifact* artifact) {
    const MechanicDescription* artifacts = MechanicStorage::ARTIFACT;
    // A mechanic that is switched off or above the team's level is left to the navigator.
    // Otherwise the artifact popup opens, and a null artifact just means none is preselected.
    if (!GameNavigator::isMechanicEnabled(artifacts) || player.teamLevel() < artifacts->teamLevel)
        return gameNavigator().navigateToMechanic(artifacts, stashClick("artifacts"));
    openPopup<HeroArtifactsPopup>(stashParams(), artifact ? artifact->desc() : nullptr, _hero->hero());
}

void HeroPopupMediator::skillList_updateUpgradeAvailability() {
    for (const auto& skill : _skillList)
        skill->updateTooltipData();
}

void HeroPopupMediator::onRefillableUpdate(PlayerRefillableEntry& entry) {
    // The signal covers all refillables, so the entry is compared by address to let only skill
    // points through.
    if (&entry == player.refillable->skillpoints())
        signal_skillPointsUpdate.dispatch();
}

void HeroPopupMediator::onStatsUpdate() {
    using namespace BattleStatValueObjectProvider;
    // The new list is stored as the old one is taken out, so the next difference starts from these
    // values.
    const BattleStatList before = std::exchange(_statList, fromBattleStats(_hero->battleStats()));
    // The values in the skills' hints grow with the stats.
    skillList_updateUpgradeAvailability();
    signal_statsUpdate.dispatch(calculateDiff(before, _statList));
    signal_powerUpdate.dispatch();
}

// For switches that don't come from the strip. Besides setHero's signal it sends
// signal_heroSelected, which a click on a portrait doesn't.
void HeroPopupMediator::selectHero(PlayerHeroEntry& hero) {
    if (&hero == _hero)
        return;
    setHero(hero);
    signal_heroSelected.dispatch();
}

void HeroPopupMediator::onHeroPromoted(PlayerHeroEntry& promoted) {
    // Does nothing if the promoted hero is already on show; the promotion signal below goes out in
    // both cases.
    selectHero(promoted);
    skillList_updateUpgradeAvailability();
    signal_heroPromote.dispatch();
}

void HeroPopupMediator::onSkillUpgraded(CommandHeroSkillUpgrade& command) {
    skillList_updateUpgradeAvailability();
    // Walks over a copy of the list, so a listener that changes the hero, and with it _skillList,
    // can't break the loop.
    for (const auto& skill : Skills(_skillList))
        if (skill->skill() == command.skill())
            signal_skillUpgrade.dispatch(*skill);
    signal_powerUpdate.dispatch();
}

} // namespace velmora
