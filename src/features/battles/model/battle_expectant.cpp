/*
 * Settles the wait for a battle's record. `setData` and `setError` both mark `_ready`, so whoever
 * waited must look at `isError()` before reading `battleData()`.
 */
#include "features/battles/model/battle_expectant.h"

#include "game/data/description.h"

namespace velmora {
namespace {

const battle::BattleConfig& required(const battle::BattleConfig* config) {
    if (!config)
        throw LibParseError("the static data lacks the configuration of this battle");
    return *config;
}

} // namespace

BattleExpectant::BattleExpectant(const battle::BattleConfig* config) : battleConfig(required(config)) {}

BattleExpectant* BattleExpectant::setData(Json record, double endTime) {
    _record = std::move(record);
    _endTime = endTime;
    // Comes last, so that anything that reacts to it finds the record and end time stored.
    _ready.setReady();
    return this;
}

void BattleExpectant::setError() {
    _isError = true;
    _ready.setReady();
}

} // namespace velmora
