#pragma once

#include "base/property.h"
#include "features/battles/model/battle_presets.h"

#include <set>

namespace velmora {

class BattleSoundConfig;
class PlayerSettingsData;

/// The state of a battle's controls. Only the controller writes it.
struct BattleSettingsModel {
    /// What the player wants, which the wave follows once it runs.
    BooleanProperty autoFight;
    BooleanProperty onPause;
    BooleanProperty isFast;
    IntProperty speedToggleIndex;
    // The player's sound settings, mirrored for the battle's sounds and its HUD.
    BooleanProperty soundEnabled;
    BooleanProperty musicEnabled;
    NumberProperty soundsVolume;
    NumberProperty musicVolume;
    /// The player's input reaches the battle.
    BooleanProperty battleIsInteractive;
};

/// Where a battle stands: its wave, and the time of that wave.
class BattleProgressInfo {
public:
    /// The wave's number and the seconds passed in it, as they pass.
    Signal<int, double> signal_progress;

    void setup(int waveCount, int timeLimit);
    /// From 1.
    void setWave(int index);
    void setTime(double time);

    int waveCount() const { return _waveCount; }
    const IntProperty& waveIndex() const { return _waveIndex; }
    /// A second that has begun counts as left.
    const IntProperty& timeLeft() const { return _timeLeft; }

private:
    IntProperty _waveIndex;
    IntProperty _timeLeft;
    int _waveCount = 0;
    int _timeLimit = 0;
    double _time = 0;
};

/// The player's controls over one battle, through all its waves.
class BattleController : public Object {
public:
    static constexpr double DEBUG_FAST_TIME_SCALE = 5;
    /// Whoever holds the pause; only the address matters.
    using Holder = const void*;

    /// The running wave should switch between auto and manual.
    Signal<> signal_auto;
    Signal<> signal_retreat;
    /// From 1, for the unit at the left.
    Signal<int> signal_selectHero;

    const BattlePresets presets;
    const Ref<PlayerSettingsData> playerSettings;
    const Ref<BattleSoundConfig> soundConfig;
    BattleProgressInfo progressInfo;

    BattleController(const BattlePresets& presets, PlayerSettingsData& playerSettings);
    void dispose() override;

    const BattleSettingsModel& battleSettings() const { return _settings; }
    bool autoFight() const { return _settings.autoFight.value(); }
    bool isPaused() const { return _settings.onPause.value(); }
    /// Seconds of battle for each second on the clock.
    double timeScale() const;

    void action_retreat() { signal_retreat.dispatch(); }
    void action_toggleAutoBattle();
    /// Even where the player may not.
    void toggleAutoBattle();
    void action_toggleSpeedUp() { _settings.isFast.toggle(); }
    void action_toggleSpeed();
    void action_toggleAllSounds();
    void action_toggleHero(int number) { signal_selectHero.dispatch(number); }
    /// A click on the battlefield. The battle does not hear it: a click there neither aims nor pauses.
    void action_clickScene() {}

    /// Lets go of a pause, whoever began it; else pauses.
    void action_pause(Holder holder);
    /// A silent pause brings up no window.
    void pause(Holder holder, bool silent = true);
    /// The battle goes on when the last holder has let go.
    void play(Holder holder);

    // For the wave. What was toggled while none ran reaches the next as one toggle at most.
    void start();
    void commitAutoStateFromPause();
    void stop();

private:
    BattleSettingsModel _settings;
    std::set<Holder> _lockers;
    bool _activeAutoState;
};

} // namespace velmora
