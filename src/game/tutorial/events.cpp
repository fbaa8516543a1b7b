/*
 * Delivers game events to the tutorial conditions that wait for them. Signals from the player
 * model, hooked up in subscribeAll, and direct triggerEvent calls both end in fireIf, which walks
 * the registered conditions from the newest to the oldest and triggers those that pass a test. A
 * trigger may add, remove or reset conditions while the walk goes on, so removals and resets go to
 * a pending list that replaces the visited one when the outermost Dispatch ends. Adding or
 * removing a battle condition also moves the tutorial battle counter.
 */
#include "game/tutorial/events.h"

#include "base/collections.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/playables/model/playables.h"
#include "features/souls/model/soul_manager.h"
#include "features/titans/model/player_titan_data.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/inventory.h"
#include "game/data/item_description.h"
#include "game/data/level_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/debug/click_loger.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/player/refillables.h"
#include "game/tutorial/tutorial.h"

#include <algorithm>

namespace velmora {

namespace {

using Ident = TutorialEventIdents;

// Asked both when a condition is added and when it is removed, so its ident must not change in
// between, or the tutorial battle counter would go up without coming down.
bool needsTutorialBattle(const TutorialCondition& condition) {
    return condition.ident == Ident::BATTLE_TIMING || condition.ident == Ident::BATTLE_HERO_DEAD ||
           condition.ident == Ident::BATTLE_HERO_DYING;
}

// An empty node matches nothing. The node may be named by the datum or by a parameter.
bool waitsForNode(const TutorialCondition& condition, TutorialNode node) {
    return (condition.ident == Ident::NAVIGATION_COMPLETE || condition.ident == Ident::DIALOG_OPEN) && node &&
           (condition.data.names(node) || condition.hasParam(node.name));
}

bool hasTitanFragmentsToSell() {
    return core().soul->utils->hasTitansFragmentsToSell();
}

/// The conditions on what the player owns, which any reward may fulfil.
bool isOwnershipMet(const TutorialCondition& condition) {
    if (condition.ident == Ident::HAS_ENOUGHT)
        return condition.data.asCost() && GameModel::player().unsafeCanSpendFast(*condition.data.asCost());
    return condition.ident == Ident::HAS_TITAN_FRAGMENTS_TO_SELL && hasTitanFragmentsToSell();
}

} // namespace

/// Keeps the visited list unchanged for as long as it lives.
class TutorialEvents::Dispatch {
public:
    explicit Dispatch(TutorialEvents& events) : _events(events) { ++_events._dispatchingCount; }
    // Triggers can nest, so the count tells when the outermost one ends. Emptying _pending in the
    // same step makes latest() return the visited list again.
    ~Dispatch() {
        if (--_events._dispatchingCount == 0 && _events._pending)
            _events._conditions = *std::exchange(_events._pending, std::nullopt);
    }

private:
    TutorialEvents& _events;
};

template <class Test>
void TutorialEvents::fireIf(Test passes) {
    Dispatch dispatch(*this);
    // Walks by index because a trigger may append to the vector and move its storage. What it
    // appends lies above i, so this walk does not reach it.
    for (size_t i = _conditions.size(); i-- > 0;)
        if (TutorialCondition& condition = *_conditions[i]; passes(condition))
            condition.trigger();
}

void TutorialEvents::fireAtLeast(std::string_view ident, double value) {
    Tutorial::print(ident, value);
    fireIf([&](const TutorialCondition& c) { return c.ident == ident && value >= c.data.asNumber(); });
}

void TutorialEvents::triggerEqualDataCondition(std::string_view ident, const TutorialDatum& data) {
    Tutorial::print(ident, data);
    // An event fired without a datum also passes for conditions that carry one, so a datum on a
    // condition for TITAN_LEVEL_UP does not narrow it.
    fireIf([&](const TutorialCondition& c) { return c.ident == ident && (!data.isSet() || c.data == data); });
}

void TutorialEvents::triggerEvent_dialogNodeReached(TutorialNode node) {
    Tutorial::print(NAVIGATION_COMPLETE, node.name);
    fireIf([&](const TutorialCondition& c) {
        return c.ident == NAVIGATION_COMPLETE_ANY || waitsForNode(c, node);
    });
    ClickLoger::trigger_dialogOpen(node.name);
}

void TutorialEvents::triggerEvent_dialogClosed(TutorialNode node) {
    Tutorial::print(DIALOG_CLOSE, node.name);
    fireIf([&](const TutorialCondition& c) { return c.ident == DIALOG_CLOSE && c.data.names(node); });
}

// A free opening fires CHEST_OPEN_FREE and then CHEST_OPEN_SINGLE_OR_FREE, a paid single one
// CHEST_OPEN_SINGLE and then the same, and a paid pack CHEST_OPEN_PACK alone. The free flag wins
// over pack.
void TutorialEvents::triggerEvent_chestBuy(const DescriptionBase* chest, bool free, bool pack) {
    fire(free ? CHEST_OPEN_FREE : pack ? CHEST_OPEN_PACK : CHEST_OPEN_SINGLE, chest);
    if (free || !pack)
        fire(CHEST_OPEN_SINGLE_OR_FREE, chest);
}

void TutorialEvents::triggerEvent_titanLevelUp(int newLevel) {
    fireAtLeast(TITAN_LEVEL, newLevel);
    fire(TITAN_LEVEL_UP);
}

void TutorialEvents::triggerEvent_battleTiming(int waveIndex, double timePassed) {
    fireIf([&](const TutorialCondition& c) {
        // The size test guards both reads. With parameters 2 and 5, wave 2 passes at 5.1 but not
        // at exactly 5.
        return c.ident == BATTLE_TIMING && c.params().size() >= 2 &&
               Json(c.params()[0]).asInt() == waveIndex && timePassed > Json(c.params()[1]).asNumber();
    });
}

void TutorialEvents::triggerEvent_battle_userActionAvailable(double timePassed) {
    fireIf([&](const TutorialCondition& c) {
        return c.ident == BATTLE_USER_ACTION_AVAILABLE && timePassed >= c.data.asNumber();
    });
}

void TutorialEvents::addCondition(Ref<TutorialCondition> condition) {
    // A second registration of the same object is dropped before the counter is raised, so one
    // removal balances it.
    if (contains(latest(), condition.get()))
        return;
    if (needsTutorialBattle(*condition))
        Tutorial::flags().toggle_tutorialBattle(true);
    latest().push_back(std::move(condition));
}

void TutorialEvents::removeCondition(const TutorialCondition* condition) {
    if (!contains(latest(), condition))
        return;
    // Read before the removal below, which may drop the last reference to the condition.
    if (needsTutorialBattle(*condition))
        Tutorial::flags().toggle_tutorialBattle(false);
    // The first removal in a running walk copies the list; later changes edit that copy until the
    // walk ends.
    if (_dispatchingCount > 0 && !_pending)
        _pending = _conditions;
    removeFirst(latest(), condition);
}

void TutorialEvents::removeConditionByListener(const ITutorialConditionListener* listener) {
    for (size_t i = latest().size(); i-- > 0;)
        if (latest()[i]->listener == listener)
            return removeCondition(latest()[i]);
}

bool TutorialEvents::hasCondition(std::string_view ident) const {
    return std::any_of(_conditions.begin(), _conditions.end(),
                       [&](const Ref<TutorialCondition>& condition) { return condition->ident == ident; });
}

bool TutorialEvents::checkState(const TutorialCondition& condition) const {
    return isOwnershipMet(condition) || waitsForNode(condition, Tutorial::currentNode());
}

void TutorialEvents::reset() {
    // During a walk an empty pending list stands for the reset, so the visited conditions stay
    // alive until the walk ends.
    if (_dispatchingCount > 0)
        _pending.emplace();
    else
        _conditions.clear();
}

void TutorialEvents::subscribeAll() {
    Player& player = GameModel::player();
    player.heroes->signal_newHeroObtained.add(this, &TutorialEvents::onHeroObtained);
    player.heroes->signal_heroEvolveStar.add(this, &TutorialEvents::onHeroEvolved);
    player.heroes->signal_heroPromoteColor.add(this, &TutorialEvents::onHeroPromoted);
    player.heroes->signal_heroUpgradeSkill.add(this, &TutorialEvents::onSkillUpgraded);
    player.titans->signal_newTitanObtained.add(this, &TutorialEvents::onTitanObtained);
    player.titans->signal_titanEvolveStar.add(this, &TutorialEvents::onTitanEvolved);
    player.levelData().signal_levelUp.add(this, &TutorialEvents::onTeamLevelUp);
    player.inventory->getItemCollection()
        .getCollectionByType(InventoryItemType::GEAR)
        ->updateSignal()
        .add(this, &TutorialEvents::onGearUpdate);
    if (PlayerRefillableEntry* alchemy = player.refillable->alchemy())
        alchemy->signal_update.add(this, &TutorialEvents::onAlchemyUpdate);
    player.signal_takeReward.add(this, &TutorialEvents::onRewardTaken);
    core().playable->ready().isReady(this, [this] { fire(PLAYABLE_READY); });
}

void TutorialEvents::onHeroObtained(PlayerHeroEntry& hero) {
    fire(HERO_OBTAIN, hero.hero());
    fireAtLeast(HERO_AMOUNT, GameModel::player().heroes->getAmount());
}

void TutorialEvents::onHeroEvolved(PlayerHeroEntry& hero, const battle::BattleStats&, int) {
    fire(HERO_EVOLVE, hero.hero());
}

void TutorialEvents::onHeroPromoted(PlayerHeroEntry& hero, int) {
    fire(HERO_PROMOTE, hero.hero());
}

void TutorialEvents::onSkillUpgraded(PlayerHeroEntry&, const SkillDescription* skill) {
    fire(SKILL_UPGRADE, skill);
}

void TutorialEvents::onTitanObtained(PlayerTitanEntry& titan) {
    fire(TITAN_OBTAIN, titan.titan());
    fireAtLeast(TITAN_AMOUNT, GameModel::player().titans->getAmount());
}

void TutorialEvents::onTitanEvolved(PlayerTitanEntry& titan, const battle::BattleStats&, int) {
    fire(TITAN_EVOLVE, titan.titan());
    if (hasTitanFragmentsToSell())
        fire(HAS_TITAN_FRAGMENTS_TO_SELL);
}

void TutorialEvents::onTeamLevelUp(const PlayerTeamLevel* previous) {
    if (!previous)
        return;
    // Joins the events below into one dispatch, so removals take effect after the last of them. A
    // rise from 9 to 11 reports the mechanics of levels 10 and 11, not those of 9 again.
    Dispatch dispatch(*this);
    for (int level = previous->level + 1; level <= GameModel::player().teamLevel(); ++level)
        for (const MechanicDescription* mechanic : DataStorage::mechanic().getUnlockedByTeamLevel(level))
            fire(UNLOCKED_MECHANICS, mechanic->type);
}

void TutorialEvents::onGearUpdate(InventoryItem& gear) {
    // A change that leaves none of the gear, such as its last piece being spent, is not an
    // obtaining.
    if (gear.amount() <= 0)
        return;
    fire(GEAR_OBTAIN_ANY);
    fire(GEAR_OBTAIN, gear.item());
}

void TutorialEvents::onRewardTaken() {
    // The signal does not say what the reward held, so the conditions are tested against what the
    // player now owns rather than against an event's datum.
    fireIf(isOwnershipMet);
}

} // namespace velmora
