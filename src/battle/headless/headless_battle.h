#pragma once

#include "battle/headless/battle_tables.h"

// Runs battles at once and without a view: instant battles, and the check of a submitted result.
// Each run has a battle context of its own, so it cannot disturb a battle on screen. Data that cannot be
// run throws an `Exception` that names the cause.

namespace velmora::battle {

/// How one wave went.
struct WaveOutcome {
    /// The units with their final states and statistics. The waves of a record share their attackers.
    BattleData data;
    /// The wave's entry of "progress": the input and the final states.
    Json progress;
    /// Empty unless a log was asked for.
    std::string log;
    bool win = false;
    int stars = 0;
    /// Seconds of battle time.
    double duration = 0;
    int eventIndex = 0;
    int numbersGenerated = 0;
};

/// How a whole battle went. Its waves end with the first that the attackers did not win.
struct BattleOutcome {
    std::vector<WaveOutcome> waves;
    bool win = false;
    /// 0 for a defeat.
    int stars = 0;
    /// Whether every wave ended as the record's "progress" says; true for a record without one.
    bool valid = true;

    /// What the end request of a battle sends as "progress".
    Json progress() const;
};

struct HeadlessOptions {
    bool log = false;
    /// Overrides the version that the record's "result" gives.
    std::optional<int> version;
};

/// Runs a server's battle record: "seed", "attackers", one team of "defenders" per wave, and optionally
/// "effects", "result" and "progress", whose input is replayed and whose final states are compared.
BattleOutcome runBattleRecord(const Json& record, const BattleConfig& config, const BattleTables& tables,
                              const HeadlessOptions& options = {});

/// Runs one wave that is already described, replaying the input that its teams hold. To compare it with a
/// stored result, ask the outcome's `data.isValid()`.
WaveOutcome runBattle(BattleData data, const BattleConfig& config, const HeadlessOptions& options = {});

/// The engine version in a stored result or in the server's verdict. Without `lastByDefault` only the
/// server's own counts, and anything else gives 0.
int parseServerVersion(const Json& parent, bool lastByDefault = true);

} // namespace velmora::battle
