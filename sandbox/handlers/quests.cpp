#include "sandbox/quests.h"
#include "base/collections.h"
#include "sandbox/adventure.h"
#include "sandbox/billing.h"
#include "sandbox/bundles.h"
#include "sandbox/campaign.h"
#include "sandbox/dungeon.h"
#include "sandbox/economy.h"
#include "sandbox/offers.h"
#include "sandbox/quiz.h"
#include "sandbox/registry.h"

#include <algorithm>
#include <map>
#include <set>

// A player's "quests" holds the records of the quests that they have, and "questsDone" marks the collected
// ones, both by quest id; "questEventRuns" says which run of each event they are of. After every call the
// quests catch up with the player, and what has changed goes out with the answer.

namespace velmora::sandbox {

namespace {

constexpr int AVAILABLE = 1;
constexpr int CAN_BE_FARMED = 2;
/// The client's hour changes this many seconds after ours.
constexpr int CLIENT_DELAY = 6;

template <class Test>
int countUnits(const Json& units, Test passes) {
    return static_cast<int>(std::ranges::count_if(units.items(), passes));
}

/// The kinds of notification that the player has chosen to be told of. A desktop sends no push token, so the
/// choice kept with the account is what stands for allowing them.
int remindersChosen(const Call& call) {
    int chosen = 0;
    for (const auto& [key, value] : call.player["settings"].members())
        chosen += key.starts_with("push.") && value.asBool();
    return chosen;
}

/// How many a reward holds of the first item that another names, such as {"consumable": {"1": 1}}.
int amountOfFirst(const Json& reward, const Json& named) {
    const std::vector<JsonMember> types = named.members();
    if (types.empty())
        return 0;
    const std::vector<JsonMember> items = types.front().value.members();
    return items.empty() ? 0 : reward[types.front().key][items.front().key].asInt();
}

/// The value of a "stateFunc". A feature adds its own here.
int stateValue(const Call& call, const Json& function) {
    const std::string name = function["name"].asString();
    const Json args = function["args"];
    const auto reaches = [&](const char* key) {
        return [key, least = args[key].asInt()](const Json& unit) { return unit[key].asInt() >= least; };
    };
    if (name == "teamLevel")
        return teamLevel(call);
    if (name == "heroAmount")
        return static_cast<int>(call.player["heroes"].size());
    if (name == "heroAmountStars")
        return countUnits(call.player["heroes"], reaches("star"));
    if (name == "heroQualityCount")
        return countUnits(call.player["heroes"], reaches("color"));
    if (name == "billingPaymentCount")
        return paymentCount(call);
    if (name == "missionComplete")
        return missionStars(call, args["id"].asInt()) > 0;
    if (name == "dungeonMaxFloor")
        return dungeonBestFloor(call.player);
    if (name == "notificationAccept")
        return remindersChosen(call);
    if (name == "quizPoints")
        return quizPoints(call.player);
    if (name == "starmoneySubscription")
        return subscriptionDailyRewardDue(call, call.player["billing"]["subscription"]["id"].asInt());
    return 0;
}

/// How often the call has made the "eventFunc" happen. A feature adds its own here.
int occurrences(const Call& call, const Json& function) {
    const std::string event = function["name"].asString();
    if (call.response.has("softError"))
        return 0;
    // Whatever brought the items, and only from the time the quest was given.
    if (event == "resourceGet")
        return amountOfFirst(call.granted, function["args"]);
    if (event == "heroFragmentGet")
        return call.granted["fragmentHero"][function["args"]["id"].asInt()].asInt();
    if (event == "chestOpen" && call.name == "chestBuy")
        return static_cast<int>(call.response["rewards"].size());
    if (event == "alchemyUse" && call.name == "refillableAlchemyUse")
        return call.response.isArray() ? static_cast<int>(call.response.size()) : 1;
    if (event == "heroUpgradeSkill" && call.name == "heroUpgradeSkill")
        return 1;
    if (event == "missionCompleteAny" && call.name == "missionEnd")
        return missionEndWon(call);
    if (event == "missionCompleteAny" && call.name == "missionRaid")
        return call.args["times"].asInt();
    if (event == "shopBuy" && call.name == "shopBuy")
        return 1;
    if (event == "dailyBonusFarm" && call.name == "dailyBonusFarm")
        return 1;
    if (event == "cinemaView" && call.name == "cinemaGiveReward")
        return 1;
    if (event == "newYearGiftSend" && call.name == "newYearGiftSend")
        return call.args["amount"].asInt();
    // A decoration counts once, however many toys it buys.
    if (event == "newYearTreeDecorate" && call.name == "newYearDecorateTree")
        return 1;
    return 0;
}

bool isMet(const Call& call, const Json& condition) {
    return !condition || stateValue(call, condition["stateFunc"]) >= condition["amount"].asInt();
}

bool isDone(const Call& call, const Json& quest) {
    return call.player["questsDone"][quest["id"].asInt()].asBool();
}

std::vector<Json> questsOfKind(const Call& call, std::string_view kind) {
    return call.lib()["quest"][kind].items();
}

/// Adds the first quest of each chain that has not been collected, if the chain is open.
template <class Test>
void addChainHeads(const Call& call, std::vector<Json> quests, std::string_view chainKey, Test isOpen,
                   std::vector<Json>& due) {
    std::map<int, Json> heads;
    for (const Json& quest : quests) {
        if (isDone(call, quest))
            continue;
        Json& head = heads[quest[chainKey].asInt()];
        if (!head || quest["chainOrder"].asInt() < head["chainOrder"].asInt())
            head = quest;
    }
    for (const auto& [chainId, head] : heads)
        if (isOpen(chainId))
            due.push_back(head);
}

Json eventChain(const Call& call, int chainId) {
    return findRecord(call.lib()["specialQuestEvent"]["chain"], "id", chainId);
}

Json eventType(const Call& call, const Json& eventId) {
    return findRecord(call.lib()["specialQuestEvent"]["type"], "id", eventId);
}

// An event runs while its type's "requirement" is enabled, within the "time" window of each week: from the
// first of its "value" to the second, in seconds from the week's turn. The client watches the same windows.
// One of a season ("offerType") runs only while the season's offer does, and ends with it. Its run is the
// offer's, so a window of the whole week runs on across the turn and only the offer's end ends it: the entry
// would otherwise count down to a turn that it outlives.
int64_t eventEnd(const Call& call, const Json& type) {
    const Json window = type["requirement"]["time"]["value"];
    const int64_t weekEnd = call.now / WEEK * WEEK + std::min<int64_t>(window[1].asUint(), WEEK);
    if (!type.has("offerType"))
        return weekEnd;
    const int64_t offerEnd = offerTypeEnd(call, type["offerType"].asString());
    const bool wholeWeek = window[0].asUint() == 0 && window[1].asUint() >= WEEK;
    return wholeWeek ? offerEnd : std::min(weekEnd, offerEnd);
}

bool isRunning(const Call& call, const Json& eventId) {
    const Json type = eventType(call, eventId);
    const Json window = type["requirement"]["time"]["value"];
    const int64_t second = call.now % WEEK;
    return type["requirement"]["enable"].asInt() == 1 && window && window[0].asUint() <= second &&
           second < window[1].asUint() && call.now < eventEnd(call, type);
}

/// When the event's present run began: this week's window, or for one of a season its offer's run, which may
/// outlast a week.
int64_t runStart(const Call& call, const Json& type) {
    if (type.has("offerType"))
        return offerTypeStart(call, type["offerType"].asString());
    return call.now / WEEK * WEEK + type["requirement"]["time"]["value"][0].asUint();
}

/// The descriptions of the quests that the player should have now.
std::vector<Json> questsDue(const Call& call) {
    // A quest of the day, once given, stays until the day renews, though its start condition lapse: the
    // client is told only of its progress.
    std::vector<Json> due = filtered(questsOfKind(call, "daily"), [&](const Json& quest) {
        return !isDone(call, quest) && (call.player["quests"][quest["id"].asInt()].hasValue() ||
                                        isMet(call, quest["startCondition"]));
    });
    const auto isChainOpen = [&](int id) {
        return isMet(call, findRecord(call.lib()["quest"]["chain"], "id", id)["startCondition"]);
    };
    addChainHeads(call, questsOfKind(call, "normal"), "chain", isChainOpen, due);
    // An event's quests come all at once, for as long as it runs. Whether it runs is asked once for all of
    // them: a seasonal event asks the offers' schedule.
    std::map<int, bool> running;
    const auto isEventRunning = [&](const Json& eventId) {
        const auto [known, added] = running.try_emplace(eventId.asInt());
        if (added)
            known->second = isRunning(call, eventId);
        return known->second;
    };
    for (const Json& quest : questsOfKind(call, "special"))
        if (!isDone(call, quest) &&
            isEventRunning(eventChain(call, quest["eventChainId"].asInt())["eventId"]))
            due.push_back(quest);
    for (const Json& quest : adventureQuestsDue(call))
        due.push_back(quest);
    return due;
}

/// Whether the record held of the quest says what its record would now. After most calls most quests stand
/// as they were, so their records are not made anew only to be compared.
bool stillHolds(const Json& held, const Json& quest, int progress, int state) {
    return held.size() == 3 && held["id"] == quest["id"] && held["progress"] == progress &&
           held["state"] == state;
}

struct QuestChanges {
    Json given = Json::array();
    Json changed = Json::array();
};

QuestChanges catchUp(Call& call) {
    QuestChanges changes;
    Json held = call.player.objectAt("quests");
    const std::vector<Json> due = questsDue(call);
    std::set<int> dueIds;
    for (const Json& quest : due)
        dueIds.insert(quest["id"].asInt());
    // What is no longer due, such as the quests of an event that has ended, goes; the client learns of it
    // from the "questGetAll" that the event's end or the new day makes it send.
    for (const auto& [id, record] : held.members())
        if (!dueIds.contains(record["id"].asInt()))
            held.remove(id);
    for (const Json& quest : due) {
        const Json condition = quest["farmCondition"];
        const Json before = held[quest["id"].asInt()];
        int progress = stateValue(call, condition["stateFunc"]);
        if (before && condition["eventFunc"])
            progress = before["progress"].asInt() + occurrences(call, condition["eventFunc"]);
        const int state = progress >= condition["amount"].asInt() ? CAN_BE_FARMED : AVAILABLE;
        if (stillHolds(before, quest, progress, state))
            continue;
        const Json record = Json::object({{"id", quest["id"]}, {"progress", progress}, {"state", state}});
        held.set(quest["id"].asInt(), record);
        (before ? changes.changed : changes.given).push(record.clone());
    }
    return changes;
}

void reportChanges(Call& call) {
    const QuestChanges changes = catchUp(call);
    if (!changes.given.empty())
        call.extras().set("newQuests", changes.given);
    if (!changes.changed.empty())
        call.extras().set("quests", changes.changed);
}

void startAgain(Call& call, const Json& quest) {
    call.player.objectAt("quests").remove(quest["id"].asInt());
    call.player.objectAt("questsDone").remove(quest["id"].asInt());
}

void renewDailyQuests(Call& call) {
    for (const Json& quest : questsOfKind(call, "daily"))
        startAgain(call, quest);
    for (const Json& quest : questsOfKind(call, "special"))
        if (quest["daily"])
            startAgain(call, quest);
    catchUp(call);
}

/// Whether the quest counts what the player does once it is given, rather than reading what he holds (his
/// team level, his quiz points), which another run would pay for again with nothing done.
bool countsDeeds(const Json& quest) {
    return quest["farmCondition"]["eventFunc"].hasValue();
}

/// The event's quests that count deeds start again at 0, collected or not.
void startDeedsAgain(Call& call, const Json& eventId) {
    for (const Json& quest : questsOfKind(call, "special"))
        if (countsDeeds(quest) && eventChain(call, quest["eventChainId"].asInt())["eventId"] == eventId)
            startAgain(call, quest);
}

/// An event that runs again gives its quests anew with each run, and keeps them across one: those that count
/// deeds start again at 0 and pay once more, while those that read what the player holds have paid for good.
/// "questEventRuns" keeps, by event id, when the run of the player's quests began; a document without it
/// holds those of the run under way.
void startNewRuns(Call& call) {
    for (const Json& type : call.lib()["specialQuestEvent"]["type"].items()) {
        if (!isRunning(call, type["id"]))
            continue;
        const int64_t start = runStart(call, type);
        const Json held = call.player["questEventRuns"][type["id"].asInt()];
        if (held.hasValue() && held.asInt64() == start)
            continue;
        if (held.hasValue())
            startDeedsAgain(call, type["id"]);
        call.player.objectAt("questEventRuns").set(type["id"].asInt(), start);
    }
}

bool isWithinHours(const Call& call, const Json& hours) {
    const auto holdsAt = [&](int64_t time) {
        const int64_t hour = call.localTime(time) % DAY / HOUR;
        return hours["startHour"].asInt() <= hour && hour < hours["endHour"].asInt();
    };
    return holdsAt(call.now) || holdsAt(call.now - CLIENT_DELAY);
}

Json questFarm(Call& call) {
    const int id = call.intArg("questId");
    const Json quest = findRecord(questsDue(call), "id", id);
    require(quest.hasValue(), "NotFound", "the player has no such quest");
    const Json function = quest["farmCondition"]["stateFunc"];
    require(function["name"] == "dayTimeHour" ? isWithinHours(call, function["args"])
                                              : call.player["quests"][id]["state"] == CAN_BE_FARMED,
            "NotAvailable", "the quest is not complete");
    // A quest that names a subscription pays its day's reward, once a day, whether here or in its window.
    const int subscription = quest["reward"]["farmSubscription"].asInt();
    require(!subscription || subscriptionDailyRewardDue(call, subscription), "NotAvailable",
            "the subscription's reward of the day is not there to take");
    call.player.objectAt("quests").remove(id);
    call.player.objectAt("questsDone").set(id, true);
    charge(call, quest["cost"]);
    // The New Year tree's last step brings a pack's hero.
    grantWithBundleHeroes(call, quest["reward"]);
    if (subscription)
        return sum(quest["reward"], takeSubscriptionDailyReward(call));
    return quest["reward"].clone();
}

Json questGetEvents(Call& call) {
    Json events = Json::array();
    for (const Json& type : call.lib()["specialQuestEvent"]["type"].items())
        if (isRunning(call, type["id"]))
            events.push(type["event"]
                            .clone()
                            .set("id", type["id"])
                            .set("sortOrder", type["sortOrder"])
                            .set("endTime", eventEnd(call, type)));
    return events;
}

bool isPaymentDependent(const Json& quest) {
    const Json function = quest["farmCondition"]["stateFunc"]["name"];
    return function == "billingPaymentCount" || function == "starmoneySubscription";
}

/// The quests that only a payment can finish, which the bank asks for after a purchase.
Json questGetPaymentDependent(Call& call) {
    Json records = Json::array();
    for (const Json& quest : questsDue(call))
        if (isPaymentDependent(quest))
            records.push(call.player["quests"][quest["id"].asInt()].clone());
    return records;
}

Json questRepeatChain(Call& call) {
    const int chainId = call.intArg("chainId");
    const Json chain = eventChain(call, chainId);
    require(chain["repeatData"]["enable"] && isRunning(call, chain["eventId"]), "NotAvailable",
            "the chain cannot be repeated");
    for (const Json& quest : questsOfKind(call, "special")) {
        if (quest["eventChainId"] == chainId) {
            require(isDone(call, quest), "NotAvailable", "the chain is not finished");
            startAgain(call, quest);
        }
    }
    charge(call, chain["repeatData"]["cost"]);
    return catchUp(call).given;
}

/// A player of the veteran's level has long since collected the quests of his chains that what he owns had
/// met; of each chain the furthest that it meets waits for him, as one met since his last visit would.
void collectTheVeteransPastQuests(Call& call, Profile profile) {
    if (profile != Profile::Veteran)
        return;
    std::map<int, std::vector<Json>> chains;
    for (const Json& quest : questsOfKind(call, "normal"))
        if (quest["farmCondition"]["stateFunc"])
            chains[quest["chain"].asInt()].push_back(quest);
    for (auto& [chain, quests] : chains) {
        std::ranges::sort(quests, {}, [](const Json& quest) { return quest["chainOrder"].asInt(); });
        size_t met = 0;
        while (met < quests.size() && isMet(call, quests[met]["farmCondition"]))
            ++met;
        for (size_t k = 0; k + 1 < met; ++k)
            call.player.objectAt("questsDone").set(quests[k]["id"].asInt(), true);
    }
}

} // namespace

std::pair<int64_t, int64_t> questEventWindow(const Call& call, int eventId, int64_t time) {
    const Json window = eventType(call, Json(eventId))["requirement"]["time"]["value"];
    const int64_t turn = time / WEEK * WEEK;
    const int64_t start = turn + window[0].asUint();
    const int64_t end = turn + std::min<int64_t>(window[1].asUint(), WEEK);
    return time < end ? std::pair{start, end} : std::pair{start + WEEK, end + WEEK};
}

void registerQuests(Registry& registry) {
    registry.profile([](Call& call, Profile profile) {
        collectTheVeteransPastQuests(call, profile);
        catchUp(call);
    });
    registry.onNewDay(renewDailyQuests);
    registry.beforeCall(startNewRuns);
    registry.afterCall(reportChanges);
    // The list is brought up to date first, so that one asked for at an event's end has lost its quests.
    registry.on("questGetAll", [](Call& call) {
        catchUp(call);
        return Json(call.player["quests"].items());
    });
    registry.on("questGetEvents", questGetEvents);
    registry.on("questFarm", questFarm);
    registry.on("questRepeatChain", questRepeatChain);
    registry.on("questGetPaymentDependent", questGetPaymentDependent);
}

} // namespace velmora::sandbox
