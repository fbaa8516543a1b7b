#pragma once

// What the fuzzers that feed a running client share.

#include "base/json.h"
#include "base/strings.h"
#include "game/player/game_model.h"
#include "game/player/player_commands.h"
#include "game/server/command.h"
#include "game/server/command_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "sandbox/call.h"
#include "support/client/battle_fixture.h"
#include "support/client/player_driver.h"
#include "support/environment.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace velmora::test {

/// One client for the whole run, logged in as the veteran, since a login takes far longer than an input.
/// `prepare` puts in device services before the first launch. It runs on virtual time, as the tests do, so
/// that what waits for a timer costs no real time.
inline PlayerDriver& loggedIn(const std::function<void(PlayerDriver&)>& prepare = {}) {
    static PlayerDriver* const client = [&] {
        isolateProcess();
        resetProcess();
        auto* started = new PlayerDriver;
        if (prepare)
            started->prepareDevice = [started, prepare](Platform&) { prepare(*started); };
        started->login(Profile::Veteran);
        // The client is left alive to the end of the process, which the fuzzer reaches through exit(); its
        // device folder, some 20 MB, would outlast every run.
        std::atexit([] { std::filesystem::remove_all(client->deviceDirectory()); });
        return started;
    }();
    return *client;
}

inline std::string_view textOf(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// The input as JSON; absent when it is not JSON.
inline Json jsonOf(std::string_view text) {
    try {
        return Json::parse(text);
    } catch (const JsonError&) {
        return Json();
    }
}

/// Each call's response to a command that the sandbox answered, under the call's identifier.
inline Json responsesOf(const RPCCommandBase& command) {
    Json responses = Json::object();
    for (const RpcCall& call : command.rpcRequest.calls())
        responses.set(call.ident, command.result().data[call.ident].clone());
    return responses;
}

/// The responses with the input, a JSON object, laid over them member by member, so that a few bytes can
/// change one member deep inside a large answer; absent when the input is no JSON object.
inline Json responsesWith(const Json& responses, std::string_view input) {
    const Json changes = jsonOf(input);
    return changes.isObject() ? responses.clone().mergeDeep(changes) : Json();
}

/// The game server's answer to a batch that gives each call, by its identifier, its response.
inline HttpResponse batchAnswer(const Json& responses) {
    Json results = Json::array();
    for (const JsonMember& call : responses.members())
        results.push(Json::object(
            {{"ident", concat("group_0_", call.key)}, {"result", Json::object({{"response", call.value}})}}));
    return {.status = 200, .body = Json::object({{"results", results}}).dump()};
}

/// Lets the client take in what it was given, and forgets the errors that it reported: refusing is fine.
/// Each kind of error is told once, for a look at what the client refuses and why. The requests that it
/// logged go too, so that what a long run holds is what the client holds.
inline void digest(PlayerDriver& client) {
    client.wait(20);
    client.network().log.clear();
    static std::set<std::string> told;
    for (const std::string& key : client.takeErrors())
        if (told.insert(key).second)
            std::fprintf(stderr, "fuzzer: the client reported: %s\n", key.c_str());
}

/// Fights a battle that the input started to its end, closes it and every window, and lets the client take
/// in the rest: the next input starts from the town again.
inline void endWhatTheInputOpened(PlayerDriver& client) {
    if (isBattleShown())
        fightToTheEnd(client);
    Scheduler::instance().runTurn([] {
        if (isBattleShown())
            closeBattleScreen();
        GamePopupManager::closeAll();
    });
    digest(client);
}

/// Answers `call` once with the stored responses and the input laid over them while the client asks for it,
/// then lets it ask again with the sandbox's own answer, so that the next input starts from the same state.
/// An input that is no JSON object is passed over.
template <typename Ask>
void askWithAnswerOverlaid(PlayerDriver& client, std::string call, const Json& stored, std::string_view input,
                           Ask ask) {
    askWithAnswerOverlaid(client, std::move(call), stored, input, ask, ask);
}

/// The same, with `restore` in place of asking again: for a request that spends or gives, which the sandbox
/// would take again.
template <typename Ask, typename Restore>
void askWithAnswerOverlaid(PlayerDriver& client, std::string call, const Json& stored, std::string_view input,
                           Ask ask, Restore restore) {
    const Json responses = responsesWith(stored, input);
    if (responses.isAbsent())
        return;
    client.network().answer(std::move(call), batchAnswer(responses));
    ask();
    client.network().clearPlans();
    restore();
    digest(client);
}

/// Puts the player's document in the sandbox back as `document` holds it, member by member: for the fuzzers
/// whose readers spend or give, after the one real answer of each.
inline void putBack(PlayerDriver& client, const Json& document) {
    client.onServer([&](sandbox::Call& call) {
        for (const JsonMember& member : document.members())
            call.player.set(member.key, member.value.clone());
    });
}

/// Takes the day's reset, which brings the model's purse, quests, tower, letters, offers and boss back to the
/// sandbox's, and closes the windows that it opens.
inline Ref<RPCCommandBase> resetDay(PlayerDriver& client) {
    Ref<RPCCommandBase> reset;
    Scheduler::instance().runTurn(
        [&] { reset = GameModel::instance().actionManager().playerCommands->userResetDay(); });
    client.settle();
    Scheduler::instance().runTurn([] { GamePopupManager::closeAll(); });
    return reset;
}

/// How the client asks for an answer that a fuzzer lays its input over: the command it sends, whose first
/// call the answer's request holds.
using AnswerReader = std::function<Ref<RPCCommandBase>(PlayerDriver&)>;

/// Sends what the reader sends and lets the client take in the answer.
inline Ref<RPCCommandBase> askBy(PlayerDriver& client, const AnswerReader& reader) {
    Ref<RPCCommandBase> command;
    Scheduler::instance().runTurn([&] { command = reader(client); });
    client.settle();
    return command;
}

/// Lays the input, past its first byte, over the sandbox's own answer to the reader that the first byte
/// chooses, as `askWithAnswerOverlaid` does. Each reader's answer is fetched once, on its first turn; a
/// reader that the sandbox refuses ends the run, since the fuzzer would then feed it nothing. `restore`, when
/// given, follows that fetch and each overlaid answer in place of asking again, and brings back the state
/// before it.
template <size_t N>
void askOneWithAnswerOverlaid(PlayerDriver& client, const AnswerReader (&readers)[N],
                              const std::uint8_t* data, std::size_t size,
                              const std::function<void()>& restore = {}) {
    if (size == 0)
        return;
    const AnswerReader& reader = readers[data[0] % N];
    struct Stored {
        std::string call;
        Json responses;
    };
    static std::map<const AnswerReader*, Stored> stored;
    auto found = stored.find(&reader);
    if (found == stored.end()) {
        const Ref<RPCCommandBase> command = askBy(client, reader);
        if (!command || !command->result().data.isObject()) {
            std::fprintf(stderr, "fuzzer: reader %zu got no answer: %s\n",
                         static_cast<size_t>(&reader - readers),
                         command ? command->errorTitle().c_str() : "nothing was sent");
            std::abort();
        }
        found = stored.emplace(&reader, Stored{command->type(), responsesOf(*command)}).first;
        if (restore)
            restore();
        digest(client);
    }
    const auto ask = [&] { askBy(client, reader); };
    const std::string_view input = textOf(data + 1, size - 1);
    if (restore)
        askWithAnswerOverlaid(client, found->second.call, found->second.responses, input, ask, restore);
    else
        askWithAnswerOverlaid(client, found->second.call, found->second.responses, input, ask);
}

} // namespace velmora::test
