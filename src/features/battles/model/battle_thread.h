#pragma once

// Game modes start battles from their models, so the threads are declared here. They drive the battle
// screen, and their bodies stand beside it in ../ui.

#include "base/scheduler.h"
#include "features/battles/model/battle_expectant.h"
#include "features/battles/model/battle_presets.h"
#include "features/battles/model/multi_battle_result.h"

#include <exception>
#include <functional>
#include <memory>

namespace velmora {

class Battle;
class BattleAsset;
class BattleController;
class BattleGuiMediator;
class BattleGuiViewBase;
class BattleMediatorObjects;
class BattlePreloaderPopup;
class UnitDescription;

namespace battle {
class BattleContext;
}

/// Closes the battle screen and ends the thread that it shows. Safe at any time.
void closeBattleScreen();
bool isBattleShown();

/// Marks a thread whose battle the tutorial may pause and resume.
class ITutorialBattleThread {
public:
    virtual ~ITutorialBattleThread() = default;
};

enum class BattleHudKind { Standard, WithUsers, Replay };

/// One battle of a game mode, from its preloader through its waves to its result. It sends no requests.
///
/// Making one opens the preloader; it runs when its expectant has the record, and keeps itself alive until
/// it is disposed. The screen stays open after `onComplete`, until somebody calls `closeBattleScreen`.
class BattleThread : public Object {
public:
    /// The last wave has ended, and `battleResult` is final.
    Signal<BattleThread&> onComplete;
    /// The player has left; the screen is closed already.
    Signal<BattleThread&> onRetreat;

    explicit BattleThread(Ref<BattleExpectant> expectant) : _expectant(std::move(expectant)) {}

    const Ref<MultiBattleResult>& battleResult() const { return _result; }
    /// These two are null until the record is in.
    BattleController* controller() const { return _controller; }
    BattleMediatorObjects* objects() const { return _objects; }
    /// Null before the first wave.
    Battle* currentBattle() const { return _currentBattle; }
    const std::vector<Ref<BattleAsset>>& getBattles() const { return _battles; }
    double endTime() const { return _expectant->endTime(); }
    /// Also while the announcement is locked.
    bool completed() const { return _completed; }
    bool disposed() const { return _disposed; }
    bool isReplay() const { return _replayProgress.hasValue(); }
    virtual BattleHudKind hudKind() const { return BattleHudKind::Standard; }

    /// The thread disposes itself once it has announced its completion.
    void runAndDispose() { _disposeWhenCompleted = true; }
    /// Runs the current wave to its end at once.
    void fastCompleteBattle();
    void lockComplete() { _lockComplete = true; }
    void unlockComplete();
    /// The engine goes on without the view, in which these units stand still; none stands for all.
    void unlink(const std::vector<const UnitDescription*>& filter = {});
    /// The logs of the waves shown since the last call, one a wave, for the developers' console.
    static std::vector<std::string> takeLastLogs();

    void dispose() override;

protected:
    void construct() override;

    // The steps that game modes change, in their order.

    virtual void preloaderReady();
    virtual BattlePresets createBattlePresets(const battle::BattleConfig& config);
    /// Builds the waves.
    virtual void prepare();
    virtual int battlegroundId() const { return 1; }
    virtual Ref<BattleAsset> createBattleAsset(std::shared_ptr<battle::BattleData> data, int waveIndex);
    virtual void load();
    virtual void nextBattle();
    virtual void enterLocation(BattleAsset& asset);
    virtual Ref<BattleGuiMediator> createBattleGuiMediator(BattleGuiViewBase& view);
    virtual void handler_hasWinner(Battle& battle);
    virtual void onBattleCompletedListener(Battle& battle);
    /// Whether the battle ends with this wave.
    virtual bool checkBattleResultForLastBattle(bool attackerVictory);
    /// Lists the wave's log in the debug output and keeps it with the result.
    virtual void onBattleLogAvailable(const std::string& log);
    virtual void onAllComplete();
    virtual void onRetreatListener();

    // What the steps have to work with.

    const Json& record() const { return _expectant->battleData(); }
    /// Takes the input and the engine version of a stored battle, as far as the record has them.
    void readStoredBattle();
    void buildWaves(const std::vector<Json>& defenders);
    void showUsers();
    /// Fights what is left on auto and unseen, so that the battle still has a result.
    void finishEarly();
    /// Retreats when the expectant's end time comes; without delay when it has passed or is absent.
    void retreatAtEndTime();
    /// Ends without a word, and closes the screen if it shows this thread.
    void leave();
    int nextBattleIndex() const { return _nextBattleIndex; }

    const Ref<BattleExpectant> _expectant;

private:
    void initialize();
    void sayServerLost();
    void stopWaitingForTheServer();
    void onAssetsLoaded();
    /// Runs a step; data that the engine refuses ends the battle with a word to the player.
    void guarded(const std::function<void()>& step);
    void fail(const std::exception_ptr& error);
    bool isLastWave() const { return _nextBattleIndex == static_cast<int>(_battles.size()); }

    const Ref<MultiBattleResult> _result = make<MultiBattleResult>();
    std::shared_ptr<battle::BattleContext> _context;
    Ref<BattlePreloaderPopup> _preloader;
    Ref<BattleController> _controller;
    Ref<BattleMediatorObjects> _objects;
    Ref<BattleGuiMediator> _guiMediator;
    Ref<Battle> _currentBattle;
    std::vector<Ref<BattleAsset>> _battles;
    Json _replayProgress;
    Timer _endTimer;
    /// Runs while the preloader shows and the battle's record has not come.
    Timer _serverWait;
    /// The lock message says that the server is silent.
    bool _saysServerLost = false;
    int _nextBattleIndex = 0;
    int _version = 0;
    bool _lockComplete = false;
    bool _completed = false;
    bool _disposeWhenCompleted = false;
    bool _disposed = false;
};

} // namespace velmora
