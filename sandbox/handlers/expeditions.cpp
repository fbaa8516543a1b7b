#include "sandbox/billing.h"
#include "sandbox/economy.h"
#include "sandbox/registry.h"
#include "sandbox/units.h"

#include <algorithm>

// A player's "expedition" holds "list" (the current expedition of each slot, by slot id) and "nextId". A
// record carries "id", "slotId", "storyId", "rarity", "power", "duration", "endTime", "reward", "heroes"
// and "status" (1 new, 2 in progress). Its duration, power and reward follow from its rarity in the static
// data's "expedition" section.

namespace velmora::sandbox {

namespace {

constexpr int STATUS_NEW = 1;
constexpr int STATUS_IN_PROGRESS = 2;

Json section(const Call& call) {
    return call.lib()["expedition"];
}

Json listOf(Call& call) {
    return call.player.objectAt("expedition").objectAt("list");
}

/// A new expedition for the slot. Its story and rarity follow from its id, so that making one draws nothing
/// from the sandbox's dice, which the battles share. The rarities take turns from the easiest, so the
/// first slots that open get the easiest expeditions.
Json newExpedition(Call& call, int slotId) {
    std::vector<int> stories;
    for (const Json& story : section(call)["story"].items())
        if (story["slot"].asInt() == slotId)
            stories.push_back(story["id"].asInt());
    Json state = call.player.objectAt("expedition");
    const int id = state["nextId"].asInt(1);
    state.set("nextId", id + 1);
    const Json rarities = section(call)["rarity"];
    const Json rarity = rarities[std::to_string(1 + (id - 1) % static_cast<int>(rarities.size()))];
    return Json::object({{"id", id},
                         {"slotId", slotId},
                         {"storyId", stories.empty() ? 0 : stories[id % stories.size()]},
                         {"rarity", rarity["rarity"].asInt()},
                         {"power", rarity["power"].asInt()},
                         {"duration", rarity["duration"].asInt()},
                         {"endTime", 0},
                         {"reward", rarity["reward"].clone()},
                         {"heroes", Json::array()},
                         {"status", STATUS_NEW}});
}

/// Every slot has an expedition from the first ask on.
Json expeditions(Call& call) {
    Json list = listOf(call);
    for (const Json& slot : section(call)["slot"].items()) {
        const std::string key = std::to_string(slot["id"].asInt());
        if (!list[key].hasValue())
            list.set(key, newExpedition(call, slot["id"].asInt()));
    }
    return list;
}

Json expeditionById(Call& call, int id) {
    for (const Json& expedition : expeditions(call).items())
        if (expedition["id"].asInt() == id)
            return expedition;
    throw CallError("NotFound", "no such expedition");
}

void requireUnlocked(const Call& call, const Json& slot) {
    const Json requirement = slot["unlockRequirement"];
    requireTeamLevel(call, requirement["teamLevel"].asInt(), "the slot");
    require(vipLevel(call) >= requirement["vipLevel"].asInt(), "NotEnoughVipLevel", "the slot is locked");
    require(!requirement["subscription"].asBool() || subscriptionActive(call), "NoSubscription",
            "the slot needs a subscription");
}

bool heldElsewhere(Call& call, int heroId) {
    for (const Json& expedition : expeditions(call).items())
        if (expedition["status"].asInt() == STATUS_IN_PROGRESS) {
            const std::vector<int> held = expedition["heroes"].asInts();
            if (std::ranges::find(held, heroId) != held.end())
                return true;
        }
    return false;
}

bool isOpen(const Call& call) {
    return mechanicOpen(call, "expeditions");
}

/// Nothing below the mechanic's level, so that the login's batch goes through.
Json expeditionGet(Call& call) {
    if (!isOpen(call))
        return nullptr;
    return expeditions(call);
}

Json expeditionSendHeroes(Call& call) {
    requireMechanic(call, "expeditions");
    Json expedition = expeditionById(call, call.intArg("expeditionId"));
    require(expedition["status"].asInt() == STATUS_NEW, "InvalidState", "the expedition has started");
    requireUnlocked(call, section(call)["slot"][std::to_string(expedition["slotId"].asInt())]);
    const std::vector<int> heroes = call.arg("heroes").asInts();
    requireTeam(heroes);
    require(heroes.size() == TEAM_SIZE, "InvalidArgument", "an expedition takes five heroes");
    for (const int id : heroes) {
        ownedHero(call, id);
        require(!heldElsewhere(call, id), "HeroBusy", "a hero is on another expedition");
    }
    const int64_t endTime = call.now + expedition["duration"].asInt64();
    expedition.set("heroes", Json(heroes));
    expedition.set("endTime", endTime);
    expedition.set("status", STATUS_IN_PROGRESS);
    return Json::object({{"endTime", endTime}});
}

Json expeditionFarm(Call& call) {
    requireMechanic(call, "expeditions");
    const Json expedition = expeditionById(call, call.intArg("expeditionId"));
    require(expedition["status"].asInt() == STATUS_IN_PROGRESS && call.now >= expedition["endTime"].asInt64(),
            "NotAvailable", "the expedition is not back yet");
    const Json reward = expedition["reward"].clone();
    grant(call, reward);
    const int slotId = expedition["slotId"].asInt();
    const Json next = newExpedition(call, slotId);
    listOf(call).set(std::to_string(slotId), next);
    return Json::object({{"reward", reward}, {"newExpedition", next.clone()}});
}

/// The veteran has one team away and one back to collect. One back from a long absence sent both before he
/// went, so both are back.
void sendVeteranTeams(Call& call, Profile profile) {
    if (profile != Profile::Veteran)
        return;
    Json list = expeditions(call);
    const auto send = [&](int slotId, std::vector<int> heroes, int64_t endTime) {
        Json expedition = list[std::to_string(slotId)];
        expedition.set("heroes", Json(heroes)).set("endTime", endTime).set("status", STATUS_IN_PROGRESS);
    };
    const int64_t sent = call.player["awaySince"].asInt64(call.now);
    send(1, {7, 8, 9, 10, 11}, sent - 60);
    send(2, {13, 14, 15, 16, 17}, sent + 3 * HOUR);
}

} // namespace

void registerExpeditions(Registry& registry) {
    registry.profile(sendVeteranTeams);
    registry.on("expeditionGet", expeditionGet);
    registry.on("expeditionSendHeroes", expeditionSendHeroes);
    registry.on("expeditionFarm", expeditionFarm);
}

} // namespace velmora::sandbox
