// The windows of features that PopupList opens, in alphabetical order.

#include "game/ui/popups/popup_list.h"
#include "features/artifacts/ui/artifact_info_popup.h"
#include "features/battles/ui/statistics_popup.h"
#include "features/billing/ui/bank_popup.h"
#include "features/billing/ui/billing_dialogs.h"
#include "features/chat/ui/chat_user_card.h"
#include "features/clan/ui/clan_enter_cooldown_popup.h"
#include "features/heroes/ui/description_popups.h"
#include "features/heroes/ui/evolve_cost_popup.h"
#include "features/heroes/ui/hero_list.h"
#include "features/heroes/ui/potion_popup.h"
#include "features/heroes/ui/window/hero_popup_mediator.h"
#include "features/inventory/ui/item_info_mediator.h"
#include "features/profile/ui/nickname_popup.h"
#include "features/ratings/model/ratings.h"
#include "features/ratings/ui/rating_popup.h"
#include "features/runes/ui/forge_tabs.h"
#include "features/runes/ui/hero_rune_list_popup.h"
#include "features/runes/ui/hero_rune_popup.h"
#include "features/skins/ui/skin_info_popup.h"
#include "features/souls/ui/sell_fragments_popup.h"
#include "features/titans/ui/titan_description_popup.h"
#include "features/titans/ui/titan_evolve_cost_popup.h"
#include "features/titans/ui/titan_popup_mediator.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"

