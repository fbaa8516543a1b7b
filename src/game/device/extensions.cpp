/*
 * Gives two native extensions typed calls and signals. Requests go down as a function name with
 * Json arguments, and later answers come back as a status code with a text, which each onStatus()
 * sorts to a recipient or signal. The device side keeps working without its extension and gives
 * empty answers, while the network side refuses to send.
 */
#include "game/device/extensions.h"

#include "base/global.h"
#include "base/logger.h"
#include "base/scheduler.h"
#include "platform/device_services.h"
#include "platform/platform.h"

namespace velmora {

namespace {

constexpr Logger deviceLogger("engine.context.platform::DeviceDataExtension");
constexpr Logger networkLogger("engine.context.platform::NetworkExtension");

constexpr int AD_ID_DELAY_MS = 10;

} // namespace

DeviceDataExtension& DeviceDataExtension::instance() {
    return global<DeviceDataExtension>();
}

void DeviceDataExtension::construct() {
    _context = Platform::instance().deviceDataExtension;
    if (_context)
        _context->signal_status.add(this, &DeviceDataExtension::onStatus);
    else
        deviceLogger.debug("the extension is not available");
}

Json DeviceDataExtension::call(const std::string& function, const std::vector<Json>& arguments) {
    if (_context)
        return _context->call(function, arguments);
    deviceLogger.debug("no extension for", function, join(arguments, ", "));
    return {};
}

std::array<double, 4> DeviceDataExtension::getSafeArea() {
    const Json insets = call("get_safe_area");
    return {insets[0].asNumber(), insets[1].asNumber(), insets[2].asNumber(), insets[3].asNumber()};
}

void DeviceDataExtension::getAdvertisingId(AdIdRecipient recipient) {
    // Stored before the call, since the id may come later as the status "ADVERTISING_ID". A second
    // request replaces a recipient that is still waiting.
    _adIdRecipient = recipient;
    const std::string id = call("advertising_id").asString();
    if (id.empty())
        return;
    // The id came at once, so the recipient moves from the status path to a timer and still hears
    // only after this call has returned. The timer's function holds copies, because the locals are
    // gone by then.
    _adIdRecipient = nullptr;
    Scheduler::instance().after(AD_ID_DELAY_MS, {this, [recipient, id] { recipient(id); }});
}

void DeviceDataExtension::onStatus(const std::string& code, const std::string& level) {
    if (code == "ADVERTISING_ID")
        _adIdRecipient(level);
    else if (code == "MUTE_CHANGE")
        signal_muteChange.dispatch(level == "true");
    else
        deviceLogger.debug("status", code, level);
}

void NetworkExtension::construct() {
    const Ref<NativeExtension> context = Platform::instance().networkExtension;
    if (!context)
        return networkLogger.debug("the extension is not available");
    try {
        context->call("init", {});
    } catch (const std::exception& error) {
        return networkLogger.warn("the extension did not start", error.what());
    }
    // Set only after "init" has succeeded, so isAvailable() stays false when it throws.
    _context = context;
    _context->signal_status.add(this, &NetworkExtension::onStatus);
}

void NetworkExtension::request(const std::string& url, const std::string& data, const std::string& method,
                               const HttpHeaders& headers) {
    ensure(isAvailable(), "there is no network extension");
    // The headers follow as a flat run of names and values: a request with one header has five
    // arguments.
    std::vector<Json> arguments{url, data, method};
    for (const auto& [name, value] : headers)
        arguments.insert(arguments.end(), {name, value});
    // There is one start time for the whole extension, so the seconds logged in onStatus() count
    // from the latest request.
    _requestStartMs = Scheduler::instance().now();
    _context->call("request", arguments);
}

void NetworkExtension::onStatus(const std::string& code, const std::string& level) {
    networkLogger.debug(code, "after",
                        static_cast<double>(Scheduler::instance().now() - _requestStartMs) / 1000);
    if (code == "onResult")
        signal_response.dispatch(level);
    else if (code == "onError")
        signal_error.dispatch(level);
}

} // namespace velmora
