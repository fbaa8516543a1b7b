#include "app/ad_statistics.h"

#include "base/numbers.h"
#include "base/scheduler.h"
#include "game/core/game_core.h"
#include "game/server/account/account_manager.h"
#include "game/server/command_manager.h"
#include "platform/application.h"

namespace velmora {

void AdStatistics::construct() {
    core().account->model().loginComplete().isReady(this, &AdStatistics::onLogin);
}

void AdStatistics::onLogin() {
    Application& application = Application::instance();
    application.signal_deactivate.add(this,
                                      [this] { _deactivationTime = Scheduler::instance().unixTimeMs(); });
    application.signal_activate.add(this, &AdStatistics::onActivate);
}

void AdStatistics::onActivate() {
    if (const auto since = std::exchange(_deactivationTime, std::nullopt)) {
        const double seconds = static_cast<double>(Scheduler::instance().unixTimeMs() - *since) / 1000;
        core().commandManager->request("reactivateApp",
                                       Json::object({{"inactiveTime", roundHalfUp(seconds)}}));
    }
}

} // namespace velmora
