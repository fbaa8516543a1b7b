#pragma once

#include "features/battles/model/battle_ids.h"
#include "features/battles/model/battle_results.h"
#include "features/heroes/model/unit_description.h"
#include "game/core/core_manager.h"
#include "game/server/cost_command.h"

#include <any>
#include <functional>
#include <map>

namespace velmora {

class BattleThread;

/// The end request of a registered battle. It is made before the battle ends and gains the thread's "result"
/// and "progress" when it is sent. Its `clientExecute` calls `completeWithResult` or `completeWithInvalid`.
class RPCCommandBattleEnd : public CostCommand {
public:
    RPCCommandBattleEnd(std::string name, Json args, const BattleThread& thread);

    /// The answer has been handled, valid or not.
    IExpectant dataReady() const { return _dataReady; }
    bool isValid() const { return _battleResult; }
    /// Null unless valid.
    BattleResultValueObject* battleResult() const { return _battleResult; }

    CommandRequirement prerequisiteCheck(Player& player) override;

protected:
    void completeWithResult(Ref<BattleResultValueObject> result);
    void completeWithInvalid() { completeWithResult(nullptr); }

    const Ref<MultiBattleResult> _outcome;

private:
    Ref<BattleResultValueObject> _battleResult;
    Expectant _dataReady;
};

/// What the window under `WindowKey::battleResult(type, win)` receives as its data.
struct BattleResultData {
    Ref<RPCCommandBattleEnd> result;
    std::any context;
};

/// A battle whose end request is sent for it when its thread completes. Making one registers it.
class BattleModel : public Object {
public:
    const BattleType battleType;
    const Ref<RPCCommandBattleEnd> battleResult;
    /// The feature's own, for its result window.
    const std::any context;

    BattleModel(BattleType type, BattleThread& thread, Ref<RPCCommandBattleEnd> endCommand,
                std::any context = {});

    /// Null once the thread has gone.
    BattleThread* thread() const { return _thread; }

private:
    void construct() override;

    WeakRef<BattleThread> _thread;
};

struct BattlesModel {
    Signal<BattleModel&> start;
    /// The end request has its answer.
    Signal<BattleModel&> complete;
    /// One that was left by retreat stays here until the next.
    Ref<BattleModel> currentBattle;
};

/// Ends registered battles, and starts replays and challenges.
class BattlesService : public Object {
public:
    using Starter = std::function<Ref<BattleThread>(BattleId, const UnitList& team)>;

    explicit BattlesService(BattlesModel& model) : _model(model) {}

    void registerBattleService(const BattleType& type, Starter starter) {
        _starters[type] = std::move(starter);
    }
    /// Throws for a type that nobody has registered.
    Ref<BattleThread> startBattle(const BattleType& type, BattleId id, const UnitList& team);
    void onBattleStart(BattleModel& battle);

    // Each of these is ignored while another of its kind is on its way.
    void replay(const std::string& replayId);
    void acceptChallenge(int messageId, const UnitList& heroes, bool isTitanBattle, Ref<UserInfo> attacker,
                         Ref<UserInfo> defender);

private:
    void onBattleComplete(BattleModel& battle);

    BattlesModel& _model;
    std::map<BattleType, Starter> _starters;
    WeakRef<RPCCommandBase> _replay;
    WeakRef<RPCCommandBase> _acceptChallenge;
};

class BattlesManager : public CoreManager {
public:
    BattlesModel& model() { return _model; }
    BattlesService& service() const { return *_service; }

private:
    BattlesModel _model;
    Ref<BattlesService> _service = make<BattlesService>(_model);
};

} // namespace velmora
