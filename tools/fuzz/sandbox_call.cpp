// Plays a hostile client against the sandbox: a logged-in veteran sends batches of calls made from the input,
// with every request the sandbox knows, arguments of the wrong kinds, missing, negative or huge, the ids of
// other players, clans and things the player does not own, and requests repeated or out of order. Each
// request must be answered, call by call or with an error; a refused one changes nothing, a repeated one
// answers the same; and after each the players' documents must hold: no negative or broken amount, no unknown
// unit, no purchase beyond the day's limit.

#include "base/scheduler.h"
#include "sandbox/server.h"
#include "support/environment.h"
#include "support/paths.h"
#include "tools/fuzz/sandbox_client.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

using namespace velmora;
using sandbox::Server;

namespace {

/// The arguments that the handlers read.
const std::vector<std::string>& argumentNames() {
    static const std::vector<std::string> names = split(
        "id heroes amount type heroId syncId ids free userId bossId times teams slot offerId minLevel "
        "clanId title titanId timeZone text slots slotId skinId roleNames result refreshTime receipt "
        "libId items giftId fragment expeditionId deviceId country box vip users token timestamp time "
        "tier teamNum team taskId supportMemberId subscribed starmoney skill shopId serverId season "
        "resolution replayId rating ram raidId questId progress playerRewardChoiceIndex place paid pack "
        "optionId offset num news newRole newId name multi messageId mark limit letterIds leagueId "
        "league key itemId inReplayTo icon hideName hideClan groupNum giftNum event enable difficulty "
        "description defendersId defenders dayName day current currency confirmation circleId chest "
        "chatType chainId buffId boxNum borderId banId avatarId autoBattle attackersId attackers "
        "artifactId answerId active action",
        " ");
    return names;
}

constexpr double ODD_NUMBERS[] = {INT_MAX, INT_MIN, 2147483648.0, -2147483649.0,      1e15, -1e15, 1e308,
                                  -1e308,  0.5,     -0.5,         9007199254740993.0, -1};

[[noreturn]] void fail(const std::string& what) {
    fuzz::fail("sandbox_call", what);
}

/// The input, a byte at a time; zeros once it has run out.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : _data(data), _size(size) {}
    bool empty() const { return _at >= _size; }
    int next() { return _at < _size ? _data[_at++] : 0; }
    int next16() { return next() << 8 | next(); }
    template <class T>
    const T& pick(const std::vector<T>& list) {
        return list[next16() % list.size()];
    }

private:
    const std::uint8_t* _data;
    std::size_t _size;
    std::size_t _at = 0;
};

using Client = fuzz::SandboxClient;
using fuzz::callsOf;
using fuzz::logIn;

/// Reads the documents in a call of the player's that is never committed: looking changes nothing, and
/// writing every document back took most of the run.
void look(Server& server, const std::string& userId, const std::function<void(sandbox::Call&)>& read) {
    struct Looked {};
    try {
        server.act(userId, [&](sandbox::Call& call) {
            read(call);
            throw Looked();
        });
    } catch (const Looked&) {
    }
}

/// Copies of the documents of both players, of their accounts and of their clans, to see whether a request
/// changed any. The sandbox's own characters are left out: reading them all would take most of the run.
Json snapshot(sandbox::Call& call, const std::vector<const Client*>& clients) {
    Json documents = Json::array();
    for (const Client* client : clients) {
        const Json user = call.document("user", client->userId);
        documents.push(user.clone()).push(call.document("account", client->accountId).clone());
        if (user["clanId"])
            documents.push(call.document("clan", user["clanId"].asString()).clone());
    }
    return documents;
}

void requireAmount(const Json& value, double min, const std::string& what) {
    const double amount = value.asNumber();
    if (!value.isNumber() || !std::isfinite(amount) || amount != std::floor(amount) || amount < min ||
        amount > INT_MAX)
        fail(concat(what, " is ", value.dump()));
}

