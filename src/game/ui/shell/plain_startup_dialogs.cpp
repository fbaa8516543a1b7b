#include "game/ui/shell/plain_startup_dialogs.h"

#include "base/scheduler.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/shell/startup_dialogs.h"

namespace velmora {

namespace {

/// Older static data still has rows of this type. It never shows.
class StartupDialogController_Retargeting : public IStartupDialogController {
public:
    static constexpr const char* ALIAS = "retargeting";

    explicit StartupDialogController_Retargeting(const Json&) {}

    bool isReadyToShow() override { return false; }
    void showDialog() override {}
};

/// A plain message that takes its time to decide, for trying a configuration out.
class StartupDialogController_DebugMessage : public IStartupDialogController {
public:
    static constexpr const char* ALIAS = "debugMessage";

    explicit StartupDialogController_DebugMessage(const Json& payload)
        : _message(payload["message"].asString()) {
        _timer.start(payload["delay"].asInt(), {this, [this] { _ready.setReady(); }});
    }

    IExpectant ready() override { return _ready; }
    bool isReadyToShow() override { return true; }
    void showDialog() override { PopupList::instance().message(_message, "debug message"); }

private:
    std::string _message;
    Timer _timer;
    Expectant _ready;
};

} // namespace

void registerPlainStartupDialogs(StartupDialogsViewManager& dialogs) {
    dialogs.registerType<StartupDialogController_DebugMessage>();
    dialogs.registerType<StartupDialogController_Retargeting>();
}

} // namespace velmora
