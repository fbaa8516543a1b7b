#pragma once

#include "base/object.h"

#include <cstdint>
#include <deque>
#include <exception>
#include <string>

namespace velmora {

/// What one error report says. An empty request or response counts as none.
struct ClientErrorDescription {
    static constexpr const char* ERROR_KEY_GLOBAL_UNHANDLED_ERROR = "Global:UnhandledError";
    static constexpr const char* ERROR_KEY_ASSET_LOAD_FAILED = "AssetLoad:Failed";
    static constexpr const char* ERROR_KEY_MC_FACTORY_FAILED = "McFactory:Failed";
    static constexpr const char* ERROR_KEY_RPC_CLIENT_JSON_ERROR = "RPCClient:JSONError";
    static constexpr const char* ERROR_KEY_RPC_CLIENT_IO_ERROR = "RPCClient:IOError";
    static constexpr const char* ERROR_KEY_RPC_CLIENT_SECURITY_ERROR = "RPCClient:SecurityError";
    static constexpr const char* ERROR_KEY_SOCIAL_NETWORK_FAILED = "SocialNetwork:Failed";

    /// What went wrong; the service groups reports by it.
    std::string errorKey;
    /// What was being done.
    std::string request = {};
    /// What came back.
    std::string response = {};

    bool operator==(const ClientErrorDescription&) const = default;
    std::string toString() const;
};

/// Posts each distinct error of a run to the error-report service.
///
/// A server that sends ever different bad answers makes ever different reports, so what a run remembers is
/// bounded: a digest of each of the `MAX_REMEMBERED_REPORTS` distinct reports last made, far more than any
/// real run makes, and the latest `MAX_KEPT_REPORTS` of them whole.
class ClientErrorManager : public Object {
public:
    static constexpr size_t MAX_CHARS_IN_ERROR_NAME = 37;
    static constexpr size_t MAX_REMEMBERED_REPORTS = 4096;
    static constexpr size_t MAX_KEPT_REPORTS = 256;

    static ClientErrorManager& instance();

    /// Starts reporting the errors that the asset engine logs.
    void init();
    /// Starts reporting uncaught exceptions.
    void initGlobalErrorHandler();
    /// Nothing is posted before this, nor with an empty `logUrl`.
    void initNetworkData(std::string logUrl, std::string rpcUrl, const std::string& appId, int networkId,
                         std::string secret);
    void initEnvireData(std::string appVersion) { _appVersion = std::move(appVersion); }
    void setUserId(std::string userId) { _userId = std::move(userId); }

    /// Sends a report unless an equal one has been sent in this run.
    void sendErrorDescription(const ClientErrorDescription& description);
    /// The same key, request and response; an empty text equals only an empty one.
    static bool errorsAreEqual(const ClientErrorDescription& a, const ClientErrorDescription& b) {
        return a == b;
    }
    /// The latest distinct errors of this run, oldest first.
    const std::deque<ClientErrorDescription>& sent() const { return _sent; }
    /// How many distinct errors this run has sent, those no longer kept too.
    size_t sentCount() const { return _sentCount; }

private:
    void onUncaughtError(const std::exception_ptr& error);
    /// True when the report is new; either way it is remembered as the latest.
    bool remember(const ClientErrorDescription& description);
    void post(const ClientErrorDescription& description) const;

    std::deque<uint64_t> _remembered;
    std::deque<ClientErrorDescription> _sent;
    size_t _sentCount = 0;
    int _numInSession = 0;
    std::string _logUrl;
    std::string _rpcUrl;
    std::string _appId;
    int _networkId = 0;
    std::string _secret;
    std::string _userId;
    std::string _appVersion;
};

/// The short way to send an error report.
void reportError(std::string errorKey, std::string request = {}, std::string response = {});

} // namespace velmora
