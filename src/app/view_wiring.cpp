/*
 * Builds the view's services and controllers in steps. `createServices` runs in the constructor of
 * `Startup` and makes the objects that the later steps use through their pointers, so it must come
 * first. `init` receives the root sprite, connects the command manager's signals and waits for the
 * login. `onFirstLogin` then fills the navigator and the start-up dialogs, and `onPreloaderHide`
 * puts the consent before the first of those dialogs.
 */
#include "app/preloader.h"
#include "app/startup_dialog_types.h"
#include "app/window_keys.h"
#include "base/global.h"
#include "display/stage.h"
#include "features/ads/ui/ad_windows.h"
#include "features/adventures/model/adventure_view_manager.h"
#include "features/adventures/ui/adventure_keys.h"
#include "features/adventures/ui/easter_eggs.h"
#include "features/battles/ui/battle_result_popup_controller.h"
#include "features/billing/ui/billing_dialogs.h"
#include "features/billing/ui/vip_popups.h"
#include "features/chat/ui/chat_vip_opener.h"
#include "features/clan/ui/clan_flag.h"
#include "features/clan_war/ui/error_messages.h"
#include "features/clan_war/ui/preloader_message.h"
#include "features/heroes/ui/hero_markers.h"
#include "features/heroes/ui/reward_handler.h"
#include "features/inventory/ui/inventory_markers.h"
#include "features/new_year/ui/fireworks_banner.h"
#include "features/notifications/ui/notification_popups.h"
#include "features/offers/ui/hero_offer_popup.h"
#include "features/playables/ui/playable_windows.h"
#include "features/profile/ui/level_up.h"
#include "features/promo_codes/ui/promo_codes_popup.h"
#include "features/rate_us/ui/rate_us_popups.h"
#include "features/shops/ui/merchant_windows.h"
#include "features/tutorial/ui/tutorial_bridge.h"
#include "game/core/game_core.h"
#include "game/offers/side_bar_util.h"
#include "game/player/game_model.h"
#include "game/server/account/account_manager.h"
#include "game/server/account/accounts_model.h"
#include "game/server/command_manager.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/resources/player_resource_panel.h"
#include "game/ui/screen_data.h"
#include "game/ui/shell/consent.h"
#include "game/ui/shell/lock_screen.h"
#include "game/ui/shell/startup_dialogs.h"
#include "game/ui/view_services.h"

namespace velmora {

void GameView::createServices(Stage& gameStage) {
    stage = &gameStage;
    graphicsLinker = make<GraphicsiItemsLinker>();
    startupDialogs = make<StartupDialogsViewManager>();
    sideBar = make<SideBarUtil>();
    // The qualified name is needed: inside the class, plain `screenData` means the member being
    // assigned, not the function.
    screenData = &velmora::screenData();
    lockScreen = make<LockScreen>();
    navigator = make<KeyNavigator>();
    pushNotifications = make<NotificationsPopupControler>();
    start<RestartViewController>();
    dialogManager = make<DialogManager>();
    memory = make<MemoryManager>();
    events = make<EventsViewManager>();
    // The factory is a shared global that holds a function; setting it here lets code that knows
    // only the factory reach the adventures' controllers.
    global<WindowControllerFactory>().make = AdventureEasterEggsController::create;

    start<VideoRewardMessageController>();
    start<LevelUpController>();
    start<VipLevelUpController>();
    start<RateUsPopupController>();
    start<BattleResultPopupController>();
    start<ChatVipOpenWindowsController>();
    start<PromoCodesViewController>();
    start<ClanWarPreloaderMessageController>();
    start<MerchantVisitController>();
    start<SpecialOfferViewsController>();
    start<NYFireworksBannerController>();
    setClanIconPainter(clanIconPicture);
}

void GameView::init(Sprite& root) {
    container = &root;
    ViewController::initAll();
    lockScreen->init();
    // The markers of the heroes' window first, then those of the inventory.
    heroMarkers().init();
    inventoryMarkers().init();
    CommandManager& commands = *core().commandManager;
    // A refusal shows as an error popup with its reason alone, a soft error as an ordinary message
    // with its own title.
    commands.signal_refusal.add(this, [](const std::string& why) { PopupList::instance().error(why); });
    commands.signal_softError.add(this, [](const std::string& text, const std::string& title) {
        PopupList::instance().message(text, title);
    });
    commands.registerErrorExecutor(RefundBlockExecutor::errorCode, {this, &RefundBlockExecutor::execute});
    // Ties the second half of the set-up to the login: the window keys and the start-up dialogs
    // are entered only when the account's model reports it complete.
    core().account->model().loginComplete().isReady(this, &GameView::onFirstLogin);

    HeroRewardPopupHandler::instance().init(GameModel::player());
    start<VipLevelUpPopupHandler>(GameModel::player());
    start<TestStoreDialogController>();
    start<StartPreloaderController>();
    start<ClanWarErrorMessageController>(clan_war::ClanWarType::GLOBAL);
    start<PlayableViewController>();
    installTutorialBridge();
}

void GameView::onFirstLogin() {
    registerWindowKeys(*navigator);
    start<AdventureNavigatorController>();
    // The types go in before `build`, which could not make a dialog of a type that is not entered
    // yet.
    registerStartupDialogTypes(*startupDialogs);
    startupDialogs->build();
}

void GameView::onPreloaderHide() {
    // The view becomes ready only when the consent controller calls this delegate. `showNext`
    // hangs on that readiness, so no start-up dialog is shown from here while the consent is still
    // open.
    start<GDPRViewController>(Delegate<>(this, [this] { _viewReady.setReady(); }));
    _viewReady.isReady(startupDialogs, &StartupDialogsViewManager::showNext);
}

} // namespace velmora
