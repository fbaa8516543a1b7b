#include "sandbox/economy.h"
#include "sandbox/registry.h"

// Rewarded videos. The rule "cinema" gives the day's views, the reward of one, and the rewards hidden in the
// gift window's boxes. A player's "cinema" holds the day's "viewed", which the player's new day clears,
// "placementViewed", and "found": for each gift reward found so far, the box it came out of. A box gives the
// first gift reward not found yet.

namespace velmora::sandbox {

namespace {

Json stateOf(Call& call) {
    return call.player.objectAt("cinema");
}

int dailyViews(const Call& call) {
    return call.rule("cinema")["dailyViews"].asInt();
}

int giftCount(const Call& call) {
    return static_cast<int>(call.rule("cinema")["placementRewards"].size());
}

Json counters(Call& call) {
    const Json state = call.player["cinema"];
    const int viewed = state["viewed"].asInt(), giftsViewed = state["placementViewed"].asInt();
    Json rewards = Json::array();
    int index = 0;
    for (const Json& reward : call.rule("cinema")["placementRewards"].items()) {
        Json entry = Json::object({{"reward", reward.clone()}});
        if (const Json box = state["found"][index++]; box.hasValue())
            entry.set("boxNum", box.clone());
        rewards.push(entry);
    }
    return Json::object({{"resetTime", call.nextDayTs()},
                         {"available", std::max(0, dailyViews(call) - viewed)},
                         {"viewed", viewed},
                         {"placementAvailable", std::max(0, giftCount(call) - giftsViewed)},
                         {"placementViewed", giftsViewed},
                         {"placementRewards", rewards}});
}

Json giveGift(Call& call, Json state) {
    const int box = call.intArg("boxNum");
    require(box >= 0 && box < giftCount(call), "InvalidArgument", concat("there is no box ", box));
    Json found = state.objectAt("found");
    for (const std::string& key : found.keys())
        require(found[key].asInt() != box, "NotAvailable", "the box was opened already");
    for (int index = 0; index < giftCount(call); ++index) {
        if (found[index].hasValue())
            continue;
        found.set(index, box);
        state.set("placementViewed", state["placementViewed"].asInt() + 1);
        const Json reward = call.rule("cinema")["placementRewards"][index];
        grant(call, reward);
        return reward.clone();
    }
    throw CallError("NotAvailable", "every gift has been found");
}

Json giveReward(Call& call) {
    const std::string type = call.textArg("type");
    require(type == "cinema" || type == "raid" || type == "firstPlacement", "InvalidArgument",
            concat("no videos are shown at ", type));
    Json state = stateOf(call);
    if (type == "firstPlacement" && state["placementViewed"].asInt() < giftCount(call))
        return giveGift(call, state);
    require(state["viewed"].asInt() < dailyViews(call), "NotAvailable", "no videos are left today");
    state.set("viewed", state["viewed"].asInt() + 1);
    const Json reward = call.rule("cinema")["reward"];
    grant(call, reward);
    return reward.clone();
}

} // namespace

void registerCinema(Registry& registry) {
    registry.onNewDay([](Call& call) {
        if (Json state = call.player["cinema"])
            state.set("viewed", 0);
    });
    registry.on("cinemaGetCounters", counters);
    registry.on("cinemaGiveReward", giveReward);
}

} // namespace velmora::sandbox
