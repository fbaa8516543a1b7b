#pragma once

#include "base/object.h"
#include "platform/files.h"
#include "platform/stores.h"

#include <string>
#include <string_view>

namespace velmora {

class AdService;
class AttributionService;
class Audio;
class HttpClient;
class IdentityService;
class NativeExtension;
class NetworkState;
class PurchaseService;
class PushAnalyticsService;
class PushService;
class SocialService;
class WebSocketClient;
class WebViewService;

/// Everything outside the process but the window. `main` or a test fixture owns one for each run of the
/// client, and may replace any service before the client starts.
class Platform {
public:
    /// What the game server knows this client as.
    static constexpr std::string_view alias = "android";
    static constexpr bool isAndroid = alias == "android";
    static constexpr bool isIos = alias == "ios";

    /// Real stores, but no network, no sound device and nothing known about the machine.
    explicit Platform(Directories places);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    /// The platform made last. Throws when it is gone.
    static Platform& instance();

    /// Puts in the real network, sound device, device data and language.
    void useDesktopServices(const std::string& trustedCertificates = {});

    const Directories directories;
    Stores stores;
    SecretStore secrets;
    std::string language = "en";

    Ref<HttpClient> http;
    Ref<WebSocketClient> webSockets;
    Ref<Audio> audio;

    Ref<NetworkState> network;
    Ref<IdentityService> identity;
    Ref<PurchaseService> purchases;
    Ref<PushService> push;
    Ref<PushAnalyticsService> pushAnalytics;
    Ref<AdService> ads;
    Ref<AttributionService> attribution;
    Ref<SocialService> social;
    Ref<WebViewService> webViews;

    /// Null on a device without that extension.
    Ref<NativeExtension> deviceDataExtension;
    Ref<NativeExtension> networkExtension;
};

} // namespace velmora
