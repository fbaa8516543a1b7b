#pragma once

#include "features/league/model/league_manager.h"
#include "game/core/game_core.h"
#include "support/client/client_fixture.h"

#include <gtest/gtest.h>

namespace velmora::test {

/// After days have passed, only the league is compared with a fresh login's, since other features' models are
/// not meant to follow the calendar unasked.
inline void expectLeagueMatchesFreshLogin(TestClient& client) {
    core().arena->model().getReady();
    client.settle();
    const Json played = modelSnapshot()["league"];
    client.restart();
    EXPECT_EQ(played.dump(1), modelSnapshot()["league"].dump(1));
}

} // namespace velmora::test
