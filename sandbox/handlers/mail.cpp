#include "sandbox/mail.h"

#include <algorithm>
#include <vector>

#include "sandbox/economy.h"
#include "sandbox/registry.h"

// A player's "mail" holds "letters" (the uncollected letters by id, each as "mailGetAll" gives it) and
// "users" (the records of their senders by id). Letter ids come from the sequence "mail", so they never
// repeat. A new player starts with a dozen letters and the veteran with about twenty; a hero's promotion and
// each new game day post another.

namespace velmora::sandbox {

namespace {

/// The game's letters get the client's own sender.
constexpr const char* NOBODY = GAME_SENDER;

struct SampleSender {
    const char* id;
    const char* name;
    int avatarId;
    int level;
};

constexpr SampleSender SENDERS[] = {
    {"920001", "Ashen Wren", 3, 64},
    {"920002", "Tovald the Grey", 5, 81},
    {"920003", "Mirela", 7, 47},
};

struct SampleLetter {
    const char* type;
    const char* sender;
    /// How long ago it came.
    int hoursAgo;
    const char* params;
    const char* reward;
    const char* message = "";
    bool read = false;
    /// Only the veteran has it.
    bool veteranOnly = false;
};

// Between them the two mailboxes show every kind of letter that the client words on its own and that this
// game can send. None is of a type that the mail window hides (the rule "ignoredMailTypes"), since such a
// letter's reward could never be taken. A new account gets only what it could have earned on its first day:
// no arena places, no hero promoted. No friend's daily gift either: friends come from a social network, and
// no player here has one.
const SampleLetter SAMPLE_LETTERS[] = {
    // The veteran's arena places: his best is 21 in the arena and 48 in the grand arena.
    {"arena", NOBODY, 2, R"({"lastBest": 24, "best": 21})", R"({"starmoney": 40})", "", false, true},
    {"top", NOBODY, 5, R"({"arena": 34})", R"({"coin": {"1": 120}})", "", false, true},
    {"top", NOBODY, 30, R"({"arena": 52, "grand": 49})", R"({"coin": {"1": 200, "2": 150}})", "", false,
     true},
    {"top", NOBODY, 54, R"({"arena": 28, "grand": 55})", R"({"coin": {"2": 90}})", "", false, true},
    // The prize of the clan's first activity threshold.
    {"clanActivity", NOBODY, 7, R"({"points": 1250})", R"({"gold": 20000})", "", false, true},
    // Of the raid of the veteran's own clan, whose title is added as the letter is posted.
    {"raidComplete", NOBODY, 9, R"({"stage": 2})", R"({"gold": 20000})", "", false, true},
    {"clanWarPromote", NOBODY, 11, R"({"oldLeague": 3, "currentLeague": 2})", R"({"starmoney": 100})", "",
     false, true},
    {"clanWarPromote", NOBODY, 80, R"({"oldLeague": 2, "currentLeague": 3})", "{}", "", true, true},
    {"clanWarDaily", NOBODY, 13, R"({"result": "win", "isChampion": true})", R"({"coin": {"4": 40}})", "",
     false, true},
    {"clanWarWeekly", NOBODY, 26, R"({"league": 2, "position": 4, "division": 1})", R"({"starmoney": 150})",
     "", false, true},
    // Aldric's last colour, with the gift that a promotion to it brings.
    {"promoteGift", NOBODY, 3, R"({"hero": 1, "fromColor": 6, "toColor": 7})", R"({"gold": 7000})", "", false,
     true},
    {"artifactChestLevelUp", "920002", 15, R"({"nickname": "Tovald the Grey", "level": 10})",
     R"({"consumable": {"1": 2}})", "", false, true},
    {"fireworksGift", "920001", 4, R"({"nickname": "Ashen Wren", "clanTitle": "The Lanterns"})",
     R"({"gold": 3000})"},
    {"fireworksGift", "920003", 19, R"({"nickname": "Mirela"})", R"({"gold": 2000})", "", false, true},
    {"fireworksGift", NOBODY, 21, R"({"clanTitle": "Night Owls"})", R"({"gold": 1500})", "", false, true},
    {"fireworksGift", NOBODY, 23, "[]", R"({"gold": 1000})"},
    {"rateUsTutorial", NOBODY, 40, R"({"needRateUs": true})", R"({"starmoney": 20})"},
    {"admin", NOBODY, 44,
     R"({"links": {"guide": [{"lang": ["en", "default"],
                              "link": "https://community.velmora.example/{lang}/guides/newcomers",
                              "icon": {"fileName": "dialog_basic", "ident": "community_icon_guide"},
                              "title": "UI_COMMUNITY_LINK_LETTER"}]}})",
     R"({"starmoney": 10})",
     "Welcome to Velmora! From team level 10 this letter links to the guide that answers the questions "
     "newcomers ask most."},
    {"mass", NOBODY, 60, "{}", R"({"gold": 500})", "The servers will rest for an hour tomorrow at dawn.",
     true},
    {"tower", NOBODY, 32, "{}", R"({"coin": {"3": 80}})", "", false, true},
    {"gameUpdate", NOBODY, 70, "{}", "{}"},
};

