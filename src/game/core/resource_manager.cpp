/*
 * Turns a shortage into a window that helps with it. `checkCost` asks the player model what is
 * missing and picks one thing: gold and gems have their own windows, and an item goes through
 * `explainItem`, which `showWayToMore` enters directly. From there `offerTheWay` serves the items
 * that carry directions, and `explainCoin` the coins that carry none.
 */
#include "game/core/resource_manager.h"

#include "features/souls/model/soul_manager.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/mechanic_storage.h"
#include "game/data/obtain_type.h"
#include "game/data/refillable_storage.h"
#include "game/player/game_model.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/message_popups.h"
#include "game/ui/popups/popup.h"

namespace velmora {

namespace {

using Source = PopupStashEventParams;

void offerTheWay(const ObtainNavigatorData& way, const Source& source) {
    const auto popup = openPopup<MessageWideButtonPopup>(source, Translate::translate(way.notEnoughMessage),
                                                         Translate::translate(way.notEnoughTitle), true,
                                                         Translate::translate(way.buttonLabel));
    // The handler keeps `way` by reference but `source` by copy. So `way` must outlive the popup,
    // while the caller's `source` may be gone by the time the button is pressed, as the local one
    // in `checkCost` is.
    popup->signal_ok.add(popup, [&way, source] {
        if (!way.target.empty())
            view().navigator->navigateTo(way.target, source, way.data);
        else if (!way.mechanic.empty())
            gameNavigator().navigateToMechanic(DataStorage::mechanic().getByType(way.mechanic), source);
    });
}

void explainCoin(const CoinDescription& coin, const Source& source) {
    if (coin.ident == CoinDescription::SKULL) {
        openPopup<MessagePopup>(source, coin.desc_notEnough(),
                                Translate::translate("UI_POPUP_MESSAGE_NOTENOUGH_SKULL"));
        return;
    }
    // Souls stop here only while there are fragments to sell; otherwise they go on to the general
    // dialog below.
    if (coin.ident == CoinDescription::SOUL && core().soul->utils->hasFragmentsToSell()) {
        PopupList::instance().dialog_soulshop_sell_fragments(true, source);
        return;
    }
    const std::string& titleKey = coin.notEnoughTitleLocaleKey;
    PopupList::instance().dialog_not_enough_resource(
        &coin, Translate::has(titleKey) ? Translate::translate(titleKey) : "", source);
}

// The first match wins: a window claimed for the item beats the item's own directions, and those
// beat the coin dialogs. An item that matches no branch opens nothing.
void explainItem(const InventoryItemDescription& item, const Source& source) {
    const auto* consumable = item.as<ConsumableDescription>();
    if (view().navigator->hasExecutor(WindowKey::notEnough(&item))) {
        view().navigator->navigateTo(WindowKey::notEnough(&item), source);
    } else if (item.obtainNavigatorData) {
        offerTheWay(*item.obtainNavigatorData, source);
    } else if (const auto* coin = item.as<CoinDescription>()) {
        explainCoin(*coin, source);
    } else if (consumable && consumable->rewardType == ConsumableDescriptionStorage::RAID_TICKET) {
        view().navigator->navigateTo("GoldRaidTicketPromo", source);
    }
}

} // namespace

bool ResourceManager::checkCost(const ResourceListData& cost) const {
    const ResourceListData missing = GameModel::player().getInsufficientCost(cost);
    if (missing.isEmpty())
        return true;
    const Source source("global_not_enough");
    // One window per call: with 500 gold and 20 gems missing, only the gold window opens, and the
    // gems come up at a later check, once the gold is there.
    if (missing.gold > 0)
        gameNavigator().navigateToRefillable(DataStorage::refillable().ALCHEMY, source);
    else if (missing.starmoney != 0)
        PopupList::instance().dialog_bank(source);
    else
        explainItem(*missing.outputDisplayFirst()->item(), source);
    return false;
}

void ResourceManager::showWayToMore(const InventoryItemDescription& item, const Source& source) const {
    explainItem(item, source);
}

} // namespace velmora