namespace velmora {

namespace {

/// Opens the window and hands its mediator back, for a caller that follows it.
template <class Mediator>
Ref<Mediator> opened(Ref<Mediator> mediator, const PopupList::Source& source = {}) {
    // The reference held here keeps the mediator alive through open, so the caller gets a valid
    // one back whatever open does. Without a source, an empty one is passed on.
    mediator->open(source);
    return mediator;
}

} // namespace

void PopupList::dialog_bank(const Source& source) const {
    // The source goes through clickFrom under the name "bank_gems", where the other windows here
    // take it as it came.
    make<BillingPopupMediator>(GameModel::player())->open(clickFrom(source, "bank_gems"));
}

Ref<BattleStatisticsPopupMediator>
PopupList::dialog_battle_statistics(Ref<BattleStatisticsValueObject> statistics) const {
    // The statistics are moved into the mediator, so the caller's reference is used up if it was
    // moved in. No source is taken, and the window opens with the empty default.
    return opened(make<BattleStatisticsPopupMediator>(std::move(statistics)));
}

void PopupList::dialog_elements(const HeroDescription* hero, const Source& source) const {
    // The same window as dialog_runes, opened on the elements tab. The tab travels by name, and
    // dialog_runes looks up its item.
    dialog_runes(hero, source, std::string(HeroEnchantTabType::ELEMENTS_TYPE));
}

void PopupList::dialog_hero(const HeroDescription* hero, const std::string& tab) const {
    // Making and opening are left to the mediator's openOn, as dialog_titan leaves them to
    // showOrDescribe. Neither method takes a source, so a caller has no place to say where the
    // click came from.
    HeroPopupMediator::openOn(hero, tab);
}

void PopupList::dialog_hero_add_exp(PlayerHeroEntry* hero, InventoryItem* item) const {
    make<HeroUseConsumablePopupMediator>(hero, item)->open();
}

void PopupList::dialog_hero_description(const HeroDescription* hero, bool receiveInfoMode,
                                        const Source& source) const {
    make<HeroDescriptionPopUpMediator>(hero, receiveInfoMode)->open(source);
}

void PopupList::dialog_hero_list(const Source& source) const {
    make<HeroListPopupMediator>()->open(source);
}

void PopupList::dialog_hero_rune_list(const Source& source, const std::string& tab) const {
    // An empty tab name becomes null, which leaves the first tab to the window. getItem is not
    // asked about an empty name.
    openPopup<HeroRuneListPopup>(source, tab.empty() ? nullptr : HeroEnchantTabType::getItem(tab));
}

void PopupList::dialog_news_feed(const Source& source) const {
    // The news feed is reached through the navigator and not made here. "newsFeed" is the
    // navigator's key for it, so the two must change together.
    view().navigator->navigateTo("newsFeed", source);
}

void PopupList::dialog_nickname() const {
    make<PlayerNicknameChangePopupMediator>()->open();
}

void PopupList::dialog_rating(const std::string& type, const std::vector<std::string>& types,
                              const Source& source) const {
    // Names are turned into rating types here, so callers need not know RatingType. The first is a
    // single type and the second the list that goes with it.
    openPopup<RatingPopup>(source, RatingType::valueOf(type), RatingType::valuesOf(types));
}

void PopupList::dialog_runes(const HeroDescription* hero, const Source& source,
                             const std::string& tab) const {
    // The tab follows the same rule as in dialog_hero_rune_list. dialog_elements also ends up
    // here, so a change to this call affects both windows.
    openPopup<HeroRunePopup>(source, hero, tab.empty() ? nullptr : HeroEnchantTabType::getItem(tab));
}

void PopupList::dialog_skin_info(int skinId) const {
    make<SkinInfoPopUpMediator>(skinId)->open();
}

void PopupList::dialog_soulshop_sell_fragments(bool notEnoughCoins, const Source& source) const {
    // The mediator's second argument is left at its default here;
    // dialog_titan_soulshop_sell_fragments uses the same class and sets it to true.
    make<SoulShopSellFragmentsPopupMediator>(notEnoughCoins)->open(source);
}

void PopupList::dialog_titan(const TitanDescription* titan) const {
    // The mediator gets the player as well as the titan and settles itself what to open.
    // dialog_titan_description goes straight to the description instead.
    TitanPopupMediator::showOrDescribe(GameModel::player(), titan);
}

void PopupList::dialog_titan_description(const TitanDescription* titan, const Source& source) const {
    make<TitanDescriptionPopupMediator>(GameModel::player(), titan)->open(source);
}

void PopupList::dialog_titan_soulshop_sell_fragments(const Source& source) const {
    // The first argument is notEnoughCoins, fixed to false because this method has no such
    // parameter; the second sets this window apart from the one that
    // dialog_soulshop_sell_fragments opens.
    make<SoulShopSellFragmentsPopupMediator>(false, true)->open(source);
}

void PopupList::popup_chat_user_info(Ref<UserInfo> user, bool banAvailable, const Source& source) const {
    // The user is taken by value and moved on, so the mediator holds its own reference and the
    // card does not depend on the caller keeping one.
    make<ChatUserInfoPopUpMediator>(GameModel::player(), std::move(user), banAvailable)->open(source);
}

Ref<ClanEnterCooldownPopupMediator> PopupList::popup_clan_enter_cooldown(Ref<ClanValueObject> clan,
                                                                         const Source& source) const {
    // Handed back through opened, so that the caller can follow the window after it is on the
    // screen. The clan is moved in, the player comes from the model.
    return opened(make<ClanEnterCooldownPopupMediator>(std::move(clan), GameModel::player()), source);
}

Ref<HeroEvolveCostPopupMediator> PopupList::popup_hero_evolve_cost(const HeroDescription* hero) const {
    // Returned for the caller to follow, as with the titan's version below, which needs the player
    // too.
    return opened(make<HeroEvolveCostPopupMediator>(hero));
}

void PopupList::popup_item_info(const InventoryItemDescription* item, const HeroDescription* hero,
                                const Source& source, int amount) const {
    // The item is read at once, so it must not be null. Artifacts have a window of their own,
    // which takes the hero and ignores the amount; for other items the amount is passed on and the
    // hero is ignored.
    if (item->type == InventoryItemType::ARTIFACT)
        make<ArtifactInfoPopupMediator>(item, hero)->open(source);
    else
        make<ItemInfoPopupMediator>(item, amount)->open(source);
}

Ref<TitanEvolveCostPopupMediator> PopupList::popup_titan_evolve_cost(const TitanDescription* titan) const {
    return opened(make<TitanEvolveCostPopupMediator>(GameModel::player(), titan));
}

void PopupList::popup_vip_needed(const std::string& message, int vipLevel) const {
    // The billing dialogs own this window; the method lets callers reach it through PopupList like
    // the rest.
    openNotEnoughVip(message, vipLevel);
}

} // namespace velmora
