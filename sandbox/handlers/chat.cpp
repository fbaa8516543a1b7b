#include "sandbox/chat.h"

#include "base/blanks.h"
#include "base/collections.h"
#include "base/strings.h"
#include "sandbox/battles.h"
#include "sandbox/clans.h"
#include "sandbox/economy.h"
#include "sandbox/registry.h"
#include "sandbox/server.h"
#include "sandbox/units.h"

namespace velmora::sandbox {

namespace {

/// The sandbox's chatters of the server channel, out of the way of real users and clan companions.
constexpr int FIRST_CHATTER_ID = 910000;
constexpr size_t HISTORY_SENT = 100;

constexpr const char* CHATTERS[] = {"Quillfeather", "Brennard", "Seralind", "Dunmore",
                                    "Wrenna",       "Halvard",  "Liora",    "Corvin"};

constexpr const char* SERVER_LINES[] = {
    "Good morning, everyone!",
    "Who else is stuck on the Tower's thirtieth floor?",
    "Titans first, then the campaign: that is my order every day.",
    "Our clan is recruiting, level 30 and up. Ask me!",
    "The merchant has experience potions today.",
    "Does anyone know when the Grand Arena pays for the day?",
    "The guide at https://guides.velmora.example/titans/elements?lang=en helped me a lot.",
    "Old notes are on ftp://files.velmora.example/notes, but they are out of date.",
    "Just pulled a legendary from the summoning circle!",
    "Remember to collect the daily bonus before the reset.",
    "Arena defence tip: put the healer in the middle.",
    "Gl hf in the boss fights tonight.",
};

// What the chatters say back to a player in the server channel: a greeting and the tips that a newcomer asks
// for, since a player outside a clan has nobody else to talk to.
constexpr const char* SERVER_ANSWERS[] = {
    "Hi there, welcome to the server!",
    "The campaign gives the most experience early on. Keep going!",
    "Looking for a clan? The Open Hearth takes everyone.",
    "Upgrade your heroes' gear before the next chapter, it helps a lot.",
    "The arena's first rivals are easy, give it a try.",
};

constexpr const char* CLAN_LINES[] = {
    "Dungeon run at eight, bring titans.",        "I will enchant my runes after the reset.",
    "Who needs help with the expedition?",        "Well done on the activity today, all!",
    "My titans are levelled, ready for the war.", "Back in an hour.",
};

constexpr const char* COMPANION_ANSWERS[] = {
    "Sounds good to me!", "Count me in.", "Ha, agreed.", "On my way.", "Thanks for the heads-up!",
};

struct SupportMemberSample {
    const char* id;
    const char* nickname;
    const char* name;
    const char* surname;
    const char* position;
    const char* about;
};

constexpr SupportMemberSample SUPPORT[] = {
    {"m1", "Aria <Support>", "Aria", "Lindqvist", "Senior support agent", "Ten years of helping heroes."},
    {"m2", "Tobin", "Tobin", "Reyes", "Support agent", "Ask me about titans and the Clan War."},
};

constexpr const char* SUPPORT_ANSWERS[] = {
    "Thank you for writing! Let me look into that for you.",
    "I have checked your account: everything is in order.",
    "Glad I could help. Is there anything else?",
};

// Channels and their documents.

Json chatState(Call& call) {
    return call.player.objectAt("chat");
}

Json chatStateOf(Call& call, const std::string& userId) {
    return call.user(userId).objectAt("chat");
}

bool isClanChannel(std::string_view type) {
    return type == "clan" || type == "announcement" || type == "training";
}

std::string clanChannelKey(std::string_view type, const Json& clanId) {
    return concat(type, "_", clanId.asString());
}

std::string channelKey(Call& call, std::string_view type) {
    if (type == "server")
        return concat("server_", call.player["serverId"].asString());
    if (type == "vip")
        return concat("vip_", call.userId());
    return clanChannelKey(type, call.player["clanId"]);
}

std::string checkedType(Call& call) {
    const std::string type = call.textArg("chatType");
    require(type == "server" || type == "vip" || isClanChannel(type), "InvalidArgument",
            concat("no channel \"", type, "\""));
    if (isClanChannel(type))
        requireClan(call);
    return type;
}

Json channel(Call& call, std::string_view type) {
    return call.document("chat", channelKey(call, type));
}

// The VIP chat.

bool vipAvailable(const Call& call) {
    return vipLevel(call) >= call.rule("chat")["vipChat"]["available"]["vipLevel"].asInt();
}

bool vipPromo(const Call& call) {
    return vipLevel(call) >= call.rule("chat")["vipChat"]["promo"]["vipLevel"].asInt();
}

bool withinWorkHours(const Call& call) {
    const Json hours = call.rule("chat")["vipChat"]["workHours"];
    if (!hours.isObject())
        return true;
    const int hour = static_cast<int>(call.now / HOUR % 24);
    const int start = hours["start"].asInt();
    const int finish = hours["finish"].asInt();
    return start <= finish ? hour >= start && hour < finish : hour >= start || hour < finish;
}

std::string statusOf(const Call& call, std::string_view type) {
    if (type != "vip")
        return "available";
    return vipAvailable(call) ? "available" : vipPromo(call) ? "promo" : "none";
}

Json supportRecord(const SupportMemberSample& member) {
    return Json::object({{"id", member.id},
                         {"avatarUrl", ""},
                         {"nickname", member.nickname},
                         {"name", member.name},
                         {"surname", member.surname},
                         {"position", member.position},
                         {"about", member.about}});
}

Json supportRecords() {
    return mapped(std::vector(std::begin(SUPPORT), std::end(SUPPORT)), supportRecord);
}

// Messages.

/// A user as the chat shows them, with the moderator's mark.
Json chatUser(const Json& user) {
    Json summary = userSummary(user);
    if (user["isChatModerator"].asInt() != 0)
        summary.set("isChatModerator", 1);
    return summary;
}

/// A channel keeps no more messages than its history sends, and lets go of the battles that the older named.
void forgetOldMessages(Call& call, Json room) {
    std::vector<Json> messages = room["messages"].items();
    if (messages.size() <= HISTORY_SENT)
        return;
    const auto kept = messages.end() - HISTORY_SENT;
    for (auto old = messages.begin(); old != kept; ++old)
        if ((*old)["messageType"] == "replay")
            releaseReplays(call, {(*old)["data"]["replayId"].asString()});
    room.set("messages", std::vector<Json>(kept, messages.end()));
}

Json newMessage(Call& call, Json room, std::string_view type, const std::string& userId,
                std::string_view kind, Json data, int64_t ctime) {
    const int id = room["nextId"].asInt() + 1;
    room.set("nextId", id);
    Json message = Json::object({{"id", id},
                                 {"chatType", type},
                                 {"userId", userId},
                                 {"messageType", kind},
                                 {"ctime", ctime},
                                 {"data", std::move(data)}});
    room.arrayAt("messages").push(message);
    if (kind == "replay")
        holdReplays(call, {message["data"]["replayId"].asString()});
    forgetOldMessages(call, room);
    return message;
}

/// A text of the VIP chat's support, signed by the member who writes it.
Json supportMessage(Call& call, Json room, const SupportMemberSample& member, const char* text,
                    int64_t ctime) {
    Json message = newMessage(call, room, "vip", "", "text", Json::object({{"text", text}}), ctime);
    // The room's list holds this message itself, so it keeps the signature too.
    message.set("managerId", member.id);
    return message;
}

/// A message as it goes out: with its author's record, a shared battle's opponent's, and its support
/// member's.
Json outgoing(Call& call, const Json& message) {
    Json sent = message.clone();
    const std::string author = message["userId"].asString();
    if (!author.empty())
        if (const Json user = call.user(author); !user.empty())
            sent.set("user", chatUser(user));
    // Without the opponent's record, a battle shared just now would name no one until the history came again.
    if (const std::string enemy = message["data"]["enemyId"].asString(); !enemy.empty())
        if (const Json user = call.user(enemy); !user.empty())
            sent.set("users", Json::object({{enemy, chatUser(user)}}));
    if (const std::string manager = message["managerId"].asString(); !manager.empty())
        for (const SupportMemberSample& member : SUPPORT)
            if (manager == member.id)
                sent.set("manager", supportRecord(member));
    return sent;
}

std::vector<std::string> listeners(Call& call, std::string_view type) {
    if (type == "server")
        return channel(call, "server")["subscribers"].asStrings();
    if (type == "vip")
        return {call.userId()};
    return ownClan(call)["members"].asStrings();
}

/// Stores a message and sends it to every listener of the channel, the sender included.
void post(Call& call, std::string_view type, const Json& message) {
    const Json sent = outgoing(call, message);
    for (const std::string& user : listeners(call, type))
        call.pushTo(user, "chatMessage", sent);
}

std::string checkedText(Call& call, bool allowEmpty) {
    const Json given = call.args["text"];
    require(!given.hasValue() || given.isString(), "InvalidArgument", "the text is no text");
    const std::string text = given.asString();
    const Json rule = call.rule("chat");
    const int length = static_cast<int>(utf8Length(text));
    require(length <= rule["maxMessageLength"].asInt() &&
                (allowEmpty || length >= rule["minMessageLength"].asInt()),
            "InvalidArgument", "the text is too short or too long");
    // The chat's inputs hold one line each.
    require(!hasControlCharacter(text), "InvalidArgument", "the text holds a control character");
    return text;
}

/// Posting needs the pause since the player's last message to have passed.
void checkPause(Call& call) {
    const int64_t last = chatState(call)["lastMessageTime"].asInt64();
    require(call.now - last >= call.rule("chat")["minTimeoutSeconds"].asInt(), "TooFast",
            "the player posts too often");
    chatState(call).set("lastMessageTime", call.now);
}

// Handlers.

Json chatGetInfo(Call& call) {
    const Json state = chatState(call);
    return Json::object(
        {{"settings", state["settings"].isObject() ? state["settings"].clone() : Json::object()},
         {"banUntil", state["banUntil"].asInt64()},
         {"lastMessageTime", state["lastMessageTime"].asInt64()},
         {"blackList", state["blackList"].hasValue() ? state["blackList"].clone() : Json::array()}});
}

/// A challenge carries its author's record as it was posted: the history gives it as he is now, renamed or
/// not.
Json asNow(Call& call, const Json& message) {
    Json copy = message.clone();
    if (copy["data"]["user"].hasValue())
        if (const Json author = call.user(message["userId"].asString()); !author.empty())
            copy["data"].set("user", userSummary(author));
    return copy;
}

Json history(Call& call, std::string_view type) {
    const Json room = channel(call, type);
    std::vector<Json> messages = room["messages"].items();
    std::reverse(messages.begin(), messages.end());
    if (messages.size() > HISTORY_SENT)
        messages.resize(HISTORY_SENT);
    Json users = Json::object();
    for (const Json& message : messages)
        for (const Json& key : {message["userId"], message["data"]["userId"], message["data"]["enemyId"]}) {
            const std::string id = key.asString();
            if (id.empty() || users.has(id))
                continue;
            if (const Json user = call.user(id); !user.empty())
                users.set(id, chatUser(user));
        }
    Json answer =
        Json::object({{"messages", mapped(messages, [&call](const Json& m) { return asNow(call, m); })},
                      {"users", users},
                      {"chatStatus", statusOf(call, type)}});
    if (type == "vip") {
        answer.set("managers", supportRecords());
        chatState(call).set("vipOpen", withinWorkHours(call));
        chatState(call).set("vipHistoryGiven", true);
    }
    if (type == "announcement")
        answer.set("subscribers",
                   room["subscribers"].hasValue() ? room["subscribers"].clone() : Json::array());
    return answer;
}

Json chatGetAll(Call& call) {
    const std::string type = checkedType(call);
    // Before the VIP chat is the player's, its history is empty, and the status says why.
    if (type == "vip" && !vipAvailable(call))
        return Json::object({{"chatStatus", statusOf(call, type)},
                             {"managers", supportRecords()},
                             {"messages", Json::array()}});
    return history(call, type);
}

Json chatGetStatus(Call& call) {
    const std::string type = checkedType(call);
    // The client asks for the VIP chat's status when the player reaches its level, as a purchase takes him
    // there; the history that it was given before then was empty, so the chat's greeting follows.
    if (type == "vip" && vipAvailable(call) && !chatState(call)["vipHistoryGiven"].asBool())
        call.push("chatHistory", history(call, type).set("chatType", type));
    return Json::object({{"chatStatus", statusOf(call, type)}});
}

/// Puts the player on a channel's list of subscribers, or takes him off it.
void setSubscribed(Call& call, Json room, bool subscribed) {
    std::vector<std::string> ids = room["subscribers"].asStrings();
    std::erase(ids, call.userId());
    if (subscribed)
        ids.push_back(call.userId());
    room.set("subscribers", ids);
}

Json serverSubscribe(Call& call, bool subscribe) {
    setSubscribed(call, channel(call, "server"), subscribe);
    return {};
}

void answerInClan(Call& call, const Json& room) {
    std::vector<std::string> companions = ownClan(call)["members"].asStrings();
    std::erase(companions, call.userId());
    std::erase_if(companions, [&](const std::string& id) { return !isCompanion(call.document("user", id)); });
    const int count = chatState(call)["clanTexts"].asInt() + 1;
    chatState(call).set("clanTexts", count);
    // The companions answer every other text.
    if (companions.empty() || count % 2 == 1)
        return;
    const std::string who = companions[static_cast<size_t>(count / 2) % companions.size()];
    const char* line = COMPANION_ANSWERS[static_cast<size_t>(count / 2) % std::size(COMPANION_ANSWERS)];
    post(call, "clan", newMessage(call, room, "clan", who, "text", Json::object({{"text", line}}), call.now));
}

/// The sandbox's chatters who have spoken in the channel, in the order of their first message. They are told
/// from the players by the account that a player has and they lack: they are no clan's companions, and keep
/// no "hoursAway", which would count them among those who light the New Year's fireworks and answer gifts.
std::vector<std::string> chattersIn(Call& call, const Json& room) {
    std::vector<std::string> chatters;
    for (const Json& message : room["messages"].items()) {
        const std::string author = message["userId"].asString();
        if (!author.empty() && author != call.userId() && !contains(chatters, author) &&
            !call.document("user", author)["accountId"])
            chatters.push_back(author);
    }
    return chatters;
}

void answerInServer(Call& call, const Json& room) {
    const std::vector<std::string> chatters = chattersIn(call, room);
    const int count = chatState(call)["serverTexts"].asInt() + 1;
    chatState(call).set("serverTexts", count);
    // A chatter answers the first text and every other one after it.
    if (chatters.empty() || count % 2 == 0)
        return;
    const auto turn = static_cast<size_t>(count / 2);
    post(call, "server",
         newMessage(call, room, "server", chatters[turn % chatters.size()], "text",
                    Json::object({{"text", SERVER_ANSWERS[turn % std::size(SERVER_ANSWERS)]}}), call.now));
}

void answerInVip(Call& call, const Json& room, const std::string& text) {
    if (!withinWorkHours(call))
        return;
    const int count = chatState(call)["vipTexts"].asInt() + 1;
    chatState(call).set("vipTexts", count);
    const SupportMemberSample& member = SUPPORT[static_cast<size_t>(count) % std::size(SUPPORT)];
    const Json typing = Json::object({{"chatType", "vip"}, {"nickname", member.nickname}});
    call.push("chatTyping", typing.clone().set("event", "start"));
    post(call, "vip",
         supportMessage(call, room, member, SUPPORT_ANSWERS[count % std::size(SUPPORT_ANSWERS)], call.now));
    call.push("chatTyping", typing.clone().set("event", "stop"));
    if (toLower(text).find("thank") != std::string::npos)
        call.push("openChatMark", Json::object({{"chatType", "vip"}}));
}

/// A channel that has closed to the player since his window showed it open: a moderator has banned him from
/// the server chat, he has left or lost his clan, or his role no longer announces. Each can happen while his
/// text is on its way, so he is told why and nothing is posted.
Json closedSinceOpened(Call& call, std::string_view type) {
    if (type == "server" && chatState(call)["banUntil"].asInt64() > call.now)
        return softError("Banned",
                         "A moderator has closed the server chat to you for a while, so your message "
                         "was not sent. The chat says when you may write again.");
    if (isClanChannel(type) && !ownClan(call).hasValue())
        return softError("NotAvailable", "You are no longer in a clan, so your message was not sent.");
    if (type == "announcement" && !roleAllows(call, call.player, "permission_announcement"))
        return softError("NotPermitted",
                         "Your role in the clan no longer allows announcements, so yours was not sent.");
    return {};
}

Json chatSendText(Call& call) {
    if (Json closed = closedSinceOpened(call, call.textArg("chatType")); closed.hasValue())
        return closed;
    const std::string type = checkedType(call);
    const std::string text = checkedText(call, false);
    // Line breaks and tabs too: the chat's input never sends them, and a row of them shows others nothing.
    require(!isAllBlank(text), "InvalidArgument", "the text is blank");
    if (type == "server")
        require(mechanicOpen(call, "chat"), "NotAvailable", "the server chat needs a higher team level");
    if (type == "vip")
        require(vipAvailable(call), "NotAvailable", "the VIP chat is closed to the player");
    checkPause(call);
    Json room = channel(call, type);
    Json data = Json::object({{"text", text}});
    if (isClanChannel(type))
        data.set("clanRole", call.player["clanRole"]);
    post(call, type, newMessage(call, room, type, call.userId(), "text", data, call.now));
    if (type == "server")
        answerInServer(call, room);
    if (type == "clan")
        answerInClan(call, room);
    if (type == "vip")
        answerInVip(call, room, text);
    return {};
}

Json chatSendTyping(Call& call) {
    require(checkedType(call) == "vip" && vipAvailable(call), "NotAvailable",
            "only the VIP chat takes typing marks");
    const std::string event = call.textArg("event");
    require(event == "start" || event == "stop", "InvalidArgument", "a typing mark is start or stop");
    return {};
}

Json chatSendMark(Call& call) {
    require(vipAvailable(call), "NotAvailable", "only the VIP chat's support is rated");
    const int mark = call.intArg("mark");
    require(mark >= 0 && mark <= 5, "InvalidArgument", "a mark is 0 to 5");
    const std::string manager = call.textArg("supportMemberId");
    require(std::ranges::any_of(SUPPORT, [&](const auto& member) { return manager == member.id; }),
            "NotFound", "no such support member");
    chatState(call).arrayAt("marks").push(
        Json::object({{"mark", mark}, {"manager", manager}, {"ts", call.now}}));
    return {};
}

/// The units of a team as a challenge shows them, with their power; its titans keep their spirit for the
/// fight.
Json offeredTeam(const Call& call, const Json& user, const std::vector<int>& ids, int& power) {
    const Json records = battleTeam(call, user, ids);
    power += summedPower(records);
    Json team = Json::array();
    for (int id : ids) {
        const Json unit = records[id];
        team.push(
            Json::object(
                {{"id", id}, {"level", unit["level"]}, {"star", unit["star"]}, {"color", unit["color"]}})
                .merge(spiritStats(call, user, id)));
    }
    return team;
}

Json challengeData(const Call& call, const Json& user, const std::vector<int>& ids, const std::string& text,
                   std::string_view kind) {
    int power = 0;
    const Json team = offeredTeam(call, user, ids, power);
    return Json::object({{"text", text},
                         {"type", kind},
                         {"userId", user["id"]},
                         {"heroes", team},
                         {"power", power},
                         {"clanRole", user["clanRole"]},
                         {"user", userSummary(user)}});
}

Json chatSendChallenge(Call& call) {
    if (Json closed = closedSinceOpened(call, call.textArg("chatType")); closed.hasValue())
        return closed;
    const std::string type = checkedType(call);
    require(type == "training", "InvalidArgument", "challenges go to the training channel");
    // The older form names no kind, and is a challenge of heroes.
    const std::string kind = call.args["type"].asString() == "titan" ? "titan" : "hero";
    const std::vector<int> ids = call.arg("heroes").asInts();
    const std::string text = checkedText(call, true);
    const Json data = challengeData(call, call.player, ids, text, kind);
    for (const Json& unit : data["heroes"].items())
        require(call.player[kind == "titan" ? "titans" : "heroes"][unit["id"].asInt()].hasValue(),
                "InvalidArgument", "a challenge's team is of its kind");
    if (kind == "hero")
        refuseFallenInDungeon(call, ids);
    Json room = channel(call, type);
    post(call, type, newMessage(call, room, type, call.userId(), "challenge", data, call.now));
    return {};
}

Json findMessage(Call& call, std::string_view type, int id) {
    for (const Json& message : channel(call, type)["messages"].items())
        if (message["id"].asInt() == id)
            return message;
    return {};
}

Json chatAcceptChallenge(Call& call) {
    // He may have left his clan, or been dismissed, as his acceptance was on its way.
    if (!ownClan(call).hasValue())
        return softError("NotAvailable", "You are no longer in a clan, so the challenge was not taken up.");
    requireMechanic(call, "challenge");
    const Json challenge = findMessage(call, "training", call.intArg("messageId"));
    require(challenge["messageType"] == "challenge", "NotFound", "no such challenge");
    require(challenge["userId"].asString() != call.userId(), "InvalidArgument", "the player's own challenge");
    checkPause(call);
    const Json data = challenge["data"];
    const bool titans = data["type"] == "titan";
    const std::vector<int> ids = call.arg("heroes").asInts();
    for (int id : ids)
        require(call.player[titans ? "titans" : "heroes"][id].hasValue(), "InvalidArgument",
                "the team is of the challenge's kind");
    BattleSetup setup{"challenge", titans ? "titan_pvp" : "pvp", battleTeam(call, call.player, ids),
                      Json::array({enemyTeam(call, data["heroes"])}), challenge["userId"].asString()};
    Json record = fightBattle(call, setup).record;
    record.set("userId", call.userId()).set("typeId", challenge["userId"]);
    return Json::object({{"battle", record.clone()}});
}

Json chatSendReplay(Call& call) {
    if (Json closed = closedSinceOpened(call, call.textArg("chatType")); closed.hasValue())
        return closed;
    const std::string type = checkedType(call);
    require(type == "clan", "InvalidArgument", "replays go to the clan channel");
    const std::string text = checkedText(call, true);
    const Json replay = call.document("replay", call.textArg("replayId"));
    require(!replay.empty(), "NotFound", "no such battle");
    const std::string attacker = replay["userId"].asString();
    const std::string defender = replay["typeId"].asString();
    // The clan's war log offers its members the fights of every clanmate.
    const std::vector<std::string> members = ownClan(call)["members"].asStrings();
    require(contains(members, attacker) || contains(members, defender), "NotPermitted",
            "no one of the clan was in the battle");
    checkPause(call);
    Json room = channel(call, type);
    const Json data = Json::object({{"text", text},
                                    {"replayId", replay["id"]},
                                    {"enemyId", attacker == call.userId() ? defender : attacker},
                                    {"clanRole", call.player["clanRole"]}});
    post(call, type, newMessage(call, room, type, call.userId(), "replay", data, call.now));
    return {};
}

Json chatBan(Call& call) {
    require((call.player["flags"].asInt() & 2) != 0, "NotPermitted", "only moderators ban");
    const std::string userId = call.textArg("id");
    const int banId = call.intArg("banId");
    const Json durations = call.rule("chat")["banDuration"];
    require(banId >= 0 && banId < static_cast<int>(durations.size()), "InvalidArgument", "no such ban");
    require(userId != call.userId(), "InvalidArgument", "a moderator does not ban themselves");
    require(!call.document("user", userId).empty(), "NotFound", "no such user");
    const int64_t until = call.now + durations[banId].asInt64();
    chatStateOf(call, userId).set("banUntil", until);
    const Json body = Json::object({{"userId", userId}, {"banUntil", until}});
    std::vector<std::string> told = listeners(call, "server");
    if (!contains(told, userId))
        told.push_back(userId);
    for (const std::string& user : told)
        call.pushTo(user, "chatBan", body);
    return {};
}

Json changeBlackList(Call& call, bool add) {
    std::vector<std::string> list = chatState(call)["blackList"].asStrings();
    for (const std::string& id : call.arg("ids").asStrings()) {
        require(add || !id.empty(), "InvalidArgument", "an empty id");
        std::erase(list, id);
        if (add) {
            require(id != call.userId(), "InvalidArgument", "the player's own id");
            require(!call.document("user", id).empty(), "NotFound", concat("no user ", id));
            list.push_back(id);
        }
    }
    chatState(call).set("blackList", list);
    return {};
}

/// The client sends the settings back key by key as "chatGetInfo" gave them. Another key, or a value of
/// another kind, would be kept with the player, of whatever size, and handed back at every login.
Json chatSetSettings(Call& call) {
    Json settings = chatState(call).objectAt("settings");
    for (const auto& [key, value] : call.args.members())
        require(settings.has(key) && settings[key].type() == value.type(), "InvalidArgument",
                concat("the chat has no setting \"", key, "\" of that kind"));
    for (const auto& [key, value] : call.args.members())
        settings.set(key, value.clone());
    return {};
}

Json guildMasterChatSubscribe(Call& call) {
    const Json clan = ownClan(call);
    require(clan.hasValue(), "NotAvailable", "announcements are for clan members");
    const bool subscribed = call.flagArg("subscribed");
    setSubscribed(call, channel(call, "announcement"), subscribed);
    pushToMembers(call, clan, "gmChatSub",
                  Json::object({{"userId", call.userId()}, {"subscribed", subscribed}}));
    return {};
}

/// Support closes the conversation at the end of its hours.
void closeVipAfterHours(Call& call) {
    Json state = chatState(call);
    if (!state["vipOpen"].asBool() || withinWorkHours(call))
        return;
    state.set("vipOpen", false);
    call.push("closeChat", Json::object({{"chatType", "vip"}}));
}

// Sample content.

void seedServerChannel(Call& call) {
    Json marker = call.document("sampleChat", call.player["serverId"].asString());
    if (marker["seeded"])
        return;
    marker.set("seeded", true);
    std::vector<std::string> chatters;
    for (const char* name : CHATTERS) {
        const std::string id = toText(FIRST_CHATTER_ID + call.nextId("chatter"));
        const int level = 20 + 5 * static_cast<int>(chatters.size());
        call.document("user", id)
            .merge(Json::object({{"id", id},
                                 {"name", name},
                                 {"level", level},
                                 {"serverId", call.player["serverId"]},
                                 {"avatarId", 1 + static_cast<int>(chatters.size()) % 8},
                                 {"lastLoginTime", call.now - HOUR}}));
        chatters.push_back(id);
    }
    // The moderator's mark on one of them.
    call.document("user", chatters[3]).set("isChatModerator", 1);
    Json room = channel(call, "server");
    constexpr int COUNT = 60;
    for (int n = 0; n < COUNT; ++n) {
        const std::string& author = chatters[static_cast<size_t>(n * 3) % chatters.size()];
        const int64_t ctime = call.now - (COUNT - n) * 120;
        if (n == 20)
            newMessage(call, room, "server", author, "hero",
                       Json::object({{"userId", author}, {"heroId", 7}}), ctime);
        else if (n == 41)
            newMessage(call, room, "server", author, "x100", Json::object({{"userId", author}}), ctime);
        else
            newMessage(
                call, room, "server", author, "text",
                Json::object({{"text", SERVER_LINES[static_cast<size_t>(n) % std::size(SERVER_LINES)]}}),
                ctime);
    }
}

/// Gives a companion a few units to offer and fight with, and the spirit of the first titans' element, with
/// which the titans' challenge is fought. A unit that he has already, such as one of his clan war teams, he
/// keeps as it is, so that those teams fight as they were armed.
void armCompanion(const Call& call, Json companion, const std::vector<int>& heroes,
                  const std::vector<int>& titans) {
    const int level = companion["level"].asInt();
    for (int id : heroes)
        if (!companion["heroes"].has(toText(id)))
            companion.objectAt("heroes").set(id, makeUnit(call, id, level));
    for (int id : titans)
        if (!companion["titans"].has(toText(id)))
            companion.objectAt("titans").set(id, makeUnit(call, id, level / 2, 3));
    companion.objectAt("titanSpirits").set("water", Json::object({{"level", level / 2}, {"star", 2}}));
}

Json storedReplay(Call& call, const Json& attacker, const Json& defender, const std::vector<int>& ids) {
    BattleSetup setup{"challenge", "pvp", battleTeam(call, attacker, ids),
                      Json::array({battleTeam(call, defender, ids)}), defender["id"].asString()};
    Json record = fightBattle(call, setup).record;
    record.set("userId", attacker["id"]).set("typeId", defender["id"]);
    return record;
}

/// The clan's own channel: the companions' talk, and the player's now and then if he took part.
void seedClanRoom(Call& call, const std::vector<Json>& companions, bool playerWrote) {
    Json clanRoom = channel(call, "clan");
    constexpr int COUNT = 15;
    for (int n = 0; n < COUNT; ++n) {
        const Json& author =
            n % 5 == 4 && playerWrote ? call.player : companions[static_cast<size_t>(n) % companions.size()];
        newMessage(call, clanRoom, "clan", author["id"].asString(), "text",
                   Json::object({{"text", CLAN_LINES[static_cast<size_t>(n) % std::size(CLAN_LINES)]},
                                 {"clanRole", author["clanRole"]}}),
                   call.now - (COUNT - n) * 600);
    }
}

void seedAnnouncements(Call& call, const std::vector<Json>& companions, bool playerWrote) {
    Json announcements = channel(call, "announcement");
    const char* notices[] = {"War starts on Friday: set your defence teams.",
                             "New rule: 300 activity a day keeps your place.",
                             "Dungeon marathon this weekend, titanite for everyone!"};
    for (int n = 0; n < 3; ++n) {
        const Json& author = n == 1 || !playerWrote ? companions[0] : call.player;
        newMessage(call, announcements, "announcement", author["id"].asString(), "text",
                   Json::object({{"text", notices[n]}, {"clanRole", author["clanRole"]}}),
                   call.now - (3 - n) * 4 * HOUR);
    }
    announcements.set("subscribers", Json::array({companions[1]["id"], companions[2]["id"]}));
}

/// The training channel: two challenges, and two battles that clanmates fought against each other.
void seedTraining(Call& call, const std::vector<Json>& companions, const std::vector<int>& heroes,
                  const std::vector<int>& titanTeam) {
    Json training = channel(call, "training");
    newMessage(call, training, "training", companions[0]["id"].asString(), "challenge",
               challengeData(call, companions[0], heroes, "Who dares to face my five?", "hero"),
               call.now - 3 * HOUR);
    if (!titanTeam.empty())
        newMessage(call, training, "training", companions[1]["id"].asString(), "challenge",
                   challengeData(call, companions[1], titanTeam, "Titans only, friendly match!", "titan"),
                   call.now - 2 * HOUR);
    const char* comments[] = {"What a comeback!", "Learn from this one."};
    for (int n = 0; n < 2; ++n) {
        const Json attacker = companions[static_cast<size_t>(n) + 1];
        const Json defender = companions[static_cast<size_t>(n) + 2];
        fightUnasked("a clanmate's shared battle", [&] {
            const Json replay = storedReplay(call, attacker, defender, heroes);
            newMessage(call, training, "training", attacker["id"].asString(), "replay",
                       Json::object({{"text", comments[n]},
                                     {"replayId", replay["id"]},
                                     {"enemyId", defender["id"]},
                                     {"clanRole", attacker["clanRole"]}}),
                       call.now - (60 - n * 30) * 60);
        });
    }
}

/// The channels of the player's clan as its characters left them; the player wrote among them if
/// `playerWrote`. Another player among the members, who joined before, wrote none of it and keeps his units.
void seedClanChannels(Call& call, bool playerWrote) {
    const Json clan = ownClan(call);
    std::vector<Json> companions;
    for (const std::string& id : clan["members"].asStrings())
        if (Json user = call.document("user", id); id != call.userId() && isCompanion(user))
            companions.push_back(user);
    // The clanmates' shared battles are fought between the second, third and fourth of them.
    if (companions.size() < 4)
        return;
    const std::vector<int> heroes = {1, 2, 3, 4, 5};
    const std::vector<int> titans = playableTitans(call);
    const std::vector<int> titanTeam(titans.begin(), titans.begin() + std::min<size_t>(3, titans.size()));
    for (const Json& companion : companions)
        armCompanion(call, companion, heroes, titanTeam);
    seedClanRoom(call, companions, playerWrote);
    seedAnnouncements(call, companions, playerWrote);
    seedTraining(call, companions, heroes, titanTeam);
}

void seedVipChannel(Call& call) {
    supportMessage(call, channel(call, "vip"), SUPPORT[0],
                   "Welcome to your personal support chat! Write to us, and we answer within our hours.",
                   call.now - 2 * HOUR);
}

void arrangeChat(Call& call, Profile profile) {
    chatState(call).merge(Json::object({{"settings", Json::object({{"showEvents", true}})},
                                        {"banUntil", 0},
                                        {"lastMessageTime", 0},
                                        {"blackList", Json::array()}}));
    seedServerChannel(call);
    seedVipChannel(call);
    // A player back from an absence wrote nothing of the recent lines.
    if (profile == Profile::Veteran && ownClan(call).hasValue())
        seedClanChannels(call, !call.batch().server.options().returning);
}

} // namespace

void chatMemberLeaves(Call& call, const Json& clan, const std::string& userId) {
    Json room = call.document("chat", clanChannelKey("announcement", clan["id"]));
    std::vector<std::string> ids = room["subscribers"].asStrings();
    if (std::erase(ids, userId) == 0)
        return;
    room.set("subscribers", ids);
    pushToMembers(call, clan, "gmChatSub", Json::object({{"userId", userId}, {"subscribed", false}}));
}

void chatClanJoined(Call& call, const Json& clan) {
    if (channel(call, "clan")["messages"].empty() && isCompanion(call.user(clan["ownerId"].asString())))
        seedClanChannels(call, false);
}

void chatClanDisbands(Call& call, const Json& clan) {
    for (const char* type : {"clan", "announcement", "training"}) {
        const std::string key = clanChannelKey(type, clan["id"]);
        for (const Json& message : call.document("chat", key)["messages"].items())
            if (message["messageType"] == "replay")
                releaseReplays(call, {message["data"]["replayId"].asString()});
        call.drop("chat", key);
    }
}

void registerChat(Registry& registry) {
    registry.profile(arrangeChat);
    registry.afterCall(closeVipAfterHours);
    registry.on("chatGetInfo", chatGetInfo);
    registry.on("chatGetAll", chatGetAll);
    registry.on("chatGetStatus", chatGetStatus);
    registry.on("chatServerSubscribe", [](Call& call) { return serverSubscribe(call, true); });
    registry.on("chatServerUnsubscribe", [](Call& call) { return serverSubscribe(call, false); });
    registry.on("chatSendText", chatSendText);
    registry.on("chatSendTyping", chatSendTyping);
    registry.on("chatSendMark", chatSendMark);
    registry.on("chatSendChallenge", chatSendChallenge);
    registry.on("chatAcceptChallenge", chatAcceptChallenge);
    registry.on("chatSendReplay", chatSendReplay);
    registry.on("chatBan", chatBan);
    registry.on("chatBlackListAdd", [](Call& call) { return changeBlackList(call, true); });
    registry.on("chatBlackListRemove", [](Call& call) { return changeBlackList(call, false); });
    registry.on("chatBlackListDrop", [](Call& call) {
        chatState(call).set("blackList", Json::array());
        return Json();
    });
    registry.on("chatSetSettings", chatSetSettings);
    registry.on("guildMasterChatSubscribe", guildMasterChatSubscribe);
}

} // namespace velmora::sandbox