int vipLevelOf(const Json& lib, const Json& user) {
    int level = 0;
    for (const Json& row : lib["level"]["vip"].items())
        if (row["vipPoints"].asInt() <= user["vipPoints"].asInt())
            level = std::max(level, row["level"].asInt());
    return level;
}

/// What no sequence of calls may do to a player's document.
void checkUser(const Json& lib, const Json& user) {
    const std::string who = concat("user ", user["id"].asString(), "'s ");
    for (const char* key : {"gold", "starMoney", "vipPoints"})
        if (user.has(key))
            requireAmount(user[key], 0, who + key);
    for (const auto& [type, stock] : user["inventory"].members())
        for (const auto& [id, amount] : stock.members())
            requireAmount(amount, 1, concat(who, type, " ", id));
    for (const Json& state : user["refillable"].items()) {
        const std::string what = concat(who, "refillable ", state["id"].asString());
        requireAmount(state["amount"], 0, what);
        requireAmount(state["boughtToday"], 0, what + "'s purchases");
        Json description;
        for (const Json& record : lib["refillable"].items())
            if (record["id"] == state["id"])
                description = record;
        const Json limits = description["maxRefillCount"];
        if (!limits.empty()) {
            const int vip = std::min(vipLevelOf(lib, user), static_cast<int>(limits.size()) - 1);
            if (state["boughtToday"].asInt() > limits[vip].asInt())
                fail(concat(what, " was bought ", state["boughtToday"].asInt(), " times today"));
        }
    }
    for (const char* group : {"heroes", "titans"})
        for (const auto& [id, unit] : user[group].members()) {
            if (!lib["hero"][id].hasValue())
                fail(concat(who, group, " has an unknown unit ", id));
            requireAmount(unit["level"], 1, concat(who, "unit ", id, "'s level"));
        }
}

/// Where the values of forged arguments come from, besides the input itself.
struct Targets {
    std::vector<Json> ownIds;
    std::vector<Json> otherIds;
    /// Numbers and texts of the documents and of the last answer, as ids of things owned and not.
    std::vector<Json> seen = {Json(0)};
};

void collect(const Json& value, std::vector<Json>& into, int depth = 0) {
    if (into.size() > 4000 || depth > 12)
        return;
    if (value.isNumber() || value.isString()) {
        into.push_back(value);
        return;
    }
    for (const auto& [key, member] : value.members()) {
        if (!key.empty() && key.find_first_not_of("0123456789") == std::string::npos)
            into.push_back(Json(key).asInt());
        collect(member, into, depth + 1);
    }
    if (value.isArray())
        for (const Json& item : value.items())
            collect(item, into, depth + 1);
}

Json forgedValue(Input& bytes, const Targets& targets, int depth = 0) {
    const int kind = bytes.next();
    switch (kind % 14) {
    case 0: return static_cast<int8_t>(bytes.next());
    case 1: return static_cast<int16_t>(bytes.next16());
    case 2: return ODD_NUMBERS[bytes.next() % std::size(ODD_NUMBERS)];
    case 3: {
        std::string text;
        // Printable, since a body that is not UTF-8 is refused before any call is read.
        for (int length = bytes.next() % 12; length > 0; --length)
            text += static_cast<char>(' ' + bytes.next() % 95);
        return text;
    }
    case 4: return bytes.pick(targets.ownIds);
    case 5: return bytes.pick(targets.otherIds);
    case 6:
    case 7:
    case 8: return bytes.pick(targets.seen);
    case 9:
    case 10: {
        if (depth > 3)
            return Json::array();
        Json list = Json::array();
        for (int length = bytes.next() % 6; length > 0; --length)
            list.push(forgedValue(bytes, targets, depth + 1));
        return list;
    }
    case 11: {
        if (depth > 3)
            return Json::object();
        Json object = Json::object();
        for (int length = bytes.next() % 4; length > 0; --length)
            object.set(bytes.next() % 2 ? bytes.pick(argumentNames()) : bytes.pick(targets.seen).asString(),
                       forgedValue(bytes, targets, depth + 1));
        return object;
    }
    case 12: return kind & 16 ? true : false;
    default: return nullptr;
    }
}

