#include "sandbox/bundles.h"
#include "sandbox/economy.h"
#include "sandbox/offers.h"
#include "sandbox/registry.h"
#include "sandbox/server.h"

#include <vector>

namespace velmora::sandbox {

namespace {

Json boughtState(Call& call, int id) {
    return call.player.objectAt("bundles").objectAt(id);
}

int64_t unlockedAt(const Call& call, const Json& bundle) {
    return call.player["bundles"][bundle["id"].asInt()]["unlockedAt"].asInt64();
}

bool offered(const Call& call, const Json& bundle) {
    const int offerId = bundle["offerId"].asInt();
    return (call.player["timedPacksScheduled"].asBool() || unlockedAt(call, bundle) != 0) &&
           (offerId == 0 || offerRunning(call, offerId));
}

/// A bundle runs from the player's registration, or with the run of the offer that carries it, which may have
/// started later; one that a code unlocked runs from then.
int64_t endTime(const Call& call, const Json& bundle) {
    const int offerId = bundle["offerId"].asInt();
    const int64_t offerStart = offerId == 0 ? 0 : offerStartTime(call, offerId);
    const int64_t start = offerStart != 0 ? offerStart : call.player["registrationTime"].asInt64(call.now);
    return std::max(unlockedAt(call, bundle), start) + bundle["duration"].asInt64();
}

bool available(const Call& call, const Json& bundle) {
    const int bought = call.player["bundles"][bundle["id"].asInt()]["bought"].asInt();
    return endTime(call, bundle) > call.now && bought < bundle["buyLimit"].asInt(1);
}

Json recordOf(Call& call, const Json& bundle) {
    const int id = bundle["id"].asInt();
    return Json::object({{"id", id},
                         {"endTime", endTime(call, bundle)},
                         {"bought", boughtState(call, id)["bought"].asInt()},
                         {"available", available(call, bundle)},
                         {"offerId", bundle["offerId"].asInt()}});
}

/// What one hero reward gives this player. A hero comes as a new hero does from any reward; the level, star
/// and skills of the record are what the windows show of it.
Json heroRewardGoods(const Call& call, const Json& heroReward) {
    const Json reward = heroReward["reward"];
    const int id = reward["id"].asInt();
    if (heroReward["type"].asString() == "skin")
        return resource("fragmentSkin", id, 1);
    if (call.player["heroes"][id])
        return resource("fragmentHero", id, reward["fragmentCount"].asInt());
    return Json::object({{"hero", Json::object({{std::to_string(id), 1}})}});
}

/// The records of a reward's "bundleHeroReward".
std::vector<Json> bundleHeroRewards(const Call& call, const Json& reward) {
    std::vector<Json> records;
    for (const std::string& key : reward["bundleHeroReward"].keys()) {
        const Json heroReward = findRecord(call.lib()["bundleHeroReward"], "id", Json(Json(key).asInt()));
        require(heroReward.hasValue(), "NotFound", concat("there is no bundle hero reward ", key));
        records.push_back(heroReward);
    }
    return records;
}

} // namespace

Json bundleRecords(Call& call) {
    Json list = Json::array();
    for (const Json& bundle : call.lib()["bundle"].items())
        if (offered(call, bundle))
            list.push(recordOf(call, bundle));
    return list;
}

bool onSale(const Call& call, const Json& product) {
    const int id = product["bundleId"].asInt();
    if (id == 0)
        return true;
    const Json bundle = call.lib()["bundle"][id];
    return bundle.hasValue() && offered(call, bundle) && available(call, bundle);
}

void countBundlePurchase(Call& call, const Json& product) {
    const int id = product["bundleId"].asInt();
    if (id == 0)
        return;
    require(onSale(call, product), "NotAvailable", "the bundle is not on sale");
    const Json bundle = call.lib()["bundle"][id];
    Json state = boughtState(call, id);
    state.set("bought", state["bought"].asInt() + 1);
    call.extras().set("bundleUpdate", Json::object({{"bundle", Json::array({recordOf(call, bundle)})}}));
}

bool unlockBundle(Call& call, int id) {
    const Json bundle = call.lib()["bundle"][id];
    require(bundle.hasValue(), "NotFound", concat("there is no bundle ", id));
    if (offered(call, bundle) && available(call, bundle))
        return true;
    boughtState(call, id).set("unlockedAt", call.now);
    call.extras().set("bundleUpdate", Json::object({{"bundle", Json::array({recordOf(call, bundle)})}}));
    return available(call, bundle);
}

Json expandBundleHeroRewards(const Call& call, const Json& reward) {
    if (!reward["bundleHeroReward"].hasValue())
        return reward;
    Json goods = reward.clone();
    goods.remove("bundleHeroReward");
    for (const Json& heroReward : bundleHeroRewards(call, reward))
        goods = sum(goods, heroRewardGoods(call, heroReward));
    return goods;
}

void wearBundleSkins(Call& call, const Json& reward) {
    for (const Json& heroReward : bundleHeroRewards(call, reward)) {
        if (heroReward["type"].asString() != "skin")
            continue;
        const Json skin = call.describe("skin", heroReward["reward"]["id"].asInt());
        if (Json hero = call.player["heroes"][skin["heroId"].asInt()])
            hero.set("currentSkin", skin["id"]);
    }
}

void registerBundles(Registry& registry) {
    registry.profile([](Call& call, Profile) {
        if (call.batch().server.options().timedPacks)
            call.player.set("timedPacksScheduled", true);
    });
    registry.afterCall([](Call& call) {
        if (call.name == "billingGetAll" && call.response.isObject() && call.response.has("billings"))
            call.response.set("bundle", bundleRecords(call));
    });
}

} // namespace velmora::sandbox
