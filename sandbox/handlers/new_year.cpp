#include "base/collections.h"
#include "sandbox/clans.h"
#include "sandbox/economy.h"
#include "sandbox/mail.h"
#include "sandbox/offers.h"
#include "sandbox/registry.h"
#include "sandbox/units.h"

#include <algorithm>
#include <functional>
#include <string>

// The New Year: a clan's tree grows with the toys its members buy, players send each other gift boxes and
// open the ones they get, and fireworks reward other players. A clan's "nyTree" holds the tree's experience
// and level. Gifts are documents of kind "nyGift", shared by sender and receiver: "id", "libId", "ctime",
// "from" and "to" (user ids, "from" -1 for the game itself), "opened", "reward" once opened, "replayGiftId"
// once answered, and "reason" for the game's own. The sandbox's clan companions answer a gift a short while
// after it came, and one of them sends the player a gift each day of the season, as the daily quest does.

namespace velmora::sandbox {

namespace {

constexpr int SYSTEM_SENDER = -1;
/// How many boxes one request may send.
constexpr int64_t MAX_GIFTS = 100;
constexpr int MAX_TOYS = 1000;
/// How long a companion takes to answer a gift.
constexpr int ANSWER_DELAY = 10;
/// The box of the daily quest's gift.
constexpr int QUEST_GIFT = 1;

Json nyRule(const Call& call) {
    return call.rule("ny_client");
}

Json giftBox(const Call& call, int id) {
    return call.lib()["eventBox"][std::to_string(id)];
}

/// Each player's own for the season, so that what a gift earns stays the same until it ends.
int dayHero(const Call& call) {
    const std::vector<Json> heroes = nyRule(call)["dayHeroes"].items();
    return heroes.empty() ? 0 : heroes[std::hash<std::string>{}(call.userId()) % heroes.size()].asInt();
}

// The tree

struct Tree {
    int level;
    double percent;
};

/// The level that so much experience reaches, and how far it has come towards the next, in percent.
Tree treeAt(const Call& call, int64_t exp) {
    const std::vector<Json> levels = nyRule(call)["levels"].items();
    Tree tree{1, 0};
    for (size_t n = 0; n < levels.size(); ++n) {
        if (exp < levels[n]["exp"].asInt64())
            break;
        tree.level = levels[n]["level"].asInt();
        const int64_t from = levels[n]["exp"].asInt64();
        const int64_t to = n + 1 < levels.size() ? levels[n + 1]["exp"].asInt64() : from;
        tree.percent =
            to > from ? 100.0 * static_cast<double>(exp - from) / static_cast<double>(to - from) : 100;
    }
    return tree;
}

Tree clanTree(Call& call) {
    const Json clan = ownClan(call);
    return treeAt(call, clan.hasValue() ? clan["nyTree"]["exp"].asInt64() : 0);
}

Json treeFields(const Tree& tree) {
    return Json::object({{"treeLevel", tree.level}, {"treeExpPercent", tree.percent}});
}

// Gifts

Json newGift(Call& call, int libId, const std::string& from, const std::string& to) {
    const int id = call.nextId("nyGift");
    Json gift = call.document("nyGift", std::to_string(id));
    gift.set("id", id)
        .set("libId", libId)
        .set("ctime", call.now)
        .set("from", from)
        .set("to", to)
        .set("opened", 0);
    return gift;
}

/// A gift of the game itself, for that reason.
void sendSystemGift(Call& call, const std::string& to, int libId, const std::string& reason) {
    newGift(call, libId, std::to_string(SYSTEM_SENDER), to).set("reason", reason);
    call.pushTo(to, "nyGiftSend", Json::object({{"userId", SYSTEM_SENDER}, {"amount", 1}}));
}

/// The gifts that the user sent ("from") or received ("to"). Read after every call, so the database picks
/// them out of however many the server holds.
std::vector<Json> giftsWhere(Call& call, const std::string& key, const std::string& userId) {
    return call.documentsWhere("nyGift", key, userId);
}

int giftsToOpen(Call& call) {
    const std::vector<Json> received = giftsWhere(call, "to", call.userId());
    return static_cast<int>(
        std::ranges::count_if(received, [](const Json& gift) { return !gift["opened"].asInt(); }));
}

/// The receiver's reward: the loot box's drop, else one of the random skins, else the fixed reward.
Json openReward(Call& call, const Json& box) {
    const Json recipient = box["recipientReward"];
    if (recipient.has("lootBox")) {
        const Json lootBox = call.lib()["lootBox"][recipient["lootBox"].asString()];
        if (lootBox.hasValue())
            return rollDrop(call, lootBox["dropTable"]);
    }
    if (recipient.has("randomSkin")) {
        const std::vector<std::string> skins = split(recipient["randomSkin"].asString(), ",");
        const std::string& skin = skins[call.randomIndex(skins.size())];
        return sum(recipient["reward"], Json::object({{"fragmentSkin", Json::object({{skin, 1}})}}));
    }
    return recipient["reward"].clone();
}

/// The first item of a price, alone: `{"coin": {"44": 10}}` of `{"coin": {"44": 10}, "gold": 5}`.
Json firstItem(const Json& cost) {
    for (const auto& [key, value] : cost.members()) {
        if (!value.isObject())
            return Json::object({{key, value.clone()}});
        for (const auto& [id, amount] : value.members())
            return Json::object({{key, Json::object({{id, amount.clone()}})}});
    }
    return {};
}

Json senderReward(const Call& call, const Json& box, int amount) {
    const Json sender = box["senderReward"];
    Json reward = Json::object();
    const auto add = [&](std::string_view list, int hero) {
        const int each = sender[list][0]["amount"].asInt();
        if (each > 0 && hero > 0)
            reward = sum(reward, resource("fragmentHero", hero, each * amount));
    };
    add("dailyHero", dayHero(call));
    add("eventHero", nyRule(call)["eventHero"].asInt());
    return reward;
}

/// The received gift that answers: opened, not yet answered, and from that receiver to this sender.
void requireAnswerable(const Json& gift, const Call& call, const std::string& receiver) {
    require(gift.has("id") && gift["to"].asString() == call.userId() && gift["from"].asString() == receiver,
            "NotFound", "no such gift to answer");
    require(gift["opened"].asInt() && !gift["replayGiftId"].asInt(), "NotAvailable",
            "the gift cannot be answered");
}

/// A soft refusal of a present to a clanmate when either of them has just left the clan: the leaving may
/// cross the click, as the gifts window still offers him, even if he has joined another clan since. Absent
/// otherwise, also for one who was never a member of the player's, whom no window offers.
Json leftTheClan(Call& call, const Json& receiver) {
    const Json clan = ownClan(call);
    if (!clan.hasValue())
        return softError("NotAvailable", "You are no longer in a clan, so the present was not sent. "
                                         "Nothing was spent.");
    if (leftFrom(clan, receiver["id"].asString()))
        return softError("NotFound", concat(receiver["name"].asString(),
                                            " is no longer a member of the clan, so the present was not "
                                            "sent. Nothing was spent."));
    return {};
}

// Handlers

Json newYearGetInfo(Call& call) {
    return treeFields(clanTree(call))
        .set("dayHero", dayHero(call))
        .set("eventHero", nyRule(call)["eventHero"].asInt())
        .set("giftsToOpen", giftsToOpen(call));
}

Json newYearDecorateTree(Call& call) {
    Json clan = requireClan(call);
    const int optionId = call.intArg("optionId");
    const Json option = nyRule(call)["decorateActions"][std::to_string(optionId)];
    // The fireworks' action is the price of a launch, which the tree window sends as one; hung on the tree
    // it would grow the tree without the launch.
    require(option.hasValue() && optionId != nyRule(call)["fireworks"]["decorateAction"].asInt(), "NotFound",
            "no such toy");
    const int amount = call.intArg("amount");
    require(amount >= 1 && amount <= MAX_TOYS, "InvalidArgument", "so many toys cannot be bought");
    require(offerTypeRunning(call, "newYear"), "NotAvailable", "the season is over");
    charge(call, times(option["cost"], amount));
    const Json reward = times(option["reward"], amount);
    grant(call, reward);
    Json tree = clan.objectAt("nyTree");
    const Tree before = treeAt(call, tree["exp"].asInt64());
    tree.set("exp", tree["exp"].asInt64() + static_cast<int64_t>(option["exp"].asNumber() * amount));
    const Tree after = treeAt(call, tree["exp"].asInt64());
    // Each level reached gives every member each of its gifts. The news goes to the members alone, and not
    // to the decorator, whose answer carries it and whose toys are still on their way to the tree.
    const std::vector<std::string> members = clan["members"].asStrings();
    for (int level = before.level + 1; level <= after.level; ++level) {
        const Json row = findRecord(nyRule(call)["levels"], "level", Json(level));
        for (const int box : row["giftId"].asInts())
            for (const std::string& member : members)
                sendSystemGift(call, member, box, concat("2018treeLevel_", level));
    }
    if (after.level > before.level)
        for (const std::string& member : members)
            if (member != call.userId())
                call.pushTo(member, "ny2018TreeLevelUp", treeFields(after));
    return treeFields(after).set("reward", reward.clone());
}

/// What others learn of a launch: never the name or the clan that the launcher hid.
Json launchSeenByOthers(const Json& launcher, bool hideName, bool hideClan) {
    Json launch = Json::object({{"serverId", launcher["serverId"]}});
    if (!hideName)
        launch.set("name", launcher["name"]);
    if (!hideClan && launcher["clanTitle"].hasValue())
        launch.set("clanTitle", launcher["clanTitle"]);
    return launch;
}

/// The share of a rewarded player, by a letter that they are told of: from the launcher, or from the game
/// when the launcher hid their name.
void sendFireworksGift(Call& call, Json receiver, const Json& launch, const Json& reward) {
    Json params = Json::object();
    if (launch.has("name"))
        params.set("nickname", launch["name"]);
    if (launch.has("clanTitle"))
        params.set("clanTitle", launch["clanTitle"]);
    if (launch.has("name"))
        sendLetter(call, std::move(receiver), "fireworksGift", params, reward);
    else
        sendGameLetter(call, std::move(receiver), "fireworksGift", params, reward);
}

/// The users of the player's server that pass the test, which sees of each only whether he is one of the
/// sandbox's characters and whether he has moved: they are every player of the server, so no more is read
/// but the account, which a push to them looks up, so that the database keeps it beside the rest.
std::vector<std::string> serverUsers(Call& call,
                                     const std::function<bool(const std::string&, const Json&)>& passes) {
    const std::vector<std::string> ids = call.ids("user");
    const std::vector<Json> parts = call.parts("user", ids, {"serverId", "hoursAway", MOVED_TO, "accountId"});
    std::vector<std::string> found;
    for (size_t index = 0; index < ids.size(); ++index)
        if (parts[index]["serverId"] == call.player["serverId"] && passes(ids[index], parts[index]))
            found.push_back(ids[index]);
    return found;
}

Json fireworksLaunch(Call& call) {
    const Json fireworks = nyRule(call)["fireworks"];
    const Json action = nyRule(call)["decorateActions"][fireworks["decorateAction"].asString()];
    require(action.hasValue(), "NotAvailable", "there are no fireworks");
    // They are launched from the clan's tree, as its level in the answer says.
    requireClan(call);
    require(offerTypeRunning(call, "newYear"), "NotAvailable", "the season is over");
    charge(call, action["cost"]);
    grant(call, action["reward"]);
    const Json launch = launchSeenByOthers(call.player, call.flagArg("hideName"), call.flagArg("hideClan"));
    // The server's other players; one who moved to another server plays no more, and would take a share
    // that no one ever sees.
    std::vector<std::string> others = serverUsers(call, [&](const std::string& id, const Json& user) {
        return id != call.userId() && !user.has(MOVED_TO);
    });
    // The whole server sees the sky light up.
    call.pushToAll(others, "fireworks", launch);
    // So many of them, drawn at random, share in it; the sandbox's companions have no mailbox.
    for (int n = 0; n < fireworks["randomPlayersAmount"].asInt() && !others.empty(); ++n) {
        Json user = call.user(call.takeRandom(others));
        if (!isCompanion(user))
            sendFireworksGift(call, user, launch, fireworks["randomPlayerReward"]);
    }
    return treeFields(clanTree(call)).set("reward", action["reward"].clone());
}

// Once every check has passed: the player pays, the presents wait and the sender is rewarded.
Json sendGifts(Call& call, const Json& box, int libId, const std::string& receiver, int64_t amount,
               Json& original) {
    // The price is the first of the box's items, once a box.
    const Json price = firstItem(box["cost"]);
    require(price.hasValue(), "NotAvailable", "the gift has no price");
    charge(call, times(price, static_cast<int>(amount)));
    Json ids = Json::array();
    for (int64_t n = 0; n < amount; ++n)
        ids.push(newGift(call, libId, call.userId(), receiver)["id"]);
    if (original.hasValue())
        original.set("replayGiftId", ids[0]);
    const Json reward = senderReward(call, box, static_cast<int>(amount));
    grant(call, reward);
    call.pushTo(receiver, "nyGiftSend", Json::object({{"userId", call.userId()}, {"amount", amount}}));
    return Json::object({{"giftIds", ids}, {"reward", reward}});
}

Json newYearGiftSend(Call& call) {
    require(offerTypeRunning(call, "newYear"), "NotAvailable", "the season is over");
    const std::string receiver = call.arg("userId").asString();
    if (receiver == call.userId())
        return softError(
            "NotAvailable",
            "Presents go to other players: choose someone else to receive it. Nothing was spent.");
    const Json receiverUser = call.document("user", receiver);
    require(receiverUser.has("id"), "NotFound", "no such player");
    const int libId = call.intArg("giftNum");
    const Json box = giftBox(call, libId);
    require(box.hasValue(), "NotFound", "no such gift");
    // Read whole, a fraction would send the boxes below it and be taken as sound.
    const Json requested = call.arg("amount");
    const int64_t amount = requested.asInt64();
    require(amount >= 1 && requested.asNumber() == static_cast<double>(amount), "InvalidArgument",
            "no whole number of gifts to send");
    // The window's amount has no bound of its own, so that too many is the player's mistake, told softly.
    if (amount > MAX_GIFTS)
        return softError("NotAvailable", "No more than " + std::to_string(MAX_GIFTS) +
                                             " presents go in one sending: send the rest in another. "
                                             "Nothing was spent.");
    const int answered = call.arg("inReplayTo").asInt();
    Json original;
    if (answered != 0) {
        original = call.document("nyGift", std::to_string(answered));
        requireAnswerable(original, call, receiver);
    } else if (Json refusal = leftTheClan(call, receiverUser); refusal.hasValue()) {
        return refusal;
    } else {
        // The gifts window offers the clan's members; anyone else is reached only by answering his gift.
        require(contains(ownClan(call)["members"].asStrings(), receiver), "NotFound",
                "the receiver is no member of the clan");
    }
    // One who moved to another server plays here no more, and a present would wait for him unopened for good.
    // His old present still names him, so the gifts window offers to answer it: the player is only told.
    if (receiverUser.has(MOVED_TO))
        return softError("NotFound", concat(receiverUser["name"].asString(),
                                            " has moved to another server, where presents cannot reach them. "
                                            "Nothing was spent."));
    return sendGifts(call, box, libId, receiver, amount, original);
}

Json newYearGiftOpen(Call& call) {
    Json gift = call.document("nyGift", std::to_string(call.intArg("giftId")));
    require(gift.has("id") && gift["to"].asString() == call.userId(), "NotFound", "no such gift");
    require(!gift["opened"].asInt(), "NotAvailable", "the gift is open");
    const Json reward = withSkinsSettled(call, openReward(call, giftBox(call, gift["libId"].asInt())));
    grant(call, reward);
    gift.set("opened", 1).set("reward", reward.clone());
    return reward;
}

Json newYearGiftGet(Call& call) {
    const bool sent = call.intArg("type") == 1;
    std::vector<Json> gifts = giftsWhere(call, sent ? "from" : "to", call.userId());
    Json users = Json::object();
    Json list = Json::array();
    for (const Json& gift : gifts) {
        list.push(gift.clone());
        for (const char* side : {"from", "to"}) {
            const std::string id = gift[side].asString();
            if (id == call.userId())
                users.set(id, userSummary(call.player));
            else if (const Json user = call.document("user", id); user.has("id"))
                users.set(id, userSummary(user));
        }
    }
    return Json::object({{"gifts", list}, {"users", users}});
}

// The companions

/// A companion opens each gift from the player after a while and answers it with the box they got.
void answerAsCompanions(Call& call) {
    for (Json gift : giftsWhere(call, "from", call.userId())) {
        if (gift["replayGiftId"].asInt() || gift["answeredBy"].hasValue() ||
            call.now < gift["ctime"].asInt64() + ANSWER_DELAY)
            continue;
        const Json receiver = call.document("user", gift["to"].asString());
        if (!isCompanion(receiver))
            continue;
        gift.set("opened", 1).set("answeredBy", receiver["id"]);
        newGift(call, gift["libId"].asInt(), receiver["id"].asString(), call.userId());
        call.push("nyGiftSend", Json::object({{"userId", receiver["id"]}, {"amount", 1}}));
    }
}

/// Each day of the season a companion of the clan sends the player a gift, and the daily quest one of the
/// game's; out of it they would wait, unseen, for a season whose windows alone can open them.
void dailyGifts(Call& call) {
    if (!offerTypeRunning(call, "newYear"))
        return;
    sendSystemGift(call, call.userId(), QUEST_GIFT, "quest");
    const Json clan = ownClan(call);
    if (!clan.hasValue())
        return;
    for (const std::string& member : clan["members"].asStrings())
        if (const Json user = call.document("user", member); isCompanion(user)) {
            newGift(call, QUEST_GIFT, member, call.userId());
            call.push("nyGiftSend", Json::object({{"userId", member}, {"amount", 1}}));
            return;
        }
}

/// The veteran has a season behind them: a clan mate's present, opened and answered, and one sent to another;
/// and two presents wait: another mate's, and the one that the clan's tree gave at its fifth level.
void veteranGifts(Call& call, Profile profile) {
    const Json clan = ownClan(call);
    if (profile != Profile::Veteran || !clan.hasValue())
        return;
    std::vector<std::string> mates;
    for (const std::string& member : clan["members"].asStrings())
        if (member != call.userId() && isCompanion(call.document("user", member)))
            mates.push_back(member);
    if (mates.size() < 2)
        return;
    constexpr int BOX = 2;
    Json received = newGift(call, BOX, mates[0], call.userId());
    // A fixed reward, so that the profile draws nothing from the random source of the calls to come.
    received.set("ctime", call.now - 2 * DAY).set("opened", 1).set("reward", Json::object({{"gold", 25000}}));
    Json answer = newGift(call, BOX, call.userId(), mates[0]);
    answer.set("ctime", call.now - 2 * DAY + 600).set("answeredBy", mates[0]);
    received.set("replayGiftId", answer["id"]);
    newGift(call, 1, call.userId(), mates[1])
        .set("ctime", call.now - DAY)
        .set("opened", 1)
        .set("answeredBy", mates[1]);
    newGift(call, 1, mates[1], call.userId()).set("ctime", call.now - 3 * HOUR);
    newGift(call, 3, std::to_string(SYSTEM_SENDER), call.userId())
        .set("ctime", call.now - 5 * HOUR)
        .set("reason", "2018treeLevel_5");
}

/// Each day of the season a companion of the server lights fireworks, sometimes without their name or clan.
void companionFireworks(Call& call) {
    if (!offerTypeRunning(call, "newYear"))
        return;
    const std::vector<std::string> companions =
        serverUsers(call, [](const std::string&, const Json& user) { return isCompanion(user); });
    if (companions.empty())
        return;
    const Json launcher = call.user(companions[call.randomIndex(companions.size())]);
    const int hidden = call.random(0, 3);
    call.push("fireworks", launchSeenByOthers(launcher, hidden & 1, hidden & 2));
}

/// The veteran's clan has decorated its tree for a while: it stands at its fifth level, nearly half way on.
void veteranTree(Call& call, Profile profile) {
    constexpr int64_t FIFTH_LEVEL_AND_A_HALF = 1240;
    if (Json clan = ownClan(call); profile == Profile::Veteran && clan.hasValue())
        clan.objectAt("nyTree").set("exp", FIFTH_LEVEL_AND_A_HALF);
}

} // namespace

void registerNewYear(Registry& registry) {
    registry.profile(veteranGifts);
    registry.on("newYearGetInfo", newYearGetInfo);
    registry.on("newYearDecorateTree", newYearDecorateTree);
    registry.on("fireworksLaunch", fireworksLaunch);
    registry.on("newYearGiftSend", newYearGiftSend);
    registry.on("newYearGiftOpen", newYearGiftOpen);
    registry.on("newYearGiftGet", newYearGiftGet);
    registry.afterCall(answerAsCompanions, Pace::Clock);
    registry.onNewDay(dailyGifts);
    registry.onNewDay(companionFireworks);
    registry.profile(veteranTree);
}

} // namespace velmora::sandbox
