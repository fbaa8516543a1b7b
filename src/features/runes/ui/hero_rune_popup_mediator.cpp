/*
 * Holds the state behind the forge's rune page: the shown hero and rune, the picked materials, and
 * the enchant that is under way. Each material object limits its own selection to what is owned
 * and signals a change; the mediator turns that into a running point total and recalculates the
 * progress. Choosing a hero selects its first rune, and choosing a rune empties the selection.
 * Both ways of enchanting note the hero's stats, send a command and end in onEnchanted, which
 * settles the selection and announces the stat gains. The materials stay sorted by ascending
 * value, which trimToCap depends on.
 */
#include "features/runes/ui/hero_rune_popup_mediator.h"

#include "features/clan/model/player_clan.h"
#include "features/clan/ui/clan_activity_popup.h"
#include "features/heroes/model/commands.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/runes/model/commands.h"
#include "features/runes/model/rune_description.h"
#include "features/runes/ui/forge_tabs.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/server/command_manager.h"

#include <algorithm>

namespace velmora {

bool HeroRunePopupInventoryItemValueObject::sort(const HeroRunePopupInventoryItemValueObject* a,
                                                 const HeroRunePopupInventoryItemValueObject* b) {
    return a->value() < b->value();
}

HeroRunePopupInventoryItemValueObject::HeroRunePopupInventoryItemValueObject(
    Player& player, const ConsumableDescription* material)
    : _item(material),
      _inventoryItem(make<InventoryItem>(material)),
      _owned(player.inventory->getItemCounterProxy(material)) {
    _owned->signal_update.add(this, [this] {
        // What is spent leaves the selection with it.
        if (_selectedAmount > ownedAmount())
            setSelectedAmount(ownedAmount());
        signal_ownedAmountChanged.dispatch();
    });
}

void HeroRunePopupInventoryItemValueObject::dispose() {
    _owned->dispose();
    signal_selectedAmountChanged.clear();
    signal_ownedAmountChanged.clear();
}

int HeroRunePopupInventoryItemValueObject::ownedAmount() const {
    return _owned->amount();
}

int HeroRunePopupInventoryItemValueObject::value() const {
    return toInt32(_item->rewardAmount);
}

void HeroRunePopupInventoryItemValueObject::setSelectedAmount(int amount) {
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    // Increasing past the stock or decreasing below 0 therefore ends at the old amount, and no
    // signal is sent.
    amount = std::clamp(amount, 0, std::max(0, ownedAmount()));
    if (amount == _selectedAmount)
        return;
    _selectedAmount = amount;
    signal_selectedAmountChanged.dispatch(*this);
}

HeroRunePopupMediator::HeroRunePopupMediator(Player& owner, const HeroDescription* hero)
    : PopupMediator(owner), _runeMediator(make<PlayerHeroRuneMediator>(owner)) {
    _miniHeroList = ownedHeroList(player);
    // Runs while _materials is still empty, so the clear it leads to has nothing to reset. It
    // needs _runeMediator, which the initializer list has already made.
    setHero(hero);
    for (const ConsumableDescription* material :
         DataStorage::consumable().getItemsByType(ConsumableDescriptionStorage::REWARD_TYPE_ENCHANT_VALUE))
        _materials.push_back(make<HeroRunePopupInventoryItemValueObject>(player, material));
    // Ascending by points; materials of equal value keep their storage order.
    std::ranges::stable_sort(_materials, [](const auto& a, const auto& b) {
        return HeroRunePopupInventoryItemValueObject::sort(a, b);
    });
    for (const Material& material : _materials)
        material->signal_selectedAmountChanged.add(this, &HeroRunePopupMediator::onSelection);
    // The progress also depends on the rune's own value, so it is recalculated when the runes
    // change and not just when the selection does.
    _runeMediator->signal_updated.add(this, &HeroRunePopupMediator::updateProgress);
}

Ref<ResourcePanelValueObjectGroup> HeroRunePopupMediator::resourcePanelList() {
    return resourcePanels({Panel::Starmoney, Panel::Gold});
}

void HeroRunePopupMediator::dispose() {
    for (const Material& material : _materials)
        material->dispose();
    for (const auto& hero : _miniHeroList)
        hero->dispose();
    _runeMediator->dispose();
    PopupMediator::dispose();
}

const HeroRuneEnchantProgress& HeroRunePopupMediator::getGemProgress() {
    if (_rune)
        _gemProgress.setupValues(*_rune, _rune->nextLevelValue() - _rune->currentValue());
    return _gemProgress;
}

// Also true when there are no materials at all.
bool HeroRunePopupMediator::noItems() const {
    return std::ranges::none_of(_materials,
                                [](const Material& material) { return material->ownedAmount() > 0; });
}

PlayerHeroListValueObject* HeroRunePopupMediator::miniHeroListSelectedItem() const {
    return listedHero(_miniHeroList, _hero->hero());
}

// The hero must not be null, as its id is read. Listeners of signal_heroUpdated run before the
// rune mediator has switched, so runes should be read on signal_runeUpdated, which follows once
// the first rune is selected.
void HeroRunePopupMediator::setHero(const HeroDescription* hero) {
    if (_hero && _hero->hero() == hero)
        return;
    _hero = player.heroes->getById(hero->id);
    // Stats noted for the previous hero must not be compared with those of the new one.
    _statsBefore.reset();
    signal_heroUpdated.dispatch(hero);
    _runeMediator->setHero(_hero);
    if (PlayerHeroRuneValueObject* first = _runeMediator->runes().front())
        action_selectRune(*first);
}

void HeroRunePopupMediator::action_selectRune(PlayerHeroRuneValueObject& rune) {
    _rune = &rune;
    // Set up before the signal so that listeners read the progress of the new rune; clear then
    // sets it up again with nothing picked.
    _enchantProgress.setupValues(rune, _selectedTotal);
    signal_runeUpdated.dispatch();
    clear();
}

// Each material that had a selection reports through onSelection, which brings _selectedTotal down
// to 0. The update and signal at the end also cover the case where nothing was picked and no
// material reported.
void HeroRunePopupMediator::clear() {
    for (auto material = _materials.rbegin(); material != _materials.rend(); ++material)
        (*material)->clearAmount();
    updateProgress();
    signal_selectionUpdated.dispatch();
}

void HeroRunePopupMediator::onSelection(HeroRunePopupInventoryItemValueObject& material) {
    // A material seen for the first time starts with a contribution of 0. Replacing the old share
    // avoids summing all materials again: with a total of 130, of which 100 is two units of 50,
    // picking a third gives 130 - 100 + 150 = 180.
    int& contribution = _contributions[&material];
    _selectedTotal -= contribution;
    contribution = material.selectedAmount() * material.value();
    _selectedTotal += contribution;
    updateProgress();
    signal_selectionUpdated.dispatch();
}

void HeroRunePopupMediator::updateProgress() {
    if (_rune)
        _enchantProgress.setupValues(*_rune, _selectedTotal);
}

void HeroRunePopupMediator::noteStats() {
    _statsBefore = BattleStatValueObjectProvider::fromBattleStats(_hero->battleStats());
}

bool HeroRunePopupMediator::isEnchanting() const {
    // The command is kept after its answer, so a non-null pointer alone does not mean that one is
    // waiting.
    return _enchanting && !_enchanting->isAnswered();
}

void HeroRunePopupMediator::action_enchant() {
    if (_selectedTotal == 0 || !_rune || isEnchanting())
        return;
    // The cost is a copy of the selection at this moment, so later changes to the selection do not
    // alter it.
    ResourceListData cost;
    cost.gold = _enchantProgress.goldCost();
    for (auto material = _materials.rbegin(); material != _materials.rend(); ++material)
        if ((*material)->selectedAmount() > 0)
            cost.addInventoryItem((*material)->item(), (*material)->selectedAmount());
    noteStats();
    _enchanting = core().commandManager->hero->heroEnchantRune(*_hero, _rune->tier(), cost);
    // The hero is captured because another one may be shown by the time the callback runs;
    // onEnchanted compares the two.
    _enchanting->onClientExecute(this, [this, hero = _hero] { onEnchanted(*hero, true); });
}

// Needs no selection and spends none of the picked materials, so they stay picked and are only
// trimmed afterwards.
void HeroRunePopupMediator::action_enchantStarmoney() {
    if (!_rune || isEnchanting())
        return;
    noteStats();
    _enchanting = core().commandManager->hero->heroEnchantRuneStarmoney(*_hero, _rune->tier());
    _enchanting->onClientExecute(this, [this, hero = _hero] { onEnchanted(*hero, false); });
}

void HeroRunePopupMediator::action_toActivityRewards() {
    if (player.clan->clan())
        make<ClanActivityRewardPopupMediator>(player)->open(stashClick("clan_rewards"));
}

void HeroRunePopupMediator::onEnchanted(PlayerHeroEntry& enchanted, bool spentMaterials) {
    // The selection is settled before the hero is compared, so this happens even if another hero
    // is shown by now.
    if (spentMaterials)
        clear();
    else
        trimToCap();
    if (&enchanted != _hero.get())
        return;
    signal_runeEnchanted.dispatch();
    BattleStatList stats = BattleStatValueObjectProvider::fromBattleStats(_hero->battleStats());
    // Noted stats are missing if the player went to another hero and back while waiting, since
    // setHero drops them; the full stats are sent then.
    signal_statsUpdated.dispatch(
        _statsBefore ? BattleStatValueObjectProvider::calculateDiff(*_statsBefore, stats) : stats);
    _statsBefore = std::move(stats);
}

// Takes back picked materials that would carry the rune past its level cap. A missing cap level
// leaves the selection as it is.
void HeroRunePopupMediator::trimToCap() {
    const RuneLevelDescription* cap = _rune ? DataStorage::rune().getLevel(_rune->levelCap()) : nullptr;
    if (!cap)
        return;
    int excess = _rune->currentValue() + _selectedTotal - cap->enchantValue;
    Materials selected;
    // Copying keeps the ascending order, so the first entry is the least valuable kind picked.
    std::ranges::copy_if(_materials, std::back_inserter(selected),
                         [](const Material& material) { return material->selectedAmount() > 0; });
    // Each round takes one unit of the most valuable kind that fits into the excess. With 10, 50
    // and 200 picked and an excess of 70, it takes the 50 and then, if two are picked, two of the
    // 10. The least valuable kind may be taken even when it is worth more than the excess, so an
    // excess of 5 still removes a 10.
    while (excess > 0) {
        HeroRunePopupInventoryItemValueObject* taken = nullptr;
        for (auto material = selected.rbegin(); material != selected.rend() && !taken; ++material) {
            // The base of a reverse iterator lies one past its element, so one step back is the
            // element itself.
            const bool isFirst = material.base() - 1 == selected.begin();
            if ((*material)->canDecrease() && ((*material)->value() <= excess || isFirst))
                taken = *material;
        }
        // Reached when the least valuable kind is used up and a unit of any other kind still
        // picked is worth more than the excess.
        if (!taken)
            break;
        excess -= taken->value();
        // Goes through onSelection, so _selectedTotal and the progress follow each unit; excess is
        // a separate local count.
        taken->decreaseAmount();
    }
}

} // namespace velmora
