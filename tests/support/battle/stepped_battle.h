#pragma once

#include "battle/core/context.h"
#include "battle/core/random_sequence.h"
#include "battle/engine/battle_engine.h"
#include "battle/headless/headless_battle.h"

#include <functional>

namespace velmora::test {

/// Fights the first wave of a record frame by frame, as the battle screen does.
class SteppedBattle {
public:
    SteppedBattle(const Json& record, const battle::BattleTables& tables, battle::ISceneProxy* view,
                  bool manual);

    /// Frames last from a millisecond to a quarter of a second.
    battle::WaveOutcome run(std::uint32_t frameSeed, const std::function<void()>& afterFrame = [] {});
    /// The same, with a player who taps ultimates and the auto button at random.
    battle::WaveOutcome playAtWhim(std::uint32_t seed, const std::function<void()>& afterFrame = [] {});

    battle::BattleEngine* engine;

private:
    battle::BattleContext _context;
    battle::BattleScope _scope{_context};
    battle::BattleData _data;
    battle::RandomSequence _random;
};

/// All that two runs of one battle must agree on.
std::string summary(const battle::WaveOutcome& wave);

} // namespace velmora::test
