#include "sandbox/offers.h"
#include "sandbox/economy.h"
#include "sandbox/quests.h"
#include "sandbox/raids.h"
#include "sandbox/registry.h"
#include "sandbox/requirements.h"
#include "sandbox/server.h"
#include "sandbox/test_store.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>

// The offers of "specialOffer" run for each player by "specialOfferSchedule": each row names an offer, when
// it starts ("from") and ends ("to"), in seconds after the user's registration, or after the player first met
// the row's requirement. A row with "every" comes again that many seconds after each of its starts, as a live
// game's weekly sales do, so that a player finds deals whenever he plays. A row with "fromMidnight" counts
// from the player's own midnight before that moment instead, so that a deal of an hour of the day, as the
// evening market is, keeps that hour wherever and whenever he began. The player's "specialOffers" keeps, by
// offer id, what has become of an offer for them: "openedAfter", the seconds from the moment that its
// schedule counts from to the one at which the requirement first held; and of its present run, "run" (which
// of the row's runs it is), "ended" when a purchase used it up or its requirement stopped holding,
// "announced" once the client has been told of its start, and whether its free reward has been taken.

namespace velmora::sandbox {

namespace {

struct Run {
    Json offer;
    int64_t start;
    int64_t end;
    /// Its row's requirement no longer holds for a player who has been told of it.
    bool held = false;
    /// Which of its row's runs it is: a row with "every" has one a period.
    int64_t cycle = 0;
};

Json offerState(Call& call, int id) {
    return call.player.objectAt("specialOffers").objectAt(id);
}

/// What the player's state says of this run of the offer: nothing of a run before it.
Json runState(const Call& call, const Run& run) {
    const Json state = call.player["specialOffers"][run.offer["id"].asInt()];
    return state["run"].asInt64() == run.cycle ? state : Json();
}

/// The player's state of the offer, made ready for this run: what it kept of an earlier run is dropped.
Json offerState(Call& call, const Run& run) {
    Json state = offerState(call, run.offer["id"].asInt());
    if (state["run"].asInt64() != run.cycle) {
        for (const char* field : {"announced", "ended", "freeRewardObtained", "boughtAt"})
            state.remove(field);
        state.set("run", run.cycle);
    }
    return state;
}

/// The run of a row that comes again every `every` seconds that runs now, or the next one once it has ended.
Run rolledOn(const Call& call, Run run, int64_t every) {
    if (every <= 0 || call.now < run.end)
        return run;
    const int64_t length = run.end - run.start;
    run.cycle = (call.now - run.start) / every;
    if (run.start + run.cycle * every + length <= call.now)
        ++run.cycle;
    run.start += run.cycle * every;
    run.end = run.start + length;
    return run;
}

/// The offer that a row of a schedule names. The schedule is worked out after every call, so the offers are
/// found through the content's index rather than by a walk through them all.
Json scheduledOffer(const Call& call, const Json& row) {
    const std::vector<Json>& offers =
        call.batch().server.content().recordsWith("specialOffer", "id", row["offer"].asInt());
    return offers.empty() ? Json() : offers.front();
}

struct Section {
    const char* name;
    const char* flag;
    /// When its rows count from.
    int64_t counted;
};

/// The schedules that hold rows for the player: "specialOfferSchedule", "timedPackSchedule" for a player who
/// gets the timed packs, and "welcomeBackSchedule" for one who has come back. Their rows count from the
/// user's registration, those of "welcomeBackSchedule" from his return ("returnedAt"), which a player given
/// the welcome back without an absence lacks.
std::array<Section, 3> sections(const Call& call) {
    const int64_t registered = call.player["registrationTime"].asInt64(call.now);
    const int64_t returned = call.player["returnedAt"].asInt64(registered);
    return {Section{"specialOfferSchedule", "specialOffersScheduled", registered},
            Section{"timedPackSchedule", "timedPacksScheduled", registered},
            Section{"welcomeBackSchedule", "returningPlayer", returned}};
}

/// When a code started the row's offer, while the run that it started lasts; 0 with no code, and once that
/// run is over, when an offer that comes again goes on by its own calendar.
int64_t codeStart(const Call& call, const Json& row, const Json& state) {
    const int64_t granted = state["grantedAt"].asInt64();
    const int64_t length = row["to"].asInt64() - row["from"].asInt64();
    return granted != 0 && call.now < granted + length ? granted : 0;
}

/// How long after its section's start a row's requirement first held: the moment that its run counts from.
/// One that holds now but has not been noted yet holds from now on. An offer told of before these moments
/// were noted ran from the section's start.
int64_t openedAfter(const Call& call, const Json& state, int64_t counted) {
    if (state.has("openedAfter"))
        return state["openedAfter"].asInt64();
    if (state["announced"])
        return 0;
    return std::max<int64_t>(0, call.now - counted);
}

/// Notes, for every row whose requirement holds now for the first time, how long the player took to meet it,
/// before anything tells the client of its offer.
void noteOpenings(Call& call) {
    for (const auto& [section, flag, counted] : sections(call)) {
        if (!call.player[flag].asBool())
            continue;
        for (const Json& row : call.lib()[section].items()) {
            const Json state = call.player["specialOffers"][row["offer"].asInt()];
            if (!row["requirement"].hasValue() || state.has("openedAfter") || codeStart(call, row, state) ||
                (!state["announced"] && !meets(call, row["requirement"])))
                continue;
            offerState(call, row["offer"].asInt()).set("openedAfter", openedAfter(call, state, counted));
        }
    }
}

/// A requirement that the starting profile meets has held since the registration, whether or not the player
/// gets the offers of its schedule.
void noteOpeningsAtStart(Call& call, Profile) {
    for (const auto& [section, flag, counted] : sections(call))
        for (const Json& row : call.lib()[section].items())
            if (row["requirement"].hasValue() && meets(call, row["requirement"]))
                offerState(call, row["offer"].asInt()).set("openedAfter", 0);
}

/// An offer whose windows count down to a raid stage (its client data's "raidStageId", as the New Year's
/// front page does to the boss's) holds the whole of that stage in its run's last week: a run that would end
/// in a week before the stage has begun lasts until the stage ends, so that its windows never promise the
/// stage for after their end. The stages follow the calendar week and the runs the player, so each falls
/// anywhere in it.
int64_t endAfterRaidStage(const Call& call, const Json& offer, int64_t end) {
    const Json stage = offer["clientData"]["raidStageId"];
    if (!stage.hasValue())
        return end;
    const auto [start, stop] = raidStageWeekTimes(call, stage.asInt(), end);
    return end < start ? stop : end;
}

/// An offer that leads to a quest event (its client data's "specialQuestEvent_type", as the festival's button
/// leads to the fair) runs only while the event does: from the event's first opening in its run to the
/// event's close, or its run's end if that comes first. Its run follows the player and the event the week, so
/// its button would otherwise stand for days over an event that has closed, and open the events window on
/// another.
Run duringItsEvent(const Call& call, Run run) {
    const Json event = run.offer["clientData"]["specialQuestEvent_type"];
    if (!event.hasValue())
        return run;
    const auto [start, end] = questEventWindow(call, event.asInt(), run.start);
    run.start = std::max(run.start, start);
    run.end = std::max(run.start, std::min(run.end, end));
    return run;
}

/// The rows of the schedules. A row that names an offer as "unlockedBy" starts when the player buys that
/// offer's product, and "to" counts from then. An offer that a code started runs from then for as long as its
/// row lasts, for any player, and then by its row again. A row with a "requirement" waits until the player
/// meets it, so that a new player is not met by deals for buildings still closed to them, and counts from
/// then: a player who reaches a deal's level late still meets the whole of it. An offer that the client has
/// heard of but whose requirement no longer holds comes as held, to be ended.
std::vector<Run> workOutSchedule(const Call& call) {
    std::vector<Run> runs;
    for (const auto& [section, flag, counted] : sections(call)) {
        const bool scheduled = call.player[flag].asBool();
        for (const Json& row : call.lib()[section].items()) {
            const Json state = call.player["specialOffers"][row["offer"].asInt()];
            const int64_t granted = codeStart(call, row, state);
            if (granted == 0 && !scheduled)
                continue;
            const bool held = granted == 0 && !meets(call, row["requirement"]);
            if (held && !state["announced"])
                continue;
            const Json offer = scheduledOffer(call, row);
            int64_t from = counted;
            if (granted != 0)
                from = granted - row["from"].asInt64();
            else if (const Json unlockedBy = row["unlockedBy"]; unlockedBy.hasValue())
                from = call.player["specialOffers"][unlockedBy.asInt()]["boughtAt"].asInt64();
            else if (row["requirement"].hasValue())
                from = counted + openedAfter(call, state, counted);
            if (granted == 0 && from != 0 && row["fromMidnight"].asBool())
                from = call.gameDayStart(from);
            if (offer.hasValue() && from != 0) {
                const Run first{offer, from + row["from"].asInt64(),
                                endAfterRaidStage(call, offer, from + row["to"].asInt64()), held};
                // An offer that a code started runs once.
                runs.push_back(
                    duringItsEvent(call, rolledOn(call, first, granted == 0 ? row["every"].asInt64() : 0)));
            }
        }
    }
    return runs;
}

/// The schedule as the call last worked it out, and what from: it follows from the player's document, the
/// static data and the time alone, and the time of a call stands still.
struct KeptSchedule {
    std::optional<std::vector<Run>> runs;
    uint32_t mark = 0;
    size_t splits = 0;
    std::string user;
};

/// The schedule, worked out again only once the player's document or the static data has changed: every hook
/// after a call asks it, as do the quests of a seasonal event and the bank for each bundle.
std::vector<Run> schedule(const Call& call) {
    KeptSchedule& kept = call.memo<KeptSchedule>();
    const size_t splits = call.content().splits().size();
    const uint32_t mark = jsonChangeMark();
    // While no value at all has changed since the mark, the walk through the document is spared; after a
    // walk that finds it as it was, the mark moves up to now.
    if (kept.runs && kept.splits == splits && kept.user == call.userId() &&
        (mark == kept.mark || !changedSince(call.player, kept.mark))) {
        kept.mark = mark;
        return *kept.runs;
    }
    std::vector<Run> runs = workOutSchedule(call);
    kept = {runs, mark, splits, call.userId()};
    return runs;
}

bool running(const Call& call, const Run& run) {
    return !run.held && run.start <= call.now && call.now < run.end && !runState(call, run)["ended"];
}

/// The dates by which the windows of its group show an offer: this player's run for an offer whose
/// description has none; for one whose description has dates, those of its whole group for this player, from
/// the start of the group's first run to the end of its last, so that an offer whose day has not come yet
/// stands in the group as sold out until then, however late the player met the group.
std::pair<int64_t, int64_t> groupDates(const Call& call, const Run& run) {
    std::pair<int64_t, int64_t> dates{run.start, run.end};
    const Json group = run.offer["clientData"]["group"];
    if (!run.offer["startDate"].hasValue())
        return dates;
    for (const Run& other : schedule(call))
        if (other.offer["clientData"]["group"] == group) {
            dates.first = std::min(dates.first, other.start);
            dates.second = std::max(dates.second, other.end);
        }
    return dates;
}

/// The offer as the client sees it while it runs: its description, this player's times and whether they
/// have taken its free reward.
Json record(const Call& call, const Run& run) {
    Json record = run.offer.clone();
    record.set("delayEndTime", run.start).set("endTime", run.end);
    if (run.offer["clientData"]["group"].hasValue()) {
        const auto [start, end] = groupDates(call, run);
        record.set("startDate", start).set("endDate", end);
    }
    record.set("freeRewardObtained", runState(call, run)["freeRewardObtained"].asBool());
    return record;
}

/// An offer that has not started yet: its dates, so that the client can wake for it, and its own run
/// ahead; one of a group comes with the dates that its group's windows show it by. Without the run, the
/// client would take it for an offer without time left and count it as ended until the next login, and a day
/// of the summer sale or of the loot-box sale would stay sold out once it came.
Json upcoming(const Call& call, const Run& run) {
    const auto [start, end] =
        run.offer["clientData"]["group"].hasValue() ? groupDates(call, run) : std::pair{run.start, run.end};
    return Json::object({{"id", run.offer["id"].clone()},
                         {"startDate", start},
                         {"endDate", end},
                         {"delayEndTime", run.start},
                         {"endTime", run.end}});
}

std::vector<Run> runningOffers(const Call& call, std::string_view type = {}) {
    std::vector<Run> runs;
    for (const Run& run : schedule(call))
        if (running(call, run) && (type.empty() || run.offer["offerType"].asString() == type))
            runs.push_back(run);
    return runs;
}

/// The running offer of that id, if it runs.
std::optional<Run> findRunning(const Call& call, int id) {
    for (Run& run : runningOffers(call))
        if (run.offer["id"].asInt() == id)
            return run;
    return std::nullopt;
}

/// The running offer of that id; refuses the call for one that is not running.
Run runningOffer(const Call& call, int id) {
    if (std::optional<Run> run = findRunning(call, id))
        return *run;
    throw CallError("NotFound", "the offer is not running");
}

/// The price that the newest running offer sets at `field` of `key` under `group`, as the client finds it:
/// offer ids grow with time, and of overlapping offers the newest one that sets the price is shown and paid.
Json newestOverride(const Call& call, std::string_view group, const std::string& key, const char* field) {
    Json found;
    int newest = 0;
    for (const Run& run : runningOffers(call))
        if (const Json cost = run.offer["offerData"][group][key][field];
            cost.hasValue() && run.offer["id"].asInt() > newest) {
            found = cost;
            newest = run.offer["id"].asInt();
        }
    return found;
}

Json offerGetAll(Call& call) {
    noteOpenings(call);
    Json list = Json::array();
    for (const Run& run : schedule(call)) {
        if (running(call, run)) {
            list.push(record(call, run));
            offerState(call, run).set("announced", true);
        } else if (call.now < run.start) {
            list.push(upcoming(call, run));
        }
    }
    return list;
}

/// Tells the client beside any answer of the offers that have started since it last heard.
void announceStarts(Call& call) {
    if (call.name == "offerGetAll")
        return;
    Json started = Json::array();
    for (const Run& run : runningOffers(call)) {
        Json state = offerState(call, run);
        if (!state["announced"]) {
            state.set("announced", true);
            started.push(record(call, run));
        }
    }
    if (!started.empty())
        call.extras().set("specialOffers", started);
}

/// Adds to the offers that the answer ends.
void endInAnswer(Call& call, const Json& id) {
    if (!call.extras()["endSpecialOffers"].isArray())
        call.extras().set("endSpecialOffers", Json::array());
    call.extras()["endSpecialOffers"].push(id.clone());
}

/// Ends for the client, beside any answer, an offer whose requirement the player has left behind before its
/// time was up: the campaign's week once every mission is won.
void announceHeldEnds(Call& call) {
    for (const Run& run : schedule(call))
        if (run.held && call.now < run.end && !runState(call, run)["ended"]) {
            offerState(call, run).set("ended", true);
            endInAnswer(call, run.offer["id"]);
        }
}

/// Every product that some offer sells in place of another.
std::set<int> replacementProducts(const Call& call) {
    std::set<int> replacements;
    for (const Json& offer : call.lib()["specialOffer"].items())
        for (const JsonMember& entry : offer["offerData"]["replace"].members())
            replacements.insert(entry.value.asInt());
    return replacements;
}

/// The products that the offer sells beside the bank's own: in place of others, added to the catalogue, or as
/// its own pack.
std::set<int> productsOf(const Json& offer) {
    std::set<int> ids;
    for (const JsonMember& entry : offer["offerData"]["replace"].members())
        ids.insert(entry.value.asInt());
    for (const Json& id : offer["offerData"]["addBillingIds"].items())
        ids.insert(id.asInt());
    for (const Json& billing : offer["billings"].items())
        ids.insert(billing["id"].asInt());
    return ids;
}

/// The products that the running offers sell in place of others.
std::set<int> runningReplacements(const Call& call) {
    std::set<int> replacing;
    for (const char* type : {"replaceBilling", "paymentRepeatWelcomeBackBonuses"})
        for (const Run& run : runningOffers(call, type))
            for (const JsonMember& entry : run.offer["offerData"]["replace"].members())
                replacing.insert(entry.value.asInt());
    return replacing;
}

/// A replacing product is sold only while an offer that names it runs. The product it replaces stays in the
/// catalogue as its slot's basic one: the bank shows the replacing product, which stands first in the slot,
/// and crosses out the basic one's plain gems beside it.
void replaceBillings(Call& call) {
    if (call.name != "billingGetAll" || !call.response["billings"].isArray())
        return;
    const std::set<int> running = runningReplacements(call);
    const std::set<int> replacements = replacementProducts(call);

    Json billings = Json::array();
    for (const Json& product : call.response["billings"].items()) {
        const int id = product["id"].asInt();
        if (!replacements.contains(id) || running.contains(id))
            billings.push(product);
    }
    call.response.set("billings", billings);
}

/// Whether the call completed a purchase: the store's answer that paid out its reward.
bool completedPurchase(const Call& call) {
    return call.name == "billingCompleteMobileTransaction" && call.response.has("reward") &&
           !call.response.has("error");
}

/// A purchase uses up a next-payment offer: its reward comes with the purchase's, and the offer ends.
void rewardNextPayment(Call& call) {
    if (!completedPurchase(call))
        return;
    for (const Run& run : runningOffers(call, "nextPaymentReward")) {
        const Json reward = run.offer["reward"];
        grant(call, reward);
        call.response.set("reward", sum(call.response["reward"], reward));
        offerState(call, run).set("ended", true);
        endInAnswer(call, run.offer["id"]);
    }
}

/// The reward of an offer that gives one for free, once.
Json offerFarmReward(Call& call) {
    const int id = call.intArg("offerId");
    const Run run = runningOffer(call, id);
    // A welcome-back or daily offer shows its free reward as its record's "reward".
    const std::string type = run.offer["offerType"].asString();
    const Json reward = type == "welcomeBack" || type == "dailyReward" ? run.offer["reward"]
                                                                       : run.offer["offerData"]["freeReward"];
    require(reward.hasValue(), "NotAvailable", "the offer gives nothing for free");
    Json state = offerState(call, run);
    require(!state["freeRewardObtained"], "AlreadyObtained", "the offer's reward has been taken");
    state.set("freeRewardObtained", true);
    grant(call, reward);
    return reward.clone();
}

/// The item of a loot-box shop's "items", which are keyed by item id.
Json itemOf(const Json& items, int itemId) {
    for (const JsonMember& item : items.members())
        if (Json(item.key).asInt() == itemId)
            return item.value;
    return {};
}

/// Buys an item of an offer's shop for in-game currency. An item of a loot box is opened here, once for each
/// box it holds, and the answer lists each opening's drop in order.
Json offerBuyItem(Call& call) {
    const int id = call.intArg("offerId");
    const int itemId = call.intArg("itemId");
    const Run run = runningOffer(call, id);
    const Json item = itemOf(run.offer["offerData"]["items"], itemId);
    require(item.hasValue(), "NotFound", "the offer sells no such item");
    charge(call, item["cost"]);
    // One reward record an opening of the item's boxes; a reward without boxes is one record.
    const Json reward = item["reward"];
    const std::vector<JsonMember> boxes = reward["lootBox"].members();
    if (boxes.empty()) {
        grant(call, reward);
        return Json::array({reward.clone()});
    }
    const Json box = call.lib()["lootBox"][boxes.front().key];
    require(box["dropTable"].isArray(), "NotFound", "the loot box has no drop");
    return grantDrops(call, box["dropTable"], boxes.front().value.asInt(1));
}

/// The product that a completed purchase bought; null for any other call.
Json purchasedProduct(Call& call) {
    if (!completedPurchase(call))
        return {};
    const std::string productId =
        call.document("storeReceipt", call.textArg("receipt"))["productId"].asString();
    return TestStore::product(call.lib(), productId);
}

/// Buying a running welcome-back offer's product ends the offer and starts the bonuses it unlocks.
void unlockWelcomeBackBonuses(Call& call) {
    const Json product = purchasedProduct(call);
    if (!product.hasValue())
        return;
    for (const Run& run : runningOffers(call, "welcomeBack")) {
        const std::vector<Json> billings = run.offer["billings"].items();
        if (std::ranges::none_of(billings,
                                 [&](const Json& billing) { return billing["id"] == product["id"]; }))
            continue;
        offerState(call, run).set("boughtAt", call.now).set("ended", true);
        endInAnswer(call, run.offer["id"]);
    }
}

/// A daily offer's free reward is there to be taken again each game day.
void renewDailyRewards(Call& call) {
    for (const Run& run : runningOffers(call, "dailyReward"))
        offerState(call, run).remove("freeRewardObtained");
}

} // namespace

bool offerRunning(const Call& call, int offerId) {
    return findRunning(call, offerId).has_value();
}

int64_t offerStartTime(const Call& call, int offerId) {
    const std::optional<Run> run = findRunning(call, offerId);
    return run ? run->start : 0;
}

int64_t offerRun(const Call& call, int offerId) {
    const std::optional<Run> run = findRunning(call, offerId);
    return run ? run->cycle : 0;
}

void startOffer(Call& call, int offerId) {
    require(findRecord(call.lib()["specialOffer"], "id", Json(offerId)).hasValue(), "NotFound",
            concat("there is no offer ", offerId));
    if (offerRunning(call, offerId))
        return;
    Json state = offerState(call, offerId);
    state.set("grantedAt", call.now);
    state.remove("announced");
}

bool offerProductOnSale(const Call& call, int productId) {
    bool offersSellIt = false;
    for (const Json& offer : call.lib()["specialOffer"].items())
        if (productsOf(offer).contains(productId)) {
            if (offerRunning(call, offer["id"].asInt()))
                return true;
            offersSellIt = true;
        }
    return !offersSellIt;
}

bool offerTypeRunning(const Call& call, std::string_view type) {
    return !runningOffers(call, type).empty();
}

int64_t offerTypeStart(const Call& call, std::string_view type) {
    const std::vector<Run> runs = runningOffers(call, type);
    return runs.empty() ? 0 : std::ranges::min(runs, {}, &Run::start).start;
}

int64_t offerTypeEnd(const Call& call, std::string_view type) {
    int64_t end = 0;
    for (const Run& run : runningOffers(call, type))
        end = std::max(end, run.end);
    return end;
}

Json chestOpeningCost(const Call& call, const Json& chest, bool pack) {
    const char* key = pack ? "packCost" : "cost";
    const Json cost = newestOverride(call, "chest", chest["ident"].asString(), key);
    return cost.hasValue() ? cost : chest[key];
}

Json offerPrice(const Call& call, std::string_view group, const std::string& key, const Json& regular) {
    const Json cost = newestOverride(call, group, key, "cost");
    return cost.hasValue() ? cost : regular;
}

/// Whether another schedule than the welcome back's runs the offer too, as the New Year's celebrations week.
bool scheduledBeyondTheWelcomeBack(const Call& call, const Json& offerId) {
    for (const char* section : {"specialOfferSchedule", "timedPackSchedule"})
        for (const Json& row : call.lib()[section].items())
            if (row["offer"] == offerId)
                return true;
    return false;
}

/// A user whose last call is more than a month behind has come back, as the profile's returning user has:
/// the welcome back counts from now, and the offers of an earlier return's start afresh. What other schedules
/// run too keeps its state, which is theirs as well. The profile's own return, made today, is his first day
/// back already.
void greetAfterLongAbsence(Call& call) {
    if (int64_t{call.daysEnded} * DAY <= LONG_ABSENCE ||
        call.player["returnedAt"].asInt64() >= call.gameDayStart(call.now))
        return;
    call.player.set("returningPlayer", true).set("returnedAt", call.now);
    for (const Json& row : call.lib()["welcomeBackSchedule"].items())
        if (!scheduledBeyondTheWelcomeBack(call, row["offer"]))
            call.player["specialOffers"].remove(row["offer"].asString());
}

void registerOffers(Registry& registry) {
    registry.on("offerGetAll", offerGetAll);
    registry.on("offerFarmReward", offerFarmReward);
    registry.on("offerBuyItem", offerBuyItem);
    registry.profile([](Call& call, Profile profile) {
        if (call.batch().server.options().specialOffers)
            call.player.set("specialOffersScheduled", true);
    });
    registry.profile([](Call& call, Profile) {
        if (call.batch().server.options().returning)
            call.player.set("returningPlayer", true);
    });
    registry.profile(noteOpeningsAtStart);
    registry.onNewDay(renewDailyRewards);
    registry.onNewDay(greetAfterLongAbsence);
    registry.afterCall(noteOpenings);
    registry.afterCall(unlockWelcomeBackBonuses);
    registry.afterCall(announceStarts);
    registry.afterCall(announceHeldEnds);
    registry.afterCall(replaceBillings);
    registry.afterCall(rewardNextPayment);
}

} // namespace velmora::sandbox