Json senderRecord(const SampleSender& sender) {
    return Json::object(
        {{"id", sender.id}, {"name", sender.name}, {"avatarId", sender.avatarId}, {"level", sender.level}});
}

Json mailbox(Json user) {
    return user.objectAt("mail");
}

Json mailbox(Call& call) {
    return mailbox(call.player);
}

Json postLetterTo(Call& call, Json receiver, std::string_view type, const Json& params, const Json& reward,
                  std::string_view senderId, std::string_view message = {}) {
    const int id = call.nextId("mail");
    Json letter = Json::object({{"id", id},
                                {"type", type},
                                {"senderId", senderId},
                                {"message", message},
                                {"reward", reward.clone()},
                                {"read", 0},
                                {"params", params.clone()},
                                {"ctime", call.now}});
    mailbox(receiver).objectAt("letters").set(toText(id), letter);
    return letter;
}

/// No letter came before the account was made, so a new account's letters are all of its first moment. They
/// are posted oldest first, so that their ids keep the order in which they came.
void fillMailbox(Call& call, Profile profile) {
    Json users = mailbox(call).objectAt("users");
    for (const SampleSender& sender : SENDERS)
        users.set(sender.id, senderRecord(sender));
    std::vector<const SampleLetter*> samples;
    for (const SampleLetter& sample : SAMPLE_LETTERS)
        if (!sample.veteranOnly || profile == Profile::Veteran)
            samples.push_back(&sample);
    std::ranges::stable_sort(samples, std::greater{}, &SampleLetter::hoursAgo);
    const int64_t registered = call.player["registrationTime"].asInt64(call.now);
    for (const SampleLetter* sample : samples) {
        Json params = Json::parse(sample->params);
        if (std::string_view(sample->type) == "raidComplete")
            params.set("clanTitle", call.player["clanTitle"]);
        Json letter = postLetter(call, sample->type, params, Json::parse(sample->reward), sample->sender,
                                 sample->message);
        letter.set("read", sample->read ? 1 : 0)
            .set("ctime", std::max(registered, call.now - sample->hoursAgo * HOUR));
    }
}

/// The senders whom the letters name; the others are none of the client's business. A sender who is a user
/// is named as he is now, renamed or not; the record kept with the letter stands for one whose account is
/// gone.
Json sendersOf(Call& call) {
    Json users = Json::object();
    const Json known = mailbox(call)["users"];
    for (const Json& letter : mailbox(call)["letters"].items()) {
        const std::string sender = letter["senderId"].asString();
        if (!known[sender].hasValue())
            continue;
        const Json user = call.user(sender);
        users.set(sender, user.empty() ? known[sender].clone() : userSummary(user));
    }
    return users;
}

