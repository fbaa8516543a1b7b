#include "sandbox/billing.h"
#include "sandbox/bundles.h"
#include "sandbox/economy.h"
#include "sandbox/mail.h"
#include "sandbox/offers.h"
#include "sandbox/registry.h"
#include "sandbox/server.h"
#include "sandbox/test_store.h"

#include <cmath>

namespace velmora::sandbox {

namespace {

constexpr const char* ALREADY_COMPLETED = "Already: completed";

/// The products that this player is offered: every record of "billing" that the store has a price for,
/// but the probe that only tells the currency.
Json catalogue(Call& call) {
    const std::string currency = call.args["currency"].asString(TestStore::CURRENCY);
    Json billings = Json::array();
    for (const Json& record : call.lib()["billing"].items()) {
        if (!record["price"].isNumber() || record["type"].asString() == "currency")
            continue;
        Json product = record.clone();
        product.remove("price");
        product.remove("title");
        product.set("cost", record["price"].clone());
        product.set("costString", TestStore::priceText(record["price"].asNumber(), currency));
        billings.push(product);
    }
    return Json::object({{"billings", billings}, {"bundle", Json::array()}});
}

/// The first reward modifier of the player's VIP level that applies to purchases; 1 without one.
double gemMultiplier(const Call& call) {
    const Json level = findRecord(call.lib()["level"]["vip"], "level", vipLevel(call));
    for (const Json& id : level["rewardModifier"].items()) {
        const Json modifier = call.lib()["rewardModifier"][id.asInt()];
        for (const Json& action : modifier["actionTypes"].items())
            if (action.asString() == "billing")
                return modifier["multiplier"].asNumber(1);
    }
    return 1;
}

/// The VIP bonus as the bank shows it: rounded to hundredths, then cut.
int vipBonus(double multiplier, int gems) {
    if (multiplier <= 1 || gems <= 0)
        return 0;
    return static_cast<int>(std::trunc(std::floor((multiplier - 1) * gems * 100 + 0.5) / 100));
}

Json subscriptionState(Call& call) {
    return call.player.objectAt("billing").objectAt("subscription");
}

Json subscriptionDescription(const Call& call, int id) {
    return call.lib()["subscription"][id];
}

Json levelOf(const Call& call, const Json& subscription) {
    return subscriptionDescription(call, subscription["id"].asInt())["levels"][subscription["level"].asInt()];
}

/// A subscription is sold again once it has ended or its renewal has come, as the bank sells it.
bool subscriptionOnSale(Call& call) {
    return !subscriptionActive(call) || call.now >= subscriptionState(call)["renewTime"].asInt64();
}

/// The products that the bank offers in place of others to a player at VIP 0 as he leaves it.
bool closeOfferProduct(const Call& call, const Json& product) {
    for (const JsonMember& entry : call.rule("billingReplaceVip0offer").members())
        if (entry.value == product["productId"])
            return true;
    return false;
}

/// Whether the player may buy the product now: it is no currency probe, and its bundle, its offer, its
/// subscription and, for a close offer's product, the player's VIP level allow it.
bool onSaleNow(Call& call, const Json& product) {
    return product["type"].asString() != "currency" && onSale(call, product) &&
           offerProductOnSale(call, product["id"].asInt()) &&
           (!product["reward"]["subscription"].hasValue() || subscriptionOnSale(call)) &&
           (!closeOfferProduct(call, product) || vipLevel(call) == 0);
}

/// Starts the subscription, or lengthens it by its duration and raises its level. Returns the gift of the
/// level that it reaches: none for a renewal at the top level, whose gift was paid when it was reached.
/// The day's gift is left as it stands: one collected today stays collected until the day's turn.
Json activateSubscription(Call& call, int id) {
    const Json description = subscriptionDescription(call, id);
    require(description.hasValue(), "NotFound", concat("there is no subscription ", id));
    Json state = subscriptionState(call);
    const bool renewing = subscriptionActive(call) && state["id"].asInt() == id;
    const int64_t start = renewing ? state["endTime"].asInt64() : call.now;
    const int maxLevel = static_cast<int>(description["levels"].size());
    const int previousLevel = state["level"].asInt();
    const int level = renewing ? std::min(previousLevel + 1, maxLevel) : 1;
    const int64_t end = start + int64_t(description["duration"].asInt()) * DAY;
    state.set("id", id).set("level", level).set("endTime", end);
    state.set("renewTime", end - int64_t(description["renewDuration"].asInt()) * DAY);
    if (renewing && level == previousLevel)
        return Json::object();
    return levelOf(call, state)["levelUpReward"].clone();
}

void addLetter(Call& call, const Json& product, const Json& goods) {
    postLetter(call, "promo", Json::object({{"productId", product["productId"].clone()}}), goods);
}

/// A receipt that comes after its pack went off sale, sold out or over, as a second payment for a pack sold
/// once does, or one of a pack that was never on sale for the player. The store takes it back and charges
/// nothing, so that it neither stays to fail every start nor grants the pack twice.
Json refund(Call& call, Json receipt, const std::string& token) {
    receipt.set("completed", true).set("refunded", true);
    TestStore::dequeue(call.document("storeQueue", receipt["account"].asString()), token);
    return softError("NotAvailable",
                     "This pack is no longer on sale, so the store has refunded the purchase.");
}

/// The user who now plays for the receipt's buyer: the buyer, or the user he became by moving to another
/// server, as the one he left plays no more. Each move makes a new user, so the trail ends.
std::string buyerNow(Call& call, const Json& receipt) {
    std::string user = receipt["user"].asString();
    while (const Json movedTo = call.user(user)[MOVED_TO])
        user = movedTo.asString();
    return user;
}

/// Counts the purchase of a product and gives what it brings, its gems with the VIP's bonus, and returns what
/// the answer names. A promotional pack's goods come in a letter instead, which the answer leaves out.
Json grantPurchase(Call& call, const Json& product) {
    countBundlePurchase(call, product);
    Json goods = grantBundleHeroRewards(call, product["reward"]);
    const Json heroRewards = goods["bundleHeroReward"].clone();
    goods.remove("bundleHeroReward");
    const int gems = goods["starmoney"].asInt();
    if (gems > 0)
        goods.set("starmoney", gems + vipBonus(gemMultiplier(call), gems));

    Json granted = Json::object({{"vipPoints", product["vipPoints"].asInt()}});
    if (!heroRewards.empty())
        granted.set("bundleHeroReward", heroRewards);
    if (product["type"].asString() == "promo")
        addLetter(call, product, goods);
    else
        granted = sum(goods, granted);
    for (const JsonMember& entry : goods["subscription"].members()) {
        granted = sum(granted, activateSubscription(call, Json(entry.key).asInt()));
        granted.set("subscription", goods["subscription"].clone());
    }
    Json spendable = granted.clone();
    spendable.remove("subscription");
    grant(call, spendable);
    return granted;
}

Json completeTransaction(Call& call) {
    // The price, currency and country that the client sends are its own word; the catalogue decides.
    const std::string token = call.textArg("receipt");
    Json receipt = call.document("storeReceipt", token);
    require(!receipt.empty(), "InvalidReceipt", "the store issued no such receipt");
    if (buyerNow(call, receipt) != call.userId())
        return softError("NotYours", "This purchase belongs to another character of this account. It will "
                                     "be credited when that character plays.");
    require(!call.player["billing"]["refunded"].asBool(), "RefunderBlocked",
            "the account's purchases were refunded");
    if (receipt["completed"].asBool())
        return Json::object({{"reward", Json::object()}, {"error", ALREADY_COMPLETED}});

    const Json product = TestStore::product(call.lib(), receipt["productId"].asString());
    require(product.hasValue(), "NotFound", "the catalogue no longer sells this product");
    if (!onSaleNow(call, product))
        return refund(call, receipt, token);
    const Json granted = grantPurchase(call, product);
    receipt.set("completed", true);
    Json billing = call.player.objectAt("billing");
    billing.set("lastPaymentTime", call.now).set("payments", billing["payments"].asInt() + 1);
    return Json::object({{"reward", granted}});
}

Json dailyGift(Call& call) {
    Json state = subscriptionState(call);
    return Json::object({{"canFarm", subscriptionDailyRewardDue(call, state["id"].asInt())},
                         {"reward", levelOf(call, state)["dailyReward"].clone()}});
}

Json subscriptionGetInfo(Call& call) {
    Json state = subscriptionState(call);
    Json subscription = Json::object();
    if (state["id"].asInt() != 0)
        for (const char* key : {"id", "level", "endTime", "renewTime"})
            subscription.set(key, state[key].clone());
    return Json::object({{"subscription", subscription}, {"dailyReward", dailyGift(call)}});
}

bool zeppelinOpen(const Call& call) {
    return mechanicOpen(call, "artifact");
}

/// Nothing while the zeppelin is locked.
Json zeppelinGiftGet(Call& call) {
    if (!zeppelinOpen(call))
        return Json::object();
    return Json::object({{"canFarm", !call.player["billing"]["zeppelinFarmed"].asBool()},
                         {"reward", call.rule("zeppelinGift")["reward"].clone()}});
}

/// What there is to collect; an empty answer when there is nothing.
Json subscriptionFarm(Call& call) {
    const Json reward = takeSubscriptionDailyReward(call);
    return reward ? Json::object({{"reward", reward}}) : Json::object();
}

Json zeppelinGiftFarm(Call& call) {
    const Json gift = zeppelinGiftGet(call);
    if (!gift["canFarm"].asBool())
        return Json::object();
    call.player.objectAt("billing").set("zeppelinFarmed", true);
    grant(call, gift["reward"]);
    return Json::object({{"reward", gift["reward"]}});
}

void startProfile(Call& call, Profile profile) {
    if (profile != Profile::Veteran)
        return;
    if (call.batch().server.options().neverPaid) {
        call.player.set("vipPoints", 0);
        return;
    }
    // VIP 6, with the bonus on gems, and a subscription that runs for another twenty days.
    call.player.set("vipPoints", 2400);
    Json billing = call.player.objectAt("billing");
    billing.set("lastPaymentTime", call.now - 3 * DAY).set("payments", 3);
    activateSubscription(call, 1);
    subscriptionState(call).set("endTime", call.now + 20 * DAY).set("renewTime", call.now + 17 * DAY);
}

} // namespace

bool subscriptionActive(const Call& call) {
    return call.player["billing"]["subscription"]["endTime"].asInt64() > call.now;
}

bool subscriptionDailyRewardDue(const Call& call, int id) {
    const Json state = call.player["billing"]["subscription"];
    return subscriptionActive(call) && state["id"].asInt() == id && !state["dailyFarmed"].asBool();
}

Json takeSubscriptionDailyReward(Call& call) {
    const Json gift = dailyGift(call);
    if (!gift["canFarm"].asBool())
        return Json();
    subscriptionState(call).set("dailyFarmed", true);
    grant(call, gift["reward"]);
    return gift["reward"];
}

int paymentCount(const Call& call) {
    return call.player["billing"]["payments"].asInt();
}

void registerBilling(Registry& registry) {
    registry.on("billingGetAll", catalogue);
    registry.on("billingGetLast", [](Call& call) {
        return Json::object({{"lastUpdateDate", call.player["billing"]["lastPaymentTime"].asInt64()}});
    });
    registry.on("billingCompleteMobileTransaction", completeTransaction);
    registry.on("subscriptionGetInfo", subscriptionGetInfo);
    registry.on("zeppelinGiftGet", zeppelinGiftGet);
    registry.on("subscriptionFarm", subscriptionFarm);
    registry.on("zeppelinGiftFarm", zeppelinGiftFarm);
    registry.profile(startProfile);
    registry.onNewDay([](Call& call) {
        subscriptionState(call).set("dailyFarmed", false);
        call.player.objectAt("billing").set("zeppelinFarmed", false);
    });
}

} // namespace velmora::sandbox
