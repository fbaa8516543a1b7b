/*
 * Turns the static JSON of the war between servers into linked descriptions, and rebuilds the
 * teams of a fought battle from its record. Each slot row pulls in the fortification it belongs
 * to; the lib's maps own both, while a fortification keeps plain pointers to its slots. Those maps
 * are keyed by id address, which works because ids come from one interned list per tag. The
 * lookups find nothing until `init` has run `parse`. The replay helpers at the end stand apart
 * from the lib and use only the battle config storage.
 */
#include "features/clan_war/model/war/clan_war_lib.h"

#include "base/global.h"
#include "base/strings.h"
#include "base/translate.h"
#include "battle/core/config.h"
#include "features/battles/model/battle_storages.h"
#include "features/clan_war/model/war/clan_war_manager.h"
#include "features/clan_war/model/war/clan_war_model.h"
#include "features/heroes/model/unit_source_data.h"
#include "game/data/data_storage.h"

#include <algorithm>
#include <charconv>
#include <deque>

namespace velmora::clan_war {

namespace {

// A deque, because appending to it leaves references to its elements valid; a vector would move
// the ids as it grew and break every pointer handed out. The tag keeps the lists apart, so tier 1
// and slot 1 are different ids.
template <class Tag>
struct Interned {
    std::deque<ClanWarId<Tag>> ids;
};

} // namespace

template <class Tag>
const ClanWarId<Tag>* ClanWarId<Tag>::valueOf(int alias) {
    auto& ids = global<Interned<Tag>>().ids;
    for (const ClanWarId& id : ids)
        if (id._alias == alias)
            return &id;
    // An unknown number gets a new id, so a non-null result does not mean that the lib describes
    // it; `getSlotById` and `getFortificationById` tell that.
    return &ids.emplace_back(ClanWarId(alias));
}

template <class Tag>
const ClanWarId<Tag>* ClanWarId<Tag>::fromKey(std::string_view key) {
    int alias = 0;
    const char* end = key.data() + key.size();
    const auto [stop, error] = std::from_chars(key.data(), end, alias);
    // The whole key has to be used up: "12" gives 12, while "12a" stops early, and an empty or
    // overflowing key sets the error.
    return error == std::errc() && stop == end ? valueOf(alias) : nullptr;
}

// The member definitions are in this source file, so other sources can link only against the tags
// instantiated here; a new tag needs its own line.
template class ClanWarId<TierTag>;
template class ClanWarId<FortificationTag>;
template class ClanWarId<SlotTag>;
template class ClanWarId<TourneyTag>;
template class ClanWarId<TourneyDayTag>;

ClanWarSlotDescription::ClanWarSlotDescription(const Json& data)
    : id(ClanWarSlotId::valueOf(data["id"].asInt())),
      fortificationId(ClanWarFortificationId::valueOf(data["fortificationId"].asInt())),
      unitType(UnitType::valueOf(data["type"].asString())) {}

// Only the reward's key depends on the kind of war, through its prefix. A `tierUnlock` of 0 or
// less becomes null rather than an id.
ClanWarFortificationDescription::ClanWarFortificationDescription(const Json& data, const ClanWarType& type)
    : id(ClanWarFortificationId::valueOf(data["id"].asInt())),
      pointReward(data[type.addPrefix("pointReward")].asInt()),
      tier(ClanWarTier::valueOf(data["tier"].asInt())),
      tierUnlock(data["tierUnlock"].asInt() > 0 ? ClanWarTier::valueOf(data["tierUnlock"].asInt())
                                                : nullptr) {}

// Compares addresses, so the slot must be the lib's own object and not a copy. With slots 7, 9 and
// 12, slot 9 gives 2.
int ClanWarFortificationDescription::getSlotIndex(const ClanWarSlotDescription& slot) const {
    const auto found = std::ranges::find(_slots, &slot);
    return found == _slots.end() ? 0 : static_cast<int>(found - _slots.begin()) + 1;
}

const std::string& ClanWarFortificationDescription::name() const {
    if (!_name)
        _name = Translate::translate(concat("LIB_CLANWAR_FORTIFICATION_", id->alias()));
    return *_name;
}

void ClanWarLib::parse(const Json& libData, const Json& ruleData, const Json& dailyRewardData) {
    personalAttackLimit = ruleData["personalAttackLimit"].asInt();
    maxGuardsmen = ruleData["maxGuardsmen"].asInt();
    // Hours to seconds: a start at 10 and a lock at 8 give 7200. `lockDefence` takes this off the
    // next war's time.
    lockNextWarDefenceDuration = 3600.0 * (ruleData["startHour"].asInt() - ruleData["lockHour"].asInt());
    for (const JsonMember& size : ruleData["slotSize"].members())
        _slotSizes[size.key] = size.value.asInt();
    for (const Json& row : libData["fortificationSlot"].items()) {
        auto slot = std::make_unique<ClanWarSlotDescription>(row);
        auto fortification = _fortifications.find(slot->fortificationId);
        // A fortification is created by its first slot, so one without slots never gets into the
        // lib.
        if (fortification == _fortifications.end()) {
            // A slot of a fortification that the data does not describe is left out.
            const Json record = libData["fortification"][slot->fortificationId->toString()];
            if (!record.hasValue())
                continue;
            fortification = _fortifications
                                .emplace(slot->fortificationId,
                                         std::make_unique<ClanWarFortificationDescription>(record, _type))
                                .first;
        }
        // The plain pointer is taken before ownership moves to `_slots` below; the move leaves the
        // description at the same address.
        fortification->second->_slots.push_back(slot.get());
        _slots[slot->id] = std::move(slot);
    }
    // Rows may come in any order, and `getSlotIndex` counts positions in this list, so it must be
    // sorted by number.
    for (auto& [id, fortification] : _fortifications)
        std::ranges::sort(fortification->_slots, {},
                          [](const ClanWarSlotDescription* slot) { return slot->id->alias(); });
    for (const Json& reward : dailyRewardData.items())
        _dailyRewards.push_back(
            {reward["day"].asInt(), reward["loseReward"].asInt(), reward["winReward"].asInt()});
    if (ruleData["baseReward"].hasValue())
        baseReward = ResourceListData(ruleData["baseReward"]);
    finalRate = ruleData["finalRate"].asInt();
    buildingRate = ruleData["buildingRate"].asInt();
}

int ClanWarLib::getSlotSize(const UnitType& unitType) const {
    const auto found = _slotSizes.find(std::string(unitType.alias));
    return found == _slotSizes.end() ? 1 : found->second;
}

// An id finds its entry by address, and a null id simply finds nothing.
const ClanWarSlotDescription* ClanWarLib::getSlotById(const ClanWarSlotId* id) const {
    const auto found = _slots.find(id);
    return found == _slots.end() ? nullptr : found->second.get();
}

const ClanWarFortificationDescription*
ClanWarLib::getFortificationById(const ClanWarFortificationId* id) const {
    const auto found = _fortifications.find(id);
    return found == _fortifications.end() ? nullptr : found->second.get();
}

// The order follows the addresses of the ids, not their numbers, so a caller that needs a certain
// order must sort.
std::vector<const ClanWarFortificationDescription*> ClanWarLib::getFortifications() const {
    std::vector<const ClanWarFortificationDescription*> list;
    for (const auto& [id, fortification] : _fortifications)
        list.push_back(fortification.get());
    return list;
}

// The lib exists before `init` fills it in place, so a pointer from `getLib` taken earlier stays
// good.
ClanWarLibs::ClanWarLibs() : _global(std::make_unique<ClanWarLib>("global_clan_pvp", ClanWarType::GLOBAL)) {}

ClanWarLibs::~ClanWarLibs() = default;

void ClanWarLibs::init(const Json& libData) {
    _global->parse(libData["clanWar"], libData["rule"]["globalClanWar"],
                   libData["globalClanWar"]["dailyReward"]);
}

ClanWarLib* ClanWarLibs::getLib(const ClanWarType& type) const {
    return type == ClanWarType::GLOBAL ? _global.get() : nullptr;
}

const battle::BattleConfig* ClanWarLibs::getBattleConfig(const ClanWarType& warType,
                                                         const UnitType& unitType) const {
    // Every type other than hero gets the titan config.
    const bool hero = unitType == UnitType::HERO;
    if (warType == ClanWarType::GLOBAL)
        return DataStorage::battleConfig().getByName(hero ? "global_clan_pvp" : "global_titan_clan_pvp");
    return DataStorage::battleConfig().getByName(hero ? "clan_pvp" : "titan_clan_pvp");
}

} // namespace velmora::clan_war

