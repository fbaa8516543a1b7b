/*
 * Sells refills of stamina and skill points and turns alchemy uses into gold, each handler through
 * a Refillable made for the call. Alchemy checks the limit, charges once for all uses, then rolls
 * and grants them one by one. The day's counts, which also pick the alchemy price, go back to zero
 * in the new-day hook.
 */
#include "sandbox/economy.h"
#include "sandbox/registry.h"

namespace velmora::sandbox {

namespace {

constexpr int MULTI_ROLL = 10;
/// A use of the alchemy gives this many times the team level's "goldConst", before its critical factor.
constexpr int GOLD_PER_USE = 30;

Json buyStamina(Call& call) {
    Refillable stamina(call, "stamina");
    if (call.player["useEnergyBuyLimit"] && !stamina.canBuy())
        return limitReached();
    return stamina.buyAnswered();
}

Json buySkillPoints(Call& call) {
    return Refillable(call, "skill_point").buyAnswered();
}

int rollCrit(Call& call) {
    // A roll of 2 gives 10, 8 gives 5, 30 gives 2 and 31 gives 1.
    const int roll = call.random(1, 100);
    return roll <= 2 ? 10 : roll <= 8 ? 5 : roll <= 30 ? 2 : 1;
}

Json useAlchemy(Call& call) {
    Refillable alchemy(call, "alchemy");
    const int uses = call.optionalFlagArg("multi") ? MULTI_ROLL : 1;
    if (!alchemy.canBuy(uses))
        return limitReached();

    const Json prices = call.lib()["level"]["alchemy"];
    // A multi pays the price of its first use ten times over: after 3 uses today, ten times the
    // cost of id 3. Past the end of the list the last id's cost holds.
    const int step = std::min(alchemy.boughtToday(), static_cast<int>(prices.size()) - 1);
    charge(call, times(findRecord(prices, "id", step)["cost"], uses));

    Json results = Json::array();
    for (int use = 0; use < uses; ++use) {
        const int crit = rollCrit(call);
        const Json reward =
            Json::object({{"gold", teamLevelRow(call)["goldConst"].asInt() * GOLD_PER_USE * crit}});
        alchemy.refill();
        grant(call, reward);
        results.push(
            Json::object({{"reward", reward}, {"crit", crit}, {"tryNumber", alchemy.boughtToday()}}));
    }
    return results;
}

} // namespace

void registerRefills(Registry& registry) {
    registry.onNewDay([](Call& call) {
        for (Json entry : call.player["refillable"].items())
            entry.set("boughtToday", 0);
    });
    registry.on("refillableBuyStamina", buyStamina);
    registry.on("refillableBuySkillpoints", buySkillPoints);
    registry.on("refillableAlchemyUse", useAlchemy);
}

} // namespace velmora::sandbox
