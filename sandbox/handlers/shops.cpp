#include "base/strings.h"
#include "sandbox/bundles.h"
#include "sandbox/clans.h"
#include "sandbox/economy.h"
#include "sandbox/registry.h"
#include "sandbox/requirements.h"
#include "sandbox/units.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <optional>

namespace velmora::sandbox {
namespace {

/// The same numbers for the same key, so that an assortment fetched ahead is the one that later comes.
class SeededDraw {
public:
    explicit SeededDraw(std::string_view key) {
        for (unsigned char c : key)
            _state = (_state ^ c) * 1099511628211ULL;
    }

    /// From 0 to `size` - 1.
    size_t below(size_t size) { return static_cast<size_t>(next() % size); }

private:
    uint64_t next() {
        uint64_t z = (_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    uint64_t _state = 14695981039346656037ULL;
};

/// As the client decides it: by the shop's mechanic, or else by its own level, the soul shop by its heroes.
bool shopAvailable(const Call& call, const Json& shop) {
    const Json mechanic = findRecord(call.lib()["mechanic"]["level"], "type", shop["mechanic"]);
    if (shop["mechanic"].hasValue() && mechanic.hasValue())
        return meets(call, shop["requirements"]) && mechanic["enabled"].asBool() &&
               teamLevel(call) >= mechanic["teamLevel"].asInt();
    const int unlock = shop["teamLevelToUnlock"].asInt();
    if (unlock <= 0 || unlock > teamLevel(call))
        return false;
    if (shop["ident"] == "soulshop") {
        const int lastStar = topStar(call.lib()["enum"]["evolutionStar"]);
        return std::ranges::any_of(call.player["heroes"].items(),
                                   [&](const Json& hero) { return hero["star"].asInt() >= lastStar; });
    }
    return meets(call, shop["requirements"]);
}

Json shopOf(Call& call) {
    const Json shop = findRecord(call.lib()["shop"], "id", call.intArg("shopId"));
    require(shop.hasValue(), "NotFound", "there is no such shop");
    // The clan's shop is open to its members, one of whom may be dismissed as he buys.
    if (shop["requirements"]["inClan"].hasValue())
        requireClan(call);
    require(shopAvailable(call, shop), "NotAvailable",
            concat("the shop ", shop["ident"].asString(), " is closed"));
    return shop;
}

/// The reset moments of the player's game day that holds the moment, and of the days around it, in order:
/// "resetTimes" are hours of the player's day.
std::vector<int64_t> resetMoments(const Call& call, const Json& shop, int64_t moment) {
    const int64_t day = call.gameDayStart(moment);
    std::vector<int64_t> moments;
    for (int64_t offset : {-DAY, int64_t{0}, DAY})
        for (const Json& hour : shop["resetTimes"].items())
            moments.push_back(day + offset + hour.asInt64() * HOUR);
    std::ranges::sort(moments);
    return moments;
}

/// The start of the period that holds the moment. A shop that is not renewed has one period, 0.
int64_t periodStart(const Call& call, const Json& shop, int64_t moment) {
    int64_t start = 0;
    if (shop["resetTimes"].hasValue())
        for (int64_t reset : resetMoments(call, shop, moment))
            if (reset <= moment)
                start = reset;
    return start;
}

/// When the period that starts there ends; 0 for a shop that is not renewed.
int64_t periodEnd(const Call& call, const Json& shop, int64_t start) {
    if (shop["resetTimes"].hasValue())
        for (int64_t reset : resetMoments(call, shop, start))
            if (reset > start)
                return reset;
    return 0;
}

/// One slot drawn from its templates. A template of an item kind and ids sells one of them at its price,
/// unless it names a cost. A template with "requirements" is drawn only for a player who meets them, so that
/// a slot's goods can follow his team level; a slot none of whose templates he meets is left out.
std::optional<Json> drawSlot(const Call& call, int id, const std::vector<Json>& all, SeededDraw& draw) {
    std::vector<Json> templates;
    std::ranges::copy_if(all, std::back_inserter(templates),
                         [&](const Json& candidate) { return meets(call, candidate["requirements"]); });
    if (templates.empty())
        return std::nullopt;
    const Json chosen = templates[draw.below(templates.size())];
    Json reward;
    Json cost = chosen["cost"].clone();
    if (chosen.has("reward")) {
        reward = chosen["reward"].clone();
    } else {
        const std::vector<Json> ids = chosen["id"].items();
        const int itemId = ids[draw.below(ids.size())].asInt();
        const int amount = chosen["amount"].asInt(1);
        reward = resource(chosen["type"].asString(), itemId, amount);
        if (!cost.hasValue())
            cost = times(describeItem(call, chosen["type"].asString(), itemId)["buyCost"], amount);
    }
    Json slot = Json::object({{"id", id}, {"cost", cost}, {"reward", reward}, {"bought", false}});
    if (chosen.has("clientData"))
        slot.set("clientData", chosen["clientData"].clone());
    return slot;
}

Json drawAssortment(const Call& call, const Json& shop, int64_t start, int refreshes) {
    SeededDraw draw(concat(call.userId(), ":", shop["id"].asInt(), ":", start, ":", refreshes));
    Json slots = Json::array();
    for (const auto& [id, templates] : shop["slots"].members())
        if (std::optional<Json> slot = drawSlot(call, Json(id).asInt(), templates.items(), draw))
            slots.push(std::move(*slot));
    return slots;
}

/// The player's local time as the period last drawn began ("localPeriod"). A record kept before that was
/// stored has none, and renews as it did.
int64_t drawnLocalStart(const Json& record) {
    return record["localPeriod"].asInt64(std::numeric_limits<int64_t>::min());
}

/// When the next assortment after the moment is drawn: at the first period that is later by the player's
/// calendar than the one drawn. A move west may have put his periods some behind it.
int64_t nextRenewal(const Call& call, const Json& shop, const Json& record, int64_t moment) {
    int64_t next = periodEnd(call, shop, periodStart(call, shop, moment));
    while (next > 0 && call.localTime(next) <= drawnLocalStart(record))
        next = periodEnd(call, shop, next);
    return next;
}

/// The player's record of the shop as it stands at the moment, drawn anew when the period is new. An
/// assortment lasts until its refresh time, and a new time zone moves the periods as it moves the day: a
/// period comes again only once it is later by the player's calendar than the one drawn, so that after a move
/// east the next is drawn at the old one's refresh time, and a move west, or zones moved to and fro, renews
/// nothing twice.
Json assortmentAt(const Call& call, const Json& shop, Json record, int64_t moment) {
    const int64_t start = periodStart(call, shop, moment);
    const bool expired = record["refreshTime"].asInt64() == 0 || moment >= record["refreshTime"].asInt64();
    if (record.has("period") && (record["period"].asInt64() == start || !expired))
        return record;
    if (record.has("period") && call.localTime(start) <= drawnLocalStart(record))
        return record.set("refreshTime", nextRenewal(call, shop, record, moment));
    record.set("period", start).set("localPeriod", call.localTime(start)).set("refreshes", 0);
    record.set("slots", drawAssortment(call, shop, start, 0))
        .set("refreshTime", periodEnd(call, shop, start));
    return record;
}

Json currentAssortment(Call& call, const Json& shop) {
    return assortmentAt(call, shop, call.player.objectAt("shops").objectAt(shop["id"].asString()), call.now);
}

Json answer(const Json& record) {
    return Json::object({{"refreshTime", record["refreshTime"]}, {"slots", record["slots"].clone()}});
}

Json shopGet(Call& call) {
    return answer(currentAssortment(call, shopOf(call)));
}

/// What the shop will be renewed to at the refresh time of the goods that the client holds, which it puts up
/// then without a request. That is not always the period after the one that holds the moment: a zone moved
/// since those goods were drawn may begin its next period before their end, or after it.
Json shopGetNext(Call& call) {
    const Json shop = shopOf(call);
    require(shop["resetTimes"].hasValue(), "NotAvailable", "the shop is not renewed");
    const Json record = call.player["shops"][shop["id"].asString()];
    const Json held = assortmentAt(call, shop, record.hasValue() ? record.clone() : Json::object(), call.now);
    return answer(assortmentAt(call, shop, held.clone(), held["refreshTime"].asInt64()));
}

/// The slot of an assortment that the call names; the client says which assortment it saw by its refresh
/// time.
Json slotOf(const Call& call, const Json& assortment) {
    require(assortment["refreshTime"].asInt64() == call.arg("refreshTime").asInt64(), "NotAvailable",
            "the assortment has expired");
    for (const Json& slot : assortment["slots"].items())
        if (slot["id"].asInt() == call.intArg("slot"))
            return slot;
    throw CallError("NotFound", "there is no such slot");
}

Json shopBuy(Call& call) {
    const Json shop = shopOf(call);
    const Json assortment = currentAssortment(call, shop);
    // A buy that waited, on a slow network or a phone put away, may come after the assortment it names has
    // been renewed, which the client cannot foresee: nothing is sold, and the player is told.
    const int64_t named = call.arg("refreshTime").asInt64();
    if (named > 0 && named <= call.now && named < assortment["refreshTime"].asInt64())
        return softError("NotAvailable",
                         "New goods came in before your purchase reached the shop. Nothing was bought.");
    Json slot = slotOf(call, assortment);
    require(!slot["bought"].asBool(), "NotAvailable", "the slot is sold");
    charge(call, slot["cost"]);
    // A pack's hero, as the fair's featured one, comes as his soul stones to a player who has him.
    grantWithBundleHeroes(call, slot["reward"]);
    slot.set("bought", true);
    return slot["reward"].clone();
}

Json shopRefresh(Call& call) {
    const Json shop = shopOf(call);
    require(shop["resetRefillableId"].asInt() > 0, "NotAvailable", "the shop cannot be refreshed");
    Json record = currentAssortment(call, shop);
    const Json charged = Refillable(call, shop["resetRefillableId"].asInt()).buyAnswered();
    const int refreshes = record["refreshes"].asInt() + 1;
    record.set("refreshes", refreshes)
        .set("slots", drawAssortment(call, shop, record["period"].asInt64(), refreshes));
    return answer(record).merge(charged);
}

} // namespace

void registerShops(Registry& registry) {
    registry.on("shopGet", shopGet);
    registry.on("shopGetNext", shopGetNext);
    registry.on("shopBuy", shopBuy);
    registry.on("shopRefresh", shopRefresh);
}

} // namespace velmora::sandbox
