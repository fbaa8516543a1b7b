#pragma once

#include "base/signal.h"
#include "features/battles/model/battle_presets.h"
#include "features/battles/model/multi_battle_result.h"

#include <any>

namespace velmora {

class UserInfo;

/// Runs the first wave of a record at once and unseen. It has an engine context of its own, so it may run
/// beside a shown battle.
class BattleInstantPlay : public Object {
public:
    Signal<BattleInstantPlay&> signal_hasResult;
    /// For the caller, to find again in its handlers.
    const std::any data;
    Ref<UserInfo> attackerInfo;
    Ref<UserInfo> defenderInfo;

    BattleInstantPlay(Json record, const BattlePresets& presets, std::any data = {});

    /// A replay keeps the record's input and engine version.
    static std::shared_ptr<battle::BattleData> createBattleData(const Json& record, bool isReplay);

    /// Runs, dispatches and drops the listeners. Only the first call does anything.
    void start();
    const Ref<MultiBattleResult>& result() const { return _result; }
    /// In milliseconds.
    double computeDuration() const { return _computeDuration; }

protected:
    virtual void dispatchResult() { signal_hasResult.dispatch(*this); }
    int version() const;

    const Json _record;

private:
    battle::BattleConfig _config;
    std::shared_ptr<battle::BattleData> _battle;
    Ref<MultiBattleResult> _result = make<MultiBattleResult>();
    double _computeDuration = 0;
    bool _started = false;
};

/// An instant run whose winner is compared with the one that the server stored.
class ArenaInstantReplay : public BattleInstantPlay {
public:
    /// In place of `signal_hasResult`, when the winners differ.
    Signal<ArenaInstantReplay&> signal_invalidReplay;

    using BattleInstantPlay::BattleInstantPlay;

    /// True unless the record names the other winner.
    static bool checkValidness(bool attackerVictory, const Json& record);

    /// The battle was fought under newer, or older, rules than this client's.
    bool incorrectVersionHigh() const;
    bool incorrectVersionLow() const;

private:
    void dispatchResult() override;
};

} // namespace velmora
