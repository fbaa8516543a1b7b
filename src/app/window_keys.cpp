#include "app/window_keys.h"

#include "base/translate.h"
#include "features/ads/ui/ad_windows.h"
#include "features/arena/ui/arena_popup_mediator.h"
#include "features/arena/ui/arena_victory.h"
#include "features/arena/ui/grand_popup_mediator.h"
#include "features/billing/ui/bank_popup.h"
#include "features/billing/ui/bundle_popups.h"
#include "features/billing/ui/raid_promo_popups.h"
#include "features/billing/ui/subscription_popups.h"
#include "features/boss/ui/boss_windows.h"
#include "features/campaign/model/mission_commands.h"
#include "features/campaign/ui/defeat.h"
#include "features/campaign/ui/mission_reward.h"
#include "features/campaign/ui/world_map_view.h"
#include "features/chat/ui/chat_popup.h"
#include "features/chests/ui/chest_windows.h"
#include "features/clan_war/ui/clan_war_windows.h"
#include "features/community/ui/drop_chances_popup.h"
#include "features/dungeon/ui/dungeon_windows.h"
#include "features/heroes/ui/description_popups.h"
#include "features/heroes/ui/hero_list.h"
#include "features/heroes/ui/window/hero_popup_mediator.h"
#include "features/inventory/ui/inventory_popup.h"
#include "features/league/ui/league_windows.h"
#include "features/mail/ui/mail_popup.h"
#include "features/new_year/ui/gifts_popup.h"
#include "features/new_year/ui/tree_popup.h"
#include "features/new_year/ui/welcome_popup.h"
#include "features/news_feed/ui/news_feed_popup.h"
#include "features/offers/ui/loot_box_shop_popups.h"
#include "features/offers/ui/multi_offer_popup.h"
#include "features/offers/ui/summer_sale_popup.h"
#include "features/offers/ui/triple_skin_bundle_popup.h"
#include "features/offers/ui/welcome_back_popups.h"
#include "features/playables/ui/playable_windows.h"
#include "features/profile/ui/profile_popup.h"
#include "features/profile/ui/settings_popup.h"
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
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_base.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/popups/rules_popup.h"
#include "game/ui/shell/consent.h"
#include "game/ui/shell/error_controller.h"

