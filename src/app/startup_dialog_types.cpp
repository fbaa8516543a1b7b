/*
 * Tells the manager of start-up dialogs which controller types it can make: the plain ones through
 * their own function, then those of the features one by one.
 */
#include "app/startup_dialog_types.h"

#include "features/billing/ui/bundle_popups.h"
#include "features/clan_war/ui/war/battle_result.h"
#include "features/clan_war/ui/war/presentation.h"
#include "features/league/ui/league_windows.h"
#include "features/notifications/ui/notification_popups.h"
#include "features/offers/ui/presentation_dialog.h"
#include "features/skins/ui/skin_coin_dialog.h"
#include "game/ui/shell/plain_startup_dialogs.h"
#include "game/ui/shell/startup_dialogs.h"

namespace velmora {

// `GameView::onFirstLogin` calls this directly before `build`, so the types are known by the time
// the dialogs are built. A type is entered as a template argument, so a new one needs its header
// included above.
void registerStartupDialogTypes(StartupDialogsViewManager& dialogs) {
    registerPlainStartupDialogs(dialogs);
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
