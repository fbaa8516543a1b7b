#pragma once

// The threads of battles that the server has decided already. The bodies are in ../ui/arena_threads.cpp.

#include "features/battles/model/battle_results.h"
#include "features/battles/model/battle_thread.h"

namespace velmora {

class ArenaInstantReplay;

/// Shows an arena attack, after checking unseen that it ends here as it did on the server.
class ArenaBattleThread : public BattleThread {
public:
    /// The verdict on the engine version with which a check is made to fail.
    enum class Invalidate { No, High, Low, Same };

    /// The mode's result of a live attack; null for a replay. Set it before the expectant's data.
    Ref<ArenaBattleResultValueObject> commandResult;

    using BattleThread::BattleThread;

    /// For testers: the next check fails, whatever it finds.
    static void invalidateNextBattle(Invalidate how);

protected:
    BattlePresets createBattlePresets(const battle::BattleConfig& config) override;
    void prepare() override;
    int battlegroundId() const override;
    void nextBattle() override;
    bool checkBattleResultForLastBattle(bool attackerVictory) override;

    /// Notes the battle, so that it can be shown after the client has been updated.
    virtual void continueAfterRefresh(const ArenaBattleResultValueObject& battleResult);
    virtual std::string getArenaType() const { return "arena"; }

private:
    void onDisagreement(const ArenaInstantReplay& check, Invalidate forced);
};

/// One battle of a grand arena attack.
class GrandSingleBattleThread : public ArenaBattleThread {
public:
    /// `replayIds` are those of all the attack's battles.
    GrandSingleBattleThread(std::vector<std::string> replayIds, Ref<BattleExpectant> expectant)
        : ArenaBattleThread(std::move(expectant)), _replayIds(std::move(replayIds)) {}

protected:
    int battlegroundId() const override;
    void continueAfterRefresh(const ArenaBattleResultValueObject& battleResult) override;
    std::string getArenaType() const override { return "grand"; }

private:
    std::vector<std::string> _replayIds;
};

/// A stored battle between two players' heroes, watched later.
class ReplayBattleThread : public ArenaBattleThread {
public:
    using ArenaBattleThread::ArenaBattleThread;

    BattleHudKind hudKind() const override { return BattleHudKind::Replay; }

protected:
    BattlePresets createBattlePresets(const battle::BattleConfig& config) override;
    int battlegroundId() const override;
    void enterLocation(BattleAsset& asset) override;
};

} // namespace velmora
