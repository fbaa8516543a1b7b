#pragma once

#include "base/property.h"
#include "platform/http.h"

#include <deque>
#include <string>

namespace velmora {

class NetworkExtension;
class RpcClientBase;
class RpcEntryBase;

/// The device's connectivity, the watch on the game server's HTTP statuses, and a native transport for RPC.
class MobileNetwork : public Object {
public:
    static constexpr int WRONG_VERSION_STATUS = 410;
    static constexpr int TECHNICAL_WORKS_STATUS = 510;

    const BooleanProperty& networkEnabled() const { return _networkEnabled; }
    /// From now on the two statuses above throw out of the client's status report.
    void setClient(RpcClientBase& client);

    /// Whether `sendEntry` may be used.
    bool isAvailable() const;
    /// Sends through the network extension, one entry at a time and with no retry.
    void sendEntry(Ref<RpcEntryBase> entry, HttpHeaders headers, std::string body);

protected:
    void construct() override;

private:
    struct Queued {
        Ref<RpcEntryBase> entry;
        HttpHeaders headers;
        std::string body;
    };

    void onStatus(int status);
    void sendFirst();
    void endEntry(void (RpcClientBase::*deliver)(RpcEntryBase&, const std::string&), const std::string& text);

    BooleanProperty _networkEnabled;
    Ref<NetworkExtension> _extension;
    WeakRef<RpcClientBase> _client;
    /// The first is in flight.
    std::deque<Queued> _queue;
};

} // namespace velmora
