#pragma once

#include "base/numbers.h"
#include "battle/core/config.h"

#include <array>

namespace velmora {

/// What the debug console may change about every battle.
struct BattleDebugSettings {
    static BattleDebugSettings& instance();

    /// Presets that are made from now on start on auto.
    bool DEFAULT_AUTO_BATTLE = false;
    /// The factor on every speed option.
    double DEFAULT_TIME_SCALE = 1.5;
    /// The factor on all battle time, fast mode and closing animations included.
    double DEFAULT_TIME_RATE = 1;
};

/// How a battle is shown and controlled.
struct BattlePresets {
    static constexpr std::array<double, 3> speedToggleOptions{0.25, 1, 4};
    static constexpr int speedToggleIndexOnStart = 1;

    BattlePresets(bool isReplay, bool autoToggleable, bool autoOnStart, const battle::BattleConfig& config,
                  bool showBothTeams = false);

    static BattlePresets manual(const battle::BattleConfig& config) { return {false, true, false, config}; }
    static BattlePresets replay(const battle::BattleConfig& config, bool showBothTeams) {
        return {true, false, true, config, showBothTeams};
    }

    /// In whole seconds, for each wave.
    int timeLimit() const { return toInt32(config.battleDuration); }

    bool isReplay;
    bool autoToggleable;
    bool autoOnStart;
    bool showBothTeams;
    battle::BattleConfig config;
};

/// The presets of the game modes. Each throws when the static data lacks its configuration.
namespace BattlePresetsFactory {
BattlePresets arena();
BattlePresets arenaReplay();
BattlePresets pvpManualReplay();
BattlePresets challengeReplay(bool isTitan, bool isAuto);
BattlePresets titanArenaManual();
BattlePresets titanArenaReplay();
BattlePresets titanArenaRaid();
BattlePresets titanPveReplay();
BattlePresets titanPvpReplay();
BattlePresets titanPvpManualReplay();
BattlePresets clanWar(bool isHeroBattle);
BattlePresets clanWarReplay(bool isHeroBattle);
BattlePresets adventureReplay();
BattlePresets tower();
BattlePresets towerReplay();
BattlePresets missionReplay();
BattlePresets bossReplay();
} // namespace BattlePresetsFactory

} // namespace velmora
