#include "sandbox/economy.h"
#include "sandbox/registry.h"
#include "sandbox/units.h"

#include <climits>
#include <cstdint>

namespace velmora::sandbox {
namespace {

/// Takes all the stones of the units that have their last star.
Json exchange(Call& call, const Json& units, std::string_view stoneKey, int lastStar,
              const Json& priceOfOne) {
    Json cost = Json::object();
    // Summed past the largest int, so that stocks near it neither wrap nor pay for fewer than they took.
    int64_t total = 0;
    for (const Json& unit : units.items()) {
        const int id = unit["id"].asInt();
        const int stones = owned(call, stoneKey, id);
        if (unit["star"].asInt() >= lastStar && stones > 0) {
            cost = sum(cost, resource(stoneKey, id, stones));
            total += stones;
        }
    }
    require(total > 0, "NotEnough", "there are no spare soul stones");
    // Even at a coin each, more would pay past the largest amount: refused whole, as such a gift is, naming
    // the coin that has no room.
    if (total > INT_MAX)
        throw CallError("TooMuch", "more soul stones than one exchange pays for", priceOfOne);
    const Json reward = times(priceOfOne, static_cast<int>(total));
    charge(call, cost);
    grant(call, reward);
    return Json::object({{"cost", cost}, {"reward", reward}});
}

Json inventoryExchangeStones(Call& call) {
    return exchange(call, call.player["heroes"], "fragmentHero", topStar(call.lib()["enum"]["evolutionStar"]),
                    call.rule("shop")["soulshop"]["rewardPerSoulStone"]);
}

Json inventoryExchangeTitanStones(Call& call) {
    return exchange(call, call.player["titans"], "fragmentTitan",
                    topStar(call.lib()["enum"]["titanEvolutionStar"]),
                    call.rule("shop")["titanSoulShop"]["rewardPerTitanSoulStone"]);
}

/// Three heroes of the bench and one titan, Leviath, have all their stars, and so stones to spare.
void crownUnits(Call& call, Profile profile) {
    if (profile != Profile::Veteran)
        return;
    for (int id : {52, 53, 61})
        call.player["heroes"][id].set("star", topStar(call.lib()["enum"]["evolutionStar"]));
    call.player["titans"][4003].set("star", topStar(call.lib()["enum"]["titanEvolutionStar"]));
}

} // namespace

void registerSouls(Registry& registry) {
    registry.profile(crownUnits);
    registry.on("inventoryExchangeStones", inventoryExchangeStones);
    registry.on("inventoryExchangeTitanStones", inventoryExchangeTitanStones);
}

} // namespace velmora::sandbox
