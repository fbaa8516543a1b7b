/*
 * Follows the device's connectivity, turns two HTTP statuses into exceptions and sends RPC entries
 * natively, one after another. sendEntry() queues an entry, and the extension's answer or error
 * leads to endEntry(), which hands the text to the client, drops the entry and sends the next.
 */
#include "game/device/mobile_network.h"

#include "base/logger.h"
#include "game/config/game_context.h"
#include "game/core/critical_error.h"
#include "game/device/extensions.h"
#include "game/server/rpc/rpc_client.h"
#include "platform/device_services.h"
#include "platform/platform.h"

namespace velmora {

namespace {

constexpr Logger logger("engine.context.platform::MobileNetwork");

} // namespace

void MobileNetwork::construct() {
    const Ref<NetworkState> state = Platform::instance().network;
    // Read by hand once, because the handler below runs only when the signal fires.
    _networkEnabled.setValue(state->connected());
    state->signal_change.add(this,
                             [this, state = state.get()] { _networkEnabled.setValue(state->connected()); });

    _extension = make<NetworkExtension>();
    _extension->signal_response.add(
        this, [this](const auto& body) { endEntry(&RpcClientBase::setResponse, body); });
    _extension->signal_error.add(this,
                                 [this](const auto& error) { endEntry(&RpcClientBase::setError, error); });
}

void MobileNetwork::setClient(RpcClientBase& client) {
    _client = &client;
    client.statusSignal.add(this, &MobileNetwork::onStatus);
}

void MobileNetwork::onStatus(int status) {
    if (status != 200)
        logger.warn("network status", status);
    if (status == WRONG_VERSION_STATUS)
        throw WrongVersionError("Wrong version", concat("Wrong version, network status: ", status));
    if (status == TECHNICAL_WORKS_STATUS)
        throw TechnicalWorksError("Technical works", concat("Technical works, network status: ", status));
}

bool MobileNetwork::isAvailable() const {
    return _extension->isAvailable();
}

void MobileNetwork::sendEntry(Ref<RpcEntryBase> entry, HttpHeaders headers, std::string body) {
    ensure(isAvailable(), "there is no network extension");
    _queue.push_back({std::move(entry), std::move(headers), std::move(body)});
    // A size of 1 means that nothing was in flight. Otherwise the entry waits until endEntry()
    // reaches it.
    if (_queue.size() == 1)
        sendFirst();
}

void MobileNetwork::sendFirst() {
    if (!_queue.empty())
        _extension->request(GameContext::instance().rpcURL(), _queue.front().body, "POST",
                            _queue.front().headers);
}

void MobileNetwork::endEntry(void (RpcClientBase::*deliver)(RpcEntryBase&, const std::string&),
                             const std::string& text) {
    if (_queue.empty())
        return;
    // As a turn of its own, so that an answer that throws does not stall the queue.
    if (_client)
        Scheduler::instance().runTurn([&] { (_client.get()->*deliver)(*_queue.front().entry, text); });
    // Removed only after delivery. If the handler calls sendEntry(), it then finds the old entry
    // still queued and merely waits its turn. With an earlier removal, the new entry could be sent
    // there and again by sendFirst(). Without a client, the entry is dropped undelivered.
    _queue.pop_front();
    sendFirst();
}

} // namespace velmora
