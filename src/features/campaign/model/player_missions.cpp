#include "features/campaign/model/player_missions.h"

#include "base/collections.h"
#include "base/logger.h"
#include "game/data/data_storage.h"

#include <algorithm>

namespace velmora {

namespace {

constexpr Logger logger("features.campaign::PlayerMissionData");

const RefillableDescription& eliteTriesDescription() {
    const auto* tries = DataStorage::refillable().getByIdent(RefillableDescription::ELITE_MISSION_RESET);
    if (!tries)
        throw LibParseError("the static data lacks the refillable \"eliteMission\"");
    return *tries;
}

/// A hero is never an inventory item, so for one only its fragments count.
bool drops(const MissionDescription& mission, const InventoryItemDescription* item) {
    const RewardData& drop = mission.consolidatedDrop;
    return drop.inventoryCollection.hasItem(item) || drop.fragmentCollection.hasItem(item);
}

} // namespace

PlayerEliteMissionRefillableEntry::PlayerEliteMissionRefillableEntry(const Json& record, const Player& player)
    : PlayerRefillableEntry(eliteTriesDescription(), player) {
    set(record["triesSpent"].asInt(), record["resetToday"].asInt());
}

void PlayerEliteMissionRefillableEntry::set(int triesSpent, int refills) {
    init(Json::object({{"amount", std::max(0, maxValue() - triesSpent)}, {"boughtToday", refills}}));
}

void PlayerMissionEntry::updateProgress(const Json& record) {
    _stars = std::max(_stars, record["stars"].asInt());
    signal_updateProgress.dispatch(*this);
}

void PlayerMissionData::init(const Json& records) {
    _entries.clear();
    for (const Json& record : records.items()) {
        if (const MissionDescription* mission = DataStorage::mission().getMissionById(record["id"].asInt()))
            createEntry(*mission, record);
        else
            logger.warn("the static data lacks the mission", record["id"]);
    }
}

PlayerMissionEntry& PlayerMissionData::createEntry(const MissionDescription& mission, const Json& record) {
    Ref<PlayerMissionEntry>& entry = _entries[mission.id];
    if (mission.isHeroic)
        entry = make<PlayerEliteMissionEntry>(mission, record, _player);
    else
        entry = make<PlayerMissionEntry>(mission, record);
    return *entry;
}

void PlayerMissionData::reset() {
    for (const auto& [id, entry] : _entries)
        if (auto* elite = as<PlayerEliteMissionEntry>(entry))
            elite->eliteTries->reset();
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
    return entry && entry->stars() > 0;
}

bool PlayerMissionData::isMissionAvailable(const MissionDescription* mission) const {
    if (!mission || isWon(mission))
        return mission != nullptr;
    const MissionDescription* previous = DataStorage::mission().getPreviousMission(mission);
    return !previous || isWon(previous);
}

const MissionDescription* PlayerMissionData::getNextPlayableMission() const {
    const MissionStorage& missions = DataStorage::mission();
    const MissionDescription* furthest = missions.getByWorldIndex(1, 1);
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
    const bool isNew = !getByDesc(&mission);
    PlayerMissionEntry& entry =
        isNew ? createEntry(mission, victory ? result : Json()) : *getByDesc(&mission);
    if (victory && !isNew)
        entry.updateProgress(result);
    if (victory)
        spendEliteTries(mission.id, 1);
    if (isNew)
        signal_newMissionEntry.dispatch(entry);
    signal_missionProgress.dispatch(entry);
}

} // namespace velmora
