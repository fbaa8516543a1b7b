/*
 * Holds the state of one battle's controls and its clock, and tells of changes through signals and
 * properties. The player's input writes the settings model, from which the time scale is worked
 * out, and a wave is bracketed by start() and stop(). The player's sound settings are mirrored
 * until dispose(). Whoever follows signal_auto must listen before start(), which may dispatch it,
 * and again for each wave, as stop() clears the listeners.
 */
#include "features/battles/ui/battle_controller.h"

#include "features/battles/ui/scene/battle_sounds.h"
#include "game/config/player_settings.h"

#include <algorithm>
#include <cmath>

namespace velmora {

void BattleProgressInfo::setup(int waveCount, int timeLimit) {
    _waveCount = waveCount;
    _timeLimit = timeLimit;
}

// Needs setup() first, for the limit. With the time back at 0, a setTime(0) that follows counts as
// no change and sends nothing.
void BattleProgressInfo::setWave(int index) {
    _time = 0;
    _waveIndex.setValue(index);
    _timeLeft.setValue(_timeLimit);
}

void BattleProgressInfo::setTime(double time) {
    if (time == std::exchange(_time, time))
        return;
    // With a limit of 120, half a second leaves 119.5, shown as 120; past the limit it stays at 0.
    _timeLeft.setValue(toInt32(std::ceil(std::max(0.0, _timeLimit - time))));
    signal_progress.dispatch(_waveIndex.value(), time);
}

BattleController::BattleController(const BattlePresets& presets, PlayerSettingsData& settings)
    : presets(presets),
      playerSettings(&settings),
      soundConfig(make<BattleSoundConfig>(_settings.musicEnabled, _settings.musicVolume)),
      _activeAutoState(presets.isReplay || presets.autoOnStart) {
    _settings.autoFight.setValue(_activeAutoState);
    _settings.speedToggleIndex.setValue(BattlePresets::speedToggleIndexOnStart);
    const auto follow = [this](const auto& setting, auto apply) {
        setting.onChanged.add(this, apply);
        apply(setting.getValue());
    };
    follow(*settings.playSounds, [this](bool on) {
        soundConfig->enabled = on;
        _settings.soundEnabled.setValue(on);
    });
    follow(*settings.playMusic, [this](bool on) { _settings.musicEnabled.setValue(on); });
    follow(*settings.soundsVolume, [this](double volume) {
        soundConfig->volume = volume;
        _settings.soundsVolume.setValue(volume);
    });
    follow(*settings.musicVolume, [this](double volume) { _settings.musicVolume.setValue(volume); });
}

// Undoes the four follows of the constructor, whose handlers hold this controller; another
// followed setting needs its line here too.
void BattleController::dispose() {
    playerSettings->playSounds->onChanged.removeAll(this);
    playerSettings->playMusic->onChanged.removeAll(this);
    playerSettings->soundsVolume->onChanged.removeAll(this);
    playerSettings->musicVolume->onChanged.removeAll(this);
}

// Pause wins over fast, and fast over the chosen speed; fast also leaves out DEFAULT_TIME_SCALE.
double BattleController::timeScale() const {
    if (isPaused())
        return 0;
    if (_settings.isFast.value())
        return DEBUG_FAST_TIME_SCALE;
    return BattlePresets::speedToggleOptions[_settings.speedToggleIndex.value()] *
           BattleDebugSettings::instance().DEFAULT_TIME_SCALE;
}

void BattleController::action_toggleAutoBattle() {
    if (presets.autoToggleable)
        toggleAutoBattle();
}

// While the battle is not interactive only the wish changes, and commitAutoStateFromPause() picks
// it up later.
void BattleController::toggleAutoBattle() {
    _settings.autoFight.toggle();
    if (_settings.battleIsInteractive.value())
        signal_auto.dispatch();
}

void BattleController::action_toggleSpeed() {
    const int options = static_cast<int>(BattlePresets::speedToggleOptions.size());
    _settings.speedToggleIndex.setValue((_settings.speedToggleIndex.value() + 1) % options);
}

void BattleController::action_toggleAllSounds() {
    const bool on = !playerSettings->playSounds->getValue();
    playerSettings->playSounds->setValue(on);
    playerSettings->playMusic->setValue(on);
}

void BattleController::action_pause(Holder holder) {
    if (isPaused())
        play(holder);
    else
        pause(holder, false);
}

void BattleController::pause(Holder holder, bool silent) {
    _lockers.insert(holder);
    if (silent)
        _settings.onPause.setValueSilently(true);
    else
        _settings.onPause.setValue(true);
}

// Holders form a set, so one that paused twice lets go with a single call.
void BattleController::play(Holder holder) {
    _lockers.erase(holder);
    if (_lockers.empty())
        _settings.onPause.setValue(false);
}

void BattleController::start() {
    commitAutoStateFromPause();
    _settings.battleIsInteractive.setValue(!presets.isReplay);
}

// Toggles that cancel out send nothing: if auto was on at stop(), off and on again leaves start()
// silent, while off alone dispatches once.
void BattleController::commitAutoStateFromPause() {
    if (autoFight() != std::exchange(_activeAutoState, autoFight()))
        signal_auto.dispatch();
}

void BattleController::stop() {
    _activeAutoState = autoFight();
    signal_auto.clear();
    _settings.battleIsInteractive.setValue(false);
}

} // namespace velmora
