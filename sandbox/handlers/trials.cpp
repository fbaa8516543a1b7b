#include "sandbox/battles.h"
#include "sandbox/economy.h"
#include "sandbox/registry.h"
#include "sandbox/units.h"

namespace velmora::sandbox {
namespace {

Json trialOf(const Call& call, int id) {
    const Json trial = findRecord(call.lib()["trial"]["battle"], "id", id);
    require(trial.hasValue(), "NotFound", concat("there is no trial ", id));
    return trial;
}

Json trialStart(Call& call) {
    const Json trial = trialOf(call, call.intArg("id"));
    requireTeamLevel(call, trial["teamLevel"].asInt(), concat("trial ", trial["id"].asInt()));
    Json waves = Json::array();
    for (const Json& wave : trial["waves"].items())
        waves.push(enemyTeam(call, wave["enemies"]));
    const std::vector<int> heroes = call.arg("heroes").asInts();
    const Json team = battleTeam(call, call.player, heroes);
    requireHeroes(call, heroes, "trials");
    return issueBattle(call, {"trial", "pve", team, waves, trial["id"].asString()});
}

/// A win pays everything that the enemies carry.
Json trialEnd(Call& call) {
    const Verdict verdict = judgeBattle(call, "trial");
    if (!verdict.valid)
        return invalidBattle();
    Json reward = Json::object();
    if (!verdict.win)
        return reward;
    for (const Json& wave : trialOf(call, verdict.record["typeId"].asInt())["waves"].items())
        for (const Json& enemy : wave["enemies"].items())
            for (const Json& drop : enemy["drop"].items())
                reward = sum(reward, drop["reward"]);
    grant(call, reward);
    return reward;
}

} // namespace

void registerTrials(Registry& registry) {
    registry.on("trialStart", trialStart);
    registry.on("trialEnd", trialEnd);
}

} // namespace velmora::sandbox