/// The arguments that each request asks for, as its refusals name them: "missionRaid needs \"times\"". A
/// request of two arguments would seldom get both from the whole list.
using Needs = std::map<std::string, std::vector<std::string>>;

Needs probeNeeds(Server& server, Client& client, const std::vector<std::string>& names);

/// Asked once, of a sandbox of its own, so that every world that follows starts the same.
const Needs& needsOfEach() {
    static const Needs needs = [] {
        Server server({.contentDirectory = test::contentDir()});
        Client client = logIn(server, sandbox::Profile::Veteran, "probe");
        Needs needs = probeNeeds(server, client, server.registry().names());
        std::fprintf(stderr, "sandbox_call: %zu requests name the arguments they need\n", needs.size());
        return needs;
    }();
    return needs;
}

const std::vector<std::string>& needsOf(const std::string& name) {
    static const std::vector<std::string> none;
    const auto found = needsOfEach().find(name);
    return found == needsOfEach().end() ? none : found->second;
}

Needs probeNeeds(Server& server, Client& client, const std::vector<std::string>& names) {
    Needs needs;
    for (const std::string& name : names) {
        Json args = Json::object();
        for (int asked = 0; asked < 8; ++asked) {
            const std::string body = callsOf(name, args).dump();
            const Json error =
                Json::parse(server.handle(client.request(body, ++client.requestId)).body)["error"];
            const std::string prefix = concat(name, " needs \"");
            const std::string description = error["description"].asString();
            if (!description.starts_with(prefix))
                break;
            const std::string key = description.substr(prefix.size(), description.size() - prefix.size() - 1);
            needs[name].push_back(key);
            args.set(key, 1);
        }
    }
    return needs;
}

Json forgedArgs(Input& bytes, const Targets& targets, const std::vector<std::string>& needs) {
    const int shape = bytes.next();
    if (shape % 16 == 0)
        return forgedValue(bytes, targets);
    Json args = Json::object();
    for (int count = shape % 6; count > 0; --count) {
        const int key = bytes.next();
        args.set(key % 4 && !needs.empty() ? needs[key / 4 % needs.size()]
                                           : argumentNames()[key % argumentNames().size()],
                 forgedValue(bytes, targets));
    }
    return args;
}

/// The sandbox with two veterans, the first of whom plays; made anew now and then, so that what one input
/// spent or broke does not bar the next from what the profile offers.
struct World {
    World()
        : server({.contentDirectory = test::contentDir(), .seed = 7}),
          other(logIn(server, sandbox::Profile::Veteran, "other")),
          player(logIn(server, sandbox::Profile::Veteran, "player")),
          names(server.registry().names()) {}

    Server server;
    Client other;
    Client player;
    std::vector<std::string> names;
    Targets targets;
    Json lastCalls;
    std::string lastSession;
    int lastId = 0;
    std::string lastAnswer;
    int inputs = 0;
};

void refreshTargets(World& world, sandbox::Call& call) {
    Targets& targets = world.targets;
    targets = {};
    const Json other = call.document("user", world.other.userId);
    targets.ownIds = {Json(call.userId()), call.player["clanId"]};
    targets.otherIds = {Json(world.other.userId), other["clanId"]};
    for (const char* group : {"heroes", "titans"}) {
        collect(Json(call.player[group].keys()), targets.ownIds);
        collect(Json(other[group].keys()), targets.otherIds);
    }
    collect(call.player, targets.seen);
    collect(Json::parse(world.lastAnswer.empty() ? "{}" : world.lastAnswer), targets.seen);
}

