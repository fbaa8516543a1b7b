#pragma once

#include "base/object.h"
#include "base/signal.h"
#include "game/assets/loading/quality.h"
#include "game/config/client_config.h"

#include <optional>
#include <string>

namespace velmora {

class DeviceData;
class KeyValueStore;
class MobileNetwork;
class PlatformFacade;

/// The facts about the running client that other parts send to servers or base decisions on.
class GameContext : public Object {
public:
    /// Replaced once at start-up, before the core is prepared.
    Ref<PlatformFacade> platformFacade;
    bool consoleEnabled = false;
    /// Of the notification that launched the client; empty otherwise.
    std::string notificationLabel;
    std::string notificationIdent;
    /// The login batch failed, with this message.
    Signal<const std::string&> initErrorSignal;

    GameContext();
    ~GameContext() override;

    /// The context made last. Throws when there is none.
    static GameContext& instance();

    std::string appVersion() const;
    std::string appId() const { return "com.quorbel.dunmarch"; }
    std::string networkIdent() const;
    const std::string& platform() const { return _config.gamePlatform; }
    const std::string& rpcURL() const { return _config.rpcURL; }
    const std::string& pushURL() const { return _config.pushURL; }
    const std::string& reportURL() const { return _config.reportURL; }
    const std::string& reportKey() const { return _config.reportKey; }
    /// The developers' battle validation service: the service "battleValidationUrl", or the game server's
    /// own.
    std::string battleValidationUrl() const;

    /// The base of every indexed file; empty until the server has named it.
    const std::string& staticUrl() const { return _staticUrl; }
    void setStaticUrl(std::string url) { _staticUrl = std::move(url); }
    /// Chosen at the first call, and then kept.
    Quality quality();

    /// The older, device-wide store. Its writers flush it.
    KeyValueStore& so() const { return _so; }
    DeviceData& deviceData() const { return *_deviceData; }
    MobileNetwork& deviceNetwork() const { return *_deviceNetwork; }

protected:
    void construct() override;

private:
    ClientConfig _config;
    KeyValueStore& _so;
    Ref<DeviceData> _deviceData;
    Ref<MobileNetwork> _deviceNetwork;
    std::string _staticUrl;
    std::optional<Quality> _quality;
};

/// The resource quality for a device with this much memory (0 when unknown) and a UI area of this size.
Quality chooseQuality(int ramMegabytes, double uiWidth, double uiHeight);

} // namespace velmora
