#pragma once

#include "features/battles/model/battle_thread.h"
#include "features/heroes/model/unit_value_object.h"
#include "features/robbers/model/robbers.h"
#include "game/core/core_manager.h"
#include "game/server/cost_command.h"

namespace velmora {

class BattleExpectant;

/// A robber's battle, of one or more waves, which starts with automatic fighting off.
class RobbersBattleThread : public BattleThread {
public:
    RobbersBattleThread(const RobberId* robber, Ref<BattleExpectant> expectant)
        : BattleThread(std::move(expectant)), id(robber) {}

    const RobberId* const id;

protected:
    int battlegroundId() const override;
};

class CommandRobberGetAll : public RPCCommandBase {
public:
    CommandRobberGetAll() : RPCCommandBase("robberGetAll") {}

    void clientExecute(Player& player) override;
};

class CommandRobberStart : public RPCCommandBase {
public:
    CommandRobberStart(const RobberId* id, const UnitList& team, Ref<BattleExpectant> expectant);

    void clientExecute(Player& player) override;

private:
    Ref<BattleExpectant> _expectant;
};

/// Submits a finished robber battle. A rejected one counts nothing and spends nothing.
class CommandRobberEnd : public CostCommand {
public:
    explicit CommandRobberEnd(RobbersBattleThread& thread);

    bool rejected() const { return body()["error"].hasValue(); }
    void clientExecute(Player& player) override;

private:
    Ref<RobbersBattleThread> _thread;
};

/// Repeats a fight won with three stars, without a battle and without the cooldown.
class CommandRobberRaid : public CostCommand {
public:
    explicit CommandRobberRaid(const RobberId* id);

    void clientExecute(Player& player) override;

private:
    const RobberId* _id;
};

/// How windows fight and raid the robbers.
class RobbersService : public Object {
public:
    /// Asks for the progress and makes sure that a robbers team exists.
    void init();
    void setTeam(const UnitList& team) const;
    /// Throws "team is empty" without a robbers team.
    void startBattle(const RobberId* id) const;
    Ref<CommandRobberRaid> raid(const RobberId* id) const;

private:
    void ensureTeam() const;
};

/// `core().robbers`.
class RobbersManager : public CoreManager {
public:
    RobbersManager();

    const RobbersLib& lib() const { return _lib; }
    RobbersModel& model() const { return *_model; }
    RobbersService& service() const { return *_service; }

protected:
    void init(const Json& libData) override;

private:
    void onLogin();

    RobbersLib _lib;
    Ref<RobbersModel> _model = make<RobbersModel>();
    Ref<RobbersService> _service = make<RobbersService>();
};

} // namespace velmora
