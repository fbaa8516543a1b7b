/*
 * Ties the names of the war's windows to the functions that open them, so that a window can be
 * reached by its key alone. Registration fills the `KeyNavigator` it is given and leaves the
 * battle results to their own registration function. The entry function goes by the same selection
 * name, after the check for a clan.
 */
#include "features/clan_war/ui/clan_war_windows.h"

#include "features/clan_war/ui/leagues.h"
#include "features/clan_war/ui/start_screen.h"
#include "features/clan_war/ui/war/battle_result.h"
#include "features/clan_war/ui/war/presentation.h"
#include "features/clan_war/ui/war/select.h"
#include "features/clan_war/ui/war/start.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/game_navigator.h"

namespace velmora {

namespace {

constexpr const char* SELECT = clan_war::ClanWarsSelectPopupMediator::WINDOW_NAME;

} // namespace

void registerClanWarWindows(KeyNavigator& keys) {
    keys.registerExecutor(SELECT, clan_war::ClanWarsSelectPopupMediator::navigate);
    keys.registerExecutor(ClanWarStartScreen::WINDOW_NAME, ClanWarStartScreen::getExecutor());
    // A plain key with no constant behind it: navigation to the shop has to use this exact text.
    keys.registerExecutor("clanWar", ClanWarStartScreen::getShopExecutor());
    keys.registerExecutor(ClanWarRewardsPopup::WINDOW_NAME, ClanWarRewardsPopup::getExecutor());
    clan_war::registerClanWarBattleResult(keys);
    keys.registerExecutor(clan_war::ClanWarStartScreenMediator::WINDOW_NAME,
                          clan_war::ClanWarStartScreenMediator::navigate);
    keys.registerExecutor(clan_war::ClanWarStagesPresentationPopupMediator::WINDOW_NAME,
                          clan_war::ClanWarStagesPresentationPopupMediator::navigate);
}

void openClanWar(const PopupStashEventParams& source) {
    // A false answer ends the call here, and this function opens no window.
    if (gameNavigator().mechanicHelper.checkIfInClanAndSearchForClanIfNot(source))
        view().navigator->navigateTo(SELECT, source);
}

} // namespace velmora
