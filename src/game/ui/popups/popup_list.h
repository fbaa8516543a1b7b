#pragma once

#include "base/object.h"
#include "game/server/stash_params.h"

#include <string_view>
#include <vector>

namespace velmora {

class UserInfo;

class BattleStatisticsPopupMediator;
class BattleStatisticsValueObject;
class ClanEnterCooldownPopupMediator;
class ClanValueObject;
class CoinDescription;
class HeroDescription;
class HeroEvolveCostPopupMediator;
class InventoryItem;
class InventoryItemDescription;
class MessageWideButtonPopup;
class PlayerHeroEntry;
class PromptPopup;
class TitanDescription;
class TitanEvolveCostPopupMediator;

/// Opens, at once, the windows that many features need. Those of features are entered in app/popup_list.cpp.
class PopupList {
public:
    using Source = PopupStashEventParams;

    static const PopupList& instance();
    /// Logs a click in the source's window; without a source there is no click.
    static Source clickFrom(const Source& source, const std::string& buttonName);

    /// An empty label reads "OK".
    void message(const std::string& message, const std::string& title = {},
                 const std::string& buttonLabel = {}) const;
    /// The answer to a tap on a place that is not built yet: the builders' message, under the place's name
    /// where the texts have one (`UI_MAINMENU_<PLACE>`).
    void notOpenYet(std::string_view place) const;
    Ref<PromptPopup> prompt(const std::string& message, const std::string& title, const std::string& yesText,
                            const std::string& noText) const;
    void error(const std::string& message, const std::string& title = {}, bool critical = false) const;
    void dialog_not_enough_resource(const CoinDescription* coin, const std::string& title = {},
                                    const Source& source = {}) const;
    Ref<MessageWideButtonPopup> dialog_not_enough_titan_consumable(const std::string& message,
                                                                   const std::string& title = {},
                                                                   const std::string& actionLabel = {}) const;
    void dialog_no_titans() const;

    // The windows of features.

    void dialog_bank(const Source& source = {}) const;
    Ref<BattleStatisticsPopupMediator>
    dialog_battle_statistics(Ref<BattleStatisticsValueObject> statistics) const;
    void dialog_elements(const HeroDescription* hero, const Source& source = {}) const;
    void dialog_hero(const HeroDescription* hero, const std::string& tab = {}) const;
    void dialog_hero_add_exp(PlayerHeroEntry* hero = nullptr, InventoryItem* item = nullptr) const;
    void dialog_hero_description(const HeroDescription* hero, bool receiveInfoMode,
                                 const Source& source = {}) const;
    void dialog_hero_list(const Source& source = {}) const;
    /// On the tab "tab_symbols", or on another that is given.
    void dialog_hero_rune_list(const Source& source = {}, const std::string& tab = {}) const;
    void dialog_news_feed(const Source& source = {}) const;
    void dialog_nickname() const;
    void dialog_rating(const std::string& type, const std::vector<std::string>& types,
                       const Source& source = {}) const;
    void dialog_runes(const HeroDescription* hero, const Source& source = {},
                      const std::string& tab = {}) const;
    void dialog_skin_info(int skinId) const;
    void dialog_soulshop_sell_fragments(bool notEnoughCoins, const Source& source = {}) const;
    /// The window of an owned titan, or else its description.
    void dialog_titan(const TitanDescription* titan) const;
    void dialog_titan_description(const TitanDescription* titan, const Source& source = {}) const;
    void dialog_titan_soulshop_sell_fragments(const Source& source = {}) const;
    void popup_chat_user_info(Ref<UserInfo> user, bool banAvailable, const Source& source = {}) const;
    Ref<ClanEnterCooldownPopupMediator> popup_clan_enter_cooldown(Ref<ClanValueObject> clan,
                                                                  const Source& source = {}) const;
    Ref<HeroEvolveCostPopupMediator> popup_hero_evolve_cost(const HeroDescription* hero) const;
    void popup_item_info(const InventoryItemDescription* item, const HeroDescription* hero = nullptr,
                         const Source& source = {}, int amount = 1) const;
    Ref<TitanEvolveCostPopupMediator> popup_titan_evolve_cost(const TitanDescription* titan) const;
    void popup_vip_needed(const std::string& message, int vipLevel) const;
};

} // namespace velmora
