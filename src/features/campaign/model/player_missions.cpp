/*
 * Keeps the player's stars and elite tries by mission id, and steers a mission battle from its
 * start to its result window. What is open or comes next is worked out from the stored stars on
 * request, so no separate unlock state has to be kept in step. Starting a mission remembers it and
 * listens to its battle thread: completion sends the end command, whose answer opens the victory
 * or defeat window, while a retreat goes straight back without that command.
 */
#include "features/campaign/model/player_missions.h"

#include "base/collections.h"
#include "base/logger.h"
#include "features/battles/model/mode_threads.h"
#include "features/campaign/model/mission_commands.h"
#include "features/playables/model/playables.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/server/command_manager.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/navigation/key_navigator.h"

#include <algorithm>
#include <map>

namespace velmora {

namespace {

constexpr Logger logger("features.campaign::PlayerMissionData");

const RefillableDescription& eliteTriesDescription() {
    const auto* tries = DataStorage::refillable().getByIdent(RefillableDescription::ELITE_MISSION_RESET);
    if (!tries)
        throw LibParseError("the static data lacks the refillable \"eliteMission\"");
    return *tries;
}

BattleScenery sceneryOf(const MissionDescription& mission) {
    BattleScenery scenery;
    if (mission.battlegroundId() != 0)
        scenery.battleground = mission.battlegroundId();
    // A wave without music still adds its entry, so the position in this list matches the position
    // of the wave.
    for (const BattleWave& wave : mission.waves)
        scenery.soundtracks.push_back(wave.soundtrackAsset);
    return scenery;
}

// Sent after a victory, a defeat and a retreat alike, but not after a rejected end.
void fireMissionEnd(const MissionDescription& mission) {
    Tutorial::events().triggerEqualDataCondition(TutorialEvents::MISSION_END, mission.id);
}

/// A hero is never an inventory item, so for one only its fragments count.
bool drops(const MissionDescription& mission, const InventoryItemDescription* item) {
    const RewardData& drop = mission.consolidatedDrop;
    return drop.inventoryCollection.hasItem(item) || drop.fragmentCollection.hasItem(item);
}

} // namespace

PlayerEliteMissionRefillableEntry::PlayerEliteMissionRefillableEntry(const Json& record, const Player& player)
    : PlayerRefillableEntry(eliteTriesDescription(), player) {
    reset(record);
}

void PlayerEliteMissionRefillableEntry::set(int triesSpent, int refills) {
    // The record counts tries used, the refillable counts tries left: with a maximum of 3, 1 spent
    // leaves 2, and 5 spent is held at 0.
    init(Json::object({{"amount", std::max(0, maxValue() - triesSpent)}, {"boughtToday", refills}}));
}

void PlayerMissionEntry::updateProgress(const Json& record) {
    // A replay with 1 star leaves an earlier 3 in place. The signal goes out even when the number
    // has not changed.
    _stars = std::max(_stars, record["stars"].asInt());
    signal_updateProgress.dispatch(*this);
}

void PlayerMissionData::init(const Json& records) {
    _entries.clear();
    for (const Json& record : records.items()) {
        // A record whose mission is unknown is logged and skipped, so the remaining progress still
        // loads.
        if (const MissionDescription* mission = DataStorage::mission().getMissionById(record["id"].asInt()))
            createEntry(*mission, record);
        else
            logger.warn("the static data lacks the mission", record["id"]);
    }
}

PlayerMissionEntry& PlayerMissionData::createEntry(const MissionDescription& mission, const Json& record) {
    // Takes or creates the slot for this id; an entry already there is replaced, not merged. The
    // elite type has to be chosen here, because eliteMissionGetById recognises an elite mission by
    // the type of its entry.
    Ref<PlayerMissionEntry>& entry = _entries[mission.id];
    if (mission.isHeroic)
        entry = make<PlayerEliteMissionEntry>(mission, record, _player);
    else
        entry = make<PlayerMissionEntry>(mission, record);
    return *entry;
}

void PlayerMissionData::reset(const Json& records) {
    std::map<int, Json> byId;
    for (const Json& record : records.items())
        byId.emplace(record["id"].asInt(), record);
    // Stars are left alone and no entries are added. An elite mission without a record gets an
    // empty one from byId[id], which reads as nothing spent and no refills, so all its tries come
    // back.
    for (const auto& [id, entry] : _entries)
        if (auto* elite = as<PlayerEliteMissionEntry>(entry))
            elite->eliteTries->reset(byId[id]);
}

PlayerMissionEntry* PlayerMissionData::getByDesc(const MissionDescription* mission) const {
    return mission ? normalMissionGetById(mission->id) : nullptr;
}

PlayerMissionEntry* PlayerMissionData::normalMissionGetById(int id) const {
    const auto* entry = findValue(_entries, id);
    return entry ? entry->get() : nullptr;
}

PlayerEliteMissionEntry* PlayerMissionData::eliteMissionGetById(int id) const {
    return as<PlayerEliteMissionEntry>(normalMissionGetById(id));
}

bool PlayerMissionData::isWon(const MissionDescription* mission) const {
    const PlayerMissionEntry* entry = getByDesc(mission);
    // A mission fought but lost has an entry with 0 stars, so having an entry is not enough.
    return entry && entry->stars() > 0;
}

bool PlayerMissionData::isMissionAvailable(const MissionDescription* mission) const {
    // One return covers two cases: null is not available, and a mission already won stays
    // available whatever the state of the one before it.
    if (!mission || isWon(mission))
        return mission != nullptr;
    const MissionDescription* previous = DataStorage::mission().getPreviousMission(mission);
    return !previous || isWon(previous);
}

const MissionDescription* PlayerMissionData::getNextPlayableMission() const {
    const MissionStorage& missions = DataStorage::mission();
    const MissionDescription* furthest = missions.getByWorldIndex(1, 1);
    // The last mission in the order of play that has an entry wins, even a lost one. With missions
    // 1 and 2 won and 3 lost, the answer is 3; once 3 is won, it is 4, and after the final mission
    // null. Without entries it is the first mission of world 1.
    for (const MissionDescription* mission : missions.getNormalModeList())
        if (getByDesc(mission))
            furthest = mission;
    return isWon(furthest) ? missions.getNextMission(furthest) : furthest;
}

const WorldMapDescription* PlayerMissionData::getCurrentWorldMap() const {
    const MissionDescription* next = getNextPlayableMission();
    return next ? DataStorage::world().getById(next->world) : nullptr;
}

std::vector<MissionItemDropValueObject>
PlayerMissionData::getItemDropList(const InventoryItemDescription* item) const {
    std::vector<MissionItemDropValueObject> lines;
    for (const MissionDescription* mission : DataStorage::mission().getNormalModeList())
        if (drops(*mission, item))
            lines.emplace_back(*mission, isMissionAvailable(mission));
    return lines;
}

bool PlayerMissionData::itemIsDropableRightNow(const InventoryItemDescription* item) const {
    return DataStorage::mission().findIf([&](const MissionDescription& mission) {
        // Team level is not asked here, unlike in the lines of getItemDropList, so an item can
        // count as dropable while its line there is disabled.
        return drops(mission, item) && isMissionAvailable(&mission);
    });
}

bool PlayerMissionData::eliteMissionCanRefill(int id) const {
    const PlayerEliteMissionEntry* entry = eliteMissionGetById(id);
    return entry && entry->canRefill();
}

void PlayerMissionData::missionEliteRefill(int id) {
    if (PlayerEliteMissionEntry* entry = eliteMissionGetById(id))
        entry->eliteTries->refill();
}

void PlayerMissionData::missionRaid(const MissionDescription* mission, int times) {
    spendEliteTries(mission->id, times);
}

void PlayerMissionData::spendEliteTries(int id, int times) {
    if (PlayerEliteMissionEntry* entry = eliteMissionGetById(id))
        entry->spendEliteTries(times);
}

void PlayerMissionData::updateMissionProgress(const MissionDescription& mission, const Json& result) {
    const bool victory = result["win"].asBool();
    // Has to be read before createEntry, which would make the mission look already fought.
    const bool isNew = !getByDesc(&mission);
    PlayerMissionEntry& entry =
        isNew ? createEntry(mission, victory ? result : Json()) : *getByDesc(&mission);
    if (victory && !isNew)
        entry.updateProgress(result);
    // A defeat costs no elite try. The entry must exist by now, or a first victory would find
    // nothing to spend from.
    if (victory)
        spendEliteTries(mission.id, 1);
    // Both signals go out after stars and tries are settled, so listeners see the final state.
    if (isNew)
        signal_newMissionEntry.dispatch(entry);
    signal_missionProgress.dispatch(entry);
}

void PlayerMissionData::missionStart(const MissionDescription& mission, const PlayerHeroList& heroes,
                                     Ref<BattleExpectant> expectant) {
    _currentMission = make<PlayerMissionBattle>(mission, heroes);
    // Fixed before the battle, because once its stars are stored a first victory would look like a
    // replay.
    _currentMission->isReplay = isWon(&mission);
    Ref<BattleThread> thread;
    if (Tutorial::flags().tutorialMission())
        thread = make<TutorialMissionBattleThread>(std::move(expectant), sceneryOf(mission));
    else
        thread = make<MissionBattleThread>(std::move(expectant), sceneryOf(mission));
    thread->onComplete.addOnce(this, &PlayerMissionData::onBattleComplete);
    thread->onRetreat.addOnce(this, &PlayerMissionData::onBattleRetreat);
}

void PlayerMissionData::onBattleComplete(BattleThread& thread) {
    core()
        .commandManager->mission->missionEnd(thread.battleResult())
        ->onClientExecute(this, &PlayerMissionData::onMissionEnd);
}

void PlayerMissionData::onBattleRetreat(BattleThread&) {
    // The try cost stays spent, and the server hears nothing.
    if (!_currentMission)
        return;
    const MissionDescription& mission = *_currentMission->desc;
    fireMissionEnd(mission);
    // As after a victory or a defeat, the player comes back to the mission's place on the map.
    if (Tutorial::flags().returnToMap())
        gameNavigator().navigateToMission(&mission);
}

void PlayerMissionData::onMissionEnd(CommandMissionEnd& end) {
    // This check comes first because a rejected end has no battle result, and the code below reads
    // it.
    if (end.rejected())
        return;
    const MissionDescription& mission = *end.battle().desc;
    fireMissionEnd(mission);
    const Ref<MissionBattleResultValueObject> result = end.battleResult();
    if (!result->win) {
        view().navigator->navigateTo("mission_defeat", {}, MissionDefeat{result, &mission});
        return;
    }
    PlayableModel& playables = core().playable->model();
    const MissionDescription* replayed = end.battle().isReplay ? &mission : nullptr;
    // Looks the playable up when it runs, not when it is made, so a delayed call finds one that
    // has arrived meanwhile. It holds its own reference to the result and a copy of the id, so it
    // can outlast this call. If the refresh brings no playable, the window opens without one.
    const auto openVictory = [&playables, result, replayed, id = mission.id] {
        view().navigator->navigateTo("MissionRewardPopup", {},
                                     MissionVictory{result, playables.getPlayableByMissionId(id), replayed});
    };
    // A playable that this victory has brought arrives with the refresh that was sent after the end.
    if (playables.getPlayableByMissionId(mission.id))
        openVictory();
    else
        playables.update.addOnce(this, openVictory);
}

} // namespace velmora
