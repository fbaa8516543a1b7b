#pragma once

// The requests of the war between servers. Each takes the war's model first and writes its answer into it.
// Names follow the prefix rule on the names of this server's war: "globalClanWarGetInfo" and so on.

#include "features/battles/model/battles_manager.h"
#include "features/clan_war/model/war/clan_war_model.h"
#include "features/heroes/model/unit_description.h"
#include "game/server/command.h"

namespace velmora {
class BattleExpectant;
}

namespace velmora::clan_war {

/// Teams of unit records, each a list or an object keyed by position, read with the energy scale of the
/// war's battles of that unit type.
ClanWarTeams parseClanWarTeams(const Json& teams, const ClanWarType& type, const UnitType& unitType);

class ClanWarCommand : public RPCCommandBase {
public:
    ClanWarCommand(ClanWarModel& model, std::string_view baseName, Json args = {});

protected:
    ClanWarModel& _model;
};

class CommandClanWarGetBriefInfo : public ClanWarCommand {
public:
    static std::string getRequest(const ClanWarType& type);

    explicit CommandClanWarGetBriefInfo(ClanWarModel& model);

protected:
    void clientExecute(Player& player) override;
};

class CommandClanWarGetDefence : public ClanWarCommand {
public:
    explicit CommandClanWarGetDefence(ClanWarModel& model) : ClanWarCommand(model, "clanWarGetDefence") {}

protected:
    void clientExecute(Player& player) override;
};

class CommandClanWarGetInfo : public ClanWarCommand {
public:
    explicit CommandClanWarGetInfo(ClanWarModel& model) : ClanWarCommand(model, "clanWarGetInfo") {}

    /// Applies one slot record to its slot of the map; null for a slot that the static data lacks.
    static ClanWarSlot* parseSlot(const Json& state, ClanWarMap& map, ClanWarModel& model);

protected:
    void clientExecute(Player& player) override;

private:
    void parseMap(const Json& raw, ClanWarMap& map);
};

class CommandClanWarGetTourneyDayInfo : public ClanWarCommand {
public:
    explicit CommandClanWarGetTourneyDayInfo(ClanWarModel& model)
        : ClanWarCommand(model, "clanWarGetTourneyDayInfo") {}

protected:
    void clientExecute(Player& player) override;
};

class CommandClanWarGetTourneyInfo : public ClanWarCommand {
public:
    explicit CommandClanWarGetTourneyInfo(ClanWarModel& model)
        : ClanWarCommand(model, "clanWarGetTourneyInfo") {}

protected:
    void clientExecute(Player& player) override;
};

class CommandClanWarGetHistory : public ClanWarCommand {
public:
    explicit CommandClanWarGetHistory(ClanWarModel& model) : ClanWarCommand(model, "clanWarGetHistory") {}

protected:
    void clientExecute(Player& player) override;
};

class CommandClanWarGetDayHistory : public ClanWarCommand {
public:
    CommandClanWarGetDayHistory(ClanWarModel& model, ClanWarTourneyDay& day);

protected:
    void clientExecute(Player& player) override;

private:
    const Ref<ClanWarTourneyDay> _day;
};

/// Settles the player's attack whose time is up.
class CommandClanWarFinishBattles : public ClanWarCommand {
public:
    explicit CommandClanWarFinishBattles(ClanWarModel& model)
        : ClanWarCommand(model, "clanWarFinishBattles") {}

protected:
    void clientExecute(Player& player) override;
};

class CommandClanWarFillFortification : public ClanWarCommand {
public:
    static std::string getRequest(const ClanWarType& type);

    /// An empty user empties the slot.
    CommandClanWarFillFortification(ClanWarModel& model, const ClanWarSlotId* slotId, const UserId& userId);

protected:
    void clientExecute(Player& player) override;

private:
    const ClanWarSlotId* _slotId;
    UserId _userId;
};

class CommandClanWarEnableWarrior : public ClanWarCommand {
public:
    CommandClanWarEnableWarrior(ClanWarModel& model, const UserId& userId, bool enable);

protected:
    void clientExecute(Player& player) override;

private:
    UserId _userId;
    bool _enable;
};

class CommandClanWarSetDefenceTeam : public ClanWarCommand {
public:
    /// Also the realtime message that brings a member's new teams.
    static std::string getRequest(const ClanWarType& type);
    /// The team type of the prefix rule: "globalClanDefence_heroes".
    static std::string teamType(const ClanWarType& type, const UnitType& unitType);

    CommandClanWarSetDefenceTeam(ClanWarModel& model, const std::vector<UnitList>& teams,
                                 const UnitType& unitType);

protected:
    void clientExecute(Player& player) override;

private:
    UnitType _unitType;
};

class CommandClanWarTakeEmptySlots : public ClanWarCommand {
public:
    explicit CommandClanWarTakeEmptySlots(ClanWarModel& model)
        : ClanWarCommand(model, "clanWarTakeEmptySlots") {}

    /// Every empty slot of the map is taken, and the tiers behind them open.
    static void takeEmptySlots(ClanWarMap& map, const ClanWarLib& lib);

protected:
    void clientExecute(Player& player) override;
};

class CommandClanWarAttack : public ClanWarCommand {
public:
    /// Also the realtime message that marks a slot as in battle.
    static std::string getRequest(const ClanWarType& type);

    CommandClanWarAttack(ClanWarModel& model, const ClanWarSlotId* slotId, const std::vector<UnitList>& teams,
                         Ref<BattleExpectant> expectant);

protected:
    void clientExecute(Player& player) override;

private:
    const ClanWarSlotId* _slotId;
    Ref<BattleExpectant> _expectant;
};

class CommandClanWarAdvanceToNextBattle : public ClanWarCommand {
public:
    CommandClanWarAdvanceToNextBattle(ClanWarModel& model, Ref<BattleExpectant> expectant);

private:
    Ref<BattleExpectant> _expectant;
};

/// The end request of one battle of an attack. Its answer brings the attack's next battle, or none.
class CommandClanWarEndBattle : public RPCCommandBattleEnd {
public:
    CommandClanWarEndBattle(ClanWarModel& model, const BattleThread& thread);

protected:
    void clientExecute(Player& player) override;

private:
    ClanWarModel& _model;
};

/// Reads the answer's record of the player's attack into the current battle: the next battle and its
/// deadline, the defender and the points.
void applyClanWarAttack(ClanWarCurrentBattle& battle, const Json& attack);

} // namespace velmora::clan_war
