/*
 * Turns the static JSON of the clan war into description objects and answers lookups on them.
 * Fortifications are loaded first, because each slot row is tied to its fortification by id and
 * then entered in that fortification's own list. Slots are owned by the storage, while
 * fortifications and slots refer to each other by plain pointers. Leagues are kept in the order of
 * the data, which both the promotion counts and the fallback for unknown ids depend on.
 */
#include "features/clan_war/model/local_war_description.h"

#include "base/translate.h"

#include <algorithm>

namespace velmora {

ClanWarFortificationDescription::ClanWarFortificationDescription(const Json& data)
    : pointReward(data["pointReward"].asInt()),
      tier(data["tier"].asInt()),
      tierUnlock(data["tierUnlock"].asInt()) {
    id = data["id"].asInt();
}

void ClanWarFortificationDescription::applyLocale() {
    _name = Translate::translate(concat("LIB_CLANWAR_FORTIFICATION_", id));
}

// The index is the number of slots the fortification already has, so the slot must be built before
// it is added to `teamSlots`: the first gets 0, the third gets 2.
ClanWarSlotDescription::ClanWarSlotDescription(const Json& data,
                                               const ClanWarFortificationDescription& fortification)
    : isHeroSlot(data["type"].asString() == TYPE_HERO),
      fortificationId(fortification.id),
      index(static_cast<int>(fortification.teamSlots.size())),
      fortificationDesc(&fortification) {
    id = data["id"].asInt();
}

ClanWarLeagueDescription::ClanWarLeagueDescription(const Json& data)
    : id(data["id"].asInt()),
      divisionSize(data["divisionSize"].asInt()),
      frameId(data["frameId"].asInt()),
      promoCount(data["promoCount"].asInt()),
      maxChampions(data["maxChampions"].asInt()),
      maxAttackAttempts(data["maxAttackAttempts"].asInt()) {
    for (const auto& [key, division] : tableEntries(data["divisions"]))
        divisions.push_back({Json(key).asInt(), division});
}

std::string ClanWarLeagueDescription::name() const {
    return Translate::translate(concat("LIB_CLANWAR_LEAGUE_NAME_", id));
}

void ClanWarStorage::init(const Json& data) {
    DescriptionStorage::init(data["fortification"]);
    for (const Json& row : tableRows(data["fortificationSlot"])) {
        const ClanWarFortificationDescription* fortification = getById(row["fortificationId"].asInt());
        // A slot can't exist without its fortification, since the constructor takes a reference,
        // so one bad row stops the whole load.
        if (!fortification)
            throw LibParseError(concat("the clan war's slot ", row["id"], " is in no fortification"));
        _slots.push_back(std::make_unique<ClanWarSlotDescription>(row, *fortification));
        edit(*fortification).teamSlots.push_back(_slots.back().get());
    }
    // Leagues filled again are the data's, not the old ones with them.
    _leagues.clear();
    for (const Json& row : tableRows(data["league"])) {
        // Read before the new league is added, while `back()` is still the previous one. Promo
        // counts of 3, 5 and 2 give best counts of 0, 3 and 5.
        const int promoted = _leagues.empty() ? 0 : _leagues.back().promoCount;
        _leagues.emplace_back(row).bestCount = promoted;
    }
}

const ClanWarSlotDescription* ClanWarStorage::getSlotById(int id) const {
    // Searched from the back, so among slots with the same id the one added last is found.
    const auto found =
        std::find_if(_slots.rbegin(), _slots.rend(), [id](const auto& slot) { return slot->id == id; });
    return found == _slots.rend() ? nullptr : found->get();
}

std::vector<const ClanWarFortificationDescription*> ClanWarStorage::getFortificationList() const {
    auto list = getList();
    // Sorts the local list only; the storage keeps its own order.
    std::ranges::stable_sort(list, {}, &ClanWarFortificationDescription::id);
    return list;
}

// Null only when there are no leagues at all. The pointer goes into the vector, so it must not be
// kept across another `init`, which refills it.
const ClanWarLeagueDescription* ClanWarStorage::getLeagueById(int id) const {
    for (auto league = _leagues.rbegin(); league != _leagues.rend(); ++league)
        if (league->id == id)
            return &*league;
    return _leagues.empty() ? nullptr : &_leagues.back();
}

ClanWarRuleValueObject::ClanWarRuleValueObject(const Json& rule)
    : warStartTime(rule["warStartTime"].asNumber()),
      startHour(rule["startHour"].asInt()),
      matchmakingMinOccupiedSlots(rule["matchmakingMinOccupiedSlots"].asInt()),
      victoryPointsPerFortificationTeam(rule["victoryPointsPerFortificationTeam"].asInt()),
      personalAttackLimit(rule["personalAttackLimit"].asInt()),
      clanAttackLimit(rule["clanAttackLimit"].asInt()),
      maxWarriors(rule["maxWarriors"].asInt()),
      firstSeason(rule["firstSeason"].asString()),
      seasonPromoMatch(rule["seasonPromoMatch"].asInt()),
      heroBattlegroundAsset(rule["heroBattlegroundAsset"].asInt()),
      titanBattlegroundAsset(rule["titanBattlegroundAsset"].asInt()) {}

} // namespace velmora
