/*
 * Checks a requirement object member by member against the player's state, and stops at the first
 * that fails. All members must hold together, so an empty object is met.
 */
#include "sandbox/requirements.h"

#include "sandbox/adventure.h"
#include "sandbox/campaign.h"
#include "sandbox/economy.h"

#include <algorithm>

namespace velmora::sandbox {
namespace {

// Counts titans with at least that many stars: for stars 2, 3 and 5 and a `star` of 3 the result
// is 2.
int titansAtStar(const Call& call, int star) {
    return static_cast<int>(std::ranges::count_if(
        call.player["titans"].items(), [&](const Json& titan) { return titan["star"].asInt() >= star; }));
}

} // namespace

bool meets(const Call& call, const Json& requirements) {
    for (const auto& [type, value] : requirements.members()) {
        if (type == "teamLevel" && teamLevel(call) < value.asInt())
            return false;
        // The bound itself still passes: a maximum of 30 is met at level 30 and fails at 31.
        if (type == "maxTeamLevel" && teamLevel(call) > value.asInt())
            return false;
        if (type == "vipLevel" && vipLevel(call) < value.asInt())
            return false;
        if (type == "inClan" && !call.player["clanId"])
            return false;
        if (type == "adventure" && !adventureRuns(call, value["id"].asInt()))
            return false;
        if (type == "starmoney" && call.player["starMoney"].asInt() < value.asInt())
            return false;
        // Strict, unlike the level's maximum: with a value of 100 the player passes at 99 and
        // fails at 100.
        if (type == "starmoneyLessThan" && call.player["starMoney"].asInt() >= value.asInt())
            return false;
        if (type == "inventoryItemCoin" && owned(call, "coin", value["id"].asInt()) < value["amount"].asInt())
            return false;
        if (type == "missionToWin" && value.asBool() && !missionToWin(call))
            return false;
        if (type == "titanAmountStars" && titansAtStar(call, value["star"].asInt()) < value["value"].asInt())
            return false;
    }
    return true;
}

} // namespace velmora::sandbox