World& world() {
    static World* current = nullptr;
    if (!current || current->inputs >= 200) {
        delete current;
        test::resetProcess();
        current = new World;
        look(current->server, current->player.userId,
             [&](sandbox::Call& call) { refreshTargets(*current, call); });
    }
    ++current->inputs;
    return *current;
}

void checkAnswer(const std::string& text, const Json& calls) {
    const Json answer = Json::parse(text);
    if (answer["error"]) {
        if (!answer["error"]["name"].isString())
            fail("an error with no name: " + text);
        // A refusal that no handler chose: each is told once, for a look at the handler.
        static std::set<std::string> told;
        const std::string description = answer["error"]["description"].asString();
        if (answer["error"]["name"] == "InternalError" && told.insert(description).second)
            std::fprintf(stderr, "sandbox_call: internal error: %s\n", description.c_str());
        return;
    }
    const Json results = answer["results"];
    if (results.size() != calls.size())
        fail(concat(calls.size(), " calls got ", results.size(), " results: ", text));
    for (size_t i = 0; i < calls.size(); ++i)
        if (results[i]["ident"] != calls[i]["ident"] || !results[i]["result"].has("response"))
            fail(concat("call ", i, " got no result of its own: ", text));
}

/// One request: new, a copy of the last, or the last one's number with another body.
void sendBatch(World& world, Input& bytes) {
    const int how = bytes.next();
    Json calls = Json::array();
    for (int count = 1 + bytes.next() % 6; count > 0 && !bytes.empty(); --count) {
        const std::string& name = bytes.pick(world.names);
        calls.push(Json::object({{"name", name},
                                 {"args", forgedArgs(bytes, world.targets, needsOf(name))},
                                 {"ident", concat("group_", calls.size(), "_body")}}));
    }
    if (how % 8 == 7)
        Scheduler::instance().skip(int64_t(bytes.next()) * sandbox::HOUR * 1000 / 4);

    Client& client = world.player;
    const std::vector<const Client*> watched = {&world.player, &world.other};
    Json before;
    look(world.server, client.userId, [&](sandbox::Call& call) { before = snapshot(call, watched); });
    const bool repeat = how % 8 == 6 && world.lastCalls.hasValue();
    if (repeat)
        calls = world.lastCalls;
    const std::string body = Json::object({{"calls", calls}, {"session", nullptr}}).dump();
    const int id = repeat || how % 8 == 5 ? world.lastId
                   : how % 8 == 4         ? std::max(1, client.requestId - 3)
                                          : ++client.requestId;
    const std::string playerId = how % 8 == 3 ? world.other.userId : "";

    // A copy goes out as it went before, under the session of its first sending.
    Client sender = client;
    if (repeat)
        sender.session = world.lastSession;
    const std::string answer = world.server.handle(sender.request(body, id, playerId)).body;
    if (repeat && answer != world.lastAnswer)
        fail(concat("a repeated request got another answer: ", world.lastAnswer, " then ", answer));
    checkAnswer(answer, calls);
    const bool unchanging = repeat || Json::parse(answer)["error"];
    look(world.server, client.userId, [&](sandbox::Call& call) {
        if (unchanging && snapshot(call, watched) != before)
            fail(concat("a refused or repeated request changed the documents: ", body, " -> ", answer));
        for (const Client* player : watched)
            checkUser(call.lib(), call.document("user", player->userId));
        refreshTargets(world, call);
    });
    // A login among the calls starts a new session, as it would for the real client.
    for (const Json& result : Json::parse(answer)["results"].items())
        if (const Json session = result["result"]["response"]["sessionId"]; session.isString())
            client.session = session.asString();
    world.lastCalls = calls;
    world.lastSession = sender.session;
    world.lastId = id;
    world.lastAnswer = answer;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    World& current = world();
    Input bytes(data, size);
    for (int batch = 0; batch < 8 && !bytes.empty(); ++batch)
        sendBatch(current, bytes);
    return 0;
}
