/*
 * Ties push sockets to accounts and delivers messages to them. A socket counts for nothing until
 * it authenticates with the token handed out for its account; from then on it receives that
 * account's messages, starting with those still waiting. Sent messages go to the database as
 * finished frames and stay there until confirmed or dropped.
 */
#include "sandbox/push_hub.h"

#include "base/codecs.h"
#include "base/collections.h"
#include "base/logger.h"
#include "sandbox/database.h"

#include <openssl/rand.h>

#include <set>

namespace velmora::sandbox {

namespace {

std::string frameOf(const PushMessage& message) {
    return Json::object({{"result", Json::object({{"type", message.type}, {"body", message.body}})}}).dump();
}

void refuse(PushConnection& connection, const char* reason) {
    connection.sendFrame(Json::object({{"error", reason}}).dump());
}

} // namespace

std::string randomToken() {
    std::string bytes(16, '\0');
    // `RAND_bytes` returns 1 on success alone. Its 16 bytes become 32 hexadecimal digits.
    ensure(RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), 16) == 1, "no source of randomness");
    return hexEncode(bytes);
}

std::string PushHub::tokenFor(const std::string& accountId) {
    // `try_emplace` leaves an existing token as it is, so repeated requests get the same one until
    // `revokeTokens`; the fresh token drawn for the argument is then discarded.
    return _tokens.try_emplace(accountId, randomToken()).first->second;
}

void PushHub::receive(PushConnection& connection, std::string_view frame) {
    Json message;
    try {
        message = Json::parse(frame);
    } catch (const JsonError&) {
        return refuse(connection, "Not JSON");
    }
    if (message["method"].asString() != "auth")
        return refuse(connection, "Unknown method");

    const std::string accountId = message["params"]["userId"].asString();
    const std::string* token = findValue(_tokens, accountId);
    if (!token || *token != message["params"]["authToken"].asString())
        return refuse(connection, "Invalid token");

    // A second "auth" on the same socket replaces its account, since the map is keyed by the
    // connection.
    _accounts[&connection] = accountId;
    connection.sendFrame(Json::object({{"method", "auth"}, {"result", true}}).dump());
    for (std::string& waiting : _database.unconfirmedPushes(accountId))
        connection.sendFrame(std::move(waiting));
}

bool PushHub::connected(const std::string& accountId) const {
    for (const auto& [connection, account] : _accounts)
        if (account == accountId)
            return true;
    return false;
}

std::vector<std::string> PushHub::connectedAccounts() const {
    // An account may have several sockets open; the set folds them into one entry.
    std::set<std::string> accounts;
    for (const auto& [connection, account] : _accounts)
        accounts.insert(account);
    return {accounts.begin(), accounts.end()};
}

void PushHub::send(const std::vector<PushMessage>& messages) {
    std::vector<Database::WaitingPush> waiting;
    for (const PushMessage& message : messages) {
        std::string frame = frameOf(message);
        for (const auto& [connection, accountId] : _accounts)
            if (accountId == message.accountId)
                connection->sendFrame(frame);
        // The frame is moved only after the loop has sent it to each socket. It is kept even if a
        // socket received it, because delivery is not confirmation.
        waiting.push_back({message.accountId, message.body["confirmation"]["id"].asInt(), std::move(frame)});
    }
    _database.keepPushes(waiting);
}

void PushHub::confirm(const std::string& accountId, int confirmationId) {
    _database.dropPush(accountId, confirmationId);
}

void PushHub::dropUnconfirmed(const std::string& accountId) {
    _database.dropPushes(accountId);
}

} // namespace velmora::sandbox
