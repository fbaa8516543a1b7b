#pragma once

#include "base/json.h"
#include "base/object.h"

#include <array>
#include <string>

namespace velmora {

/// Facts about the device, asked afresh each time. A text that the device does not know is empty.
class DeviceData : public Object {
public:
    std::string deviceId() const;
    std::string name() const;
    /// In megabytes; 0 when unknown.
    int ramTotal() const;
    std::string osVersion() const;
    /// In pixels; 0 before there is a stage.
    int screenWidth() const;
    int screenHeight() const;
    std::string locale() const;
    std::string idfv() const;
    std::string gcm() const;
    std::string getCountryCode() const;
    /// The insets left, right, top and bottom.
    std::array<double, 4> getSafeArea() const;
    bool isRegisteredForNotifications() const;

    bool hasNativeRateUs() const;
    void rateUs();
    bool hasAccountData() const;
    std::string getAccountId(bool requestPermission = true);
    bool addAccount();
    void activityIndicator(bool show);
    void requestFocus();

    /// The "device" record of the login and the account requests.
    Json getDto() const;
    std::string toString() const;
};

} // namespace velmora
