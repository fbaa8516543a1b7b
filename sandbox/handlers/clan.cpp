#include "base/collections.h"
#include "base/strings.h"
#include "sandbox/clans.h"
#include "sandbox/registry.h"

namespace velmora::sandbox {

namespace {

constexpr int MEMBER = 2;
constexpr int OFFICER = 3;
constexpr int WARLORD = 4;
constexpr int LEADER = 255;

constexpr int HOUR = 3600;
constexpr int DAY = 24 * HOUR;
/// The sandbox's own characters are numbered from here, out of the way of real users.
constexpr int FIRST_COMPANION_ID = 900000;

struct Companion {
    const char* name;
    int level;
    int role;
    int hoursAway;
};

constexpr Companion COMPANIONS[] = {
    {"Ironward", 60, WARLORD, 0}, {"Moonbrook", 58, OFFICER, 0}, {"Thornmane", 57, OFFICER, 3},
    {"Galecrest", 55, MEMBER, 0}, {"Ashsong", 52, MEMBER, 9},    {"Oakfang", 48, MEMBER, 26},
    {"Duskwing", 44, MEMBER, 1},  {"Emberfall", 39, MEMBER, 75},
};

void raise(Json holder, std::string_view key, int points) {
    holder.set(key, holder[key].asInt() + points);
}

std::vector<Json> membersOf(Call& call, const Json& clan) {
    return mapped(clan["members"].asStrings(), [&](const std::string& id) {
        return id == call.userId() ? call.player : call.document("user", id);
    });
}

Json statOf(const Json& user) {
    Json stat = Json::object(
        {{"userId", user["id"]}, {"activityForRuneAvailable", !user["clanStat"]["runeCounted"]}});
    for (const char* key :
         {"activitySum", "todayActivity", "dungeonActivitySum", "todayDungeonActivity", "raidSum"})
        stat.set(key, user["clanStat"][key].asInt());
    return stat;
}

Json requireClan(Call& call) {
    const Json clan = ownClan(call);
    require(clan.hasValue(), "NotAvailable", "the player is in no clan");
    return clan;
}

Json clanGetInfo(Call& call) {
    if (!call.args["clanId"].hasValue())
        return ownClan(call) ? clanInfo(call, ownClan(call)) : Json();
    const Json clan = call.document("clan", call.textArg("clanId"));
    require(!clan.empty(), "NotFound", "there is no such clan");
    return clanInfo(call, clan);
}

// The player may have left the clan while this was on its way.
Json clanGetActivityStat(Call& call) {
    const Json clan = ownClan(call);
    if (!clan)
        return {};
    return Json::object({{"clanActivity", clan["activityPoints"]},
                         {"dungeonActivity", clan["dungeonPoints"]},
                         {"stat", statOf(call.player)}});
}

Json clanGetOnline(Call& call) {
    return mapped(membersOf(call, requireClan(call)), [&](const Json& user) {
        const bool isCompanion = user.has("hoursAway");
        const bool online = isCompanion ? !user["hoursAway"] : user["id"] == call.player["id"];
        const int64_t lastSeen =
            isCompanion ? call.now - user["hoursAway"].asInt() * HOUR : user["lastLoginTime"].asInt64();
        return Json::object({{"userId", user["id"]}, {"online", online}, {"lastTimeOnline", lastSeen}});
    });
}

void addCompanion(Call& call, Json clan, const Companion& companion) {
    const std::string id = toText(FIRST_COMPANION_ID + call.nextId("companion"));
    const int today = companion.hoursAway < 24 ? companion.level * 6 : 0;
    Json user = call.document("user", id);
    user.merge(Json::object({{"id", id},
                             {"name", companion.name},
                             {"level", companion.level},
                             {"serverId", call.player["serverId"]},
                             {"avatarId", 1 + companion.level % 8},
                             {"hoursAway", companion.hoursAway},
                             {"lastLoginTime", call.now - companion.hoursAway * HOUR}}));
    enrol(clan, user, companion.role);
    user.set("clanStat", Json::object({{"activitySum", companion.level * 90},
                                       {"todayActivity", today},
                                       {"dungeonActivitySum", companion.level * 7},
                                       {"todayDungeonActivity", today / 12}}));
    raise(clan, "activityPoints", today);
    raise(clan, "dungeonPoints", today / 12);
    if (companion.level >= 55)
        clan.arrayAt("warriors").push(id);
}

/// The veteran leads a clan of the sandbox's own characters.
void foundVeteranClan(Call& call, Profile profile) {
    if (profile != Profile::Veteran)
        return;
    const int id = call.nextId("clan");
    Json clan = call.document("clan", toText(id));
    clan.merge(Json::parse(R"({
        "title": "Lantern Watch", "description": "We keep the roads lit. Play daily, and be kind.",
        "news": "The dungeon is open: bring your titans!", "minLevel": 15, "country": 0, "league": 1,
        "giftsCount": 2, "topActivity": 31400, "blackList": [], "guardsmen": [],
        "icon": {"flagColor1": 2, "flagColor2": 4, "flagShape": 3, "iconColor": 0, "iconShape": 5}})"));
    clan.set("id", id).set("ownerId", call.player["id"]).set("serverId", call.player["serverId"]);
    clan.set("warriors", Json::array({call.player["id"]}));
    enrol(clan, call.player, LEADER);
    for (const Companion& companion : COMPANIONS)
        addCompanion(call, clan, companion);
    addClanActivity(call, 240, 30);
}

// The companions do the same every day, so only the player's share of the clan's figures turns over.
void startNewDay(Call& call) {
    Json clan = ownClan(call);
    if (!clan)
        return;
    Json stat = call.player.objectAt("clanStat");
    raise(clan, "activityPoints", -stat["todayActivity"].asInt());
    raise(clan, "dungeonPoints", -stat["todayDungeonActivity"].asInt());
    stat.set("todayActivity", 0).set("todayDungeonActivity", 0).remove("runeCounted");
}

void countRuneUpgrade(Call& call) {
    if (!call.name.starts_with("heroEnchantRune") || !ownClan(call) || call.player["clanStat"]["runeCounted"])
        return;
    call.player.objectAt("clanStat").set("runeCounted", true);
    addClanActivity(call, call.rule("clan")["activityForRuneUpgrade"].asInt(), 0);
}

} // namespace

Json ownClan(Call& call) {
    return call.player["clanId"] ? call.document("clan", call.player["clanId"].asString()) : Json();
}

void enrol(Json clan, Json user, int role) {
    clan.arrayAt("members").push(user["id"]);
    user.set("clanId", clan["id"]).set("clanRole", role).set("clanTitle", clan["title"]);
    user.set("clanIcon", clan["icon"].clone()).set("clanStat", Json::object());
}

Json clanInfo(Call& call, const Json& clan) {
    const std::vector<Json> members = membersOf(call, clan);
    Json record = clan.clone();
    record.set("members", mapped(members, [](const Json& user) {
                   return userSummary(user).set("battleIsAllowed", true);
               }));
    record.set("membersCount", members.size())
        .set("isInBlackList", contains(clan["blackList"].asStrings(), call.userId()));
    return Json::object({{"clan", record},
                         {"stat", statOf(call.player)},
                         {"membersStat", mapped(members, statOf)},
                         {"serverResetTime", call.nextDayTs()},
                         {"clanWarEndSeasonTime", (call.now / (7 * DAY) + 1) * 7 * DAY}});
}

void addClanActivity(Call& call, int activity, int dungeonActivity) {
    if ((activity == 0 && dungeonActivity == 0) || !ownClan(call))
        return;
    const Json stat = call.player.objectAt("clanStat");
    raise(ownClan(call), "activityPoints", activity);
    raise(stat, "activitySum", activity);
    raise(stat, "todayActivity", activity);
    raise(ownClan(call), "dungeonPoints", dungeonActivity);
    raise(stat, "dungeonActivitySum", dungeonActivity);
    raise(stat, "todayDungeonActivity", dungeonActivity);
}

void registerClan(Registry& registry) {
    registry.profile(foundVeteranClan);
    registry.onNewDay(startNewDay);
    registry.afterCall(countRuneUpgrade);
    registry.on("clanGetInfo", clanGetInfo);
    registry.on("clanGetActivityStat", clanGetActivityStat);
    registry.on("clanGetOnline", clanGetOnline);
}

} // namespace velmora::sandbox
