#include "app/startup_dialog_types.h"

#include "features/league/ui/league_windows.h"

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

void registerStartupDialogTypes(StartupDialogsViewManager& dialogs) {
    dialogs.registerType<StartupDialogController_DebugMessage>();
    dialogs.registerType<StartupDialogController_Retargeting>();
    // TODO(notifications): "notification"
    // TODO(clan_war): "gvgPresentationPlan", "gvgPresentationAttack", "gvgPresentation", "gvgBattleResult"
    // TODO(offers): "specialOffer"
    dialogs.registerType<StartupDialogController_ArenaLeaguesPresentation>();
    // TODO(skin_shop): "skinShopCoin", which opens SkinCoinPresentationPopup
    // TODO(bundles): "bundle"
}

} // namespace velmora