namespace velmora {

namespace {

/// The action for a window that needs nothing but where it was asked from.
template <class Popup>
NavigateExecutor popupExecutorOf() {
    return [](const Navigation& request) { openPopup<Popup>(request.source); };
}

} // namespace

// One line a key, by feature. What a key does with its data belongs with its window, in `getExecutor`.
void registerWindowKeys(KeyNavigator& keys) {
    keys.registerExecutor(ErrorController::SUPPORT_LINK,
                          [](const Navigation&) { ErrorController::instance().callSupport(); });
    keys.registerExecutor(GDPRPopup::WINDOW_NAME, GDPRPopup::getExecutor());
    keys.registerExecutor(GDPRFullTextPopup::WINDOW_NAME, GDPRFullTextPopup::getExecutor());
    keys.registerExecutor(GDPRAcceptPopup::WINDOW_NAME, GDPRAcceptPopup::getExecutor());
    keys.registerExecutor(RulesPopup::WINDOW_NAME, RulesPopup::getExecutor());

    keys.registerExecutor("inventory", executorOf<PlayerInventoryPopupMediator>());
    keys.registerExecutor("profile", executorOf<PlayerProfilePopupMediator>());
    keys.registerExecutor("settings", popupExecutorOf<SettingsPopup>());

    keys.registerExecutor(HeroPopupMediator::WINDOW_NAME, HeroPopupMediator::getExecutor());
    keys.registerExecutor("heroes", executorOf<HeroListPopupMediator>());
    keys.registerExecutor(HeroDescriptionPopup::WINDOW_NAME, HeroDescriptionPopup::getExecutor());
    keys.registerExecutor(HeroPresentationPopup::WINDOW_NAME, HeroPresentationPopup::getExecutor());

    keys.registerExecutor(TitanListPopupMediator::WINDOW_NAME, TitanListPopupMediator::getExecutor());

    keys.registerExecutor(HeroRunePopup::SYMBOLS_NAME, HeroRunePopup::getSymbolsExecutor());
    keys.registerExecutor(HeroRunePopup::ELEMENTS_NAME, HeroRunePopup::getElementsExecutor());

    keys.registerExecutor(WorldMapView::WINDOW_NAME, WorldMapView::getExecutor());
    keys.registerExecutor("MissionRewardPopup", MissionRewardPopupMediator::getExecutor());
    keys.registerExecutor("mission_defeat", MissionDefeatPopupMediator::getMissionExecutor());

    registerQuestWindows(keys);

    registerChestWindows(keys);

    registerShopWindows(keys);

    keys.registerExecutor(DataStorage::coin().getByIdent("arena"), ArenaPopupMediator::getExecutor());
    keys.registerExecutor(ArenaVictoryPopup::WINDOW_NAME, ArenaVictoryPopup::getExecutor());
    keys.registerExecutor(DataStorage::coin().getByIdent("grand_arena"), GrandPopupMediator::getExecutor());
    registerLeagueWindows(keys);

    registerTowerWindows(keys);

    registerBossWindows(keys);
    registerRaidWindows(keys);

    registerDungeonWindows(keys);

    registerQuizWindows(keys);

    registerChatWindows(keys);

    registerClanWarWindows(keys);

    keys.registerExecutor("bank_gems", bankExecutor());
    keys.registerExecutor("subscriptionActivated", SubscriptionActivateRewardPopupMediator::getExecutor());
    keys.registerExecutor("GoldRaidTicketPromo", popupExecutorOf<GoldRaidTicketInfoPopup>());
    keys.registerExecutor("bundle", BundleNavigation::getExecutor());
    keys.registerExecutor(TripleSkinBundleWindows::WINDOW_NAME, TripleSkinBundleWindows::getExecutor());
    keys.registerExecutor("valkyrie_offer_popup", BundleNavigation::getResourceBundleExecutor());
    keys.registerExecutor(SkinShopManager::BILLING_OBTAIN_TARGET, skinCoinsBillingExecutor());

    keys.registerExecutor(WelcomeBackWindows::WINDOW_NAME, WelcomeBackWindows::getExecutor());
    keys.registerExecutor(WelcomeBackWindows::BONUSES_WINDOW_NAME, WelcomeBackWindows::getBonusesExecutor());
    keys.registerExecutor(LootBoxShopWindows::WINDOW_NAME, LootBoxShopWindows::getExecutor());
    keys.registerExecutor(SimultaneousMultiOfferWindows::WINDOW_NAME,
                          SimultaneousMultiOfferWindows::getExecutor());
    keys.registerExecutor(SummerSaleWindows::WINDOW_NAME, SummerSaleWindows::getExecutor());

    keys.registerExecutor(NYWelcomePopupMediator::WINDOW_NAME, NYWelcomePopupMediator::getExecutor());
    keys.registerExecutor(NYGiftsPopupMediator::WINDOW_NAME, NYGiftsPopupMediator::getExecutor());
    keys.registerExecutor(NYTreeUpgradePopup::WINDOW_NAME, NYTreeUpgradePopup::getExecutor());

    keys.registerExecutor(PlayerMailPopupMediator::WINDOW_NAME, PlayerMailPopupMediator::getExecutor());
    keys.registerExecutor(PromoCodesPopup::WINDOW_NAME, popupExecutorOf<PromoCodesPopup>());
    keys.registerExecutor(DropChancesPopup::WINDOW_NAME, DropChancesPopup::getExecutor());
    keys.registerExecutor("friends", [](const Navigation&) {
        PopupList::instance().message(Translate::translate("UI_FRIENDS_NEED_SOCIAL_NETWORK"));
    });
    keys.registerExecutor(NewsFeedPopup::WINDOW_NAME, NewsFeedPopup::getExecutor());

    keys.registerExecutor(AdWindows::GIFT, AdWindows::giftExecutor());
    keys.registerExecutor(AdWindows::REWARD_MULTI_LINE, AdWindows::rewardMultiLineExecutor());
    keys.registerExecutor(WebViewPopup::WINDOW_NAME, WebViewPopup::getExecutor());

    keys.registerExecutor(PlayableWindows::VIEW, PlayableWindows::viewExecutor());
    keys.registerExecutor(PlayableWindows::REWARD, PlayableWindows::rewardExecutor());
    keys.registerExecutor(PlayableWindows::START, PlayableWindows::startExecutor());
}

} // namespace velmora
