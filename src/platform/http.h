#pragma once

#include "base/object.h"
#include "base/signal.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

/// The value of a header, whatever the case of its name; empty when absent.
std::string findHeader(const HttpHeaders& headers, std::string_view name);

struct HttpRequest {
    std::string url;
    std::string method = "GET";
    HttpHeaders headers = {};
    std::string body = {};
    /// How long an exchange may go without a byte before it counts as stalled and times out.
    static constexpr std::int64_t STALL_MS = 30000;

    /// Limit for the whole exchange. With 0, only a connection that stalls times out.
    std::int64_t timeoutMs = 0;
    /// A longer answer breaks off as a network failure. The default is the downloads' bound.
    std::int64_t maxBodyBytes = std::int64_t{512} << 20;
};

enum class HttpFailure {
    none,
    /// Not sent: a malformed address, or plain http to anything but loopback.
    refused,
    untrusted,
    timeout,
    /// The server was out of reach, or the connection broke.
    network,
};

struct HttpResponse {
    /// 0 when the server sent no status line.
    int status = 0;
    HttpHeaders headers = {};
    std::string body = {};
    HttpFailure failure = HttpFailure::none;
    /// What went wrong, in words; empty without a failure.
    std::string error = {};

    /// The whole answer arrived, with a 2xx status.
    bool ok() const { return failure == HttpFailure::none && status >= 200 && status < 300; }
};

/// One HTTP exchange. The client holds it while it is in flight.
class HttpCall : public Object {
public:
    Signal<> signal_progress;
    /// Fires once, with an answer of any status or a failure; never inside `send`, never after `cancel`.
    Signal<const HttpResponse&> signal_complete;

    explicit HttpCall(HttpRequest request) : _request(std::move(request)) {}

    const HttpRequest& request() const { return _request; }
    bool active() const { return _active; }
    std::int64_t bytesLoaded() const { return _bytesLoaded; }
    /// 0 while unknown.
    std::int64_t bytesTotal() const { return _bytesTotal; }
    void cancel() { _active = false; }

    // For transports. Both do nothing once the call has ended.
    void reportProgress(std::int64_t loaded, std::int64_t total);
    void finish(const HttpResponse& response);

private:
    HttpRequest _request;
    std::int64_t _bytesLoaded = 0;
    std::int64_t _bytesTotal = 0;
    bool _active = true;
};

/// Sends HTTP requests, any number at a time.
class HttpClient : public Object {
public:
    virtual Ref<HttpCall> send(HttpRequest request) = 0;
};

/// The real client. `trustedCertificates` names a PEM file that replaces the system's trust store.
Ref<HttpClient> makeNetworkHttpClient(std::string trustedCertificates = {});

} // namespace velmora
