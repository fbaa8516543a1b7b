#pragma once

#include "base/json.h"
#include "base/object.h"
#include "base/signal.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// What a phone offers and a desktop mostly does not. Each class here is the service of a device that
// lacks it: it answers "unavailable", always in a later turn. A port or a test overrides what it has.

namespace velmora {

class Directory;
struct Directories;

/// Native code reached by named functions, which reports back by status events.
class NativeExtension : public Object {
public:
    /// Code, then level.
    Signal<const std::string&, const std::string&> signal_status;

    /// Absent when the function has nothing to answer.
    virtual Json call(const std::string& function, const std::vector<Json>& arguments) = 0;
};

/// The device-data extension of a desktop. Its device id is random and kept in `data`.
Ref<NativeExtension> makeDesktopDeviceData(const Directory& data);

/// The user's language as "en", "ru", "zh-CN" or "zh-TW", from the environment.
std::string desktopLanguage();

/// Whether the device has a network.
class NetworkState : public Object {
public:
    Signal<> signal_change;

    bool connected() const { return _connected; }
    void setConnected(bool connected);

private:
    bool _connected = true;
};

/// The player's account with the platform, and the device's advertising id.
class IdentityService : public Object {
public:
    /// Id, then display name; both empty when there is no account.
    Signal<const std::string&, const std::string&> signal_account;
    /// Empty when there is none.
    Signal<const std::string&> signal_advertisingId;

    virtual void requestAccount();
    virtual void requestAdvertisingId();
};

/// The platform store's in-app purchases. Answers are JSON texts in the store's own form.
class PurchaseService : public Object {
public:
    Signal<> signal_started;
    Signal<const std::string&> signal_startError;
    Signal<const std::string&> signal_productInfo;
    Signal<const std::string&> signal_productInfoError;
    Signal<const std::string&> signal_purchased;
    Signal<const std::string&> signal_purchaseError;

    virtual bool isSupported() const { return true; }
    /// Without a store this fails with "Billing Unavailable", which the bank explains to the player.
    virtual void start(const std::string& publicKey);
    virtual void requestProductInfo(const std::vector<std::string>& productIds);
    virtual void purchase(const std::string& productId);
    virtual void finishPurchase(const std::string& /*productId*/, const std::string& /*receipt*/) {}
};

/// Push notifications.
class PushService : public Object {
public:
    static constexpr int AVAILABLE = 0;
    static constexpr int SERVICE_MISSING = 1;

    Signal<int> signal_availability;
    /// The answer to `requestToken`: token, then error; either may be empty.
    Signal<const std::string&, const std::string&> signal_token;
    Signal<const std::string&> signal_tokenRefresh;
    Signal<const std::string&> signal_error;
    Signal<const std::string&> signal_message;

    virtual void checkAvailability();
    virtual void start() {}
    virtual void requestToken();
};

/// The device vendor's push and analytics service, which starts from a configuration file packed with the
/// game. A desktop has none: its start answers "unavailable".
class PushAnalyticsService : public Object {
public:
    static constexpr const char* UNAVAILABLE = "unavailable";

    Signal<> signal_started;
    Signal<const std::string&> signal_startError;

    /// The configuration is the packed file's; its values are the vendor's and are never logged.
    virtual void start(const Json& configuration, int logLevel);
};

/// Rewarded video and the offer wall.
class AdService : public Object {
public:
    Signal<bool> signal_videoAvailability;
    Signal<> signal_videoRewarded;
    Signal<> signal_videoClosed;
    Signal<const std::string&> signal_videoFailed;
    Signal<> signal_offerWallClosed;

    virtual bool isSupported() const { return false; }
    virtual void start(const std::string& /*appKey*/, const std::string& /*userId*/) {}
    virtual void setPaused(bool /*paused*/) {}
    virtual bool isVideoAvailable() const { return false; }
    virtual void showVideo(const std::string& placement);
    virtual bool isOfferWallAvailable() const { return false; }
    virtual void showOfferWall(const std::string& placement);
};

struct AttributionSettings {
    std::string appToken;
    std::string environment;
    std::string logLevel;
    /// A secret id and four numbers.
    std::array<std::uint32_t, 5> appSecret{};
};

struct Attribution {
    std::string trackerToken, trackerName, campaign, network, creative, adGroup, clickLabel, adid;
};

/// Tells which advertisement led to the install.
class AttributionService : public Object {
public:
    Signal<const Attribution&> signal_attribution;
    Signal<const std::string&> signal_deferredDeepLink;

    virtual void start(const AttributionSettings& /*settings*/) {}
    virtual void setPushToken(const std::string& /*token*/) {}
};

/// A social network's login service.
class SocialService : public Object {
public:
    Signal<> signal_initialized;

    virtual void start(const std::string& /*applicationId*/) {}
    virtual Json accessToken() const { return {}; }
};

/// One embedded web page, drawn above the game.
class WebView : public Object {
public:
    /// The address about to load; a listener refuses it by clearing the flag.
    Signal<const std::string&, bool&> signal_navigating;
    Signal<> signal_loaded;
    Signal<const std::string&> signal_error;
    Signal<> signal_closed;

    /// In window pixels.
    virtual void setViewPort(double x, double y, double width, double height) = 0;
    /// Window pixels to a page pixel.
    virtual void setZoom(double zoom) = 0;
    virtual void setBackgroundColor(std::uint32_t argb) = 0;
    virtual void loadHtml(const std::string& html, const std::string& baseUrl) = 0;
    /// Whether the page in view is the one given to `loadHtml`, not one that it has navigated to since.
    virtual bool showsGivenPage() const = 0;
    virtual void runScript(const std::string& script) = 0;
    virtual void show() = 0;
    /// Out of sight while the game stands something over its window, as the lock message; the page stays.
    virtual void setHidden(bool hidden) = 0;
    virtual void close() = 0;
};

/// Makes embedded web pages.
class WebViewService : public Object {
public:
    virtual bool isSupported() const { return false; }
    /// Whether `isSupported` answers at once. The desktop's is false until the engine has been tried, whose
    /// start holds the game for a moment: a window shows its spinner first and asks after that has been
    /// drawn.
    virtual bool answersAtOnce() const { return true; }
    /// Null when unsupported.
    virtual Ref<WebView> create() { return nullptr; }
};

/// The system's web engine over the game window, which keeps the pages' cookies, storage and caches in a
/// folder "web" of the data and of the cache; without a display, a service without web views.
Ref<WebViewService> makeDesktopWebViews(const Directories& directories);

} // namespace velmora
