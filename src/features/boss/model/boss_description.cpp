/*
 * Reads the bosses, their levels, map and chests from the game data and answers lookups on them.
 * BossStorage::init builds the descriptions once, and the lookups then search them and return
 * pointers into the storage. Texts are translated when asked for, and requirements are parsed at
 * first use. The order of rows matters: levels and chests are found by their position.
 */
#include "features/boss/model/boss_description.h"

#include "base/collections.h"
#include "base/strings.h"
#include "base/translate.h"
#include "features/heroes/model/hero_description.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/rule_storage.h"
#include "game/requirements/requirement_types.h"

#include <algorithm>
#include <climits>
#include <map>

namespace velmora {

// Relies on the order of the fields in the struct: `type` is set before bossLevelData, which uses
// it as a key, and that before hp. A row without "type" reads raw["battleData"] and takes hp from
// it; one of another type reads the block of that name and has 0 hp.
BossLevelDescription::BossLevelDescription(const Json& raw)
    : bossLevel(raw["bossLevel"].asInt()),
      level(raw["guiData"]["level"].asInt()),
      star(raw["guiData"]["star"].asInt()),
      color(raw["guiData"]["color"].asInt()),
      type(raw["type"] ? raw["type"].asString() : "battleData"),
      bossLevelData(raw[type]),
      hp(type == "battleData" ? bossLevelData["hp"].asInt() : 0) {}

BossDescription::BossDescription(const Json& data)
    : heroId(data["heroId"].asInt()),
      coinId(data["coinId"].asInt()),
      iconAssetTexture(data["iconAssetTexture"].asString()),
      battlegroundAsset(data["battlegroundAsset"].asInt()),
      mapAsset(data["mapAsset"].asString()),
      recommendedHeroesTypes(data["recommendedHeroesTypes"].asStrings()),
      features(data["features"].asStrings()),
      _rawRequirements(data["requirements"]) {
    id = data["id"].asInt();
    // getBossEntry(level) takes the row at level - 1, so the rows have to run from level 1 without
    // gaps.
    for (const Json& level : tableRows(data["level"]))
        _levels.emplace_back(level);
    if (data["battleStats"].hasValue())
        battleStats.emplace(data["battleStats"]);
    // Heroes are looked up at once, so the hero storage has to be filled before the bosses are
    // read.
    for (const int hero : data["recommendedHeroes"].asInts())
        recommendedHeroes.push_back(DataStorage::hero().getHeroById(hero));
}

// Kind "NAME" of boss 3 gives the key "LIB_BOSS_NAME_3".
std::string BossDescription::text(std::string_view kind) const {
    return Translate::translate(concat("LIB_BOSS_", kind, '_', id));
}

std::vector<std::string> BossDescription::recommendedHeroesTypeNames() const {
    return mapped(recommendedHeroesTypes, [](const std::string& type) {
        return Translate::translate("LIB_HERO_ROLE_" + toUpper(type));
    });
}

// Parsed once and kept in a mutable field, so later calls return the same object, which this
// description owns. A boss without requirements gets null at each call.
const Requirements* BossDescription::requirements() const {
    if (!_requirements && _rawRequirements.hasValue())
        _requirements = core().requirements->parse(_rawRequirements);
    return _requirements;
}

BossTypeDescription::BossTypeDescription(const Json& data)
    : BossDescription(data), day(data["day"].asInts()), isInTimetable(data.has("day")) {
    // sort_byFirstDay takes the first entry as the earliest day: days 5 and 2 become 2 and 5, and
    // the boss sorts by 2.
    std::ranges::sort(day);
}

// The first team level requirement in the list decides; other kinds are passed over.
int BossTypeDescription::requiredLevel() const {
    if (const Requirements* all = requirements())
        for (const Ref<IRequirement>& requirement : all->list())
            if (const auto* teamLevel = velmora::as<TeamLevelRequirement>(requirement))
                return teamLevel->level;
    return 0;
}

bool BossTypeDescription::sort_byRequiredLevel(const BossTypeDescription* a, const BossTypeDescription* b) {
    return a->requiredLevel() < b->requiredLevel();
}

bool BossTypeDescription::sort_byFirstDay(const BossTypeDescription* a, const BossTypeDescription* b) {
    return entryOrLast(a->day, 0) < entryOrLast(b->day, 0);
}

BossChestDescription::BossChestDescription(const Json& data)
    : id(data["id"].asInt()), cost(data["cost"]), quality(data["quality"].asInt()) {
    for (const Json& slot : data["reward"].items()) {
        // The chest has one coin count for its coin slots. A slot without "skinCoin" falls back to
        // the count so far and leaves it unchanged.
        _skinCoinCount = slot["skinCoin"].asInt(_skinCoinCount);
        _slots.push_back(slot.has("skinCoin") ? std::nullopt : std::optional(RewardData(slot)));
    }
}

std::optional<RewardData> BossChestDescription::getRewardBySlot(int slotIndex,
                                                                const BossDescription& boss) const {
    // Two kinds of absence meet here: a null pointer means there is no such slot, while a slot
    // that holds nothing means payment in the boss's coin. The first gives no reward, the second
    // goes on to the coins below.
    const std::optional<RewardData>* slot = entryAt(_slots, slotIndex);
    if (!slot || *slot)
        return slot ? *slot : std::nullopt;
    RewardData coins;
    coins.addInventoryItem(DataStorage::coin().getById(boss.coinId), _skinCoinCount);
    return coins;
}

void BossStorage::init(const Json& data) {
    DescriptionStorage::init(data["list"]);
    std::map<int, std::vector<BossMapEntryDescription>> byStage;
    for (const Json& row : tableRows(data["map"])) {
        const BossMapEntryDescription entry{row["id"].asInt(), row["stage"].asInt(), row["bossLevel"].asInt(),
                                            row["chest"].asInt()};
        byStage[entry.stage].push_back(entry);
        _maxBossLevel = std::max(_maxBossLevel, entry.bossLevel);
    }
    // The map sorts by the stage number in the data, and the count before each addition becomes
    // the new number: stages 3 and 7 become 0 and 1. The entries inside keep 3 and 7.
    for (auto& [number, entries] : byStage)
        _stages.push_back({getStagesCount(), std::move(entries)});
    for (const Json& row : tableRows(data["chest"]))
        _chests.emplace_back(row);
}

// Where several timetable entries share an id, the last one found is taken.
const BossTypeDescription* BossStorage::getByType(int typeId) const {
    const auto found = filter([typeId](const auto& boss) { return boss.id == typeId && boss.isInTimetable; });
    return found.empty() ? nullptr : found.back();
}

// Keeps a boss if getByType returns that very entry, which drops those outside the timetable and
// leaves one for each id.
std::vector<const BossTypeDescription*> BossStorage::getAllTypesList() const {
    auto bosses = filter([this](const auto& boss) { return getByType(boss.id) == &boss; });
    std::ranges::sort(bosses, {}, &BossTypeDescription::id);
    return bosses;
}

// Searches bosses outside the timetable too, unlike getByType.
const BossTypeDescription* BossStorage::getBossByUnitId(int unitId) const {
    const auto found = filter([unitId](const auto& boss) { return boss.heroId == unitId; });
    return found.empty() ? nullptr : found.back();
}

const BossStageDescription* BossStorage::getStageByMapId(int mapEntryId) const {
    for (const BossStageDescription& stage : _stages)
        if (std::ranges::count(stage.entries, mapEntryId, &BossMapEntryDescription::id) > 0)
            return &stage;
    return nullptr;
}

const BossMapEntryDescription* BossStorage::getMapById(int mapEntryId) const {
    const BossStageDescription* stage = getStageByMapId(mapEntryId);
    // The search within the stage always finds the entry, as getStageByMapId chose the stage for
    // containing this id.
    return stage ? &*std::ranges::find(stage->entries, mapEntryId, &BossMapEntryDescription::id) : nullptr;
}

int BossStorage::getBossLevelByMapId(int mapId) const {
    const BossMapEntryDescription* entry = getMapById(mapId);
    return entry ? entry->bossLevel : 0;
}

// The first chest is level 1 and is not examined, so the loop starts at index 1. For n = 4, with
// chest 2 free and chests 3 and 4 priced, the level is 3. The smallest of n, the rule's limit and
// the number of chests ends the count; an n of 0 or less gives 1.
int BossStorage::getChestLevelByNum(int n) const {
    const int last =
        std::min({n, DataStorage::rule().bossRule->chestRepeatFromId, static_cast<int>(_chests.size())});
    int level = 1;
    for (int i = 1; i < last; ++i)
        level += _chests[i].cost.isEmpty() ? 0 : 1;
    return level;
}

// INT_MAX takes n out of the minimum, leaving the rule's limit and the number of chests to decide.
int BossStorage::maxChestLevel() const {
    return getChestLevelByNum(INT_MAX);
}

} // namespace velmora
