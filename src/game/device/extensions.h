#pragma once

#include "base/json.h"
#include "base/object.h"
#include "base/signal.h"
#include "platform/http.h"

#include <array>
#include <string>
#include <vector>

namespace velmora {

class NativeExtension;

/// The typed face of the device-data extension. Without one, every answer is false, 0 or empty.
class DeviceDataExtension : public Object {
public:
    using AdIdRecipient = Delegate<const std::string&>;

    /// The mute switch moved; true when it is now on.
    Signal<bool> signal_muteChange;

    static DeviceDataExtension& instance();

    int getTotalMemory() { return call("memory_total").asInt(); }
    /// The insets left, right, top and bottom.
    std::array<double, 4> getSafeArea();
    std::string getDeviceId() { return call("device_id").asString(); }
    std::string getIdfv() { return call("idfv").asString(); }
    std::string getOsVersion() { return call("os_version").asString(); }
    /// The recipient hears of the id later, never inside this call.
    void getAdvertisingId(AdIdRecipient recipient);
    void activityIndicator(bool show) { call("activity_indicator", {show}); }
    bool isMute() { return call("is_mute").asBool(); }
    bool hasAccountData() { return call("has_account_data").asBool(); }
    std::string getAccountId(bool requestPermission = true) {
        return call("get_account_id", {requestPermission}).asString();
    }
    std::string getDeviceName() { return call("get_name").asString(); }
    bool addAccount() { return call("add_account").asBool(); }
    bool isRegisteredForNotifications() { return call("is_registered_for_notification").asBool(); }
    std::string getLocale() { return call("get_locale_ident").asString(); }
    std::string getCountryCode() { return call("get_country_code").asString(); }
    std::string getGcm() { return call("get_gcm").asString(); }
    bool hasNativeRateUs() { return call("has_native_rate_us").asBool(); }
    void rateUs() { call("rate_us"); }
    void requestFocus() { call("request_focus"); }

protected:
    void construct() override;

private:
    Json call(const std::string& function, const std::vector<Json>& arguments = {});
    void onStatus(const std::string& code, const std::string& level);

    Ref<NativeExtension> _context;
    AdIdRecipient _adIdRecipient;
};

/// The typed face of the network extension, which makes an HTTP request natively.
class NetworkExtension : public Object {
public:
    /// The answer's body.
    Signal<const std::string&> signal_response;
    Signal<const std::string&> signal_error;

    bool isAvailable() const { return static_cast<bool>(_context); }
    /// Throws when the extension is unavailable.
    void request(const std::string& url, const std::string& data, const std::string& method = "POST",
                 const HttpHeaders& headers = {});

protected:
    void construct() override;

private:
    void onStatus(const std::string& code, const std::string& level);

    Ref<NativeExtension> _context;
    std::int64_t _requestStartMs = 0;
};

} // namespace velmora
