/*
 * Ranks a mission's drops and enemies, works out how often it can be raided, and sends its starts,
 * raids and purchases of tries as commands. A tap passes a row of checks, where a shortage leads
 * to a refill or VIP window instead, and the matching handler finishes the work once the command
 * has executed. Progress is looked up in the player on every question rather than stored, so views
 * listen to the signals and then ask again. Between calls the mediator remembers the last raid,
 * the reward and team windows, and the tries that it listens to.
 */
#include "features/campaign/ui/mission_enter.h"

#include "base/translate.h"
#include "features/campaign/model/mission_commands.h"
#include "features/campaign/ui/mission_windows.h"
#include "features/gear/model/gear_description.h"
#include "features/heroes/model/hero_description.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/teams/model/team_resolver.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/enum_storage.h"
#include "game/data/item_description.h"
#include "game/data/item_storages.h"
#include "game/data/level_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/data/rule_storage.h"
#include "game/offers/external_style.h"
#include "game/offers/hooks.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/server/command_manager.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/resources/resource_panel_model.h"

#include <algorithm>
#include <functional>

namespace velmora {

namespace {

// Gear with colour id 3 for hero level 20 scores 30,000 + 2,000 = 32,000. A hero level of 100
// would weigh as much as one step of colour. Whatever is neither hero nor gear scores 0.
double priorityOf(const InventoryItemDescription& item) {
    double priority = 0;
    if (dynamic_cast<const HeroDescription*>(&item))
        priority += 1'000'000;
    if (const auto* gear = dynamic_cast<const GearItemDescription*>(&item))
        priority += (gear->color ? gear->color->id : 0) * 10'000 + gear->heroLevel * 100;
    return priority;
}

// A player without a VIP level entry counts as level 0.
int vipLevelOf(const Player& player) {
    return player.vipLevel() ? player.vipLevel()->level : 0;
}

} // namespace

// The priority is read from _item, because the parameter has been moved from by then. That relies
// on _item being declared before _sortPriority, and without a given priority the item must not be
// null.
MissionDropValueObject::MissionDropValueObject(Ref<InventoryItem> item, std::string dropType,
                                               std::optional<double> sortPriority)
    : _item(std::move(item)),
      _dropType(std::move(dropType)),
      _sortPriority(sortPriority ? *sortPriority : priorityOf(*_item->item())) {}

Ref<GuiElementExternalStyle> MissionDropValueObject::createExternalStyle() const {
    return _styleFactory ? _styleFactory() : nullptr;
}

MissionDropListProvider::MissionDropListProvider(const MissionDescription& mission) {
    for (const Ref<InventoryItem>& item : mission.consolidatedDrop.outputDisplay())
        _list.push_back(make<MissionDropValueObject>(item, "drop"));
    // The sort is stable, so items of equal priority, such as all those that score 0, keep the
    // order in which the mission gives them.
    std::stable_sort(_list.begin(), _list.end(),
                     [](const auto& a, const auto& b) { return a->sortPriority() > b->sortPriority(); });
    // The offers get the list after sorting, and nothing sorts it again, so the order they leave
    // is the one shown.
    offerHooks().adjustMissionDrop(_list);
}

std::vector<Ref<MissionEnemyListValueObject>> missionEnemyList(const MissionDescription& mission) {
    // Sorting works on a copy, which leaves the mission's description in its own order.
    std::vector<Ref<BattleEnemyValueObject>> enemies = mission.enemyList;
    const auto stronger = [](const auto& a, const auto& b) { return a->getPower() > b->getPower(); };
    std::stable_sort(enemies.begin(), enemies.end(), stronger);
    std::vector<Ref<MissionEnemyListValueObject>> list;
    for (const Ref<BattleEnemyValueObject>& enemy : enemies) {
        // Both unit and power must match to count as a repeat. Unit A at 500, 500 and 300 with
        // unit B at 400 gives A 500, B 400, A 300.
        const bool shown = std::ranges::any_of(list, [&](const Ref<MissionEnemyListValueObject>& kept) {
            return kept->unit() == enemy->unit() && kept->getPower() == enemy->getPower();
        });
        if (!shown)
            list.push_back(UnitUtils::createEntryValueObject(*enemy));
    }
    return list;
}

// Otherwise an enemy that fights in every wave, but weaker, is crowded out by the others' stronger waves.
std::vector<Ref<MissionEnemyListValueObject>>
enemiesToShow(const std::vector<Ref<MissionEnemyListValueObject>>& byPower, size_t slots) {
    // The input must be strongest first: the first entry met of a unit is then its strongest and
    // goes to firsts, and its later ones go to others.
    std::vector<Ref<MissionEnemyListValueObject>> firsts, others;
    for (const Ref<MissionEnemyListValueObject>& enemy : byPower) {
        const bool known =
            std::ranges::any_of(firsts, [&](const auto& kept) { return kept->unit() == enemy->unit(); });
        (known ? others : firsts).push_back(enemy);
    }
    // This can only shorten the list, since growing it would add null entries. With more kinds
    // than slots, the weakest kinds fall out.
    firsts.resize(std::min(firsts.size(), slots));
    for (size_t i = 0; firsts.size() < slots && i < others.size(); ++i)
        firsts.push_back(others[i]);
    // The fillers were appended behind weaker firsts, so the order has to be restored. For four
    // slots, A 900, A 800, B 700, A 600, C 500 first gives A 900, B 700, C 500, then A 800 is
    // added and moves up to second place.
    std::ranges::stable_sort(firsts, std::greater{}, [](const auto& enemy) { return enemy->getPower(); });
    return firsts;
}

MissionGatherPopupMediator::MissionGatherPopupMediator(Player& player, const MissionDescription& mission)
    : SingleTeamGatherWithEnemyPopupMediator(MechanicStorage::MISSION),
      _mission(mission),
      _enemies(enemiesToShow(missionEnemyList(mission), MISSION_SHOWN_ENEMIES)) {}

// A unit listed at two powers counts twice: 900 and 800 add 1,700.
int MissionGatherPopupMediator::enemyTeamPower() const {
    int power = 0;
    for (const auto& enemy : _enemies)
        power += enemy->getPower();
    return power;
}

std::string MissionGatherPopupMediator::text_dialogCaption() const {
    return _mission.name();
}

// The tries are followed at once if the player already has an entry here. If not,
// onMissionProgress tries again when one arrives.
MissionEnterPopupMediator::MissionEnterPopupMediator(Player& player, const MissionDescription& mission)
    : PopupMediator(player), _desc(mission), _drops(make<MissionDropListProvider>(mission)) {
    followEliteTries();
    player.missions->signal_missionProgress.add(this, &MissionEnterPopupMediator::onMissionProgress);
    player.signal_update.stamina.add(this, [this] { signal_raidUpdate.dispatch(); });
    _enemyList = missionEnemyList(mission);
}

// During the tutorial step that hides resources the group stays empty. Raid tickets join energy
// and starmoney only once the mission can be raided: the ordinary ticket at VIP level 0, the
// golden one above it.
Ref<ResourcePanelValueObjectGroup> MissionEnterPopupMediator::resourcePanelList() {
    auto panels = make<ResourcePanelValueObjectGroup>(player);
    if (Tutorial::flags().hideEnterMissionResources())
        return panels;
    panels->require_stamina();
    panels->require_starmoney();
    if (!canRaid())
        return panels;
    if (vipLevelOf(player) == 0) {
        const auto tickets =
            DataStorage::consumable().getItemsByType(ConsumableDescriptionStorage::RAID_TICKET);
        if (!tickets.empty())
            panels->require_item(tickets.front(), true);
    } else if (ResourcePanelValueObject* golden =
                   panels->require_item(DataStorage::pseudo().GOLD_RAID_TICKET)) {
        golden->addTooltipData(make<ResourcePanelItemTooltipData>(*golden));
    }
    return panels;
}

// Listeners hear of the closing while the drop list still exists, and are then removed so that a
// later dispatch would reach none of them. The base class is disposed last.
void MissionEnterPopupMediator::dispose() {
    signal_close.dispatch();
    signal_close.clear();
    _drops->dispose();
    PopupMediator::dispose();
}

std::string MissionEnterPopupMediator::name() const {
    return _desc.name();
}

std::string MissionEnterPopupMediator::textDescription() const {
    return _desc.descText();
}

const ResourceListData& MissionEnterPopupMediator::staminaCost() const {
    return _desc.totalCost;
}

// Looked up on each call, because the entry may first appear while the window is open. Callers
// have to expect null.
PlayerMissionEntry* MissionEnterPopupMediator::mission() const {
    return player.missions->getByDesc(&_desc);
}

int MissionEnterPopupMediator::stars() const {
    const PlayerMissionEntry* entry = mission();
    return entry ? entry->stars() : 0;
}

int MissionEnterPopupMediator::maxStars() const {
    return MissionDescription::maxStarCount;
}

bool MissionEnterPopupMediator::isElite() const {
    return _desc.isHeroic;
}

// Null when there is no elite progress to speak of; the counts below then read as 0, which also
// makes eliteTriesMax() a test for having an entry.
PlayerEliteMissionEntry* MissionEnterPopupMediator::eliteEntry() const {
    return as<PlayerEliteMissionEntry>(mission());
}

int MissionEnterPopupMediator::eliteTriesAvailable() const {
    return eliteEntry() ? eliteEntry()->eliteTries->value() : 0;
}

int MissionEnterPopupMediator::eliteTriesMax() const {
    return eliteEntry() ? eliteEntry()->eliteTries->maxValue() : 0;
}

int MissionEnterPopupMediator::eliteRefillsLeft() const {
    const PlayerEliteMissionEntry* elite = eliteEntry();
    return elite ? elite->eliteTries->maxRefillCount() - elite->eliteTries->refillCount() : 0;
}

// The stars alone decide this. Energy, tries and VIP level are checked when a raid is asked for.
bool MissionEnterPopupMediator::canRaid() const {
    return stars() == maxStars();
}

// With 130 energy and a cost of 6, the division gives 21 runs, lowered to MAX_DRAWS_AT_ONCE if
// that is less. An elite mission with 3 tries left gives 3. A cost of 0 gives 0 rather than a
// division by zero.
int MissionEnterPopupMediator::raidMaxCount() const {
    const int cost = staminaCost().stamina;
    // Each run is drawn on its own, so one raid runs no more times than the server draws at once.
    const int count = cost > 0 ? std::min(player.stamina() / cost, MAX_DRAWS_AT_ONCE) : 0;
    return isElite() ? std::min(count, eliteTriesAvailable()) : count;
}

void MissionEnterPopupMediator::action_startMission() {
    if (player.stamina() < staminaCost().stamina) {
        gameNavigator().navigateToRefillableStamina(stashClick("not_enough_stamina"));
        return;
    }
    // The maximum is 0 while there is no entry, so a first fight on an elite mission passes this
    // check, and the dereference below is reached only with an entry present.
    if (isElite() && eliteTriesAvailable() < 1 && eliteTriesMax() != 0) {
        gameNavigator().navigateToRefillableMission(*eliteEntry(), stashClick("not_enough_elite_tries"));
        return;
    }
    PlayerHeroTeamResolver& resolver = *player.heroes->teamGathering;
    // Where the player has no team to choose, the default team starts the battle without another
    // window.
    if (!resolver.needMissionTeamGathering()) {
        startMission(resolver.gatherDefaultMissionTeam());
        return;
    }
    const auto gather = make<MissionGatherPopupMediator>(player, _desc);
    _gather = gather.get();
    // The team window stays open after the choice. It is remembered in _gather so that onStarted
    // can close it once the start has executed.
    gather->signal_teamGatherComplete.addOnce(
        this, [this](TeamGatherPopupMediator& team) { startMission(team.playerEntryTeamList()); });
    gather->open(stashClick("mission_start"));
}

// The signal goes out as soon as the command is handed over, whereas both windows wait for
// onStarted before they close.
void MissionEnterPopupMediator::startMission(const PlayerHeroList& heroes) {
    core()
        .commandManager->mission->missionStart(_desc, heroes)
        ->onClientExecute(this, &MissionEnterPopupMediator::onStarted);
    signal_startMission.dispatch();
}

void MissionEnterPopupMediator::onStarted() {
    close();
    // There is no team window when the default team was sent, and the weak reference is also empty
    // if that window has already gone.
    if (TeamGatherPopupMediator* gather = _gather.get())
        gather->close();
    _gather = nullptr;
}

void MissionEnterPopupMediator::action_eliteRefill() {
    if (PlayerEliteMissionEntry* elite = eliteEntry())
        gameNavigator().navigateToRefillableMission(*elite, stashClick("elite_tries_refill"));
}

// Every raid button and the repeat in the reward window come through here, so the checks on VIP
// level, energy and tries live in one place. The first one that fails opens its own window and
// sends nothing.
void MissionEnterPopupMediator::raid(int count) {
    // Two taps can land before the raid leaves and locks the screen: a second one would be paid again, and
    // the first one's reward would never be shown.
    if (count < 1 || (_raid && !_raid->isAnswered()))
        return;
    const VipRuleValueObject& vip = *DataStorage::rule().vipRule;
    // A single raid needs no VIP level; the rule's level applies from two runs on.
    if (count > 1 && vipLevelOf(player) < vip.missionMultiRaid) {
        PopupList::instance().popup_vip_needed(
            Translate::translateArgs("UI_POPUP_NOT_ENOUGH_VIP_BIG_RAID", vip.missionMultiRaid),
            vip.missionMultiRaid);
        return;
    }
    // The whole batch must be affordable: ten runs at a cost of 6 need 60 energy, and with 59 none
    // is sent.
    if (player.stamina() < count * staminaCost().stamina) {
        gameNavigator().navigateToRefillableStamina(stashClick("not_enough_stamina"));
        return;
    }
    if (isElite() && eliteTriesAvailable() < count) {
        gameNavigator().navigateToRefillableMission(*eliteEntry(), stashClick("not_enough_elite_tries"));
        return;
    }
    // Kept so that the guard at the top can tell whether this raid is still waiting for its
    // answer.
    _raid = core().commandManager->mission->missionRaid(_desc, count);
    _raid->onClientExecute(this, &MissionEnterPopupMediator::onRaid);
}

void MissionEnterPopupMediator::onRaid(CommandMissionRaid& command) {
    // The answer can arrive after the window has been disposed of, and then there is nothing left
    // to update.
    if (disposed())
        return;
    const auto rewards = make<RaidRewardValueObjectList>(command.rewardList(), command.raidReward());
    Ref<InventoryItemValueObject> lookingFor =
        _itemToLookFor ? make<InventoryItemValueObject>(player, _itemToLookFor) : nullptr;
    // A raid repeated from the reward window puts its rewards into that same window instead of
    // stacking another on top.
    if (_rewardPopup) {
        _rewardPopup->setReward(rewards);
    } else {
        const auto popup = make<RaidMultiRewardGroupedPopup>(rewards, lookingFor, command.times(), *this);
        popup->closeSignal.addOnce(this, &MissionEnterPopupMediator::onRewardPopupClosed);
        _rewardPopup = popup.get();
        popup->open(stashClick("raid"));
    }
    if (isElite())
        signal_eliteTriesUpdate.dispatch();
}

// Forgetting the window makes the next raid open a new one instead of filling one that has closed.
void MissionEnterPopupMediator::onRewardPopupClosed() {
    _rewardPopup = nullptr;
}

// Tries also limit raidMaxCount(), so a change in them is a change for the raids too.
void MissionEnterPopupMediator::onEliteTriesUpdate() {
    signal_eliteTriesUpdate.dispatch();
    signal_raidUpdate.dispatch();
}

// The window may stay open, or under the battle, while the mission is fought: a first win brings the entry
// and its tries only then.
void MissionEnterPopupMediator::onMissionProgress(PlayerMissionEntry& entry) {
    // The signal reports progress on any mission, so the others are filtered out by comparing
    // descriptions.
    if (entry.desc() != &_desc)
        return;
    followEliteTries();
    signal_progressUpdate.dispatch();
}

// May be called repeatedly: tries already followed are left alone, so one update is not handled
// twice. When the entry brings a different tries object, the old subscription is dropped before
// the new one is made.
void MissionEnterPopupMediator::followEliteTries() {
    PlayerEliteMissionEntry* elite = eliteEntry();
    if (!elite || _followedTries.get() == elite->eliteTries.get())
        return;
    if (PlayerEliteMissionRefillableEntry* previous = _followedTries.get())
        previous->signal_update.removeAll(this);
    _followedTries = elite->eliteTries.get();
    elite->eliteTries->signal_update.add(this, &MissionEnterPopupMediator::onEliteTriesUpdate);
}

// The base class works with the tries, while the purchase command needs the mission's entry, so
// the entry is kept as well.
EliteMissionTriesRefillPopupMediator::EliteMissionTriesRefillPopupMediator(PlayerEliteMissionEntry& entry)
    : RefillPopupMediator(*entry.eliteTries, "elite_tries", "refill_elite_tries"), _mission(&entry) {}

Ref<RPCCommandBase> EliteMissionTriesRefillPopupMediator::sendPurchase() {
    return core().commandManager->mission->missionBuyEliteTries(*_mission);
}

} // namespace velmora
