#include "app/startup_dialog_types.h"

#include "features/billing/ui/bundle_popups.h"
#include "features/clan_war/ui/war/battle_result.h"
#include "features/clan_war/ui/war/presentation.h"
#include "features/league/ui/league_windows.h"
#include "features/notifications/ui/notification_popups.h"
#include "features/offers/ui/presentation_dialog.h"
#include "features/skins/ui/skin_coin_dialog.h"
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
    dialogs.registerType<StartupDialogController_Notification>();
    dialogs.registerType<StartupDialogController_SpecialOffer>();
    dialogs.registerType<StartupDialogController_ArenaLeaguesPresentation>();
    dialogs.registerType<StartupDialogController_SkinShopCoin>();
    dialogs.registerType<StartupDialogController_Bundle>();
    dialogs.registerType<clan_war::StartupDialogController_GvgBattleResult>();
    dialogs.registerType<clan_war::StartupDialogController_GvgPresentationPlan>();
    dialogs.registerType<clan_war::StartupDialogController_GvgPresentationAttack>();
    dialogs.registerType<clan_war::StartupDialogController_GvgPresentation>();
}

} // namespace velmora
