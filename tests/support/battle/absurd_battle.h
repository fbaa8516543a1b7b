#pragma once

#include "battle/core/exception.h"
#include "battle/headless/headless_battle.h"
#include "support/battle/recording_scene.h"
#include "support/battle/stepped_battle.h"

#include <gtest/gtest.h>

namespace velmora::test {

/// Fights a record on static data that no designer would write: headless, or, when `drawn`, frame by frame
/// under a scene that reads every fx and a player who taps at whim, as the battle screen does. The engine may
/// refuse the data with an error of its own that says why; anything else fails the test or crashes it.
inline void fightOnAbsurdData(const Json& record, const Json& staticData, std::uint32_t seed, bool drawn) {
    try {
        const battle::BattleTables tables(staticData);
        if (drawn) {
            RecordingScene scene;
            SteppedBattle(record, tables, &scene, true).playAtWhim(seed, [&] { scene.drawFrame(); });
        } else {
            battle::runBattleRecord(record, {}, tables, {.log = true});
        }
    } catch (const battle::Exception& error) {
        EXPECT_STRNE(error.what(), "");
    }
}

} // namespace velmora::test
