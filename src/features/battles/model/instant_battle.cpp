/*
 * Computes the first wave of a record in one blocking call and reports who won. The constructor
 * turns the record into engine data; `start` runs it, fills the result and calls the virtual
 * `dispatchResult`, where an arena replay chooses between its two signals. Listeners have to be
 * added before `start`, which drops them at its end.
 */
#include "features/battles/model/instant_battle.h"

#include "battle/core/exception.h"
#include "battle/headless/headless_battle.h"
#include "features/battles/model/battle_data_factory.h"

#include <chrono>

namespace velmora {

// `_battle` is built from the member `_record`, as the parameter has been moved from by then. This
// relies on `_record` being declared before `_battle`.
BattleInstantPlay::BattleInstantPlay(Json record, const BattlePresets& presets, std::any data)
    : data(std::move(data)),
      _record(std::move(record)),
      _config(presets.config),
      _battle(createBattleData(_record, presets.isReplay)) {
    if (!presets.isReplay)
        _battle->attackers->setUserInput(!presets.autoOnStart);
}

std::shared_ptr<battle::BattleData> BattleInstantPlay::createBattleData(const Json& record, bool isReplay) {
    auto wave = std::make_shared<battle::BattleData>();
    const Json effects = record["effects"];
    // Set first, because both teams are created for this version.
    wave->v = isReplay ? battle::parseServerVersion(record["result"]) : battle::Version::last;
    wave->seed = record["seed"].asUint();
    wave->attackers = BattleDataFactory::createTeam(record["attackers"], effects["attackers"], wave->v);
    wave->defenders = BattleDataFactory::createTeam(record["defenders"][0], effects["defenders"], wave->v);
    // A replay with empty progress runs without stored input. Damaged input throws, and so out of
    // the constructor too.
    if (isReplay && !record["progress"].empty() && !wave->parseRawResult(record["progress"][0]))
        throw battle::Exception(battle::ExceptionType::ArgumentError, "the stored battle's input is damaged");
    return wave;
}

void BattleInstantPlay::start() {
    // The flag is set before the run, so a listener that calls `start` again returns here.
    if (std::exchange(_started, true))
        return;
    const auto began = std::chrono::steady_clock::now();
    const battle::WaveOutcome wave = battle::runBattle(*_battle, _config, {.log = true});
    _result->parseAttackers(_record["attackers"]);
    _result->parseDefenders(_record["defenders"][0]);
    _result->addBattleProgress(wave.progress);
    _result->addBattleLog(wave.log);
    _result->battleStatistics.add(wave.data);
    if (wave.win)
        _result->setVictory(wave.stars);
    else
        _result->setDefeat(wave.data.isOver());
    // Taken before the dispatch, so listeners can read it and their own time is not counted.
    _computeDuration =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    dispatchResult();
    signal_hasResult.clear();
}

int BattleInstantPlay::version() const {
    return _battle->v;
}

bool ArenaInstantReplay::checkValidness(bool attackerVictory, const Json& record) {
    // The computed winner is also the default, so a record without "win" passes. With a stored
    // false and a computed victory, false is compared with true and the replay is invalid.
    return record["result"]["win"].asBool(attackerVictory) == attackerVictory;
}

bool ArenaInstantReplay::incorrectVersionHigh() const {
    return version() > battle::Version::last;
}

bool ArenaInstantReplay::incorrectVersionLow() const {
    return version() < battle::Version::last;
}

void ArenaInstantReplay::dispatchResult() {
    if (checkValidness(result()->victory(), _record))
        BattleInstantPlay::dispatchResult();
    else
        signal_invalidReplay.dispatch(*this);
    signal_invalidReplay.clear();
}

} // namespace velmora
