/*
 * Works out, for each hero, which upgrades the player can make right now, and announces the
 * answers that change. Changes in the player's resources merely mark entries as stale, and a timer
 * recomputes them in one pass; getHeroWatch recomputes a single entry at once for a caller that
 * cannot wait. The entries keep the last results and fire signals on a difference. Slot states are
 * found first, because the promotion check is built on them.
 */
#include "features/heroes/model/hero_watcher.h"

#include "base/game_timer.h"
#include "features/gear/model/gear_description.h"
#include "features/gear/model/gear_sources.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/model/unit_value_object.h"
#include "features/skins/model/skin_description.h"
#include "features/titan_gifts/model/titan_gift_description.h"
#include "game/data/data_storage.h"
#include "game/data/enum_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/player/refillables.h"

#include <algorithm>
#include <map>

namespace velmora {

namespace {

using enum HeroInventorySlotState;

// No mechanic means no restriction, and reaching the required team level exactly is enough.
bool isOpen(const Player& player, const MechanicDescription* mechanic) {
    return !mechanic || player.teamLevel() >= mechanic->teamLevel;
}

// A hero at its top star, or with an unknown one, has no next star and cannot evolve.
bool canEvolve(Player& player, const PlayerHeroEntry& hero) {
    const HeroStarEvolutionData* next = hero.star() ? hero.star()->next : nullptr;
    return next && player.inventory->getFragmentCount(hero.hero()) >= next->star->evolveFragmentCost;
}

// The skill point is tested first, as without one no skill can rise. A null cost counts as free
// here.
bool canRaiseSkill(Player& player, const PlayerHeroEntry& hero) {
    return hasSkillPoint(player) &&
           std::ranges::any_of(hero.skillData().getSkillList(), [&](const PlayerHeroSkill& entry) {
               const ResourceListData* cost = hero.skillUpgradeCost(*entry.skill);
               return hero.canUpgradeSkill(*entry.skill) && (!cost || player.unsafeCanSpendFast(*cost));
           });
}

bool canRaiseSkin(Player& player, const PlayerHeroEntry& hero) {
    return std::ranges::any_of(DataStorage::skin().getSkinsByHeroId(hero.id()),
                               [&](const SkinDescription* skin) {
                                   // A null cost means no further level for this skin, unlike the
                                   // skill check, where it means free.
                                   const ResourceListData* cost = hero.skinData().nextLevelCost(*skin);
                                   return cost && player.unsafeCanSpendFast(*cost);
                               });
}

bool canRaiseRune(Player& player, const PlayerHeroEntry& hero) {
    return isOpen(player, MechanicStorage::ENCHANT) && hero.color() &&
           hero.runes().canUpgradeAny(hero.levelNumber(), hero.color()->color->id);
}

bool canRaiseGift(Player& player, const PlayerHeroEntry& hero) {
    // Gifts are looked up by level, so at level 4 this asks for 5. A missing next gift makes the
    // result false.
    const TitanGiftDescription* next = DataStorage::titanGift().getById(hero.titanGiftLevel() + 1);
    return isOpen(player, MechanicStorage::TITAN_GIFT) && next && player.unsafeCanSpendFast(next->cost);
}

bool canRaiseArtifact(Player& player, const PlayerHeroEntry& hero) {
    return isOpen(player, MechanicStorage::ARTIFACT) &&
           std::ranges::any_of(hero.artifacts().list(), [&](const auto& artifact) {
               return artifact->canEvolve(player, hero) || artifact->canLevelUp(player, hero);
           });
}

/// What an empty slot offers, once the hero's slots before it have taken `taken` of its gear from the stock.
HeroInventorySlotState emptySlotState(Player& player, const PlayerHeroEntry& hero,
                                      const GearItemDescription& gear, int taken) {
    // With one piece in stock and one taken by an earlier slot, 1 > 1 fails and the slot goes on
    // to crafting. A piece in stock that the hero is too low to wear ends here as well, without
    // trying the recipe.
    if (player.inventory->getItemCount(&gear) > taken)
        return gear.heroLevel <= hero.levelNumber() ? FILL : LEVEL_NEEDED;
    if (gear.craftRecipe && !gear.craftRecipe->isEmpty() && player.unsafeCanSpendFast(*gear.craftRecipe))
        return CRAFT;
    // Reached when the recipe could not be paid as a whole, or there is none; having the fragments
    // then leaves the other costs as the obstacle.
    if (InventoryItemUtils::allCraftFragmentsAvailable(player, gear))
        return CRAFT_GOLD_NEEDED;
    // The ways to find gear come last, after those that use what the player has. The piece itself
    // goes before its fragments.
    if (InventoryItemUtils::isDropableRightNow(player, gear))
        return SEEK;
    return InventoryItemUtils::allCraftFragmentsDropable(player, gear) ? SEEK_FRAGMENTS : EMPTY;
}

} // namespace

std::string_view toString(HeroInventorySlotState state) {
    // The state's value is the index, so the names must keep the order of the enumerators.
    constexpr std::string_view NAMES[] = {
        "empty", "fill", "full", "seek", "seekFragments", "craft", "craftResourcesNeeded", "levelNeeded"};
    return NAMES[static_cast<size_t>(state)];
}

bool hasSkillPoint(const Player& player) {
    const PlayerRefillableEntry* points = player.refillable->skillpoints();
    return isOpen(player, MechanicStorage::SKILLS) && points && points->value() > 0;
}

// Skins, artifacts, runes and summoning are left out, so they do not light this general mark and
// must be asked for separately.
bool PlayerHeroWatcherEntry::actionAvailable() const {
    return inventorySlotActionAvailable() || _evolvable || _promotable || _skillUpgrade || _titanGiftLevelUp;
}

bool PlayerHeroWatcherEntry::inventorySlotActionAvailable() const {
    return contains(_slots, FILL) || contains(_slots, CRAFT);
}

bool PlayerHeroWatcherEntry::inventorySlotEquipAvailable() const {
    return contains(_slots, FILL);
}

// A hero that is not owned has no slots at all and reads as empty here.
HeroInventorySlotState PlayerHeroWatcherEntry::inventorySlotState(int slot) const {
    const HeroInventorySlotState* state = entryAt(_slots, slot);
    return state ? *state : EMPTY;
}

void PlayerHeroWatcherEntry::validate(Player& player) {
    // The mark is cleared before the work starts. A listener that asks for this entry during the
    // signals below then does not start a second run, and a new invalidation meanwhile is kept for
    // later.
    if (!std::exchange(_invalidated, false))
        return;
    // Looked up every time, since a new login replaces the entries and may have fewer heroes.
    const PlayerHeroEntry* owned = _playerEntry = player.heroes->getById(_hero->id);
    _summonable = !owned && _hero->summonCost && player.unsafeCanSpendFast(*_hero->summonCost);
    _runeUpgrade = owned && canRaiseRune(player, *owned);
    // Must precede the promotion check, which counts the states set here.
    checkSlots(owned, player);
    setEvolvable(owned && canEvolve(player, *owned));
    // Slots are listed just for an owned hero with a known colour, so six full ones also prove
    // that owned and its colour are not null on the next line.
    const bool geared = std::ranges::count(_slots, FULL) == HeroColorData::SLOTS_COUNT;
    setFlag(_promotable, geared && owned->color()->next, signal_updatePromotableStatus);
    setFlag(_skillUpgrade, owned && canRaiseSkill(player, *owned), signal_updateSkillsAvailable);
    setFlag(_skinUpgrade, owned && canRaiseSkin(player, *owned), signal_updateSkinsAvailable);
    setFlag(_titanGiftLevelUp, owned && canRaiseGift(player, *owned), signal_updateTitanGiftLevelUpAvaliable);
    setFlag(_artifactUpgrade, owned && canRaiseArtifact(player, *owned),
            signal_updateArtifactUpgradeAvaliable);
}

void PlayerHeroWatcherEntry::checkSlots(const PlayerHeroEntry* owned, Player& player) {
    _itemsNeeded.clear();
    SlotStates slots;
    // Two slots that want the same gear, with one at hand, offer it once: the other said "Equip" and then
    // stayed empty after "Equip all".
    std::map<const GearItemDescription*, int> taken;
    for (int slot = 0; owned && owned->color() && slot < HeroColorData::SLOTS_COUNT; ++slot) {
        const GearItemDescription* gear = owned->color()->itemList[slot];
        // Tested first, so gear that is already worn does not land among the items needed.
        if (owned->isItemSlotBusy(slot)) {
            slots.push_back(FULL);
        } else if (gear) {
            _itemsNeeded.push_back(gear);
            const HeroInventorySlotState state = emptySlotState(player, *owned, *gear, taken[gear]);
            // Both states mean that a piece from the stock was assigned to this slot, so the next
            // slot with the same gear must not count on it. Crafting and seeking take nothing from
            // the stock.
            if (state == FILL || state == LEVEL_NEEDED)
                ++taken[gear];
            slots.push_back(state);
        } else {
            slots.push_back(EMPTY);
        }
    }
    setInventorySlots(std::move(slots));
}

void PlayerHeroWatcherEntry::setInventorySlots(SlotStates slots) {
    if (slots == _slots)
        return;
    // Read before the slots are replaced, as the answer depends on them.
    const bool before = actionAvailable();
    _slots = std::move(slots);
    announceAction(before);
    signal_updateInventorySlotActionAvailable.dispatch(*this);
}

// Fires the general signal before its own, the reverse of setFlag.
void PlayerHeroWatcherEntry::setEvolvable(bool value) {
    const bool before = actionAvailable();
    if (std::exchange(_evolvable, value) == value)
        return;
    announceAction(before);
    signal_updateEvolvableStatus.dispatch(*this);
}

// The flag is one of this entry's members, so writing it can change actionAvailable, hence the
// reading beforehand. For flags that do not count there, such as skins, announceAction finds no
// difference and stays silent.
void PlayerHeroWatcherEntry::setFlag(bool& flag, bool value, Signal<PlayerHeroWatcherEntry&>& signal) {
    const bool before = actionAvailable();
    if (std::exchange(flag, value) == value)
        return;
    signal.dispatch(*this);
    announceAction(before);
}

// Fires when the combined answer flips. If a skill can already be raised, a slot that becomes
// fillable changes nothing here.
void PlayerHeroWatcherEntry::announceAction(bool before) {
    if (actionAvailable() != before)
        signal_updateActionAvailable.dispatch(*this);
}

std::vector<Ref<HeroEntryValueObject>>
PlayerHeroWatchInventory::getHeroList(const GearItemDescription* gear) const {
    // Matches gear that is wanted itself or that is listed in the recipe of wanted gear, so an
    // ingredient leads to the heroes who need it for crafting.
    const auto takesGear = [gear](const GearItemDescription* needed) {
        return needed == gear || (needed->craftRecipe && contains(needed->craftRecipe->fullList, gear));
    };
    std::vector<Ref<HeroEntryValueObject>> heroes;
    // Each look-up brings the entry up to date before its needs are read. A hero that is not owned
    // needs no items and so does not appear.
    for (const auto& [id, entry] : _parent.dict())
        if (std::ranges::any_of(_parent.getHeroWatch(entry->hero()).itemsNeeded(), takesGear))
            heroes.push_back(make<HeroEntryValueObject>(entry->hero(), entry->playerEntry()));
    return heroes;
}

void PlayerHeroWatcher::init(Player& player) {
    // Subscribes on the first call; a later one skips this, which keeps each signal from being
    // connected twice, and goes on to refresh the entries.
    if (!_player) {
        _player = &player;
        player.signal_spendCost.add(this, &PlayerHeroWatcher::invalidateAll);
        player.signal_takeReward.add(this, &PlayerHeroWatcher::invalidateAll);
        player.signal_update.starmoney.add(this, &PlayerHeroWatcher::invalidateAll);
        player.inventory->signal_update.add(this, &PlayerHeroWatcher::invalidateAll);
        player.refillable->signal_update.add(this, [this](PlayerRefillableEntry& entry) {
            // Other refillables have no part in the checks, so their changes cause no
            // recomputation.
            if (&entry == _player->refillable->skillpoints())
                invalidateAll();
        });
        GameTimer::instance().oneFrameTimer.add(this, &PlayerHeroWatcher::validate);
    }
    for (const HeroDescription* hero : DataStorage::hero().getPlayableHeroes())
        entryOf(hero);
    // An owned hero need not be among the playable ones, so the player's own list is added.
    for (const Ref<PlayerHeroEntry>& owned : player.heroes->getList())
        entryOf(owned->hero());
    invalidateAll();
    // Runs at once instead of waiting for the timer, so the results are there when init returns.
    validate();
}

// Made on demand, and the same object is returned afterwards, so subscriptions to it survive
// repeated look-ups and another init.
PlayerHeroWatcherEntry& PlayerHeroWatcher::entryOf(const HeroDescription* hero) {
    Ref<PlayerHeroWatcherEntry>& entry = _entries[hero->id];
    if (!entry)
        entry = make<PlayerHeroWatcherEntry>(hero);
    return *entry;
}

PlayerHeroWatcherEntry& PlayerHeroWatcher::getHeroWatch(const HeroDescription* hero) {
    PlayerHeroWatcherEntry& entry = entryOf(hero);
    // Before init there is no player to check against, and the entry is returned as it stands.
    if (_player)
        entry.validate(*_player);
    return entry;
}

void PlayerHeroWatcher::invalidate(const HeroDescription* hero) {
    // Both marks are needed: without the pending one the timer's pass returns early, and without
    // the entry's own mark the pass leaves it unchanged.
    _pending = entryOf(hero)._invalidated = true;
}

void PlayerHeroWatcher::invalidateAll() {
    _pending = true;
    for (const auto& [id, entry] : _entries)
        entry->_invalidated = true;
}

void PlayerHeroWatcher::validate() {
    // Cleared first, so an invalidation by a listener during the pass leads to another pass later.
    if (!std::exchange(_pending, false))
        return;
    bool anyAction = false;
    for (const auto& [id, entry] : _entries) {
        entry->validate(*_player);
        // Entries that were already up to date return early from validate but still count towards
        // the total.
        anyAction |= entry->actionAvailable();
    }
    _hasAvailableHeroUpgrades = anyAction;
    // Fires after each pass that had something pending, even when the results came out the same.
    signal_update.dispatch();
}

} // namespace velmora
