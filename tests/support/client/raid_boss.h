#pragma once

#include "features/heroes/model/unit_source_data.h"
#include "features/raids/model/raids.h"

namespace velmora::test {

/// The client hears that the clan has finished the stage's boss, as the next raid answer would say.
inline void finishBoss(RaidStage& stage) {
    const UnitSourceData& boss = stage.boss();
    stage.updateBoss(
        Json::object({{"id", boss.id},
                      {"star", boss.star},
                      {"color", boss.color},
                      {"level", boss.level},
                      {"state", Json::object({{"hp", 0}, {"maxHp", boss.state->maxHp}, {"isDead", true}})}}));
}

} // namespace velmora::test
