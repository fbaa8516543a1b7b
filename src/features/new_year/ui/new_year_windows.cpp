/*
 * Ties New Year windows to the game's navigation. Registration hands the key navigator one
 * executor per window name, so a key that names a window can open it. The quest helper goes the
 * other way, from a quest goal's coin to a mechanic, and does nothing for other goals.
 */
#include "features/new_year/ui/new_year_windows.h"

#include "features/new_year/ui/gifts_popup.h"
#include "features/new_year/ui/tree_popup.h"
#include "features/new_year/ui/welcome_popup.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/mechanic_storage.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/navigation/key_navigator.h"

namespace velmora {

void registerNewYearWindows(KeyNavigator& keys) {
    keys.registerExecutor(NYWelcomePopupMediator::WINDOW_NAME, NYWelcomePopupMediator::getExecutor());
    keys.registerExecutor(NYGiftsPopupMediator::WINDOW_NAME, NYGiftsPopupMediator::getExecutor());
    keys.registerExecutor(NYTreeUpgradePopup::WINDOW_NAME, NYTreeUpgradePopup::getExecutor());
}

void helpWithNewYearResourceQuest(const QuestGoal& quest, const PopupStashEventParams& source) {
    const CoinDescription* coin = DataStorage::coin().getById(quest.functionArgs["id"].asInt());
    // An unknown id gives no coin. The type is checked too, since the id alone does not show that
    // the goal is about a coin.
    if (!coin || quest.functionArgs["type"].asString() != "coin")
        return;
    if (coin->ident == CoinDescription::NY_GIFT_COIN)
        gameNavigator().navigateToMechanic(MechanicStorage::NY2018_GIFTS, source);
    else if (coin->ident == CoinDescription::NY_TREE_COIN)
        gameNavigator().navigateToMechanic(MechanicStorage::NY2018_TREE, source);
}

} // namespace velmora
