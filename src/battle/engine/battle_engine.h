#pragma once

#include "battle/core/config.h"
#include "battle/core/context.h"
#include "battle/core/scheduler.h"
#include "battle/engine/battle_print.h"
#include "battle/engine/damage.h"
#include "battle/engine/movement.h"
#include "battle/skills/cooldown_watcher.h"

#include <functional>
#include <vector>

namespace velmora::battle {

class BattleData;
class BattleTeamDescription;
class Effect;
class InputEventHolder;
class Team;

/// The two teams of a wave.
class Objects {
public:
    /// Builds, places and starts the units of both teams, the defenders first.
    void setup(BattleEngine& engine);

    Team& attackers() const { return *teams.at(0); }
    Team& defenders() const { return *teams.at(1); }
    Team* getTeamByDescription(const BattleTeamDescription& desc) const;

    /// Blocks all casting, for good.
    void disableAll();

    std::vector<Team*> teams;
};

/// The root of one wave's simulation: its clocks, its teams, and the decision that it has ended.
///
/// Make it with `Context::make<BattleEngine>(scene)`; it becomes its context's current engine. The
/// operations that a client calls make that context current by themselves.
class BattleEngine {
public:
    /// How much lower every second unit of a team is drawn.
    static constexpr double UNIT_INITIAL_OFFSET_Y = 80;

    /// A uniform integer from the first argument to the second, both included.
    using RandomSource = std::function<int(int, int)>;
    /// Gives an effect that is being applied its script.
    using EffectBinder = std::function<void(Effect&)>;

    /// Without a scene the battle runs headless.
    explicit BattleEngine(ISceneProxy* scene = nullptr);

    /// The data's skills must be bound already, and the data must outlive the run.
    void load(BattleData& battleData, const BattleConfig& battleConfig, EffectBinder effectFactory,
              RandomSource random);

    /// Runs one frame's worth of the battle, with the recorded input that falls within it.
    void advanceTime(double timeDelta);
    /// Runs the whole battle at once, with all recorded input.
    void replay();
    /// Runs the rest of the battle without further input.
    void advanceToEnd();
    void advanceDisplayTimeline();
    /// Lets the view's animations play on after the battle has ended.
    void advanceDisplayTime(double timeDelta);
    /// Removes every effect from every unit, after the last wave.
    void finishBattleSeries();
    /// Lets the battle go on without a scene. Proxies that the view handed out stay in use.
    void detachScene();

    /// Runs the callback at time 0; later in the battle it is dropped.
    void addStartListener(const Callback<>& callback) { scheduler.add(callback, 0); }
    void createEffect(Effect& effect) const { _effectFactory(effect); }
    void setEmptyTeam(Team& team);

    BattleContext& context;
    BattlePrint printer{*this};
    MovementManager movement;
    /// The simulation's clock.
    Timeline timeline{&movement};
    /// Carries view-only callbacks; it follows the main clock and runs on alone after the end.
    Timeline displayTimeline;
    Scheduler scheduler{timeline};
    Objects objects;
    DamageManager damage{*this};
    GlobalCooldownWatcher cooldownWatcher{*this};
    InputEventHolder* input = nullptr;
    BattleData* data = nullptr;
    BattleConfig config;
    RandomSource randomSource;

    SignalNotifier<> onStart{"BattleEngine.onStart"};
    SignalNotifier<> onTimeUp{"BattleEngine.onTimeUp"};
    /// Passes the team that lost.
    SignalNotifier<Team&> onTeamEmpty{"Objects.onTeamEmpty"};

    /// While false, an immediate ultimate cuts the running advance short so that a view can present it.
    bool doNotInterruptTimeAdvancement = false;
    bool complete = false;

private:
    void advanceWithInput(double target);
    void replayInput();
    void checkReplayLoop();
    void onTimeIsOver();
    void endBattle();

    EffectBinder _effectFactory;
    int _replayRecursionInterruptor = 10000;
};

} // namespace velmora::battle
