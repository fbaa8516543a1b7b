/*
 * Answers questions about the device by handing them to DeviceDataExtension, except for the screen
 * size, which comes from the current stage. Nothing is cached, so getDto() gathers the values of
 * the moment, and toString() is built on it and shows the same substitutes for unknown values.
 */
#include "game/device/device_data.h"

#include "base/strings.h"
#include "display/stage.h"
#include "game/device/extensions.h"

namespace velmora {

namespace {

DeviceDataExtension& extension() {
    return DeviceDataExtension::instance();
}

} // namespace

std::string DeviceData::deviceId() const {
    return extension().getDeviceId();
}

// A device without a name reports "na", so the name in getDto() is never empty.
std::string DeviceData::name() const {
    const std::string name = extension().getDeviceName();
    return name.empty() ? "na" : name;
}

int DeviceData::ramTotal() const {
    return extension().getTotalMemory();
}
std::string DeviceData::osVersion() const {
    return extension().getOsVersion();
}
int DeviceData::screenWidth() const {
    return Stage::current() ? Stage::current()->viewportWidth() : 0;
}
int DeviceData::screenHeight() const {
    return Stage::current() ? Stage::current()->viewportHeight() : 0;
}
std::string DeviceData::locale() const {
    return extension().getLocale();
}
std::string DeviceData::idfv() const {
    return extension().getIdfv();
}
std::string DeviceData::gcm() const {
    return extension().getGcm();
}
std::string DeviceData::getCountryCode() const {
    return extension().getCountryCode();
}
std::array<double, 4> DeviceData::getSafeArea() const {
    return extension().getSafeArea();
}
bool DeviceData::isRegisteredForNotifications() const {
    return extension().isRegisteredForNotifications();
}
bool DeviceData::hasNativeRateUs() const {
    return extension().hasNativeRateUs();
}
// Goes straight through without asking hasNativeRateUs(), so that question is left to the caller.
void DeviceData::rateUs() {
    extension().rateUs();
}
bool DeviceData::hasAccountData() const {
    return extension().hasAccountData();
}
std::string DeviceData::getAccountId(bool requestPermission) {
    return extension().getAccountId(requestPermission);
}
bool DeviceData::addAccount() {
    return extension().addAccount();
}
void DeviceData::activityIndicator(bool show) {
    extension().activityIndicator(show);
}
void DeviceData::requestFocus() {
    extension().requestFocus();
}

Json DeviceData::getDto() const {
    // Read once, so the test for empty and the value sent come from the same answer. An unknown
    // version becomes a JSON null, unlike an unknown memory size, which stays 0.
    const std::string os = osVersion();
    return Json::object({{"name", name()},
                         {"ram", ramTotal()},
                         {"width", screenWidth()},
                         {"height", screenHeight()},
                         {"os", os.empty() ? Json(nullptr) : Json(os)}});
}

std::string DeviceData::toString() const {
    // The keys here must match those in getDto(), so renaming one there means changing it here
    // too.
    const Json facts = getDto();
    return concat("device=", facts["name"], ", ram=", facts["ram"], ", width=", facts["width"],
                  ", height=", facts["height"], ", osVersion=", facts["os"]);
}

} // namespace velmora
