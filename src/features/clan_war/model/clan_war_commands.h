#pragma once

// The requests of the clan war between the clans of one server: `clanWar` of the command manager.

#include "features/clan_war/model/clan_war_log.h"
#include "game/server/command.h"

namespace velmora {

class ClanWarDefenderValueObject;
class ClanWarPlanSlotValueObject;
class UnitDescription;

/// "clanWarGetDefence" with "clanWarGetInfo" in the same request; the caller reads both answers.
class CommandClanWarGetStatus : public RPCCommandBase {
public:
    static constexpr const char* GET_INFO = "clanWarGetInfo";

    CommandClanWarGetStatus();

    Json warInfo() const { return result().data[GET_INFO]; }
};

class CommandClanWarEnableWarrior : public RPCCommandBase {
public:
    /// An id in both lists ends as no champion.
    CommandClanWarEnableWarrior(const std::vector<std::string>& warriors,
                                const std::vector<std::string>& nonWarriors);

protected:
    void successHandler() override;

private:
    std::vector<std::string> _warriors;
    std::vector<std::string> _nonWarriors;
};

class CommandClanWarSetDefenceTeam : public RPCCommandBase {
public:
    CommandClanWarSetDefenceTeam(const std::vector<const UnitDescription*>& team, bool isTitanTeam);
};

/// Places a defender in one slot of the plan, or empties it.
class CommandClanWarFillFortification : public RPCCommandBase {
public:
    CommandClanWarFillFortification(ClanWarPlanSlotValueObject& slot, ClanWarDefenderValueObject* defender);

    ClanWarPlanSlotValueObject& slot() const { return *_slot; }
    ClanWarDefenderValueObject* defender() const { return _defender; }
    /// The server filled the slot.
    bool isSuccessful() const;

private:
    Ref<ClanWarPlanSlotValueObject> _slot;
    Ref<ClanWarDefenderValueObject> _defender;
};

class CommandClanWarGetAvailableHistory : public RPCCommandBase {
public:
    CommandClanWarGetAvailableHistory() : RPCCommandBase("clanWarGetAvailableHistory") {}

    const ClanWarLogSeasonEntry& lastSeasonResult() const { return _lastSeasonResult; }
    const std::vector<Ref<ClanWarLogEntry>>& logs() const { return _logs; }

protected:
    void successHandler() override;

private:
    ClanWarLogSeasonEntry _lastSeasonResult;
    std::vector<Ref<ClanWarLogEntry>> _logs;
};

class CommandClanWarGetDayHistory : public RPCCommandBase {
public:
    CommandClanWarGetDayHistory(const ClanWarDayValueObject& day, Ref<ClanWarParticipantValueObject> attacker,
                                Ref<ClanWarParticipantValueObject> defender);

    /// Null until the answer.
    ClanWarLogWarEntry* log() const { return _log; }

protected:
    void successHandler() override;

private:
    ClanWarDayValueObject _day;
    Ref<ClanWarParticipantValueObject> _attacker;
    Ref<ClanWarParticipantValueObject> _defender;
    Ref<ClanWarLogWarEntry> _log;
};

class CommandClanWarLeagueTop : public RPCCommandBase {
public:
    CommandClanWarLeagueTop(int leagueId, bool currentWeek);

    const ClanWarRaitingData& raiting() const { return _raiting; }

protected:
    void successHandler() override;

private:
    ClanWarRaitingData _raiting;
};

class CommandClanWarLeagueInfo : public RPCCommandBase {
public:
    CommandClanWarLeagueInfo() : RPCCommandBase("clanWarGetLeagueInfo") {}

    const ClanWarLeagueInfoValueObject& info() const { return _info; }

protected:
    void successHandler() override;

private:
    ClanWarLeagueInfoValueObject _info;
};

/// Every request of the war, each sent as it is made.
class ClanWarCommandList : public Object {
public:
    /// The clans that "testClanWarMakeWar" sets against each other when it is given none.
    static constexpr int TEST_ATTACKERS = 261;
    static constexpr int TEST_DEFENDERS = 260;

    Ref<CommandClanWarGetStatus> clanWarGetStatus();
    Ref<RPCCommandBase> clanWarGetDefence();
    Ref<CommandClanWarEnableWarrior> clanWarEnableWarrior(const std::vector<std::string>& warriors,
                                                          const std::vector<std::string>& nonWarriors);
    Ref<CommandClanWarSetDefenceTeam> clanWarSetDefenceTeam(const std::vector<const UnitDescription*>& team,
                                                            bool isTitanTeam);
    Ref<CommandClanWarFillFortification> clanWarFillFortification(ClanWarPlanSlotValueObject& slot,
                                                                  ClanWarDefenderValueObject* defender);
    Ref<RPCCommandBase> clanWarTakeEmptySlots();
    /// 0 stands for the test clans. Only the debug console sends it.
    Ref<RPCCommandBase> clanWarTestStart(int attackerId, int defenderId);
    Ref<CommandClanWarGetAvailableHistory> clanWarGetAvailableHistory();
    Ref<CommandClanWarGetDayHistory> clanWarGetDayHistory(const ClanWarDayValueObject& day,
                                                          Ref<ClanWarParticipantValueObject> attacker,
                                                          Ref<ClanWarParticipantValueObject> defender);
    Ref<CommandClanWarLeagueTop> clanWarLeagueTop(int leagueId, bool currentWeek);
    Ref<CommandClanWarLeagueInfo> clanWarLeagueInfo();
    // This war sends neither: the server plays its battles and tells of them in pushes.
    std::nullptr_t clanWarGetInfo() { return nullptr; }
    std::nullptr_t clanWarAttack() { return nullptr; }
};

/// `clanWar` of the command manager.
ClanWarCommandList& clanWarCommands();

} // namespace velmora
