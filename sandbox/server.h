#pragma once

#include "sandbox/content.h"
#include "sandbox/database.h"
#include "sandbox/push_hub.h"
#include "sandbox/registry.h"

#include <memory>

namespace velmora::sandbox {

class Server;
struct RandomSequence;

struct Options {
    std::string contentDirectory;
    std::string databasePath = ":memory:";
    /// For the users that are created from now on.
    Profile profile = Profile::New;
    uint32_t seed = 1;
    /// Whether the users created from now on get the special offers of the schedule.
    bool specialOffers = true;
    /// Whether the users created from now on are asked to rate the game and to allow notifications.
    bool prompts = true;
    /// Another status answers every game call without running it: 410 asks for a newer client, 510 tells of
    /// technical works.
    int rpcStatus = 200;
    /// Whether they get the bundles and the timed packs of "timedPackSchedule".
    bool timedPacks = true;
    /// Whether they come back after a long absence, which the offers of "welcomeBackSchedule" greet.
    bool returning = false;
    /// Whether the users created from now on have yet to see the league arena's tour and presentation.
    bool leagueTour = true;
    /// Whether the veteran, made from now on, has never fought in the leagues, so that their presentation
    /// greets him as it greets any newcomer to them.
    bool leaguesUnplayed = false;
    /// Whether the veteran, made from now on, has never paid: at VIP 0, the raids of ten and the dungeon's
    /// automatic battle ask for a higher level, and the bank, left after a cancelled purchase, offers more.
    bool neverPaid = false;
    /// Whether the users created from now on are led through the tutorial's chains. Only tests turn it off.
    bool tutorial = true;
    /// Whether the veteran's clan, made from now on, takes part in the war between servers.
    bool globalClanWar = true;
};

/// What the calls of one request share.
struct Batch {
    Server& server;
    Transaction documents;
    /// Each has no value until the request has shown whose it is.
    Json account = {};
    Json user = {};
    std::vector<PushMessage> pushes = {};
};

/// The stand-in for the game server, the push server, the content server and the sinks for reports.
class Server {
public:
    static constexpr const char* RPC_PATH = "/api/";
    static constexpr const char* PUSH_PATH = "/push/";
    static constexpr const char* CONTENT_PATH = "/content/";
    static constexpr const char* REPORT_PATH = "/client/";
    /// The developers' battle validation service, with the query "action=batchValidate".
    static constexpr const char* VALIDATE_PATH = "/validate";

    explicit Server(Options options);
    ~Server();

    Response handle(const Request& request);
    /// Does something on a user's behalf as if in a call of theirs, and saves it.
    void act(const std::string& userId, const Registry::Hook& action);
    /// Moves the world on to now for every user in the game (`Registry::beat`), and tells each what concerns
    /// him: the sandbox's characters play as time goes on, not only when a player calls. The running sandbox
    /// beats at a steady pace (`Listener::beatEvery`); a test beats when it likes.
    void beat();

    /// The scheme, host and port under which clients reach this server.
    const std::string& origin() const { return _origin; }
    void setOrigin(std::string origin) { _origin = std::move(origin); }

    Options& options() { return _options; }
    Content& content() { return _content; }
    Registry& registry() { return _registry; }
    PushHub& pushes() { return _pushes; }
    /// Its header is sandbox/random_sequence.h.
    RandomSequence& random() { return *_random; }

private:
    std::string answerRpc(const Request& request);
    std::string answerStore(const Request& request);
    /// The answer's text.
    std::string runCalls(Batch& batch, const Json& calls, Json& currentIdent);
    void commit(Batch& batch);

    Options _options;
    Content _content;
    Database _database;
    Registry _registry;
    PushHub _pushes;
    std::unique_ptr<RandomSequence> _random;
    std::string _origin = "http://127.0.0.1";
};

} // namespace velmora::sandbox
