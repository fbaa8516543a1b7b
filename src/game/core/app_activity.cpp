#include "game/core/app_activity.h"

#include "platform/application.h"

namespace velmora {

AppActivity::AppActivity() {
    _available.setReady();
    Application::instance().signal_activate.add(this, &AppActivity::onActivate);
    Application::instance().signal_deactivate.add(this, &AppActivity::onDeactivate);
}

void AppActivity::onActivate() {
    _available.setReady();
}

void AppActivity::onDeactivate() {
    if (_available.isReady())
        _available = Expectant();
}

} // namespace velmora
