#include "sandbox/mail.h"
#include "sandbox/offers.h"
#include "sandbox/server.h"

// An account is {id, authKey, syncId, userId, users: {server id: user id}}. Documents of the kinds "device"
// and "sync" name the account that a device or a platform account leads to.

namespace velmora::sandbox {

namespace {

constexpr int SERVER_COUNT = 3;
constexpr int FIRST_USER_ID = 1000;

Json& accountOf(Call& call) {
    return call.batch().account;
}

/// A device's or a platform account's id, which the client sends as a text when it has one. An empty id, or
/// one of another type, would lead every caller who names it alike to one account.
std::string platformId(const Call& call, std::string_view key) {
    const Json id = call.arg(key);
    require(id.isString() && !id.asString().empty(), "InvalidArgument", concat("\"", key, "\" is no id"));
    return id.asString();
}

/// Has no value when the id leads nowhere.
Json findAccount(Call& call, const std::string& kind, const std::string& id) {
    const Json link = call.document(kind, id);
    return link.empty() ? Json() : call.document("account", link["accountId"].asString());
}

void linkDevice(Call& call, const Json& account) {
    if (call.args["deviceId"])
        call.document("device", platformId(call, "deviceId")).set("accountId", account["id"]);
}

/// An account has one platform account: one that it had before leads to it no more, or a player signing in
/// with it elsewhere would share this account with the new one.
void linkSync(Call& call, Json account, const std::string& syncId) {
    const Json linked = findAccount(call, "sync", syncId);
    require(!linked || linked["id"] == account["id"], "AlreadyLinked",
            "the platform account has another account");
    if (const Json former = account["syncId"]; former && former.asString() != syncId)
        call.document("sync", former.asString()).remove("accountId");
    call.document("sync", syncId).set("accountId", account["id"]);
    account.set("syncId", syncId);
}

Json credentials(const Json& account) {
    return Json::object(
        {{"accountId", account["id"]}, {"authKey", account["authKey"]}, {"syncId", account["syncId"]}});
}

/// The server of the "serverId" argument, on which the account must not have a user yet.
int freeServer(Call& call) {
    const int serverId = call.intArg("serverId");
    require(serverId >= 1 && serverId <= SERVER_COUNT, "NotFound", concat("there is no server ", serverId));
    require(!accountOf(call)["users"][serverId], "AlreadyExists", "the account has a user on that server");
    return serverId;
}

/// Stores a user under a new id and makes it the account's current one.
Json addUser(Call& call, Json account, int serverId, const Json& state) {
    const std::string id = toText(FIRST_USER_ID + call.nextId("user"));
    Json user = call.document("user", id);
    user.merge(state).set("id", id).set("accountId", account["id"]).set("serverId", serverId);
    account.set("userId", id).objectAt("users").set(serverId, id);
    return user;
}

/// How long a returning user has been away, and how long he had played before he went.
constexpr int64_t ABSENCE = LONG_ABSENCE;
constexpr int64_t PLAYED_BEFORE = 180 * DAY;

/// A returning user was last here weeks ago ("awaySince", which the profile's pieces already see), on an
/// account made long before: his letters came while he still played, what refills with time has refilled
/// since, and his first call starts the day that he missed, with its fresh tries, quests and news. The
/// welcome-back offers count from his return ("returnedAt").
void markLongAbsence(Json user, int64_t now) {
    user.set("dayEnd", now - ABSENCE);
    for (Json refill : user["refillable"].items())
        refill.set("lastRefill", now - ABSENCE);
    backdateMail(user, ABSENCE);
}

Json createUser(Call& call, const Json& account, int serverId, int timeZone) {
    Server& server = call.batch().server;
    Json state =
        Json::object({{"timeZone", timeZone}, {"registrationTime", call.now}, {"lastLoginTime", call.now}});
    if (server.options().returning)
        state.set("registrationTime", call.now - ABSENCE - PLAYED_BEFORE)
            .set("lastLoginTime", call.now - ABSENCE)
            .set("awaySince", call.now - ABSENCE)
            .set("returnedAt", call.now);
    Call setUp(call.batch(), call.name, call.args);
    setUp.player = addUser(call, account, serverId, state);
    server.registry().buildProfile(setUp, server.options().profile);
    if (server.options().returning)
        markLongAbsence(setUp.player, call.now);
    return setUp.player;
}

Json registration(Call& call) {
    const int timeZone = call.timeZoneArg();
    const std::string id = toText(call.nextId("account"));
    Json account = call.document("account", id).set("id", id).set("authKey", randomToken());
    linkDevice(call, account);
    if (call.args["syncId"])
        linkSync(call, account, platformId(call, "syncId"));
    createUser(call, account, 1, timeZone);
    return credentials(account);
}

Json userGetByDevice(Call& call) {
    const Json account = findAccount(call, "device", platformId(call, "deviceId"));
    return account ? credentials(account) : Json();
}

Json userGetBySync(Call& call) {
    const Json account = findAccount(call, "sync", platformId(call, "syncId"));
    if (!account)
        return {};
    return credentials(account).set("user", userSummary(call.document("user", account["userId"].asString())));
}

Json userLink(Call& call) {
    linkSync(call, accountOf(call), platformId(call, "syncId"));
    return {};
}

Json userSetDevice(Call& call) {
    linkDevice(call, accountOf(call));
    return {};
}

/// The player chose on this device the game of his platform account, whose credentials the client signs
/// this with: from now on the device leads to it. Only that account may take a device along.
Json userSwitch(Call& call) {
    require(accountOf(call)["syncId"].asString() == platformId(call, "syncId"), "Forbidden",
            "the platform account is not this account's");
    linkDevice(call, accountOf(call));
    return {};
}

Json serverGetAll(Call& call) {
    Json servers = Json::array();
    for (int id = 1; id <= SERVER_COUNT; ++id) {
        const Json locales = id == 1   ? Json::array()
                             : id == 2 ? Json::array({"en"})
                                       : Json::array({"en", "de", "fr"});
        servers.push(Json::object({{"id", id}, {"maxLevel", 130 - 10 * id}, {"locales", locales}}));
    }
    Json users = Json::array();
    for (const Json& id : accountOf(call)["users"].items())
        users.push(userSummary(call.document("user", id.asString())));
    return Json::object({{"servers", servers}, {"users", users}});
}

Json userCreate(Call& call) {
    return createUser(call, accountOf(call), freeServer(call), call.player["timeZone"].asInt())["id"];
}

Json userChange(Call& call) {
    const Json user = call.document("user", call.textArg("id"));
    require(user["accountId"] == accountOf(call)["id"], "Forbidden", "the user is not this account's");
    require(!user.has(MOVED_TO), "Migrated", "the user has moved to another server");
    accountOf(call).set("userId", user["id"]);
    return {};
}

/// The old document stays, since the client goes on naming that user until the new one is ready; but it
/// plays no more, nor moves again, or the player would own everything twice. A clan is of its server: a
/// member who moved would stay in its list for good, a leader leave it headless, and the copy claim it.
Json userMigrate(Call& call) {
    require(!call.player.has(MOVED_TO), "Migrated", "the user has moved to another server");
    require(!call.player["clanId"], "NotAvailable", "the user is in a clan of his server");
    const Json user = addUser(call, accountOf(call), freeServer(call), call.player.clone());
    accountOf(call).objectAt("users").remove(call.player["serverId"].asInt());
    call.player.set(MOVED_TO, user["id"]);
    return user["id"];
}

Json isUserReady(Call& call) {
    return call.document("user", call.textArg("newId"))["accountId"] == accountOf(call)["id"];
}

} // namespace

void registerAccounts(Registry& registry) {
    registry.on("registration", registration, Access::Anyone);
    registry.on("userGetByDevice", userGetByDevice, Access::Anyone);
    registry.on("userGetBySync", userGetBySync, Access::Anyone);
    registry.on("userSwitch", userSwitch, Access::Account);
    registry.on("userLink", userLink, Access::Account);
    registry.on("userSetDevice", userSetDevice, Access::Account);
    registry.on("serverGetAll", serverGetAll, Access::Account);
    registry.on("userCreate", userCreate, Access::Account);
    registry.on("userChange", userChange, Access::Account);
    registry.on("userMigrate", userMigrate, Access::Account);
    registry.on("isUserReady", isUserReady, Access::Account);
}

} // namespace velmora::sandbox
