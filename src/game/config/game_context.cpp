/*
 * Gathers facts about the device, the platform and the configuration for the rest of the client,
 * and derives the resource quality and the validation address from them. The constructor copies
 * the configuration, and construct registers the context for instance through a weak reference,
 * which does not keep it alive.
 */
#include "game/config/game_context.h"

#include "base/global.h"
#include "base/logger.h"
#include "display/stage.h"
#include "game/device/device_data.h"
#include "game/device/mobile_network.h"
#include "game/device/platform_facade.h"
#include "platform/platform.h"

namespace velmora {

namespace {

constexpr int LOW_MEMORY_MEGABYTES = 750;

} // namespace

Quality chooseQuality(int ramMegabytes, double uiWidth, double uiHeight) {
    // 750 megabytes still give LO and 751 do not; an unknown 0 is decided by shape alone.
    if (ramMegabytes > 0 && ramMegabytes <= LOW_MEMORY_MEGABYTES)
        return Quality::LO;
    // Compares height / width with the design's ratio by cross-multiplying, so a zero width
    // divides nothing.
    return uiHeight * Stage::DESIGN_WIDTH > uiWidth * Stage::DESIGN_HEIGHT ? Quality::TABLET : Quality::ME;
}

GameContext::GameContext()
    : platformFacade(make<PlatformFacade>()),
      _config(ClientConfig::instance()),
      _so(Platform::instance().stores.open("CommandMobileLogin")),
      _deviceData(make<DeviceData>()),
      _deviceNetwork(make<MobileNetwork>()) {}

GameContext::~GameContext() = default;

void GameContext::construct() {
    global<WeakRef<GameContext>>() = this;
}

GameContext& GameContext::instance() {
    GameContext* context = global<WeakRef<GameContext>>();
    ensure(context, "there is no game context yet");
    return *context;
}

std::string GameContext::appVersion() const {
    return VELMORA_VERSION;
}

std::string GameContext::battleValidationUrl() const {
    if (std::string url = _config.service("battleValidationUrl"); !url.empty())
        return url;
    // The sandbox serves it beside the game's calls, at the root of the same host.
    const size_t host = _config.rpcURL.find("://");
    const size_t path = _config.rpcURL.find('/', host == std::string::npos ? 0 : host + 3);
    return _config.rpcURL.substr(0, path) + "/validate";
}

std::string GameContext::networkIdent() const {
    return std::string(Platform::alias);
}

Quality GameContext::quality() {
    if (!_quality) {
        const auto [left, right, top, bottom] = _deviceData->getSafeArea();
        _quality = chooseQuality(_deviceData->ramTotal(), _deviceData->screenWidth() - left - right,
                                 _deviceData->screenHeight() - top - bottom);
    }
    return *_quality;
}

} // namespace velmora
