/*
 * Fills the navigator with pairs of a key and an executor, so that content and buttons can open a
 * window by name without knowing its class. Larger features enter their own keys through a
 * function that receives the navigator; features with a single key are entered directly.
 * `GameView::onFirstLogin` makes the call, so these keys are not there before the login. The
 * adventures have no line here: that method starts `AdventureNavigatorController` right
 * afterwards.
 */
#include "app/window_keys.h"

#include "features/ads/ui/ad_windows.h"
#include "features/arena/ui/arena_windows.h"
#include "features/billing/ui/billing_windows.h"
#include "features/boss/ui/boss_windows.h"
#include "features/campaign/ui/campaign_windows.h"
#include "features/chat/ui/chat_popup.h"
#include "features/chests/ui/chest_windows.h"
#include "features/clan_war/ui/clan_war_windows.h"
#include "features/community/ui/community_windows.h"
#include "features/dungeon/ui/dungeon_windows.h"
#include "features/heroes/ui/hero_windows.h"
#include "features/inventory/ui/inventory_popup.h"
#include "features/league/ui/league_windows.h"
#include "features/mail/ui/mail_popup.h"
#include "features/new_year/ui/new_year_windows.h"
#include "features/news_feed/ui/news_feed_popup.h"
#include "features/offers/ui/offer_windows.h"
#include "features/playables/ui/playable_keys.h"
#include "features/profile/ui/profile_popup.h"
#include "features/promo_codes/ui/promo_codes_popup.h"
#include "features/quests/ui/quest_windows.h"
#include "features/quiz/ui/quiz_windows.h"
#include "features/raids/ui/raid_windows.h"
#include "features/runes/ui/hero_rune_popup.h"
#include "features/shops/ui/shop_windows.h"
#include "features/skins/ui/skin_unlock_popup.h"
#include "features/titans/ui/titan_list_popup.h"
#include "features/tower/ui/tower_windows.h"
#include "features/web/ui/web_view_popup.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_executor.h"
#include "game/ui/popups/rules_popup.h"
#include "game/ui/shell/consent.h"
#include "game/ui/shell/error_controller.h"

namespace velmora {

// By feature, one line each: a call to the feature's own `register…Windows`, or, for a feature of one key,
// its executor. What a key does with its data belongs with its window, in `getExecutor`.
void registerWindowKeys(KeyNavigator& keys) {
    // This key is a link to follow rather than the name of a window; the navigator takes both
    // alike, as a key with its executor.
    keys.registerExecutor(ErrorController::SUPPORT_LINK, ErrorController::getExecutor());
    registerConsentWindows(keys);
    keys.registerExecutor(RulesPopup::WINDOW_NAME, RulesPopup::getExecutor());

    // The key is spelled out here, not taken from a constant of the class, so it must stay equal
    // to the text that content and buttons use.
    keys.registerExecutor("inventory", executorOf<PlayerInventoryPopupMediator>());
    registerProfileWindows(keys);

    registerHeroWindows(keys);

    // The key comes from the class's own constant, so changing `WINDOW_NAME` changes the name that
    // content must use.
    keys.registerExecutor(TitanListPopupMediator::WINDOW_NAME, TitanListPopupMediator::getExecutor());

    registerRuneWindows(keys);

    registerCampaignWindows(keys);

    registerQuestWindows(keys);

    registerChestWindows(keys);

    registerShopWindows(keys);

    registerArenaWindows(keys);
    registerLeagueWindows(keys);

    registerTowerWindows(keys);

    registerBossWindows(keys);
    registerRaidWindows(keys);

    registerDungeonWindows(keys);

    registerQuizWindows(keys);

    registerChatWindows(keys);

    registerClanWarWindows(keys);

    registerBillingWindows(keys);
    // The key is a constant of the skin shop's manager and names a billing target, not a popup, so
    // it stands beside the billing windows.
    keys.registerExecutor(SkinShopManager::BILLING_OBTAIN_TARGET, skinCoinsBillingExecutor());

    registerOfferWindows(keys);

    registerNewYearWindows(keys);

    keys.registerExecutor(PlayerMailPopupMeditator::WINDOW_NAME, PlayerMailPopupMeditator::getExecutor());
    // `popupExecutorOf` is given the popup's class itself, whereas `executorOf` above is given a
    // mediator.
    keys.registerExecutor(PromoCodesPopup::WINDOW_NAME, popupExecutorOf<PromoCodesPopup>());
    registerCommunityWindows(keys);
    keys.registerExecutor(NewsFeedPopup::WINDOW_NAME, NewsFeedPopup::getExecutor());

    registerAdWindows(keys);
    keys.registerExecutor(WebViewPopup::WINDOW_NAME, WebViewPopup::getExecutor());

    registerPlayableWindows(keys);
}

} // namespace velmora
