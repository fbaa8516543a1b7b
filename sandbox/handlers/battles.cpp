#include "sandbox/battles.h"
#include "sandbox/registry.h"

namespace velmora::sandbox {
namespace {

/// Answers nothing for an unknown id.
Json battleGetReplay(Call& call) {
    const Json replay = call.document("replay", call.textArg("id"));
    if (replay.empty())
        return nullptr;
    Json users = Json::object();
    for (const char* side : {"userId", "typeId"}) {
        const std::string id = replay[side].asString();
        if (const Json user = call.document("user", id); !user.empty())
            users.set(id, userSummary(user));
    }
    return Json::object({{"replay", sentReplay(replay)}, {"users", users}});
}

/// Every list that holds replays, by one id for each list that names one: the players' logs of battles, the
/// chat's replay messages, the clan wars under way and their past days.
std::vector<std::string> replayHolders(Call& call) {
    std::vector<std::string> named;
    const auto add = [&](const Json& list) {
        for (std::string& id : list.asStrings())
            named.push_back(std::move(id));
    };
    for (const Json& user : call.documents("user"))
        for (const char* log : {"arena", "grand", "league"})
            add(user[log]["log"]);
    for (const Json& channel : call.documents("chat"))
        for (const Json& message : channel["messages"].items())
            if (message["messageType"] == "replay")
                named.push_back(message["data"]["replayId"].asString());
    for (const char* kind : {"clanWar", "clanWarDay"})
        for (const Json& document : call.documents(kind))
            add(document["replays"]);
    return named;
}

} // namespace

void registerBattles(Registry& registry) {
    registry.on("battleGetReplay", battleGetReplay);
}

void registerOldReplays(Registry& registry) {
    registry.onOpen([](Call& call) { countOldHolders(call, replayHolders); });
}

} // namespace velmora::sandbox
