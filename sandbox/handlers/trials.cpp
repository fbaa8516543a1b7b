#include "sandbox/battles.h"
#include "sandbox/economy.h"
#include "sandbox/registry.h"
#include "sandbox/units.h"

#include <algorithm>
#include <optional>

// Each trial type has tries of its own, which a new day fills, and a cooldown after each win: without them a
// trial would pay its reward for every win that a client cared to send.

namespace velmora::sandbox {
namespace {

Json trialOf(const Call& call, int id) {
    const Json trial = findRecord(call.lib()["trial"]["battle"], "id", id);
    require(trial.hasValue(), "NotFound", concat("there is no trial ", id));
    return trial;
}

/// The type's refillable of that key ("tries" or "cooldown"); none for a trial whose type names none.
std::optional<Refillable> limitOf(Call& call, const Json& trial, std::string_view key) {
    const Json id = call.lib()["trial"]["type"][trial["type"].asString()][key];
    if (!id.hasValue())
        return std::nullopt;
    return Refillable(call, id.asInt());
}

Json trialStart(Call& call) {
    const Json trial = trialOf(call, call.intArg("id"));
    requireTeamLevel(call, trial["teamLevel"].asInt(), concat("trial ", trial["id"].asInt()));
    const std::optional<Refillable> tries = limitOf(call, trial, "tries");
    require(!tries || tries->value() > 0, "NotEnough", "no tries of the trial are left today");
    const std::optional<Refillable> cooldown = limitOf(call, trial, "cooldown");
    require(!cooldown || cooldown->value() > 0, "NotAvailable", "the trial is still recovering");
    Json waves = Json::array();
    for (const Json& wave : trial["waves"].items())
        waves.push(enemyTeam(call, wave["enemies"]));
    const std::vector<int> heroes = call.arg("heroes").asInts();
    const Json team = battleTeam(call, call.player, heroes);
    requireHeroes(call, heroes, "trials");
    return issueBattle(call, {"trial", "pve", team, waves, trial["id"].asString()});
}

/// A win spends a try, starts the cooldown and pays everything that the enemies carry.
Json trialEnd(Call& call) {
    const Verdict verdict = judgeBattle(call, "trial");
    if (!verdict.valid)
        return invalidBattle();
    Json reward = Json::object();
    if (!verdict.win)
        return reward;
    const Json trial = trialOf(call, verdict.record["typeId"].asInt());
    for (const char* key : {"tries", "cooldown"})
        if (std::optional<Refillable> limit = limitOf(call, trial, key))
            limit->spend(1);
    for (const Json& wave : trial["waves"].items())
        for (const Json& enemy : wave["enemies"].items())
            for (const Json& drop : enemy["drop"].items())
                reward = sum(reward, drop["reward"]);
    grant(call, reward);
    return reward;
}

void fillTries(Call& call) {
    for (const Json& type : call.lib()["trial"]["type"].items())
        if (type["tries"].hasValue()) {
            Refillable tries(call, type["tries"].asInt());
            tries.add(std::max(0, tries.maxValue() - tries.value()));
        }
}

} // namespace

void registerTrials(Registry& registry) {
    registry.onNewDay(fillTries);
    registry.on("trialStart", trialStart);
    registry.on("trialEnd", trialEnd);
}

} // namespace velmora::sandbox
