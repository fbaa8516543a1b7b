#include "sandbox/bundles.h"
#include "sandbox/economy.h"
#include "sandbox/offers.h"
#include "sandbox/registry.h"
#include "sandbox/server.h"
#include "sandbox/units.h"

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

/// Which run of its offer the bundle's sale is: an offer that comes again sells its bundles again in each
/// run.
int64_t runOf(const Call& call, const Json& bundle) {
    const int offerId = bundle["offerId"].asInt();
    return offerId == 0 ? 0 : offerRun(call, offerId);
}

/// How often the player has bought the bundle in this run of its sale; a count kept with no run is of the
/// first.
int boughtInRun(const Call& call, const Json& bundle) {
    const Json state = call.player["bundles"][bundle["id"].asInt()];
    return state["run"].asInt64() == runOf(call, bundle) ? state["bought"].asInt() : 0;
}

bool available(const Call& call, const Json& bundle) {
    return endTime(call, bundle) > call.now && boughtInRun(call, bundle) < bundle["buyLimit"].asInt(1);
}

Json recordOf(Call& call, const Json& bundle) {
    const int id = bundle["id"].asInt();
    return Json::object({{"id", id},
                         {"endTime", endTime(call, bundle)},
                         {"bought", boughtInRun(call, bundle)},
                         {"available", available(call, bundle)},
                         {"offerId", bundle["offerId"].asInt()}});
}

/// The bundle's record goes with the answer, for the client to show what has changed.
void tellBundle(Call& call, const Json& bundle) {
    call.extras().set("bundleUpdate", Json::object({{"bundle", Json::array({recordOf(call, bundle)})}}));
}

Json heroLevelRow(const Call& call, int level) {
    return findRecord(call.lib()["level"]["hero"], "level", level);
}

/// The levels of a pack's "skills", which are given by tier, under the ids of the hero's skills.
std::vector<std::pair<int, int>> skillLevels(const Call& call, const Json& record) {
    std::vector<std::pair<int, int>> levels;
    for (const auto& [skill, tier] : skillsOf(call, record["id"].asInt()))
        if (const int level = record["skills"][tier].asInt())
            levels.emplace_back(skill, level);
    return levels;
}

/// A new hero of a pack comes as from any reward, then with the record's colour, skill levels, level and
/// star.
void summonNewHero(Call& call, const Json& record) {
    const int id = record["id"].asInt();
    Json hero = makeUnit(call, id);
    if (record["color"])
        hero.set("color", record["color"]);
    for (const auto& [skill, level] : skillLevels(call, record))
        hero.objectAt("skills").set(skill, level);
    if (const int level = record["level"].asInt())
        hero.set("level", level).set("xp", heroLevelRow(call, level)["exp"].asInt());
    if (record["star"])
        hero.set("star", record["star"]);
    call.player.objectAt("heroes").set(id, hero);
}

/// An owned hero is raised to the record wherever it stands lower; the team level's cap does not bind a pack.
void raiseOwnedHero(Call& call, Json hero, const Json& record) {
    const Json description = call.describe("hero", hero["id"].asInt());
    const int level = record["level"].asInt();
    if (const Json row = heroLevelRow(call, level); row && level > hero["level"].asInt())
        hero.set("level", level).set("xp", row["exp"]);
    const int star = record["star"].asInt();
    if (description["stars"][star].hasValue() && star > hero["star"].asInt())
        hero.set("star", star);
    const int color = record["color"].asInt();
    if (description["color"][color].hasValue() && color > hero["color"].asInt()) {
        hero.set("color", color).set("slots", Json::object());
        openSkills(call, hero);
    }
    for (const auto& [skill, level] : skillLevels(call, record))
        if (hero["skills"][skill].asInt() < level)
            hero.objectAt("skills").set(skill, level);
}

/// Gives one hero reward of a pack as the client works it out on hearing the reward's "bundleHeroReward",
/// and returns the soul stones that it gives instead of or besides the hero, which the client adds itself.
Json grantHeroReward(Call& call, const Json& heroReward) {
    const Json record = heroReward["reward"];
    const int id = record["id"].asInt();
    const Json stones = resource("fragmentHero", id, record["fragmentCount"].asInt());
    const std::string type = heroReward["type"].asString();
    Json hero = call.player["heroes"][id];
    if (type == "summon" && !hero) {
        summonNewHero(call, record);
        return Json::object();
    }
    if (type == "summon") {
        raiseOwnedHero(call, hero, record);
        return stones;
    }
    if (type != "evolve")
        return Json::object();
    // A star that is not the hero's next one comes as his stones.
    const int star = record["star"].asInt();
    if (!hero || star != hero["star"].asInt() + 1 || !call.describe("hero", id)["stars"][star].hasValue())
        return stones;
    hero.set("star", star);
    return Json::object();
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
    boughtState(call, id).set("bought", boughtInRun(call, bundle) + 1).set("run", runOf(call, bundle));
    tellBundle(call, bundle);
}

bool unlockBundle(Call& call, int id) {
    const Json bundle = call.lib()["bundle"][id];
    require(bundle.hasValue(), "NotFound", concat("there is no bundle ", id));
    if (offered(call, bundle) && available(call, bundle))
        return true;
    boughtState(call, id).set("unlockedAt", call.now);
    tellBundle(call, bundle);
    return available(call, bundle);
}

Json grantBundleHeroRewards(Call& call, const Json& reward) {
    Json listed = reward.clone();
    Json stones = Json::object();
    for (const std::string& key : reward["bundleHeroReward"].keys()) {
        const Json heroReward = findRecord(call.lib()["bundleHeroReward"], "id", Json(Json(key).asInt()));
        require(heroReward.hasValue(), "NotFound", concat("there is no bundle hero reward ", key));
        if (heroReward["type"].asString() != "skin") {
            stones = sum(stones, grantHeroReward(call, heroReward));
            continue;
        }
        // A skin of a hero not owned waits among the fragments until he comes, as a bought skin does.
        const int skin = heroReward["reward"]["id"].asInt();
        Json hero = call.player["heroes"][call.describe("skin", skin)["heroId"].asInt()];
        if (!hero) {
            listed.objectAt("bundleHeroReward").remove(key);
            listed = sum(listed, resource("fragmentSkin", skin, 1));
            continue;
        }
        stones = sum(stones, resource("fragmentSkin", skin, 1));
        hero.set("currentSkin", skin);
    }
    grant(call, stones);
    return listed;
}

void grantWithBundleHeroes(Call& call, const Json& reward) {
    Json goods = grantBundleHeroRewards(call, reward);
    goods.remove("bundleHeroReward");
    grant(call, goods);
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