Json mailGetAll(Call& call) {
    Json letters = Json::array();
    for (const Json& letter : mailbox(call)["letters"].items())
        letters.push(letter.clone());
    return Json::object({{"letters", letters}, {"users", sendersOf(call)}});
}

// Every id must be one of the player's own letters; the whole call fails otherwise, and nothing is credited.
Json mailFarm(Call& call) {
    Json letters = mailbox(call).objectAt("letters");
    Json rewards = Json::object();
    for (const Json& id : call.arg("letterIds").items()) {
        const std::string key = toText(id.asInt());
        const Json letter = letters[key];
        require(letter.hasValue(), "NotFound", "no such letter");
        require(!rewards.has(key), "InvalidArgument", "a letter is named twice");
        const Json reward = letter["reward"];
        if (reward.isObject() && !reward.empty())
            grant(call, reward);
        rewards.set(key, reward.isObject() ? reward.clone() : Json::object());
        letters.remove(key);
    }
    return rewards;
}

/// Tells the receiver about a letter that has just been posted into their mailbox.
void announce(Call& call, Json receiver, const Json& letter) {
    // A sender without a record of its own, such as the game itself, is the one a mailbox's reader falls back
    // on.
    Json user = mailbox(receiver)["users"][letter["senderId"].asString()];
    if (!user.hasValue())
        user = call.rule("missingUserConfig");
    call.pushTo(receiver["id"].asString(), "newMail",
                Json::object({{"letter", letter.clone()}, {"user", user.clone()}}));
}

/// A hero's new colour brings a gift, worth more the higher the colour.
void giftForPromotion(Call& call) {
    if (call.name != "heroPromote")
        return;
    const int heroId = call.arg("heroId").asInt();
    const int color = call.player["heroes"][toText(heroId)]["color"].asInt();
    const Json params = Json::object({{"hero", heroId}, {"fromColor", color - 1}, {"toColor", color}});
    announce(call, call.player,
             postLetter(call, "promoteGift", params, Json::object({{"gold", 1000 * color}})));
}

/// Each game day leaves a notice of the day's news.
void dailyNotice(Call& call) {
    if (!call.player["mail"].hasValue())
        return;
    postLetter(
        call, "mass", Json::object(), Json::object({{"gold", 1000}}), NOBODY,
        "A new day has come to Velmora: the shops have new goods, and the dailies have started again.");
}

} // namespace

void backdateMail(Json user, int64_t seconds) {
    for (Json letter : mailbox(user)["letters"].items())
        letter.set("ctime", letter["ctime"].asInt64() - seconds);
}

Json postLetter(Call& call, std::string_view type, const Json& params, const Json& reward,
                std::string_view senderId, std::string_view message) {
    return postLetterTo(call, call.player, type, params, reward, senderId, message);
}

void sendGameLetter(Call& call, Json receiver, std::string_view type, const Json& params, const Json& reward,
                    std::string_view message) {
    announce(call, receiver, postLetterTo(call, receiver, type, params, reward, GAME_SENDER, message));
}

void sendLateGameLetter(Call& call, int64_t ended, Json receiver, std::string_view type, const Json& params,
                        const Json& reward) {
    Json letter = postLetterTo(call, receiver, type, params, reward, GAME_SENDER);
    announce(call, receiver, letter.set("ctime", std::min(ended, call.now)));
}

void sendLetter(Call& call, Json receiver, std::string_view type, const Json& params, const Json& reward) {
    mailbox(receiver).objectAt("users").set(call.userId(), userSummary(call.player));
    announce(call, receiver, postLetterTo(call, receiver, type, params, reward, call.userId()));
}

void registerMail(Registry& registry) {
    registry.profile(fillMailbox);
    registry.onNewDay(dailyNotice);
    registry.afterCall(giftForPromotion);
    registry.on("mailGetAll", mailGetAll);
    registry.on("mailFarm", mailFarm);
}

} // namespace velmora::sandbox