namespace velmora::clan_war::ClanWarUtils {

namespace {

// Joins two parts of the record by unit key: who the unit was at the start, and how it stood at
// the end.
std::vector<UnitSourceData> teamOf(const Json& rawReplay, bool attackers) {
    // The attackers are one map of units, while the defenders are a list of such maps, one for
    // each wave.
    const Json start = attackers ? rawReplay["attackers"] : rawReplay["defenders"][0];
    const Json end = rawReplay["progress"][0][attackers ? "attackers" : "defenders"]["heroes"];
    const battle::BattleConfig* config =
        DataStorage::battleConfig().getByName(rawReplay["config"].asString());
    const int maxEnergy = config ? config->defaultMaxEnergy : UnitSourceData::DEFAULT_MAX_ENERGY;
    std::vector<UnitSourceData> team;
    for (const JsonMember& unit : start.members()) {
        Json record = Json::object();
        for (const char* key : {"color", "id", "level", "power", "slots", "star"})
            record.set(key, unit.value[key].clone());
        const Json startState = unit.value["state"];
        // Full health comes from the starting state if there is one, otherwise from the unit's own
        // `hp`. A unit with `hp` 5000, no starting state and 1200 left at the end reads as 1200 of
        // 5000.
        Json state =
            Json::object({{"maxHp", startState.hasValue() ? startState["maxHp"] : unit.value["hp"]}});
        const Json finish = end[unit.key];
        if (finish.hasValue()) {
            for (const char* key : {"hp", "energy", "isDead"})
                state.set(key, finish[key].clone());
        } else {
            // `isBeaten` goes by `isDead`, not by `hp`, so the flag has to be set here too.
            state.set("hp", 0).set("energy", 0).set("isDead", true);
        }
        record.set("state", state);
        team.push_back(UnitSourceData().parse(record, maxEnergy));
    }
    return team;
}

} // namespace

std::vector<UnitSourceData> getAttackersTeam(const Json& rawReplay) {
    return teamOf(rawReplay, true);
}

std::vector<UnitSourceData> getDefendersTeam(const Json& rawReplay) {
    return teamOf(rawReplay, false);
}

std::string getReplayId(const Json& rawReplay) {
    return rawReplay["id"].asString();
}

bool isBeaten(const std::vector<UnitSourceData>& team) {
    // `all_of` holds for an empty range, so without the first check an empty team would count as
    // beaten. A unit without a state counts as standing.
    return !team.empty() && std::ranges::all_of(team, [](const UnitSourceData& unit) {
        return unit.state && unit.state->isDead;
    });
}

} // namespace velmora::clan_war::ClanWarUtils
