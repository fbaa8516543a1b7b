#include "sandbox/battles.h"
#include "sandbox/clans.h"
#include "sandbox/economy.h"
#include "sandbox/global_clan_war.h"
#include "sandbox/registry.h"

#include <climits>

// The requests of the client's debug console. "pushSend" pushes a plain test message to the caller, and
// "pushBilling" the push of a payment of one of the store's products, without any charge or reward.
// "testBattleStart" and "testBattleInstant" make up a battle of five random heroes a side for the client to
// watch; nothing is stored and nothing is given for it. "globalClanWarTestMakeWar" has the caller's clan take
// part in the war between servers against its rival there, as the veteran's clan does when the server's
// option is on; the war itself runs in the rule's hours, as every day's does.

namespace velmora::sandbox {

namespace {

Json pushSend(Call& call) {
    call.push("test", Json::object({{"message", "A test push from the sandbox"}}));
    return true;
}

Json pushBilling(Call& call) {
    const int id = call.intArg("id");
    const Json product = findRecord(call.lib()["billing"], "id", id);
    require(product.hasValue(), "NotFound", "no such billing product");
    call.push("paymentSuccess", Json::object({{"billingId", id}, {"test", true}}));
    return true;
}

/// Five different heroes of the static data, at a high grade.
Json randomTeam(Call& call) {
    std::vector<int> heroes;
    for (const Json& hero : call.lib()["hero"].items())
        if (hero["type"].asString() == "hero")
            heroes.push_back(hero["id"].asInt());
    Json team = Json::array();
    for (int picked = 0; picked < 5 && !heroes.empty(); ++picked) {
        team.push(Json::object({{"id", call.takeRandom(heroes)}, {"level", 80}, {"star", 5}, {"color", 9}}));
    }
    return enemyTeam(call, team);
}

Json testBattle(Call& call) {
    return Json::object({{"battle", Json::object({{"type", "arena"},
                                                  {"config", "pvp"},
                                                  {"userId", call.userId()},
                                                  {"seed", call.random(1, INT_MAX - 1)},
                                                  {"attackers", randomTeam(call)},
                                                  {"defenders", Json::array({randomTeam(call)})}})}});
}

/// The clan of another server that the caller's clan meets; absent before it takes part.
Json rivalClan(Call& call, const Json& own) {
    for (const Json& clan : call.documents("clan"))
        if (!clan.empty() && clan["id"] != own["id"] && clan["globalWar"]["enabled"].asBool())
            return clan;
    return {};
}

/// The attackers are the caller's own clan; the defenders are its rival, or 0 for whichever it is.
Json makeGlobalWar(Call& call) {
    const Json own = ownClan(call);
    require(own.hasValue() && own["id"].asInt() == call.intArg("attackersId"), "NotAvailable",
            "the attackers must be the caller's own clan");
    globalClanWarJoin(call);
    const Json rival = rivalClan(call, own);
    const int defenders = call.intArg("defendersId");
    require(rival.hasValue() && (defenders == 0 || rival["id"].asInt() == defenders), "NotFound",
            "the defenders must be the clan's rival in the war between servers");
    return globalClanWarOf(call).hasValue();
}

} // namespace

void registerDebug(Registry& registry) {
    registry.on("pushSend", pushSend);
    registry.on("pushBilling", pushBilling);
    registry.on("testBattleStart", testBattle);
    registry.on("testBattleInstant", testBattle);
    registry.on("globalClanWarTestMakeWar", makeGlobalWar);
}

} // namespace velmora::sandbox
