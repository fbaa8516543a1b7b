/*
 * Connects the install-attribution service to the account, the statistics and the push
 * notifications, and measures the time spent in the background. Construction starts the service at
 * once, but what it reports waits in callbacks until the account data that each report needs is
 * ready. The push token travels the other way, from the notifications model to the service.
 * Background timing starts only with a completed login, and its two handlers share one optional
 * time stamp, which the return takes and clears.
 */
#include "app/ad_statistics.h"

#include "base/logger.h"
#include "base/numbers.h"
#include "base/scheduler.h"
#include "features/notifications/model/notifications_model.h"
#include "game/config/client_config.h"
#include "game/core/game_core.h"
#include "game/server/account/account_manager.h"
#include "game/server/account/accounts_model.h"
#include "game/server/account/device_identity.h"
#include "game/server/command_manager.h"
#include "game/server/stash.h"
#include "platform/application.h"
#include "platform/device_services.h"
#include "platform/platform.h"

#include <sstream>

namespace velmora {

namespace {

constexpr Logger logger("loader.adStatistics::AdStatistics");

AttributionService& attribution() {
    return *Platform::instance().attribution;
}

/// The build's settings "attributionAppToken" and "attributionAppSecret", the secret as its id and four
/// numbers separated by commas. Neither is ever logged.
AttributionSettings attributionSettings() {
    const ClientConfig& config = ClientConfig::instance();
    AttributionSettings settings{.appToken = config.service("attributionAppToken"),
                                 .environment = "production",
                                 .logLevel = "verbose"};
    std::istringstream secret(config.service("attributionAppSecret"));
    std::string part;
    // Fills the values in the order of the text, so "7,11,12" gives 7, 11 and 12 to the first
    // three. A setting with too few parts leaves the rest as they were initialised, and a part
    // that is not a number becomes 0; neither raises an error here.
    for (std::uint32_t& value : settings.appSecret)
        if (std::getline(secret, part, ','))
            value = static_cast<std::uint32_t>(std::strtoul(part.c_str(), nullptr, 10));
    return settings;
}

} // namespace

void AdStatistics::construct() {
    startAttribution();
    core().account->model().loginComplete().isReady(this, &AdStatistics::onLogin);
    core().notifications->model->FCMTokenUpdate.add(this, &AdStatistics::forwardToken);
    // The signal above tells only of later updates, so a token that the model holds already has to
    // be passed on by hand.
    forwardToken();
}

void AdStatistics::startAttribution() {
    // Both listeners are added before the start, so that nothing the service signals while it
    // starts is missed.
    attribution().signal_attribution.add(this, &AdStatistics::onAttribution);
    attribution().signal_deferredDeepLink.add(
        this, [](const std::string& link) { logger.debug("deep link", link); });
    // A failed start is logged and goes no further, so construct() still adds its login and token
    // handlers.
    try {
        attribution().start(attributionSettings());
    } catch (const std::exception& error) {
        logger.error("the attribution service did not start", error.what());
    }
}

void AdStatistics::forwardToken() {
    // An empty token means that there is none yet; the update signal calls this again when one
    // comes.
    if (const std::string& token = core().notifications->model->FCMToken(); !token.empty())
        attribution().setPushToken(token);
}

void AdStatistics::onAttribution(const Attribution& received) {
    // The callbacks below can run long after this method has returned, when the reference may no
    // longer be valid, so they capture a copy. Inside this method the copy's name hides the
    // function attribution().
    const Attribution attribution = received;
    core().account->model().authData().isReady(this, [attribution] {
        Stash::sendClientStat("adjust-attribution",
                              Json::object({{"trackerToken", attribution.trackerToken},
                                            {"trackerName", attribution.trackerName},
                                            {"campaign", attribution.campaign},
                                            {"network", attribution.network},
                                            {"creative", attribution.creative},
                                            {"adGroup", attribution.adGroup},
                                            {"clickLabel", attribution.clickLabel},
                                            {"adid", attribution.adid}}),
                              false, ".user.");
    });
    // The second report has waits of its own: first for the advertising id, then for the user. It
    // can therefore go out later than the one above, and neither holds the other up.
    AdvertisingId::instance().ready().isReady(this, [this, attribution] {
        core().account->model().userAvailable().isReady(
            this, [attribution] { core().statistic->sendClientStat(StatLogAdjustAttribution(attribution)); });
    });
}

void AdStatistics::onLogin() {
    Application& application = Application::instance();
    application.signal_deactivate.add(this,
                                      [this] { _deactivationTime = Scheduler::instance().unixTimeMs(); });
    application.signal_activate.add(this, &AdStatistics::onActivate);
}

void AdStatistics::onActivate() {
    // Taking the time also clears it, so one stay in the background is reported once, and an
    // activation with no deactivation before it sends nothing.
    if (const auto since = std::exchange(_deactivationTime, std::nullopt)) {
        // Milliseconds to seconds, with the division done in floating point so that the fraction
        // reaches the rounding: 12600 ms is 12.6 s and is sent as 13.
        const double seconds = static_cast<double>(Scheduler::instance().unixTimeMs() - *since) / 1000;
        core().commandManager->request("reactivateApp",
                                       Json::object({{"inactiveTime", roundHalfUp(seconds)}}));
    }
}

} // namespace velmora
