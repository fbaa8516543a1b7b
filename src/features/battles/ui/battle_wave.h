#pragma once

#include "base/numbers.h"
#include "base/signal.h"

#include <exception>
#include <string>
#include <vector>

namespace velmora {

class Battle;
class BattleAsset;
class BattleController;
class BattleGuiViewBase;
class BattleHero;
class BattleMediator;
class BattleMediatorObjects;
class BattleScene;
class BattleScreen;
class IBattleSubsystem;
class UnitDescription;
struct BattleHeroTintData;

namespace battle {
class BattleData;
class BattleEngine;
class Team;
} // namespace battle

/// What a wave's subsystems work with.
struct BattleWaveContext {
    Battle& parent;
    battle::BattleEngine& engine;
    BattleMediator& mediator;
    BattleMediatorObjects& objects;
    BattleScene& scene;
    BattleAsset& asset;
};

/// One wave on the battle screen. It steps the engine by the screen's clock, and gives it the player's input.
class Battle : public Object {
public:
    /// A team has fallen.
    Signal<Battle&> signal_hasWinner;
    /// The closing animations are over too. Fires once.
    Signal<Battle&> onComplete;
    /// The engine refused the battle's data as it ran, and the wave cannot go on. Fires once, with the error.
    Signal<std::exception_ptr> onFailure;

    /// The wave is shown, but does not run until `start`.
    Battle(BattleAsset& asset, BattleScreen& screen, BattleController& controller);

    void start();
    void advanceTime(double seconds);
    /// Holds the engine when it reaches that battle time; no number lets it go.
    void pauseAt(double time = NaN) { _timeToPauseModelAt = time; }
    /// Runs the first moment of a wave, or the next, so that input given now comes after what is pending.
    void nudge();
    /// Runs to the end at once, without further input. The controller stays paused from then on.
    void fastComplete();
    /// This was the battle's last wave.
    void finishBattleSeries();
    void unlink(const std::vector<const UnitDescription*>& filter);
    void setHeroesTint(const std::vector<BattleHeroTintData>& tints);
    void addHpBar(BattleHero& hero);
    void dispose() override;

    /// False when the time ran out.
    bool hasWinner() const { return _winTeam; }
    bool playerWon() const { return _winTeam == _playerTeam; }
    bool attackersWon() const;
    battle::BattleData& battleData() const;
    const battle::BattleEngine& engine() const { return *_engine; }

private:
    void construct() override;
    void createBattleModel();
    /// Seconds of battle in a second on the clock.
    double pace() const;
    void step(double seconds);
    void advanceEngine(double step);
    void onTravelComplete();
    void onSelectHero(int number);
    void onTeamEmpty(battle::Team& team);
    /// Once, when a team is empty or the time is up: stops the fight and waits for the closing animations.
    void finishBattle();
    double closingWait() const;
    void onAnimationsComplete();
    void announceCompletion();

    Ref<BattleAsset> _asset;
    Ref<BattleController> _controller;
    Ref<BattleMediatorObjects> _objects;
    Ref<BattleScene> _scene;
    Ref<BattleGuiViewBase> _gui;
    WeakRef<BattleScreen> _screen;
    Ref<BattleMediator> _sceneProxy;
    std::vector<Ref<IBattleSubsystem>> _subsystems;
    /// The asset's engine context owns these three.
    battle::BattleEngine* _engine = nullptr;
    battle::Team* _playerTeam = nullptr;
    battle::Team* _winTeam = nullptr;
    /// The wave as it was set up, seed and teams, for the debug trace that it writes when it ends: enough
    /// to replay it beside what came of it.
    std::string _traceableDescription;
    double _timeToPauseModelAt = NaN;
    bool _completed = false;
    bool _announced = false;
    bool _disposed = false;
    bool _failed = false;
};

} // namespace velmora
