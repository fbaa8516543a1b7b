#pragma once

// The threads of the game modes whose battles the player fights, and of their replays. The bodies are in
// ../ui/mode_threads.cpp.

#include "features/battles/model/battle_thread.h"

#include <cstdint>

namespace velmora {

class BossDescription;
class TrialDescription;

/// Where a battle against fixed enemies is fought, and to what music.
struct BattleScenery {
    int battleground = 1;
    /// By wave, each a "soundtrack" of the static data (`{"asset", "ident"}`) or no value.
    std::vector<Json> soundtracks = {};
};

/// A colour that the tutorial puts on one unit.
struct BattleHeroTintData {
    bool enemy = false;
    int heroId = 0;
    std::uint32_t tint = 0xFFFFFF;
};

class MissionBattleThread : public BattleThread {
public:
    MissionBattleThread(Ref<BattleExpectant> expectant, BattleScenery scenery)
        : BattleThread(std::move(expectant)), _scenery(std::move(scenery)) {}

protected:
    int battlegroundId() const override { return _scenery.battleground; }
    Ref<BattleAsset> createBattleAsset(std::shared_ptr<battle::BattleData> data, int waveIndex) override;

private:
    BattleScenery _scenery;
};

/// A mission whose course the tutorial follows and interrupts.
class TutorialMissionBattleThread : public MissionBattleThread, public ITutorialBattleThread {
public:
    using MissionBattleThread::MissionBattleThread;

    void setHeroesTint(const std::vector<BattleHeroTintData>& tints);

protected:
    void prepare() override;
};

class TrialBattleThread : public BattleThread {
public:
    const TrialDescription* const description;

    TrialBattleThread(const TrialDescription* trial, Ref<BattleExpectant> expectant)
        : BattleThread(std::move(expectant)), description(trial) {}
};

class BossBattleThread : public BattleThread {
public:
    BossBattleThread(Ref<BattleExpectant> expectant, const BossDescription* boss)
        : BattleThread(std::move(expectant)), _boss(boss) {}

    const BossDescription* bossDescription() const { return _boss; }

protected:
    int battlegroundId() const override;

private:
    const BossDescription* _boss;
};

/// Damage counts even from a fight that is cut short, so a retreat or the end time finishes it unseen.
class RaidBossBattleThread : public BossBattleThread, public ITutorialBattleThread {
public:
    using BossBattleThread::BossBattleThread;

protected:
    void prepare() override;
    void enterLocation(BattleAsset& asset) override;
    Ref<BattleGuiMediator> createBattleGuiMediator(BattleGuiViewBase& view) override;
    void onRetreatListener() override { finishEarly(); }
};

class TowerBattleThread : public BattleThread {
public:
    using BattleThread::BattleThread;

protected:
    int battlegroundId() const override;
};

/// Live, a retreat or the end time finishes it unseen. A record with "progress" is shown as a replay.
class ClanWarHeroBattleThread : public BattleThread {
public:
    using BattleThread::BattleThread;

    bool completedWithRetreat() const { return _completedWithRetreat; }
    BattleHudKind hudKind() const override;

protected:
    BattlePresets createBattlePresets(const battle::BattleConfig& config) override;
    void prepare() override;
    int battlegroundId() const override;
    void enterLocation(BattleAsset& asset) override;
    Ref<BattleGuiMediator> createBattleGuiMediator(BattleGuiViewBase& view) override;
    void onBattleLogAvailable(const std::string& log) override;
    void onRetreatListener() override;

private:
    bool _completedWithRetreat = false;
};

class ClanWarTitanBattleThread : public ClanWarHeroBattleThread {
public:
    using ClanWarHeroBattleThread::ClanWarHeroBattleThread;

protected:
    int battlegroundId() const override;
};

/// A record with "progress" is shown as a replay.
class DungeonHeroBattleThread : public BattleThread {
public:
    using BattleThread::BattleThread;

protected:
    BattlePresets createBattlePresets(const battle::BattleConfig& config) override;
    void prepare() override;
    int battlegroundId() const override;
    Ref<BattleAsset> createBattleAsset(std::shared_ptr<battle::BattleData> data, int waveIndex) override;
};

/// A titan floor of the clan dungeon.
class TitanBattleThread : public BattleThread {
public:
    explicit TitanBattleThread(Ref<BattleExpectant> expectant, bool isReplay = false)
        : BattleThread(std::move(expectant)), _isReplay(isReplay) {}

    /// Adds the crystal from which the enemies come.
    static void createSpawner(BattleAsset& asset);

protected:
    BattlePresets createBattlePresets(const battle::BattleConfig& config) override;
    void prepare() override;
    int battlegroundId() const override;
    Ref<BattleAsset> createBattleAsset(std::shared_ptr<battle::BattleData> data, int waveIndex) override;
    void onBattleLogAvailable(const std::string& log) override;

private:
    bool _isReplay;
};

/// Two players' titans fight on auto, under the present rules.
class TitanChallengeBattleThread : public BattleThread {
public:
    using BattleThread::BattleThread;

    BattleHudKind hudKind() const override { return BattleHudKind::Replay; }

protected:
    BattlePresets createBattlePresets(const battle::BattleConfig& config) override;
    int battlegroundId() const override;
    void enterLocation(BattleAsset& asset) override;
};

/// The same for a stored battle, with its input and under its rules.
class TitanArenaBattleThread : public TitanChallengeBattleThread {
public:
    using TitanChallengeBattleThread::TitanChallengeBattleThread;

protected:
    void prepare() override;
};

/// A stored battle of the campaign, against robbers or against a boss.
class ReplayMissionBattleThread : public BattleThread {
public:
    using BattleThread::BattleThread;

protected:
    BattlePresets createBattlePresets(const battle::BattleConfig& config) override;
    void prepare() override;
};

/// A stored battle of the tower or the clan dungeon.
class ReplayTowerBattleThread : public ReplayMissionBattleThread {
public:
    using ReplayMissionBattleThread::ReplayMissionBattleThread;

protected:
    int battlegroundId() const override;
};

} // namespace velmora
