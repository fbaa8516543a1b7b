#include "features/clan_war/ui/clan_war_windows.h"

#include "features/clan_war/model/war/clan_war_manager.h"
#include "features/clan_war/ui/leagues.h"
#include "features/clan_war/ui/start_screen.h"
#include "features/clan_war/ui/war/battle_result.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/assets/rsx_game_asset.h"
#include "game/core/game_core.h"
#include "game/player/game_model.h"
#include "game/server/command.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/game_navigator.h"

namespace velmora {

namespace {

constexpr const char* SELECT = "clanWarsSelectPopup";

/// Waits for the war between servers to say whether it is on; while it is off the war of this server opens
/// at once.
void selectWar(const Navigation& request) {
    const clan_war::ClanWarBriefInfo& global =
        *core().clanWar->getModel(clan_war::ClanWarType::GLOBAL).briefInfo;
    const PopupStashEventParams source = request.source;
    global.ready().isReady(nullptr, [source] {
        // TODO(global_clan_war): the selection window of both wars, when the war between servers is on
        make<ClanWarStartScreenMediator>(GameModel::player())
            ->open(Stash::click("guild_war_main_window", source));
    });
}

} // namespace

void registerClanWarWindows(KeyNavigator& keys) {
    keys.registerExecutor(SELECT, selectWar);
    keys.registerExecutor(ClanWarStartScreen::WINDOW_NAME, ClanWarStartScreen::getExecutor());
    keys.registerExecutor("clanWar", ClanWarStartScreen::getShopExecutor());
    keys.registerExecutor(ClanWarRewardsPopup::WINDOW_NAME, ClanWarRewardsPopup::getExecutor());
    clan_war::registerClanWarBattleResult(keys);
}

void openClanWar(const PopupStashEventParams& source) {
    if (gameNavigator().mechanicHelper.checkIfInClanAndSearchForClanIfNot(source))
        view().navigator->navigateTo(SELECT, source);
}

} // namespace velmora
