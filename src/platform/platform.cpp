#include "platform/platform.h"

#include "base/scheduler.h"
#include "platform/audio.h"
#include "platform/device_services.h"
#include "platform/http.h"
#include "platform/web_socket.h"

namespace velmora {

namespace {

// Not one of the client's globals: the platform is its host's, and is still there while they are destroyed.
Platform* currentPlatform = nullptr;

constexpr const char* NO_NETWORK = "this platform has no network";

class OfflineHttpClient : public HttpClient {
public:
    // The failure is posted, not reported at once, so the caller has the call in hand and can
    // connect to it first. The closure holds a reference that keeps the call alive until then.
    Ref<HttpCall> send(HttpRequest request) override {
        auto call = make<HttpCall>(std::move(request));
        Scheduler::instance().post(
            {nullptr, [call] { call->finish({.failure = HttpFailure::network, .error = NO_NETWORK}); }});
        return call;
    }
};

class OfflineWebSocketClient : public WebSocketClient {
public:
    Ref<WebSocket> connect(WebSocketRequest) override {
        return makeFailedWebSocket({WebSocketEnd::network, 1006, NO_NETWORK});
    }
};

} // namespace

// The stores are built from `directories`, not from `places`, which has been moved from by then.
// This relies on `directories` being declared before them in the class.
Platform::Platform(Directories places)
    : directories(std::move(places)),
      stores(directories.data),
      secrets(directories.data),
      http(make<OfflineHttpClient>()),
      webSockets(make<OfflineWebSocketClient>()),
      audio(makeSilentAudio()),
      network(make<NetworkState>()),
      identity(make<IdentityService>()),
      purchases(make<PurchaseService>()),
      push(make<PushService>()),
      pushAnalytics(make<PushAnalyticsService>()),
      ads(make<AdService>()),
      attribution(make<AttributionService>()),
      social(make<SocialService>()),
      webViews(make<WebViewService>()) {
    currentPlatform = this;
}

Platform::~Platform() {
    // If a newer platform has taken over, destroying an older one must not clear it.
    if (currentPlatform == this)
        currentPlatform = nullptr;
}

Platform& Platform::instance() {
    if (!currentPlatform)
        throw std::logic_error("there is no Platform: the host must make one before the client starts");
    return *currentPlatform;
}

void Platform::useDesktopServices(const std::string& trustedCertificates) {
    http = makeNetworkHttpClient(trustedCertificates);
    webSockets = makeNetworkWebSocketClient(trustedCertificates);
    audio = makeDeviceAudio();
    deviceDataExtension = makeDesktopDeviceData(directories.data);
    webViews = makeDesktopWebViews(directories);
    language = desktopLanguage();
}

} // namespace velmora
