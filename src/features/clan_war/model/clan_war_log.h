#pragma once

// What the server keeps of past wars: the clan's war days, the battles of a day, and the leagues' tables.

#include "features/clan_war/model/clan_war_records.h"

namespace velmora {

struct ClanWarLeagueDescription;

/// One war day of the clan, from "clanWarGetAvailableHistory".
class ClanWarLogEntry : public Object {
public:
    static constexpr int TYPE_REGULAR = 0;
    static constexpr int TYPE_UPWARD = 1;
    static constexpr int TYPE_DOWNWARD = 2;

    explicit ClanWarLogEntry(const Json& raw);
    ~ClanWarLogEntry() override;

    const ClanWarDayValueObject& day() const { return _day; }
    /// Its war's league; the last league for an id that the static data lacks.
    const ClanWarLeagueDescription& league() const { return *_league; }
    int points() const { return _points; }
    int enemyPoints() const { return _enemyPoints; }
    const Ref<ClanBasicInfoValueObject>& enemyClan() const { return _enemyClan; }
    int type() const { return _type; }
    /// The war decided a promotion or a relegation.
    bool isDecider() const { return _type == TYPE_UPWARD || _type == TYPE_DOWNWARD; }
    bool isUpward() const { return _type == TYPE_UPWARD; }

    Ref<ClanWarParticipantValueObject> createEnemy() const;
    Ref<ClanWarParticipantValueObject> createSelf(Ref<ClanBasicInfoValueObject> clan) const;

private:
    ClanWarDayValueObject _day;
    const ClanWarLeagueDescription* _league;
    int _attackersId;
    int _defendersId;
    int _points;
    int _enemyPoints;
    Ref<ClanBasicInfoValueObject> _enemyClan;
    int _type;
};

/// How the clan ended the season before.
struct ClanWarLogSeasonEntry {
    ClanWarLogSeasonEntry() = default;
    explicit ClanWarLogSeasonEntry(const Json& raw);

    int league = 0;
    int place = 0;
    int points = 0;
};

/// One battle of a day, or one slot taken without a battle.
class ClanWarLogBattleEntry : public Object {
public:
    /// The users and the replays of the day's answer, by id.
    ClanWarLogBattleEntry(const Json& raw, const std::map<std::string, Ref<UserInfo>>& users,
                          const std::map<std::string, Json>& replays);
    ~ClanWarLogBattleEntry() override;

    int slotId() const { return _slotId; }
    /// Null for an id that the static data lacks.
    const ClanWarSlotDescription* slotDesc() const;
    bool wasEmpty() const { return _wasEmpty; }
    int points() const { return _points; }
    /// What taking its fortification gave.
    int fortificationPoints() const { return _fortificationPoints; }
    bool isHeroBattle() const { return _isHeroBattle; }
    bool win() const { return _win; }
    UserInfo* attacker() const { return _attacker; }
    UserInfo* defender() const { return _defender; }
    /// Absent when the server kept no replay.
    const Json& rawReplay() const { return _rawReplay; }

private:
    int _slotId;
    bool _wasEmpty;
    int _points;
    int _fortificationPoints;
    bool _isHeroBattle;
    bool _win;
    Ref<UserInfo> _attacker;
    Ref<UserInfo> _defender;
    Json _rawReplay;
};

using ClanWarLogBattles = std::vector<Ref<ClanWarLogBattleEntry>>;

/// The battles of one day: the clan's attacks and its defence.
class ClanWarLogWarEntry : public Object {
public:
    ClanWarLogWarEntry(ClanWarDayValueObject day, ClanWarLogBattles attack, ClanWarLogBattles defence,
                       Ref<ClanWarParticipantValueObject> attacker,
                       Ref<ClanWarParticipantValueObject> defender);
    ~ClanWarLogWarEntry() override;

    const ClanWarDayValueObject& day() const { return _day; }
    ClanWarLogBattles& attack() { return _attack; }
    ClanWarLogBattles& defence() { return _defence; }
    const Ref<ClanWarParticipantValueObject>& attacker() const { return _attacker; }
    const Ref<ClanWarParticipantValueObject>& defender() const { return _defender; }

private:
    ClanWarDayValueObject _day;
    ClanWarLogBattles _attack;
    ClanWarLogBattles _defence;
    Ref<ClanWarParticipantValueObject> _attacker;
    Ref<ClanWarParticipantValueObject> _defender;
};

/// The top of one league for one week.
struct ClanWarRaitingData {
    struct Row {
        int place = 0;
        Ref<ClanBasicInfoValueObject> clan;
        int points = 0;
    };

    ClanWarRaitingData() = default;
    explicit ClanWarRaitingData(const Json& raw);

    std::vector<Row> top;
};

/// The clan's league and place, this week and the last.
struct ClanWarLeagueInfoValueObject {
    ClanWarLeagueInfoValueObject() = default;
    explicit ClanWarLeagueInfoValueObject(const Json& raw);

    int leagueId = 0;
    int position = 0;
    int clanPlace = 0;
    int points = 0;
    int prevLeague = 0;
    int prevPosition = 0;
    int prevPoints = 0;
};

} // namespace velmora
