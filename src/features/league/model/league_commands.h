#pragma once

#include "features/battles/model/battle_thread.h"
#include "features/league/model/league_model.h"
#include "game/server/cost_command.h"

namespace velmora {

class ArenaInstantReplay;

// The league's requests. Only the league's service (and the info command itself) makes them.

/// The player's standing. An answer without a defence sets the strongest heroes as the defence and asks
/// again, once: a second answer without one leaves the model not ready.
class CommandArenaLeagueGetInfo : public RPCCommandBase {
public:
    static constexpr const char* REQUEST = "arenaLeagueGetInfo";

    explicit CommandArenaLeagueGetInfo(Ref<ArenaModel> model, bool repeated = false);

    void clientExecute(Player& player) override;

private:
    Ref<ArenaModel> _model;
    bool _repeated;
};

class CommandArenaLeagueFindEnemies : public RPCCommandBase {
public:
    static constexpr const char* REQUEST = "arenaLeagueFindEnemies";

    explicit CommandArenaLeagueFindEnemies(Ref<ArenaModel> model)
        : RPCCommandBase(REQUEST), _model(std::move(model)) {}

    void clientExecute(Player& player) override;

private:
    Ref<ArenaModel> _model;
};

/// Tomorrow's defence.
class CommandArenaLeagueSetDefence : public RPCCommandBase {
public:
    static constexpr const char* REQUEST = "arenaLeagueSetDefence";

    CommandArenaLeagueSetDefence(Ref<ArenaModel> model, const UnitList& heroes);

    const UnitList& defence() const { return _defence; }

    void clientExecute(Player& player) override;

private:
    Ref<ArenaModel> _model;
    UnitList _defence;
};

/// Which leagues have tables on which day, and how many groups.
class CommandArenaLeagueGetTables : public RPCCommandBase {
public:
    static constexpr const char* REQUEST = "arenaLeagueGetLeaguesMetadata";

    explicit CommandArenaLeagueGetTables(Ref<ArenaModel> model)
        : RPCCommandBase(REQUEST), _model(std::move(model)) {}

    void clientExecute(Player& player) override;

private:
    Ref<ArenaModel> _model;
};

/// The rows of one group.
class CommandArenaGetTablePage : public RPCCommandBase {
public:
    static constexpr const char* REQUEST = "arenaLeagueGetGroup";

    CommandArenaGetTablePage(Ref<ArenaModel> model, const ArenaLeagueDay* day, int groupNum,
                             const ArenaLeagueId* leagueId);

    void clientExecute(Player& player) override;

private:
    Ref<ArenaModel> _model;
    const ArenaLeagueDay* _day;
    int _groupNum;
    const ArenaLeagueId* _leagueId;
};

/// The player's finished days and league battles.
class CommandArenaLeagueGetLog : public RPCCommandBase {
public:
    static constexpr const char* REQUEST = "arenaLeagueGetUserHistory";

    explicit CommandArenaLeagueGetLog(Ref<ArenaModel> model)
        : RPCCommandBase(REQUEST), _model(std::move(model)) {}

    /// Day results and battles together, oldest first.
    static std::vector<Ref<Object>> parseHistory(const Json& body);

    void clientExecute(Player& player) override;

private:
    Ref<ArenaModel> _model;
};

/// The one purchase of more tries in a period.
class CommandArenaLeagueBuyTries : public CostCommand {
public:
    static constexpr const char* REQUEST = "arenaLeagueBuyTries";

    CommandArenaLeagueBuyTries(Ref<ArenaModel> model, const ResourceListData& cost);

    void clientExecute(Player& player) override;

private:
    Ref<ArenaModel> _model;
};

/// A shown battle: the answer brings the battle for the thread that waits on the expectant. Any failure
/// marks the expectant failed, so that the thread's preloader closes.
class CommandArenaLeagueBattleStart : public RPCCommandBase {
public:
    CommandArenaLeagueBattleStart(const UserId& id, const std::vector<int>& team,
                                  Ref<BattleExpectant> battleExpectant, Ref<ArenaModel> model);

    void clientExecute(Player& player) override;

private:
    Ref<BattleExpectant> _expectant;
    Ref<ArenaModel> _model;
};

/// Sends a finished shown battle, which the server judges by replaying it.
class CommandArenaLeagueBattleEnd : public CostCommand {
public:
    CommandArenaLeagueBattleEnd(Ref<BattleThread> thread, Ref<ArenaModel> model);

    void clientExecute(Player& player) override;

protected:
    void successHandler() override;
    void onRpc_errorHandler(const CommandResultError& error) override;

private:
    Ref<BattleThread> _thread;
    Ref<ArenaModel> _model;
};

/// A battle that the server fights; the client replays it unseen for the result that it shows.
class CommandArenaLeagueBattleInstant : public CostCommand {
public:
    CommandArenaLeagueBattleInstant(const UserId& id, const std::vector<int>& team, Ref<ArenaModel> model);

    void clientExecute(Player& player) override;

protected:
    void successHandler() override;
    void onRpc_errorHandler(const CommandResultError& error) override;

private:
    void onReplay(ArenaInstantReplay& replay);
    void onInvalidReplay(ArenaInstantReplay& replay);

    Ref<ArenaModel> _model;
    Ref<ArenaInstantReplay> _replay;
};

/// What every accepted battle answer does to the model, shown or instant.
void applyLeagueBattle(ArenaModel& model, const Json& answer);

/// A shown league battle, which a retreat finishes unseen with its true outcome. Its body is in
/// ../ui/league_battle_thread.cpp.
class ArenaLeagueBattleThread : public BattleThread {
public:
    using BattleThread::BattleThread;

    BattleHudKind hudKind() const override { return BattleHudKind::WithUsers; }

protected:
    BattlePresets createBattlePresets(const battle::BattleConfig& config) override;
    int battlegroundId() const override;
    void enterLocation(BattleAsset& asset) override;
    Ref<BattleGuiMediator> createBattleGuiMediator(BattleGuiViewBase& view) override;
    void onRetreatListener() override;
};

} // namespace velmora
