#include "base/blanks.h"
#include "base/collections.h"
#include "base/strings.h"
#include "sandbox/chat.h"
#include "sandbox/clan_war.h"
#include "sandbox/clans.h"
#include "sandbox/economy.h"
#include "sandbox/global_clan_war.h"
#include "sandbox/mail.h"
#include "sandbox/raids.h"
#include "sandbox/registry.h"
#include "sandbox/server.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <utility>

namespace velmora::sandbox {

namespace {

/// The sandbox's own characters are numbered from here, out of the way of real users.
constexpr int FIRST_COMPANION_ID = 900000;
/// A character who plays daily has all his day's points this many hours into the day.
constexpr int COMPANIONS_PLAYING_HOURS = 18;
/// A character's titanite of a day is his points of it divided by this.
constexpr int COMPANIONS_POINTS_PER_TITANITE = 12;

struct Companion {
    const char* name;
    int level;
    int role;
    int hoursAway;
};

constexpr Companion COMPANIONS[] = {
    {"Ironward", 60, WARLORD, 0}, {"Moonbrook", 58, OFFICER, 0}, {"Thornmane", 57, OFFICER, 3},
    {"Galecrest", 55, MEMBER, 0}, {"Ashsong", 52, MEMBER, 9},    {"Oakfang", 48, MEMBER, 26},
    {"Duskwing", 44, MEMBER, 1},  {"Emberlark", 39, MEMBER, 75},
};

/// When a character who is away was last in the game: halfway through his hour, so that a client whose clock
/// runs a second off the server's reads the same hours away.
int64_t lastSeen(int64_t now, int hoursAway) {
    return now - hoursAway * HOUR - HOUR / 2;
}

/// The client reads the clans' points as ints: a sum stops at the largest one rather than wrap below zero.
int capped(int64_t points) {
    return static_cast<int>(std::min<int64_t>(points, INT_MAX));
}

void raise(Json holder, std::string_view key, int points) {
    holder.set(key, capped(int64_t{holder[key].asInt()} + points));
}

std::vector<Json> membersOf(Call& call, const Json& clan) {
    return mapped(clan["members"].asStrings(), [&](const std::string& id) { return call.user(id); });
}

/// A clan's week is what its members did: the figure of its profile adds up as the clans' rating does.
int weekActivity(Call& call, const Json& clan) {
    return clansPeriodActivity(call, {clan}, false).front();
}

Json statOf(Call& call, const Json& user) {
    Json stat = Json::object(
        {{"userId", user["id"]}, {"activityForRuneAvailable", !user["clanStat"]["runeCounted"]}});
    for (const char* key : {"todayActivity", "todayDungeonActivity", "raidSum", "todayItemsActivity"})
        stat.set(key, user["clanStat"][key].asInt());
    stat.set("activitySum", periodActivity(call, user, false));
    stat.set("dungeonActivitySum", periodActivity(call, user, true));
    return stat;
}

Json membersStat(Call& call, const std::vector<Json>& members) {
    return mapped(members, [&](const Json& user) { return statOf(call, user); });
}

// A member who plays keeps his points by the day he earned them ("activityDays", "dungeonDays"), so that his
// sums drop the days that the period has left behind, though he is away and his own day does not turn.

const char* daysKey(bool dungeon) {
    return dungeon ? "dungeonDays" : "activityDays";
}

const char* sumKey(bool dungeon) {
    return dungeon ? "dungeonActivitySum" : "activitySum";
}

/// The first of the period's days, by the reader's clock.
int64_t periodStart(Call& call) {
    return call.gameDayStart(call.now) - (call.rule("clan")["topPeriod"].asInt() - 1) * DAY;
}

/// Counts the points for today, and forgets the days that the period has left behind. A sum kept before the
/// days were counts as today's.
void countForToday(Call& call, Json stat, bool dungeon, int points) {
    const std::string today = toText(call.gameDayStart(call.now));
    Json days = stat.objectAt(daysKey(dungeon));
    if (stat.has(sumKey(dungeon))) {
        days.set(today, stat[sumKey(dungeon)].asInt());
        stat.remove(sumKey(dungeon));
    }
    raise(days, today, points);
    const int64_t start = periodStart(call);
    for (const std::string& day : days.keys())
        if (Json(day).asInt64() < start)
            days.remove(day);
}

// Roles and rights.

/// What a member is told whose role was lowered as he clicked.
constexpr const char* ROLE_LOST = "Your role in the clan no longer allows this.";

/// The player's clan, which the player's role allows to be changed so. The right to change the settings is
/// the right to change the title.
Json clanWhereAllowed(Call& call, std::string_view permission) {
    const Json clan = requireClan(call);
    requireRight(call, permission == "permission_edit_settings" ? "permission_edit_title" : permission);
    return clan;
}

int rank(int role) {
    return role == LEADER ? 5 : role;
}

/// Only one of a higher role may dismiss or bar a member. Either role may have changed as the player clicked;
/// the player himself is no one that a window offers.
void requireOutranks(Call& call, const Json& member) {
    require(member["id"] != call.player["id"], "NotPermitted", "that is the player");
    requireOrTell(rank(member["clanRole"].asInt()) < rank(call.player["clanRole"].asInt()), "NotPermitted",
                  ROLE_LOST);
}

// The static data's numbers.

Json clanRule(Call& call) {
    return call.rule("clan");
}

int maxMembers(Call& call, const Json& clan) {
    const Json levels = call.lib()["level"]["clan"];
    return findRecord(levels, "level", std::max(1, clan["level"].asInt()))["maxPlayersCount"].asInt();
}

/// The sandbox refuses what the client would not send: a title of the wrong length, only blanks, or blanks at
/// an end, with which it would pass for another clan's title that the check of taken titles lets by.
std::string checkedTitle(Call& call, std::string_view key = "title") {
    require(call.arg(key).isString(), "InvalidArgument", "the title is no text");
    const std::string title = call.textArg(key);
    const int length = static_cast<int>(decodeUtf8(title).size());
    require(!isAllBlank(title), "InvalidArgument", "the title is blank");
    require(!hasBlankAtAnEnd(title), "InvalidArgument", "the title begins or ends with a blank");
    require(!hasControlCharacter(title), "InvalidArgument", "the title holds a control character");
    require(length >= clanRule(call)["minTitleLength"].asInt() &&
                length <= clanRule(call)["maxTitleLength"].asInt(),
            "InvalidArgument", "the title is too short or too long");
    return title;
}

/// The members' ids that the windows send as a list of texts; anything else, one id on its own included,
/// would be read as no member at all.
std::vector<std::string> idsArg(const Call& call) {
    const Json ids = call.arg("ids");
    require(ids.isArray() && std::ranges::all_of(ids.items(), &Json::isString), "InvalidArgument",
            "the members are named by a list of their ids");
    return ids.asStrings();
}

/// A text that may be left out; a value of another type is no text, though it could be written as one.
std::string checkedText(Call& call, std::string_view key) {
    const Json given = call.args[key];
    require(!given.hasValue() || given.isString(), "InvalidArgument", concat("\"", key, "\" is no text"));
    const std::string text = given.asString();
    require(static_cast<int>(decodeUtf8(text).size()) <= clanRule(call)["maxDescriptionLength"].asInt(),
            "InvalidArgument", concat("\"", key, "\" is too long"));
    require(!hasControlCharacter(text, true), "InvalidArgument",
            concat("\"", key, "\" holds a control character"));
    return text;
}

/// The lowest team level that a clan admits: a level that a player can have.
int checkedMinLevel(Call& call) {
    const int level = call.intArg("minLevel");
    require(level >= 1 && level <= 200, "InvalidArgument", "no such level");
    return level;
}

std::string cutToLength(const std::string& text, int characters) {
    const std::u32string codePoints = decodeUtf8(text);
    if (static_cast<int>(codePoints.size()) <= characters)
        return text;
    return encodeUtf8(codePoints.substr(0, static_cast<size_t>(characters)));
}

/// The parts of a flag that its owner chooses, each with the type of the static data's icons that it is of.
constexpr std::pair<const char*, const char*> FLAG_PARTS[] = {{"flagColor1", "iconColor"},
                                                              {"flagColor2", "iconColor"},
                                                              {"flagShape", "flagShape"},
                                                              {"iconColor", "iconColor"},
                                                              {"iconShape", "iconShape"}};

/// The flag of the arguments, of the ids that the static data offers and nothing else; no cup and no border.
/// A part left out is 0, as the flag's raw form reads it; one of another type is no id, though it reads as 0.
Json checkedIcon(Call& call) {
    const Json raw = call.arg("icon");
    require(raw.isObject(), "InvalidArgument", "the flag is no object");
    Json icon = Json::object();
    for (const auto& [key, type] : FLAG_PARTS) {
        const Json part = raw[key];
        require(part.isAbsent() || (part.isNumber() && part.asNumber() == part.asInt()), "InvalidArgument",
                concat("the flag's ", key, " is no whole number"));
        const int id = part.asInt();
        bool offered = false;
        for (const Json& entry : call.lib()["clan"]["icon"].items())
            offered = offered || (entry["type"] == type && entry["value"].asInt() == id);
        require(offered, "InvalidArgument", concat("no flag has ", key, " ", id));
        icon.set(key, id);
    }
    return icon.set("cup", 0).set("border", nullptr);
}

// The clans of the player's server.

Json findTitled(Call& call, std::string_view title) {
    const std::string wanted = toLower(title);
    for (const Json& clan : clansOfServer(call, {"title"}))
        if (toLower(clan["title"].asString()) == wanted)
            return call.document("clan", clan["id"].asString());
    return {};
}

/// What anybody may see of a clan; with its members for its profile.
Json publicRecord(Call& call, const Json& clan, bool withMembers) {
    Json record = Json::object();
    for (const char* key : {"id", "title", "description", "icon", "serverId", "country", "ownerId",
                            "minLevel", "roleNames", "warriors", "guardsmen", "frameId", "disbanding"})
        record.set(key, clan[key].clone());
    record.set("topActivity", weekActivity(call, clan))
        .set("membersCount", clan["members"].size())
        .set("isInBlackList", contains(clan["blackList"].asStrings(), call.userId()));
    if (withMembers)
        record.set("members",
                   mapped(membersOf(call, clan), [](const Json& user) { return userSummary(user); }));
    return record;
}

void pushInfoUpdate(Call& call, const Json& clan) {
    pushToMembers(call, clan, "clanInfoUpdated",
                  Json::object({{"icon", clan["icon"].clone()},
                                {"title", clan["title"]},
                                {"roleNames", clan["roleNames"].clone()},
                                {"news", clan["news"]}}));
}

/// Each member carries the clan's title and flag in their own document.
void renameMembers(Call& call, const Json& clan) {
    for (Json user : membersOf(call, clan))
        user.set("clanTitle", clan["title"]).set("clanIcon", clan["icon"].clone());
}

void log(Json clan, Call& call, std::string_view type, const Json& userId) {
    Json entries = clan.arrayAt("log");
    entries.push(Json::object({{"time", call.now}, {"type", type}, {"userId", userId}}));
    constexpr size_t KEPT = 50;
    while (entries.size() > KEPT)
        entries.remove(0);
}

/// Whether the wait of a cooldown entry has come to its end.
bool waitIsOver(const Call& call, const Json& entry, const Json& description) {
    const int64_t waited = call.now - entry["lastRefill"].asInt64();
    // A cooldown's maximum is the same at every VIP level.
    return entry["amount"].asInt64() + waited / description["refillSeconds"].asInt64() >=
           atLevel(description["maxValue"], 0).asInt();
}

/// The wait before a user may join again starts. One that runs still, as after leaving a clan founded during
/// it, goes on as it was: the client counts it so.
void emptyCooldown(Call& call, Json user) {
    const Json description = findRecord(call.lib()["refillable"], "ident", "clanReenter_cooldown");
    Json entries = user.arrayAt("refillable");
    Json entry = findRecord(entries, "id", description["id"]);
    if (!entry) {
        entry = Json::object({{"id", description["id"]}, {"boughtToday", 0}});
        entries.push(entry);
    } else if (!waitIsOver(call, entry, description)) {
        return;
    }
    entry.set("amount", 0).set("lastRefill", call.now);
}

// The day's hand-ins and whether its rune upgrade has counted are the player's own, not his membership's:
// they outlast his leaving, so that another clan joined the same day does not count them again.
constexpr std::array DAYS_CAPS = {"todayItemsActivity", "runeCounted"};

Json daysCaps(const Json& user) {
    Json caps = Json::object();
    for (const char* key : DAYS_CAPS)
        if (user["clanStat"].has(key))
            caps.set(key, user["clanStat"][key].clone());
    return caps;
}

void leaveClan(Json user) {
    for (const char* key : {"clanId", "clanRole", "clanTitle", "clanIcon"})
        user.remove(key);
    user.set("clanStat", daysCaps(user));
}

/// A member as the clan's own members see him.
Json memberRecord(const Json& user) {
    return userSummary(user).set("battleIsAllowed", true);
}

// Handlers.

Json clanGetInfo(Call& call) {
    clanWarTurnSeasons(call);
    if (!call.args["clanId"].hasValue())
        return ownClan(call) ? clanInfo(call, ownClan(call)) : Json();
    const Json clan = call.document("clan", call.textArg("clanId"));
    require(!clan.empty(), "NotFound", "there is no such clan");
    if (clan["id"] == call.player["clanId"])
        return clanInfo(call, clan);
    return Json::object({{"clan", publicRecord(call, clan, true)},
                         {"membersStat", membersStat(call, membersOf(call, clan))}});
}

// The player may have left the clan while this was on its way.
Json clanGetActivityStat(Call& call) {
    const Json clan = ownClan(call);
    if (!clan)
        return {};
    return Json::object({{"clanActivity", clan["activityPoints"]},
                         {"dungeonActivity", clan["dungeonPoints"]},
                         {"stat", statOf(call, call.player)}});
}

// A poll may cross the player's leaving: it then finds no one.
Json clanGetOnline(Call& call) {
    const Json clan = ownClan(call);
    if (!clan)
        return Json::array();
    return mapped(membersOf(call, clan), [&](const Json& user) {
        const bool companion = isCompanion(user);
        // Another player is online while his game holds its push socket open.
        const bool online = companion
                                ? !user["hoursAway"]
                                : user["id"] == call.player["id"] ||
                                      call.batch().server.pushes().connected(user["accountId"].asString());
        const int64_t seen =
            companion ? lastSeen(call.now, user["hoursAway"].asInt()) : user["lastLoginTime"].asInt64();
        return Json::object({{"userId", user["id"]}, {"online", online}, {"lastTimeOnline", seen}});
    });
}

/// What a list of clans shows of those that it found by a few of their figures: each one read whole.
Json listed(Call& call, const std::vector<std::pair<int, Json>>& found) {
    return mapped(found, [&](const auto& entry) {
        return publicRecord(call, call.document("clan", entry.second["id"].asString()), false);
    });
}

/// The recommended ones have room and admit the player; the active ones are those with the most activity.
Json clanFind(Call& call) {
    std::vector<Json> candidates;
    for (const Json& clan : clansOfServer(call, {"minLevel", "members", "level", "blackList"})) {
        const bool fits = clan["minLevel"].asInt() <= teamLevel(call) &&
                          static_cast<int>(clan["members"].size()) < maxMembers(call, clan) &&
                          !contains(clan["blackList"].asStrings(), call.userId());
        if (clan["id"] != call.player["clanId"] && (call.optionalFlagArg("active") || fits))
            candidates.push_back(clan);
    }
    const std::vector<int> activity = clansPeriodActivity(call, candidates, false);
    std::vector<std::pair<int, Json>> found;
    for (size_t index = 0; index < candidates.size(); ++index)
        found.emplace_back(activity[index], candidates[index]);
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    found.resize(std::min<size_t>(found.size(), clanRule(call)["searchLimit"].asInt()));
    return listed(call, found);
}

// The text is plain text: it is compared, never read as a pattern, without the blanks around it, which a
// paste brings along. No title is longer than the rule allows, so a longer text is cut to that. A short text
// matches much of a crowded server, so the answer holds the rule's count of clans, as the recommended list
// does: the clan of that very title first, then those whose titles begin with the text, then the rest.
Json clanFindByTitle(Call& call) {
    const std::string wanted =
        toLower(cutToLength(trim(call.textArg("title")), clanRule(call)["maxTitleLength"].asInt()));
    std::vector<std::pair<int, Json>> found;
    for (const Json& clan : clansOfServer(call, {"title"})) {
        const std::string title = toLower(clan["title"].asString());
        const size_t at = title.find(wanted);
        if (!wanted.empty() && at != std::string::npos)
            found.emplace_back(title == wanted ? 0 : at == 0 ? 1 : 2, clan);
    }
    std::ranges::stable_sort(found, {}, &std::pair<int, Json>::first);
    found.resize(std::min<size_t>(found.size(), clanRule(call)["searchLimit"].asInt()));
    return listed(call, found);
}

Json clanIsTitleUnique(Call& call) {
    return !findTitled(call, call.textArg("title")).hasValue();
}

Json clanCreate(Call& call) {
    require(!ownClan(call), "AlreadyInClan", "the player is in a clan");
    requireMechanic(call, "clan");
    const std::string title = checkedTitle(call);
    require(!findTitled(call, title), "Already", "the title is taken");
    charge(call, findRecord(call.lib()["level"]["clan"], "level", 1)["levelUpCost"]);

    const int id = call.nextId("clan");
    Json clan = call.document("clan", toText(id));
    clan.merge(Json::object({{"id", id},
                             {"title", title},
                             {"description", checkedText(call, "description")},
                             {"news", checkedText(call, "news")},
                             {"icon", checkedIcon(call)},
                             {"minLevel", checkedMinLevel(call)},
                             {"serverId", call.player["serverId"]},
                             {"ownerId", call.player["id"]},
                             {"level", 1},
                             {"country", 0},
                             {"league", 0},
                             {"giftsCount", 0},
                             {"activityPoints", 0},
                             {"dungeonPoints", 0},
                             {"blackList", Json::array()},
                             {"roleNames", Json::object()}}));
    enrol(clan, call.player, LEADER, call.now);
    log(clan, call, "create", call.player["id"]);
    return clanInfo(call, clan);
}

/// A full clan answers with nothing; the client says so.
Json clanJoin(Call& call) {
    require(!ownClan(call), "AlreadyInClan", "the player is in a clan");
    requireMechanic(call, "clan");
    Json clan = call.document("clan", call.textArg("clanId"));
    require(!clan.empty() && clan["serverId"] == call.player["serverId"], "NotFound",
            "there is no such clan");
    require(Refillable(call, "clanReenter_cooldown").value() >= 1, "Cooldown",
            "the player left a clan lately");
    requireTeamLevel(call, clan["minLevel"].asInt(), "the clan");
    require(!contains(clan["blackList"].asStrings(), call.userId()), "NotPermitted", "the player is barred");
    if (static_cast<int>(clan["members"].size()) >= maxMembers(call, clan))
        return {};
    // The clan's characters have played up to now before the newcomer comes, as they have before its members'
    // calls.
    playCompanionsDay(call, clan, call.now);
    // The others learn of the newcomer as a member, with the role and clan that a fresh login shows them.
    const std::vector<std::string> others = clan["members"].asStrings();
    enrol(clan, call.player, MEMBER, call.now);
    const Json joined = Json::object({{"user", memberRecord(call.player)}});
    for (const std::string& id : others)
        call.pushTo(id, "clanNewMember", joined);
    log(clan, call, "join", call.player["id"]);
    chatClanJoined(call, clan);
    clanWarCharactersJoinIn(call, clan);
    return clanInfo(call, clan);
}

Json clanUpdate(Call& call) {
    Json clan = clanWhereAllowed(call, "permission_edit_settings");
    bool changed = false;
    const auto update = [&](const char* key, Json value) {
        changed = changed || clan[key] != value;
        clan.set(key, std::move(value));
    };
    if (call.args["description"].hasValue())
        update("description", checkedText(call, "description"));
    if (call.args["news"].hasValue())
        update("news", checkedText(call, "news"));
    if (call.args["country"].hasValue())
        update("country", call.intArg("country"));
    if (call.args["minLevel"].hasValue())
        update("minLevel", checkedMinLevel(call));
    // The settings window saves what it shows, changed or not: the members hear only of a change.
    if (changed)
        pushInfoUpdate(call, clan);
    return {};
}

Json clanUpdateIcon(Call& call) {
    Json clan = clanWhereAllowed(call, "permission_edit_banner");
    Json icon = checkedIcon(call);
    // The client never sends the flag that the clan flies, which would cost the price for nothing.
    require(std::ranges::any_of(FLAG_PARTS,
                                [&](const auto& part) {
                                    return icon[part.first].asInt() != clan["icon"][part.first].asInt();
                                }),
            "InvalidArgument", "the clan flies that flag already");
    charge(call, clanRule(call)["changeIconCost"]);
    icon.set("border", clan["icon"]["border"].clone()).set("cup", clan["icon"]["cup"].asInt());
    setClanIcon(call, clan, icon);
    return {};
}

Json clanUpdateTitle(Call& call) {
    Json clan = clanWhereAllowed(call, "permission_edit_title");
    const std::string title = checkedTitle(call);
    // The client never sends the title that the clan has; a second click, say, would pay for it again.
    require(title != clan["title"].asString(), "InvalidArgument", "the clan has that title already");
    const Json holder = findTitled(call, title);
    require(!holder || holder["id"] == clan["id"], "Already", "the title is taken");
    charge(call, clanRule(call)["changeTitleCost"]);
    clan.set("title", title);
    renameMembers(call, clan);
    pushInfoUpdate(call, clan);
    return {};
}

Json clanUpdateRoleNames(Call& call) {
    Json clan = clanWhereAllowed(call, "permission_edit_settings");
    Json names = clan.objectAt("roleNames");
    bool renames = false;
    for (const char* key : {"owner", "officer", "member", "warlord"})
        if (const Json given = call.args["roleNames"][key]; given.hasValue()) {
            require(given.isString(), "InvalidArgument", "a role name is a text");
            const std::string name = given.asString();
            require(!trim(name).empty(), "InvalidArgument", "a role name is blank");
            require(!hasControlCharacter(name), "InvalidArgument", "a role name holds a control character");
            require(static_cast<int>(decodeUtf8(name).size()) <= clanRule(call)["maxTitleLength"].asInt(),
                    "InvalidArgument", "the role name is too long");
            renames = renames || names[key] != given;
            names.set(key, name);
        }
    // The client sends only a name that differs from its role's; no name, or only those the roles have,
    // would pay the price for nothing.
    require(renames, "InvalidArgument", "the roles have those names already");
    charge(call, clanRule(call)["changeRoleNamesCost"]);
    pushInfoUpdate(call, clan);
    return {};
}

/// A soft refusal when a user named has left the clan a moment before, as his leaving may cross a clanmate's
/// click, even if he has joined another clan since. Absent otherwise, also for one who never was a member,
/// who is refused as any stranger.
Json leftAlready(Call& call, const Json& clan, const std::vector<std::string>& userIds) {
    for (const std::string& id : userIds) {
        const Json user = call.document("user", id);
        if (!user.empty() && leftFrom(clan, id))
            return softError("NotFound",
                             concat(user["name"].asString(), " is no longer a member of the clan."));
    }
    return {};
}

/// Json of a member of the player's own clan, other than the player.
Json otherMember(Call& call, const Json& clan, const std::string& userId) {
    require(userId != call.userId(), "InvalidArgument", "that is the player");
    require(contains(clan["members"].asStrings(), userId), "NotFound", "no such member");
    return call.document("user", userId);
}

void giveRole(Call& call, Json clan, Json member, int role) {
    member.set("clanRole", role);
    log(clan, call, "role", member["id"]);
    pushToMembers(call, clan, "clanRoleChanged", Json::object({{"userId", member["id"]}, {"newRole", role}}));
}

/// The leader's role is handed over: the clan has one leader, and the former one stays on as an officer.
Json clanChangeRole(Call& call) {
    Json clan = clanWhereAllowed(call, "permission_edit_admin_rank");
    if (Json refusal = leftAlready(call, clan, {call.textArg("id")}); refusal.hasValue())
        return refusal;
    Json member = otherMember(call, clan, call.textArg("id"));
    const int role = call.intArg("newRole");
    require(role == MEMBER || role == OFFICER || role == WARLORD || role == LEADER, "InvalidArgument",
            "no such role to give");
    require(role != LEADER || call.player["clanRole"].asInt() == LEADER, "NotPermitted",
            "only the leader hands over the lead");
    // Whatever roles the static data lets give roles, none gives one as high as its own, but the lead.
    requireOutranks(call, member);
    if (role != LEADER && rank(role) >= rank(call.player["clanRole"].asInt()))
        return softError("NotPermitted", ROLE_LOST);
    // The window offers the member's own role too: given again, it is neither logged nor told.
    if (member["clanRole"].asInt() == role)
        return {};
    giveRole(call, clan, member, role);
    if (role == LEADER) {
        clan.set("ownerId", member["id"]);
        giveRole(call, clan, call.player, OFFICER);
    }
    return {};
}

/// Without an id the player leaves; a leader hands over the lead or disbands the clan first.
Json clanDismissMember(Call& call) {
    Json clan = requireClan(call);
    if (!call.args["id"].hasValue()) {
        require(call.player["clanRole"].asInt() != LEADER, "NotPermitted", "a leader disbands the clan");
        dismissFromClan(call, clan, call.userId(), call.userId());
        return {};
    }
    clan = clanWhereAllowed(call, "permission_dismiss_member");
    const std::string userId = call.textArg("id");
    if (Json refusal = leftAlready(call, clan, {userId}); refusal.hasValue())
        return refusal;
    requireOutranks(call, otherMember(call, clan, userId));
    dismissFromClan(call, clan, userId, call.userId());
    return {};
}

Json clanDisband(Call& call) {
    disbandClan(call, clanWhereAllowed(call, "permission_disband"), call.userId());
    return {};
}

/// A member may be barred only by one who may dismiss him, and only a user who exists is barred. Only a
/// change is told to the members.
Json changeBlackList(Call& call, bool add) {
    Json clan = clanWhereAllowed(call, "permission_dismiss_member");
    const std::vector<std::string> ids = idsArg(call);
    if (add)
        for (const std::string& id : ids) {
            require(!call.document("user", id).empty(), "NotFound", concat("there is no user ", id));
            if (contains(clan["members"].asStrings(), id))
                requireOutranks(call, call.user(id));
        }
    Json list = clan.arrayAt("blackList");
    for (const std::string& id : ids) {
        std::vector<std::string> listed = list.asStrings();
        const auto at = std::find(listed.begin(), listed.end(), id);
        if (add == (at != listed.end()) || id == call.userId())
            continue;
        if (add)
            list.push(id);
        else
            list.remove(static_cast<int64_t>(at - listed.begin()));
        pushToMembers(call, clan, "blacklistChange", Json::object({{add ? "add" : "remove", id}}));
    }
    return {};
}

Json clanWeeklyStat(Call& call) {
    return mapped(membersOf(call, requireClan(call)), [&](const Json& user) {
        return Json::object({{"userId", user["id"]},
                             {"activity", periodActivity(call, user, false)},
                             {"dungeonActivity", periodActivity(call, user, true)}});
    });
}

Json clanGetLog(Call& call) {
    return requireClan(call)["log"].clone();
}

/// Each gift is a letter from the giver with the rule's reward; a member gets one gift at a time.
Json clanSendGifts(Call& call) {
    Json clan = clanWhereAllowed(call, "permission_disband");
    const std::vector<std::string> ids = idsArg(call);
    if (Json refusal = leftAlready(call, clan, ids); refusal.hasValue())
        return refusal;
    require(!ids.empty() && static_cast<int>(ids.size()) <= clan["giftsCount"].asInt(), "NotEnough",
            "not so many gifts");
    std::vector<std::string> sorted = ids;
    std::ranges::sort(sorted);
    require(std::ranges::adjacent_find(sorted) == sorted.end(), "InvalidArgument", "a member is named twice");
    for (const std::string& id : ids) {
        require(contains(clan["members"].asStrings(), id), "NotFound", "no such member");
        sendLetter(call, call.user(id), "clanGift", Json::object(), clanRule(call)["clanGift"]["reward"]);
    }
    clan.set("giftsCount", clan["giftsCount"].asInt() - static_cast<int>(ids.size()));
    pushToMembers(call, clan, "clanActivityReward", Json::object({{"gifts", clan["giftsCount"]}}));
    return {};
}

/// Rune stones give a tenth of their enchanting value, and each point costs the rule's gold.
Json clanItemsForActivity(Call& call) {
    // A member dismissed, or whose clan was disbanded, as he handed them in keeps his stones and is told so.
    if (!ownClan(call))
        return softError("NotAvailable", "You are no longer in a clan, so nothing was handed in.");
    const Json items = call.arg("items");
    require(!items["gold"] && items.keys() == std::vector<std::string>{"consumable"}, "InvalidArgument",
            "only runestones count");
    // The window hands in one stone at least, by its id.
    require(items["consumable"].isObject() && items["consumable"].size() > 0, "InvalidArgument",
            "no runestones are named");
    // Charged first, so that the points count only stones that the player has.
    charge(call, items);
    int64_t points = 0;
    for (const JsonMember& entry : items["consumable"].members()) {
        const Json item = describeItem(call, "consumable", Json(entry.key).asInt());
        require(item["rewardType"] == "enchantValue" && entry.value.asInt() > 0, "InvalidArgument",
                "only runestones count");
        points += int64_t{item["enchantValue"].asInt() / 10} * entry.value.asInt();
    }
    Json stat = call.player.objectAt("clanStat");
    require(stat["todayItemsActivity"].asInt() + points <= clanRule(call)["itemsActivityDailyCap"].asInt(),
            "LimitReached", "the day's cap is reached");
    const int counted = static_cast<int>(points);
    charge(call, Json::object({{"gold", counted * clanRule(call)["itemsActivityGoldPerPoint"].asInt()}}));
    raise(stat, "todayItemsActivity", counted);
    addClanActivity(call, counted, 0);
    return counted;
}

Json skipCooldown(Call& call) {
    Refillable cooldown(call, "clanReenter_cooldown");
    // The client's clock runs behind the server's: for a moment after the end, it still offers the purchase.
    if (cooldown.value() >= cooldown.maxValue())
        return softError("NotAvailable", "Your wait to join a clan is over already. Nothing was bought.");
    if (!cooldown.canBuy())
        return limitReached();
    cooldown.buy();
    return {};
}

/// One of the sandbox's own characters, as a user of the player's server.
Json companionUser(Call& call, const Companion& companion) {
    const std::string id = toText(FIRST_COMPANION_ID + call.nextId("companion"));
    Json user = call.document("user", id);
    user.merge(Json::object({{"id", id},
                             {"name", companion.name},
                             {"level", companion.level},
                             {"serverId", call.player["serverId"]},
                             {"avatarId", 1 + companion.level % 8},
                             {"hoursAway", companion.hoursAway},
                             {"lastLoginTime", lastSeen(call.now, companion.hoursAway)}}));
    return user;
}

/// The points that a character who plays daily earns in a day; one away for a day or more earns none.
int companionsDayPoints(const Json& user) {
    return user["hoursAway"].asInt() < 24 ? user["level"].asInt() * 6 : 0;
}

/// A character earns his day's points by the hour over the day's first hours, as long as he is in the game:
/// what he has of them at `time`.
int companionsPointsAt(Call& call, const Json& user, int64_t time) {
    const int64_t played = time - user["hoursAway"].asInt() * HOUR - call.gameDayStart(time);
    const int64_t hours = std::clamp<int64_t>(played / HOUR, 0, COMPANIONS_PLAYING_HOURS);
    return static_cast<int>(companionsDayPoints(user) * hours / COMPANIONS_PLAYING_HOURS);
}

/// The clan's characters play their day up to `time` (see `playCompanionsDay`), passing out no gifts: what
/// the clan had of that day before they did, in which points kept of an earlier day pass no threshold.
int bringCompanionsTo(Call& call, Json clan, int64_t time) {
    int before = clan["activityPoints"].asInt();
    const int64_t day = call.gameDayStart(time);
    for (Json user : membersOf(call, clan)) {
        if (!isCompanion(user))
            continue;
        Json stat = user.objectAt("clanStat");
        // A member whose day has turned already has played them into a later day, which stays.
        if (stat["day"].asInt64() > day)
            continue;
        const int kept = stat["todayActivity"].asInt();
        const int keptDungeon = stat["todayDungeonActivity"].asInt();
        // Within a day the points only rise, whatever the clock does; a figure of no day is an earlier day's.
        const bool sameDay = stat["day"].asInt64() == day;
        const int earned = companionsPointsAt(call, user, time);
        const int points = sameDay ? std::max(kept, earned) : earned;
        const int titanite = points / COMPANIONS_POINTS_PER_TITANITE;
        const int dungeon = sameDay ? std::max(keptDungeon, titanite) : titanite;
        if (!sameDay)
            before -= kept;
        stat.set("day", day).set("todayActivity", points).set("todayDungeonActivity", dungeon);
        raise(clan, "activityPoints", points - kept);
        raise(clan, "dungeonPoints", dungeon - keptDungeon);
    }
    return before;
}

/// A character's sums are of the period's earlier days; today's points come as he plays the day
/// (`playCompanionsDay`).
void addCompanion(Call& call, Json clan, const Companion& companion) {
    Json user = companionUser(call, companion);
    const std::string id = user["id"].asString();
    enrol(clan, user, companion.role);
    user.set("clanStat", Json::object({{"activitySum", companion.level * 90},
                                       {"dungeonActivitySum", companion.level * 7}}));
    if (companion.level >= 55)
        clan.arrayAt("warriors").push(id);
}

/// The veteran leads a clan of the sandbox's own characters. A second veteran on the server leads another.
void foundVeteranClan(Call& call) {
    const std::string title = freeTitle(call, "Lantern Watch");
    Json clan = newClan(call, Json::parse(R"({
        "description": "We keep the roads lit. Play daily, and be kind.",
        "news": "The dungeon is open: bring your titans!", "minLevel": 15, "giftsCount": 2,
        "icon": {"flagColor1": 2, "flagColor2": 4, "flagShape": 3, "iconColor": 0, "iconShape": 5}})"));
    clan.set("title", title).set("ownerId", call.player["id"]);
    clan.set("warriors", Json::array({call.player["id"]}));
    enrol(clan, call.player, LEADER);
    for (const Companion& companion : COMPANIONS)
        addCompanion(call, clan, companion);
    // A former member that the clan has barred, so that the settings have a bar for the leader to lift.
    clan.arrayAt("blackList").push(companionUser(call, {"Slyfen", 33, MEMBER, 120})["id"]);
    // What the companions did before the veteran came has given its gifts.
    bringCompanionsTo(call, clan, call.now);
    addClanActivity(call, 240, 30);
}

struct SampleClan {
    const char* title;
    const char* description;
    int minLevel;
    int companions;
    /// Flag colours, pattern, symbol colour and symbol.
    int icon[5];
};

// One of each kind of door: open, for the middling, for the strong, for the strongest, full, and barred to
// newcomers.
constexpr SampleClan SAMPLE_CLANS[] = {
    {"Open Hearth",
     "Everyone is welcome by our fire. We help new heroes find their feet.",
     1,
     5,
     {1, 6, 2, 7, 11}},
    {"Silver Pines",
     "Steady players from the northern woods. Daily activity, no drama.",
     15,
     4,
     {5, 0, 7, 3, 20}},
    {"Stormcallers", "We climb the dungeon every evening. Titans ready!", 30, 6, {3, 7, 11, 6, 33}},
    {"Ember Crown", "The crown burns for the best. Top of the war ladder.", 45, 7, {7, 3, 14, 1, 42}},
    {"Full Moon Lodge", "Our lodge is full, but ask again when the moon turns.", 1, 9, {0, 4, 5, 2, 27}},
    {"Iron Oath", "Sworn to one another. Newcomers must prove themselves first.", 1, 3, {6, 1, 9, 5, 8}},
};

/// One name for each character of the sample clans, so that no two on a server share one; none is a name of
/// the war's enemies either, whom the same lists show beside the clan's own.
constexpr const char* COMPANION_NAMES[] = {
    "Brightwater", "Fenwick", "Corabel", "Hollin",  "Marisol",  "Pellam",  "Tamsin",   "Wexley",  "Juniper",
    "Rookwood",    "Saffra",  "Dorran",  "Elowen",  "Feldric",  "Bramble", "Ysolde",   "Gwendel", "Linnea",
    "Oswin",       "Perrin",  "Larkin",  "Caldor",  "Rosalind", "Thistle", "Corrin",   "Maren",   "Nettle",
    "Albrecht",    "Sorrel",  "Wilder",  "Aveline", "Torben",   "Ondine",  "Merriwen",
};

/// The clans of the player's server that others run, made with the first user of the server.
void foundSampleClans(Call& call) {
    Json marker = call.document("sampleClans", call.player["serverId"].asString());
    if (marker["founded"])
        return;
    marker.set("founded", true);
    int name = 0;
    for (const SampleClan& sample : SAMPLE_CLANS) {
        Json clan = newClan(call, Json::object({{"title", sample.title},
                                                {"description", sample.description},
                                                {"news", ""},
                                                {"minLevel", sample.minLevel}}));
        clan.set("icon", sampleFlag(sample.icon));
        for (int n = 0; n < sample.companions; ++n) {
            const int role = n == 0 ? LEADER : n == 1 ? OFFICER : MEMBER;
            addCompanion(call, clan,
                         {COMPANION_NAMES[name++ % std::size(COMPANION_NAMES)],
                          sample.minLevel + 10 + 3 * (sample.companions - n), role, n * 5});
        }
        bringCompanionsTo(call, clan, call.now);
        clan.set("ownerId", clan["members"][0]);
    }
}

void arrangeClans(Call& call, Profile profile) {
    foundSampleClans(call);
    if (profile == Profile::Veteran)
        foundVeteranClan(call);
    else
        clanTitled(call, "Iron Oath").arrayAt("blackList").push(call.player["id"]);
}

/// The day's prize of one table of thresholds: the rewards of all that the clan's points reached, in one
/// letter.
void sendDaysPrize(Call& call, std::string_view letterType, const Json& thresholds, int points) {
    Json prize = Json::object();
    for (const Json& threshold : thresholds.items())
        if (points >= threshold["activityPoints"].asInt())
            prize = sum(prize, threshold["reward"]);
    if (!prize.empty())
        sendGameLetter(call, call.player, letterType, Json::object({{"points", points}}), prize);
}

/// What a clanmate whose day has turned since the player's ended day began puts back in its figures: the
/// share of his own ended day that he kept at his turn (none if he joined since) in place of what he has
/// earned since. A clanmate whose day began within half a day of the player's is still on that day; one who
/// has moved his zone since his turn began his day some hours off the one he kept.
std::pair<int, int> clanmatesEndedShare(Call& call, const Json& user, int64_t ended) {
    const int64_t current = user["dayEnd"].asInt64() - DAY;
    if (user["id"] == call.player["id"] || current - ended <= DAY / 2)
        return {0, 0};
    const Json stat = user["clanStat"];
    const bool ofTheDayBefore = std::abs(stat["endedDay"]["day"].asInt64() + DAY - current) < DAY / 2;
    const Json kept = ofTheDayBefore ? stat["endedDay"] : Json::object();
    return {kept["activity"].asInt() - stat["todayActivity"].asInt(),
            kept["dungeon"].asInt() - stat["todayDungeonActivity"].asInt()};
}

/// The clan's points as the day that the player has ended closed: the first member whose day turns takes his
/// share away, so the clan keeps what it had then for the members whose days turn after his. A member whose
/// midnight came before the player's may have begun the next day, and the characters with him: theirs is then
/// the day that ended as they played it to its end, his the share that he had of it.
Json endedDaysPoints(Call& call, Json clan) {
    const int64_t ended = call.gameDayStart(call.now) - DAY;
    Json points = clan.objectAt("endedDay");
    if (points["day"].asInt64() == ended)
        return points;
    int activity = clan["activityPoints"].asInt();
    int dungeon = clan["dungeonPoints"].asInt();
    for (const Json& user : membersOf(call, clan)) {
        const Json stat = user["clanStat"];
        if (!isCompanion(user)) {
            const auto [share, dungeonShare] = clanmatesEndedShare(call, user, ended);
            activity += share;
            dungeon += dungeonShare;
        } else if (stat["day"].asInt64() > ended) {
            const int whole = companionsPointsAt(call, user, ended + DAY - 1);
            activity += whole - stat["todayActivity"].asInt();
            dungeon += whole / COMPANIONS_POINTS_PER_TITANITE - stat["todayDungeonActivity"].asInt();
        }
    }
    points.set("day", ended).set("activity", activity).set("dungeon", dungeon);
    return points;
}

/// Takes the player's points of his day out of the clan's figures, and begins his count of a new one.
void closeOwnDay(Json clan, Json stat) {
    raise(clan, "activityPoints", -stat["todayActivity"].asInt());
    raise(clan, "dungeonPoints", -stat["todayDungeonActivity"].asInt());
    stat.set("todayActivity", 0).set("todayDungeonActivity", 0).remove("pointsDayStart");
}

/// Whether the player's points were earned in the day that has ended: one back after days away kept those of
/// the day he left, but a hop across the date line, late on his date, ends two dates at once, and the later
/// of them by his new zone ran through nearly the hours of his own. Points kept from before their day was
/// noted count as the day he left.
bool earnedInTheEndedDay(Call& call, const Json& stat) {
    const int64_t ended = call.gameDayStart(call.now) - DAY;
    return call.daysEnded <= 1 ||
           (stat.has("pointsDayStart") && std::abs(stat["pointsDayStart"].asInt64() - ended) < DAY / 2);
}

// The day that ends pays each member the prizes that the clan's points reached: the companions finish that
// day first, and the player's share of the clan's figures turns over; the companions begin the new day before
// the call (`playOwnCompanionsDay`). The day's caps start again, in a clan or out of one.
void startNewDay(Call& call) {
    if (call.player.has("clanStat"))
        for (const char* key : DAYS_CAPS)
            call.player.objectAt("clanStat").remove(key);
    Json clan = ownClan(call);
    if (!clan)
        return;
    Json stat = call.player.objectAt("clanStat");
    if (!earnedInTheEndedDay(call, stat))
        closeOwnDay(clan, stat);
    playCompanionsDay(call, clan, call.gameDayStart(call.now) - 1);
    const Json tables = call.lib()["clan"];
    const Json points = endedDaysPoints(call, clan);
    sendDaysPrize(call, "clanActivity", tables["activityReward"], points["activity"].asInt());
    sendDaysPrize(call, "clanDungeonActivity", tables["dungeonActivityReward"], points["dungeon"].asInt());
    stat.set("endedDay", Json::object({{"day", call.gameDayStart(call.now) - DAY},
                                       {"activity", stat["todayActivity"].asInt()},
                                       {"dungeon", stat["todayDungeonActivity"].asInt()}}));
    closeOwnDay(clan, stat);
}

// Whatever a member asks, the clan's characters have first played their day up to now: the thresholds that
// they pass give their gifts as the day goes on, and the members whose games are open are told of them.
void playOwnCompanionsDay(Call& call) {
    if (const Json clan = ownClan(call))
        playCompanionsDay(call, clan, call.now);
}

void countRuneUpgrade(Call& call) {
    if (!call.name.starts_with("heroEnchantRune") || !ownClan(call) || call.player["clanStat"]["runeCounted"])
        return;
    call.player.objectAt("clanStat").set("runeCounted", true);
    addClanActivity(call, call.rule("clan")["activityForRuneUpgrade"].asInt(), 0);
}

/// Each threshold that the day's points pass gives the clan its gifts, once a day: points that drop as a
/// member leaves and are then won back pass none of them again. Members' days turn at their own midnights,
/// and a member who moves his zone west begins a later day at once, so the clan's day of gifts is the first
/// that any of them began a whole day after the last; until then it keeps that day's highest points.
void countGifts(Call& call, Json clan, int before, int64_t today) {
    Json paid = clan.objectAt("giftsPaid");
    if (paid["day"].asInt64() + DAY <= today)
        paid.set("day", today).set("points", 0);
    const int from = std::max(before, paid["points"].asInt());
    const int reached = clan["activityPoints"].asInt();
    paid.set("points", std::max(from, reached));
    int gifts = 0;
    for (const Json& threshold : call.lib()["clan"]["activityReward"].items()) {
        const int points = threshold["activityPoints"].asInt();
        if (from < points && reached >= points)
            gifts += threshold["clanGifts"].asInt();
    }
    if (gifts == 0)
        return;
    raise(clan, "giftsCount", gifts);
    pushToMembers(call, clan, "clanActivityReward", Json::object({{"gifts", clan["giftsCount"]}}));
}

} // namespace

std::vector<Json> clansOfServer(Call& call, std::vector<std::string> keys) {
    keys.insert(keys.end(), {"id", "serverId"});
    std::vector<Json> clans;
    for (const Json& clan : call.parts("clan", call.ids("clan"), keys))
        if (clan["serverId"] == call.player["serverId"])
            clans.push_back(clan);
    return clans;
}

bool leftFrom(const Json& clan, const std::string& userId) {
    return !contains(clan["members"].asStrings(), userId) &&
           std::ranges::any_of(clan["log"].items(), [&](const Json& entry) {
               return (entry["type"] == "leave" || entry["type"] == "dismiss") &&
                      entry["userId"].asString() == userId;
           });
}

void playCompanionsDay(Call& call, Json clan, int64_t time) {
    const int before = bringCompanionsTo(call, clan, time);
    countGifts(call, clan, before, call.gameDayStart(time));
}

Json sampleFlag(const int (&parts)[5]) {
    static_assert(std::size(FLAG_PARTS) == 5);
    Json icon = Json::object();
    for (size_t n = 0; n < std::size(FLAG_PARTS); ++n)
        icon.set(FLAG_PARTS[n].first, parts[n]);
    return icon;
}

void setClanIcon(Call& call, Json clan, const Json& icon) {
    clan.set("icon", icon);
    renameMembers(call, clan);
    pushInfoUpdate(call, clan);
}

std::string freeTitle(Call& call, const std::string& title) {
    std::string free = title;
    for (int number = 2; findTitled(call, free).hasValue(); ++number)
        free = concat(title, " ", number);
    return free;
}

Json newClan(Call& call, const Json& fields) {
    const int id = call.nextId("clan");
    Json clan = call.document("clan", toText(id));
    clan.merge(Json::parse(R"({"country": 0, "league": 1, "giftsCount": 0, "level": 1,
                               "activityPoints": 0, "dungeonPoints": 0, "blackList": [], "guardsmen": [],
                               "warriors": [], "roleNames": {}})"));
    clan.merge(fields.clone());
    clan.set("id", id).set("serverId", call.player["serverId"]);
    return clan;
}

Json ownClan(Call& call) {
    return call.player["clanId"] ? call.document("clan", call.player["clanId"].asString()) : Json();
}

// A clan is left, disbanded or its member's role lowered by others, at any moment: a call of one who is in no
// clan now, or whose role lacks the right now, may have been sent a moment before, and is told so softly. The
// lead is given up by no one but its holder, so a right that the lead alone has, or that no role has, was
// never the caller's to lose, and no window offered it.

Json requireClan(Call& call) {
    const Json clan = ownClan(call);
    requireOrTell(clan.hasValue(), "NotAvailable", "You are no longer in a clan.");
    return clan;
}

void requireRight(const Call& call, std::string_view permission) {
    if (roleAllows(call, call.player, permission))
        return;
    require(std::ranges::any_of(call.lib()["clan"]["role"].items(),
                                [&](const Json& role) {
                                    return role["code"].asInt() != LEADER && role[permission].asBool();
                                }),
            "NotPermitted", concat("no role below the lead has ", permission));
    requireOrTell(false, "NotPermitted", ROLE_LOST);
}

int64_t dayStart(int64_t time) {
    return time - time % DAY;
}

int64_t todayWarStart(Call& call, std::string_view ruleName) {
    return dayStart(call.now) + call.rule(ruleName)["startHour"].asInt() * HOUR;
}

int64_t nextWarStart(Call& call, std::string_view ruleName) {
    const int64_t today = todayWarStart(call, ruleName);
    return call.now < today ? today : today + DAY;
}

void enrol(Json clan, Json user, int role, std::optional<int64_t> joined) {
    clan.arrayAt("members").push(user["id"]);
    if (joined)
        clan.objectAt("joined").set(user["id"].asString(), *joined);
    user.set("clanId", clan["id"]).set("clanRole", role).set("clanTitle", clan["title"]);
    user.set("clanIcon", clan["icon"].clone()).set("clanStat", daysCaps(user));
}

bool wasMemberAt(const Json& clan, const std::string& userId, int64_t time) {
    const Json joined = clan["joined"][userId];
    return !joined.hasValue() || joined.asInt64() <= time;
}

Json clanInfo(Call& call, const Json& clan) {
    const std::vector<Json> members = membersOf(call, clan);
    Json record = clan.clone();
    record.remove("log");
    record.remove("giftsPaid");
    record.remove("endedDay");
    record.remove("joined");
    record.set("members", mapped(members, memberRecord));
    record.set("membersCount", members.size())
        .set("topActivity", weekActivity(call, clan))
        .set("isInBlackList", contains(clan["blackList"].asStrings(), call.userId()));
    return Json::object({{"clan", record},
                         {"stat", statOf(call, call.player)},
                         {"membersStat", membersStat(call, members)},
                         {"serverResetTime", call.nextDayTs()},
                         {"clanWarEndSeasonTime", clanWarSeasonEnd(call.now)}});
}

void addClanActivity(Call& call, int activity, int dungeonActivity) {
    Json clan = ownClan(call);
    if ((activity == 0 && dungeonActivity == 0) || !clan)
        return;
    Json stat = call.player.objectAt("clanStat");
    const int before = clan["activityPoints"].asInt();
    raise(clan, "activityPoints", activity);
    countForToday(call, stat, false, activity);
    raise(stat, "todayActivity", activity);
    stat.set("pointsDayStart", call.player["dayEnd"].asInt64() - DAY);
    raise(clan, "dungeonPoints", dungeonActivity);
    countForToday(call, stat, true, dungeonActivity);
    raise(stat, "todayDungeonActivity", dungeonActivity);
    countGifts(call, clan, before, call.gameDayStart(call.now));
}

int periodActivity(Call& call, const Json& user, bool dungeon) {
    const Json stat = user["clanStat"];
    if (isCompanion(user))
        return capped(stat[sumKey(dungeon)].asInt64() +
                      stat[dungeon ? "todayDungeonActivity" : "todayActivity"].asInt64());
    if (!stat.has(daysKey(dungeon)))
        return stat[sumKey(dungeon)].asInt();
    const int64_t start = periodStart(call);
    int64_t points = 0;
    for (const JsonMember& day : stat[daysKey(dungeon)].members())
        if (Json(day.key).asInt64() >= start)
            points += day.value.asInt();
    return capped(points);
}

std::vector<int> clansPeriodActivity(Call& call, const std::vector<Json>& clans, bool dungeon) {
    std::vector<std::string> members;
    std::vector<size_t> counts;
    for (const Json& clan : clans) {
        const std::vector<std::string> own = clan["members"].asStrings();
        members.insert(members.end(), own.begin(), own.end());
        counts.push_back(own.size());
    }
    // What `periodActivity` reads: the figures, and the mark of the sandbox's characters.
    const std::vector<Json> parts = call.parts("user", members, {"clanStat", "hoursAway"});
    std::vector<int> sums;
    size_t next = 0;
    for (const size_t count : counts) {
        int64_t points = 0;
        for (const size_t end = next + count; next < end; ++next)
            points += periodActivity(call, parts[next], dungeon);
        sums.push_back(capped(points));
    }
    return sums;
}

void dismissFromClan(Call& call, Json clan, const std::string& userId, const std::string& byUserId) {
    Json user = call.user(userId);
    raise(clan, "activityPoints", -user["clanStat"]["todayActivity"].asInt());
    raise(clan, "dungeonPoints", -user["clanStat"]["todayDungeonActivity"].asInt());
    const Json body = Json::object(
        {{"userId", userId}, {"byUserId", byUserId}, {"activityPoints", clan["activityPoints"]}});
    pushToMembers(call, clan, "clanDismissMember", body);
    std::vector<std::string> ids = clan["members"].asStrings();
    std::erase(ids, userId);
    clan.set("members", Json::array());
    for (const std::string& id : ids)
        clan.arrayAt("members").push(id);
    if (Json joined = clan["joined"]; joined.hasValue())
        joined.remove(userId);
    log(clan, call, userId == byUserId ? "leave" : "dismiss", userId);
    chatMemberLeaves(call, clan, userId);
    clanWarMemberLeaves(clan, userId);
    globalClanWarMemberLeaves(call, clan, userId);
    raidMemberLeaves(call, clan, userId);
    leaveClan(user);
    emptyCooldown(call, user);
}

void giveClanRole(Call& call, const std::string& userId, int role) {
    Json member = call.user(userId);
    giveRole(call, call.document("clan", member["clanId"].asString()), member, role);
}

void disbandClan(Call& call, Json clan, const std::string& byUserId) {
    for (const std::string& id : clan["members"].asStrings())
        if (id != byUserId)
            dismissFromClan(call, clan, id, byUserId);
    dismissFromClan(call, clan, byUserId, byUserId);
    clanWarClanDisbands(call, clan);
    globalClanWarClanDisbands(call, clan);
    chatClanDisbands(call, clan);
    for (const std::string& key : clan.keys())
        clan.remove(key);
}

Json clanTitled(Call& call, std::string_view title) {
    return findTitled(call, title);
}

void registerClan(Registry& registry) {
    registry.profile(arrangeClans);
    registry.onNewDay(startNewDay);
    registry.beforeCall(playOwnCompanionsDay, Pace::Clock);
    registry.afterCall(countRuneUpgrade);
    registry.on("clanGetInfo", clanGetInfo);
    registry.on("clanGetActivityStat", clanGetActivityStat);
    registry.on("clanGetOnline", clanGetOnline);
    registry.on("clanFind", clanFind);
    registry.on("clanFindByTitle", clanFindByTitle);
    registry.on("clanIsTitleUnique", clanIsTitleUnique);
    registry.on("clanCreate", clanCreate);
    registry.on("clanJoin", clanJoin);
    registry.on("clanUpdate", clanUpdate);
    registry.on("clanUpdateIcon", clanUpdateIcon);
    registry.on("clanUpdateTitle", clanUpdateTitle);
    registry.on("clanUpdateRoleNames", clanUpdateRoleNames);
    registry.on("clanChangeRole", clanChangeRole);
    registry.on("clanDismissMember", clanDismissMember);
    registry.on("clanDisband", clanDisband);
    registry.on("clanAddToBlackList", [](Call& call) { return changeBlackList(call, true); });
    registry.on("clanRemoveFromBlackList", [](Call& call) { return changeBlackList(call, false); });
    registry.on("clanGetWeeklyStat", clanWeeklyStat);
    registry.on("clanGetLog", clanGetLog);
    registry.on("clanSendGifts", clanSendGifts);
    registry.on("clanItemsForActivity", clanItemsForActivity);
    registry.on("refillableSkipClanCooldown", skipCooldown);
}

void pushToMembers(Call& call, const Json& clan, const std::string& type, const Json& body) {
    for (const std::string& id : clan["members"].asStrings())
        call.pushTo(id, type, body);
}

bool isCompanion(const Json& user) {
    return user.has("hoursAway");
}

bool charactersLeaderNamesThePlayer(Call& call, Json clan, std::string_view list, int most) {
    std::vector<std::string> champions = clan[list].asStrings();
    if (!isCompanion(call.user(clan["ownerId"].asString())) || contains(champions, call.userId()) ||
        static_cast<int>(champions.size()) >= most)
        return false;
    champions.push_back(call.userId());
    clan.set(list, Json(champions));
    return true;
}

bool roleAllows(const Call& call, const Json& user, std::string_view permission) {
    return findRecord(call.lib()["clan"]["role"], "code", user["clanRole"].asInt())[permission].asBool();
}

} // namespace velmora::sandbox
