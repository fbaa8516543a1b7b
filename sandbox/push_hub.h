#pragma once

#include "base/json.h"
#include "sandbox/wire.h"

#include <map>
#include <string>

namespace velmora::sandbox {

struct PushMessage {
    std::string accountId;
    std::string type;
    /// With its "pushUserId" and "confirmation".
    Json body;
};

class Database;

/// The push sockets: who is behind each, and the messages that wait for a confirmation, which the database
/// keeps, so that a restart of the sandbox loses none of them.
class PushHub {
public:
    explicit PushHub(Database& database) : _database(database) {}

    /// The token with which an account opens its socket. It lasts while the sandbox runs.
    std::string tokenFor(const std::string& accountId);
    void revokeTokens() { _tokens.clear(); }

    void receive(PushConnection& connection, std::string_view frame);
    void disconnect(PushConnection& connection) { _accounts.erase(&connection); }
    /// Whether the account has a socket open now: its player is in the game.
    bool connected(const std::string& accountId) const;
    /// The accounts that have a socket open now, each once.
    std::vector<std::string> connectedAccounts() const;

    /// Sends the messages now, and to each later connection of their accounts until each is confirmed.
    void send(const std::vector<PushMessage>& messages);
    void confirm(const std::string& accountId, int confirmationId);
    /// A login's data covers whatever these messages were about.
    void dropUnconfirmed(const std::string& accountId);

private:
    Database& _database;
    std::map<std::string, std::string> _tokens;
    std::map<PushConnection*, std::string> _accounts;
};

/// 32 unguessable hexadecimal digits.
std::string randomToken();

} // namespace velmora::sandbox
