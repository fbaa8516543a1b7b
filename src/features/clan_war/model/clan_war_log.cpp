/*
 * Turns the server's JSON about past clan wars into records. Each parsing constructor reads its
 * object once, and nothing here refreshes a record later. Leagues and slots are found by id in
 * DataStorage, which must be filled first, while a battle finds its users and its replay in maps
 * that the caller builds beforehand. The record of a day then takes its battles and both sides
 * ready-made.
 */
#include "features/clan_war/model/clan_war_log.h"

#include "features/clan/model/clan_records.h"
#include "features/clan_war/model/local_war_description.h"
#include "game/data/data_storage.h"
#include "game/player/user_info.h"

namespace velmora {

// The league is looked up once and kept as a borrowed pointer into the static data. league()
// dereferences it unchecked, so this relies on getLeagueById giving a league for every id.
ClanWarLogEntry::ClanWarLogEntry(const Json& raw)
    : _day(raw),
      _league(DataStorage::clanWar().getLeagueById(raw["league"].asInt())),
      _attackersId(raw["attackersId"].asInt()),
      _defendersId(raw["defendersId"].asInt()),
      _points(raw["points"].asInt()),
      _enemyPoints(raw["enemyPoints"].asInt()),
      _enemyClan(make<ClanBasicInfoValueObject>(raw["enemyClan"])),
      _type(raw["type"].asInt()) {}

ClanWarLogEntry::~ClanWarLogEntry() = default;

// Each call makes a new participant that shares the stored clan but has no slots or tries. A later
// setPoints on it does not reach this entry.
Ref<ClanWarParticipantValueObject> ClanWarLogEntry::createEnemy() const {
    return make<ClanWarParticipantValueObject>(_enemyClan, _enemyPoints);
}

// The entry stores only the enemy's clan, so the caller supplies the other one.
Ref<ClanWarParticipantValueObject> ClanWarLogEntry::createSelf(Ref<ClanBasicInfoValueObject> clan) const {
    return make<ClanWarParticipantValueObject>(std::move(clan), _points);
}

ClanWarLogSeasonEntry::ClanWarLogSeasonEntry(const Json& raw)
    : league(raw["league"].asInt()), place(raw["place"].asInt()), points(raw["points"].asInt()) {}

ClanWarLogBattleEntry::ClanWarLogBattleEntry(const Json& raw,
                                             const std::map<std::string, Ref<UserInfo>>& users,
                                             const std::map<std::string, Json>& replays)
    : _slotId(raw["slotId"].asInt()),
      _wasEmpty(raw["wasEmpty"].asBool()),
      _points(raw["points"].asInt()),
      _fortificationPoints(raw["fortificationPoints"].asInt()),
      _isHeroBattle(raw["isHero"].asBool(true)),
      _win(raw["win"].asBool()) {
    // An id that the map lacks gives null, so attacker() and defender() must be checked before
    // use.
    const auto user = [&](std::string_view key) -> Ref<UserInfo> {
        const auto found = users.find(raw[key].asString());
        return found == users.end() ? nullptr : found->second;
    };
    _attacker = user("attackerId");
    _defender = user("defenderId");
    if (const auto replay = replays.find(raw["replayId"].asString()); replay != replays.end())
        _rawReplay = replay->second;
}

ClanWarLogBattleEntry::~ClanWarLogBattleEntry() = default;

const ClanWarSlotDescription* ClanWarLogBattleEntry::slotDesc() const {
    return DataStorage::clanWar().getSlotById(_slotId);
}

ClanWarLogWarEntry::ClanWarLogWarEntry(ClanWarDayValueObject day, ClanWarLogBattles attack,
                                       ClanWarLogBattles defence, Ref<ClanWarParticipantValueObject> attacker,
                                       Ref<ClanWarParticipantValueObject> defender)
    : _day(std::move(day)),
      _attack(std::move(attack)),
      _defence(std::move(defence)),
      _attacker(std::move(attacker)),
      _defender(std::move(defender)) {}

ClanWarLogWarEntry::~ClanWarLogWarEntry() = default;

ClanWarRaitingData::ClanWarRaitingData(const Json& raw) {
    // Rows keep the order of the answer, and the place is read from each row, not counted from its
    // index.
    for (const Json& row : raw["top"].items())
        top.push_back(
            {row["place"].asInt(), make<ClanBasicInfoValueObject>(row["clan"]), row["points"].asInt()});
}

ClanWarLeagueInfoValueObject::ClanWarLeagueInfoValueObject(const Json& raw)
    : leagueId(raw["leagueId"].asInt()),
      position(raw["position"].asInt()),
      clanPlace(raw["clanPlace"].asInt()),
      points(raw["points"].asInt()),
      prevLeague(raw["prevLeague"].asInt()),
      prevPosition(raw["prevPosition"].asInt()),
      prevPoints(raw["prevPoints"].asInt()) {}

} // namespace velmora
