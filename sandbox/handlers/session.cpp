/*
 * Answers the calls around a client's login: content addresses, a new session, push credentials,
 * splits and the time. Login and the push handlers meet in the account's id, under which the
 * server keeps its push token and unconfirmed pushes. Handlers registered with Access::Anyone read
 * nothing of the player or the account.
 */
#include "sandbox/adventure.h"
#include "sandbox/server.h"

namespace velmora::sandbox {

namespace {

Json indexGet(Call& call) {
    Server& server = call.batch().server;
    const std::string base = server.origin() + Server::CONTENT_PATH;
    // A client keeps its copy of the index for as long as the address stays the same.
    const std::string index = concat(base, Content::INDEX_FILE, "?v=", server.content().version());
    return Json::object({{"currentVersionIndex", index},
                         {"staticVersionUrl", base},
                         {"assetLib", Json::object({{"asset", server.content().assetLib()}})}});
}

Json mobileLogin(Call& call) {
    Batch& batch = call.batch();
    const std::string session = randomToken();
    // Replaces the session id stored before, so an account holds one at a time.
    batch.account.set("sessionId", session).set("userId", call.userId());
    const std::string accountId = batch.account["id"].asString();
    // Pushes wait in two places, the server's unconfirmed ones and this batch's list. Both are
    // cleared for this account alone; those of other accounts in the batch stay.
    batch.server.pushes().dropUnconfirmed(accountId);
    // The login's answers hold all that the day it may have begun brought, which its pushes would add again.
    std::erase_if(batch.pushes, [&](const PushMessage& push) { return push.accountId == accountId; });
    call.player.set("lastLoginTime", call.now);
    return Json::object({{"userId", call.userId()},
                         {"sessionId", session},
                         {"supportLink", Json::object({{"token", randomToken()}, {"ts", call.now}})}});
}

Json getPushdCredentials(Call& call) {
    const std::string accountId = call.batch().account["id"].asString();
    return Json::object({{"networkIdent", "android"},
                         {"applicationId", "sandbox"},
                         {"accountId", accountId},
                         {"authToken", call.batch().server.pushes().tokenFor(accountId)}});
}

Json confirmPush(Call& call) {
    Batch& batch = call.batch();
    batch.server.pushes().confirm(batch.account["id"].asString(), call.arg("confirmation")["id"].asInt());
    return {};
}

Json answerNothing(Call&) {
    return {};
}

} // namespace

void registerSession(Registry& registry) {
    registry.on("indexGet", indexGet, Access::Anyone);
    registry.on("mobileLogin", mobileLogin);
    registry.on("splitGetAll", [](Call& call) {
        // Without the clone, push() would add this player's adventure split to the content that
        // the server keeps for later calls. The hook of registerSeasons then appends the fair's
        // dates to the same answer.
        return call.batch().server.content().splits().clone().push(adventureSplit(call));
    });
    registry.on("getTime", [](Call& call) { return Json(call.now); });
    registry.on("getPushdCredentials", getPushdCredentials, Access::Account);
    registry.on("confirmPush", confirmPush, Access::Account);
    for (const char* name : {"stashClient", "clickHouseClient", "reactivateApp"})
        registry.on(name, answerNothing, Access::Anyone);
}

} // namespace velmora::sandbox
