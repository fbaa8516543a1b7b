/*
 * Replays recorded battles with the headless engine and answers, entry by entry, whether the
 * recorded input still leads to the recorded end. An exception in one entry becomes that entry's
 * answer and the rest go on, while a body that is no list fails the whole batch.
 */
#include "sandbox/battle_validation.h"

#include "battle/headless/battle_tables.h"
#include "battle/headless/headless_battle.h"

namespace velmora::sandbox {

namespace {

Json validate(const battle::BattleConfig& config, const Json& entry) {
    battle::BattleData data;
    try {
        data.parseRawDescription(Json::parse(entry["desc"].asString()));
        const Json expected = Json::parse(entry["result"].asString());
        if (!data.parseRawResult(expected))
            return Json::object({{"error", "the result holds no valid input"}});
        const battle::WaveOutcome outcome = battle::runBattle(std::move(data), config);
        if (outcome.data.isValid())
            return true;
        return Json::object({{"expected", expected}, {"got", outcome.progress}});
    } catch (const std::exception& error) {
        return Json::object({{"error", error.what()}});
    }
}

} // namespace

Json validateBattles(const Json& staticData, std::string_view body) {
    const Json batch = Json::parse(body);
    if (!batch.isArray())
        throw JsonError("the batch is not a list of battles");
    // The tables are built once for the whole batch, and each entry is fought under the "pve"
    // configuration.
    const battle::BattleTables tables(staticData);
    Json answer = Json::array();
    for (const Json& entry : batch.items())
        answer.push(validate(tables.config("pve"), entry));
    return answer;
}

} // namespace velmora::sandbox
