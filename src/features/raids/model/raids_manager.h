#pragma once

#include "base/scheduler.h"
#include "features/battles/model/battles_manager.h"
#include "features/raids/model/raids.h"
#include "game/core/core_manager.h"

namespace velmora {

class BattleExpectant;
class RaidBossBattleThread;
struct SocketClientEvent;

class CommandClanRaidGetAll : public RPCCommandBase {
public:
    CommandClanRaidGetAll() : RPCCommandBase("clanRaidGetAll") {}

    /// Reads one raid record into the models; null for a raid or stage that the static data lacks.
    static const RaidId* parseRaidData(const Json& record);

    void clientExecute(Player& player) override;
};

/// Asks again for the player's split data, which holds the stages' times, once the raid's week is over.
class CommandRaidStageTimes : public RPCCommandBase {
public:
    CommandRaidStageTimes() : RPCCommandBase("splitGetAll") {}

    void clientExecute(Player& player) override;
};

class CommandClanGetRaidStat : public RPCCommandBase {
public:
    CommandClanGetRaidStat() : RPCCommandBase("clanGetRaidStat") {}

    void clientExecute(Player& player) override;
    /// Applies the kept answer to these raids, unless the player has left the clan.
    void updateRaidStat(const std::vector<RaidModel*>& raids) const;

private:
    Json _stat;
};

class CommandClanRaidStartBattle : public RPCCommandBase {
public:
    CommandClanRaidStartBattle(RaidStage& stage, const UnitList& team, Ref<BattleExpectant> expectant);

    void clientExecute(Player& player) override;

private:
    Ref<RaidStage> _stage;
    Ref<BattleExpectant> _expectant;
};

/// Submits a raid boss battle, won or lost: each counts its damage and gives the stage's reward.
class CommandClanRaidEndBattle : public RPCCommandBattleEnd {
public:
    CommandClanRaidEndBattle(RaidBossBattleThread& thread, RaidStage& stage);

    RaidStage& stage() const { return *_stage; }
    int damage() const { return _damage; }
    CommandRequirement prerequisiteCheck(Player& player) override;
    void clientExecute(Player& player) override;

private:
    Ref<RaidBossBattleThread> _thread;
    Ref<RaidStage> _stage;
    int _damage = 0;
};

/// The raids' requests.
class RaidsService : public Object {
public:
    void getAll();
    void getStageTimes();
    Ref<CommandClanGetRaidStat> getStat();
    /// Throws when the stage has no tries, a dead boss or no saved team; does nothing while a start is
    /// pending.
    void startBattle(RaidStage& stage);

private:
    void onStarted(RaidStage& stage, BattleExpectant& expectant);

    Ref<BattleExpectant> _pending;
};

/// Questions of the static data.
class RaidsUtils {
public:
    /// The stage of the raid that starts next; null when none does.
    static const RaidStageDesc* getNearestStageStart(const RaidId* raidId);
    static bool hasRecommendedHeroes(const BossDescription& boss);
    /// The raid whose stage is open now, by the static data alone.
    static const RaidId* getActive();
};

/// Keeps the models current while raids are enabled: one timer to the next stage change, the pushed battle
/// ends of the members, and the statistics fetched for every raid that asks at once.
class RaidsController : public Object {
public:
    void init();
    void reset();

private:
    void timerStep();
    void onRaidEndBattle(const SocketClientEvent& event);
    void requestStat(RaidModel& model);
    void onStat(CommandClanGetRaidStat& command);

    Timer _timer;
    WeakRef<CommandClanGetRaidStat> _pending;
    std::vector<RaidModel*> _waiting;
};

/// `core().raids`: the clan raids, enabled while the player is in a clan.
class RaidsManager : public CoreManager {
public:
    const RaidsLib& lib() const { return _lib; }
    RaidModels& model() const { return *_model; }
    RaidsService& service() const { return *_service; }
    bool enable() const { return _enable; }
    Signal<> enableChange;

    // For the raid code.
    /// Takes the stages' times of a fresh "raid" section; on new ones, the raids start afresh, as after a new
    /// enable.
    void updateStageTimes(const Json& section);

protected:
    void init(const Json& libData) override;

private:
    void onLogin();
    void checkClan();
    void reset();

    RaidsLib _lib;
    Ref<RaidModels> _model = make<RaidModels>();
    Ref<RaidsService> _service = make<RaidsService>();
    Ref<RaidsController> _controller = make<RaidsController>();
    bool _enable = false;
};

/// `core().raids`.
RaidsManager& raids();

} // namespace velmora
