/*
 * Turns the static campaign tables into world and mission descriptions whose list order is the
 * order of play. Each storage sorts its rows before parsing them, and stepping from a mission to
 * its neighbour relies on that order. A mission reads its waves while it is constructed, gathering
 * enemies and drops across them, whereas the display names are filled in by applyLocale.
 */
#include "features/campaign/model/mission_description.h"

#include "base/collections.h"
#include "base/translate.h"
#include "features/heroes/model/player_hero_entry.h"
#include "game/assets/asset_storage.h"
#include "game/assets/typed_assets.h"
#include "game/data/data_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"

#include <algorithm>

namespace velmora {

namespace {

template <class Key>
std::vector<Json> rowsSortedBy(const Json& table, Key keyOf) {
    std::vector<Json> rows = tableRows(table);
    // Stable, so rows with equal keys keep the order that tableRows gave them.
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const Json& a, const Json& b) { return keyOf(a) < keyOf(b); });
    return rows;
}

} // namespace

WorldMapDescription::WorldMapDescription(const Json& data)
    : assetFile(data["assetFile"].asString()),
      assetClass(data["assetClass"].asString()),
      teamLevel(data["teamLevel"].asInt()) {
    id = data["id"].asInt();
}

void WorldMapDescription::applyLocale() {
    nameShort = Translate::translateArgs("UI_COMMON_CHAPTER_NUMBER", id);
    _name = Translate::translate(concat("LIB_WORLD_", id));
    // Joins the two names set just above, so it has to come last.
    nameFull = concat(nameShort, ": ", _name);
}

void WorldMapStorage::init(const Json& data) {
    for (const Json& row : rowsSortedBy(data, [](const Json& world) { return world["id"].asInt(); }))
        parseItem(row);
}

BattleWave::BattleWave(const Json& data) : soundtrackAsset(data["soundtrack"]) {
    for (const Json& enemy : data["enemies"].items()) {
        enemyDisplayedList.push_back(make<BattleEnemyValueObject>(nullptr, PlayerHeroEntrySourceData(enemy)));
        if (!enemy["drop"].hasValue())
            continue;
        RewardData sum;
        for (const Json& drop : enemy["drop"].items())
            sum.add(RewardData(drop["reward"]));
        // The drops of one enemy are summed first; a gid repeated within the wave replaces the
        // earlier sum and does not add to it.
        dropByEnemyGid[enemy["gid"].asInt()] = std::move(sum);
    }
}

void PVEBattleDescription::readWaves(const Json& list) {
    for (const Json& data : list.items()) {
        const BattleWave& wave = waves.emplace_back(data);
        for (const auto& [gid, drop] : wave.dropByEnemyGid)
            consolidatedDrop.add(drop);
        enemyList.insert(enemyList.end(), wave.enemyDisplayedList.begin(), wave.enemyDisplayedList.end());
    }
}

MissionDescription::MissionDescription(const Json& data)
    : world(data["world"].asInt()),
      index(data["index"].asInt()),
      isHeroic(data["isHeroic"].asBool()),
      survivalType(data["survivalType"].asString()),
      tryCost(data["normalMode"]["tryCost"]),
      cost(data["normalMode"]["cost"]),
      totalCost(tryCost),
      _battlegroundId(data["asset"].asInt()),
      _mapGuiMarker(data["mapGuiMarker"].asString()) {
    id = data["id"].asInt();
    // Without this block the range stays 0 to the largest int. With "impossible" 10 and "easy" 20,
    // the bounds become 10 and 20.
    if (const Json difficulty = data["difficulty"]) {
        minDifficultyLevel = difficulty["impossible"].asInt();
        maxDifficultyLevel = difficulty["easy"].asInt();
    }
    // totalCost began as a copy of tryCost, so a tryCost of 1 and a cost of 5 of one resource make
    // 6.
    totalCost.add(cost);
    readWaves(data["normalMode"]["waves"]);
}

void MissionDescription::applyLocale() {
    _name = Translate::translate(concat("LIB_MISSION_NAME_", id));
    _descText = Translate::translate(concat("LIB_MISSION_DESC_", id));
}

BattlegroundAsset* MissionDescription::asset() const {
    return AssetStorage::battleground().getById(_battlegroundId);
}

std::string MissionDescription::mapGuiMarker() const {
    return _mapGuiMarker.empty() && asset() ? asset()->mapGuiMarker : _mapGuiMarker;
}

void MissionStorage::init(const Json& data) {
    // Pairs compare by world first, so index 10 of world 1 comes before index 1 of world 2.
    const auto place = [](const Json& mission) {
        return std::pair(mission["world"].asInt(), mission["index"].asInt());
    };
    for (const Json& row : rowsSortedBy(data, place))
        parseItem(row);
}

std::vector<const MissionDescription*> MissionStorage::getByWorld(int world) const {
    return filter([&](const MissionDescription& mission) { return mission.world == world; });
}

const MissionDescription* MissionStorage::getByWorldIndex(int world, int index) const {
    return findIf(
        [&](const MissionDescription& mission) { return mission.world == world && mission.index == index; });
}

const MissionDescription* MissionStorage::neighbour(const MissionDescription* mission, int step) const {
    const int position = indexOf(getList(), mission);
    // The check for an unknown mission is needed: -1 plus a step of 1 would give 0, the first
    // mission. Stepping past either end gives null.
    const auto* found = position < 0 ? nullptr : entryAt(getList(), position + step);
    return found ? *found : nullptr;
}

MissionItemDropValueObject::MissionItemDropValueObject(const MissionDescription& where, bool available)
    : mission(&where), enabled(available), name(where.name()) {
    if (const WorldMapDescription* world = DataStorage::world().getById(where.world)) {
        worldName = world->nameShort;
        // Both conditions must hold: an available mission in a world that asks for level 20 is
        // disabled at level 19. If the world is not found, the flag stays as passed in.
        enabled = available && GameModel::player().teamLevel() >= world->teamLevel;
    }
}

} // namespace velmora
