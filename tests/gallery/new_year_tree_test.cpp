#include "features/new_year/new_year_season.h"
#include "features/new_year/ui/fireworks_popup.h"
#include "features/new_year/ui/tree_popup.h"
#include "game/data/mechanic_storage.h"
#include "game/player/player.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/game_navigator.h"
#include "sandbox/clans.h"
#include "support/client/gallery.h"

namespace velmora::test {
namespace {

/// The season runs, and the clan's tree has grown a few levels.
sandbox::Registry::Hook inTheSeason(int treeExp) {
    return [treeExp](sandbox::Call& call) {
        startSeason(call);
        sandbox::ownClan(call).objectAt("nyTree").set("exp", treeExp);
    };
}

} // namespace

ARRANGED_GALLERY(new_year, clan_tree) {
    arrange(inTheSeason(1240));
    view().navigator->navigateTo(NYTreeUpgradePopup::WINDOW_NAME, {});
}

// A tree past its last level's experience: it names that level, its bar full.
ARRANGED_GALLERY(new_year, clan_tree_last_level) {
    arrange(inTheSeason(2'000'000'000));
    view().navigator->navigateTo(NYTreeUpgradePopup::WINDOW_NAME, {});
}

// Toys on their way to the tree, and a reward on its way to the counters.
ARRANGED_GALLERY(new_year, clan_tree_toys) {
    arrange(inTheSeason(1240));
    view().navigator->navigateTo(NYTreeUpgradePopup::WINDOW_NAME, {});
    waitUntil([] { return isShown("tf_toys"); });
    rest();
    tap(&element("decorate_renderer_1/btn_decorate"));
    showTimeMs = 700;
}

// A player without a clan hears why the tree needs one.
ARRANGED_GALLERY(new_year, clan_tree_without_clan) {
    arrange([](sandbox::Call& call) {
        startSeason(call);
        sandbox::dismissFromClan(call, sandbox::ownClan(call), call.userId(), "1");
    });
    gameNavigator().navigateToMechanic(MechanicStorage::NY2018_TREE);
}

ARRANGED_GALLERY(new_year, fireworks) {
    arrange(inTheSeason(0));
    openPopup<NYFireworksLaunchPopup>({});
}

// The town, as it hears of someone else's fireworks.
ARRANGED_GALLERY(new_year, fireworks_banner) {
    arrange(inTheSeason(0));
    // The season's presentations make way for the town.
    wait(1500);
    GamePopupManager::closeAll();
    rest();
    const int server = player().serverId();
    onServer([server](sandbox::Call& call) {
        call.push(
            "fireworks",
            Json::object({{"serverId", server}, {"name", "Ashen Wren"}, {"clanTitle", "The Lanterns"}}));
    });
    waitUntil([] { return isShown("ny_fireworks_banner"); });
}

} // namespace velmora::test
