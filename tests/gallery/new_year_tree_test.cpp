#include "features/new_year/ui/fireworks_popup.h"
#include "features/new_year/ui/tree_popup.h"
#include "game/ui/game_view.h"
#include "sandbox/clans.h"
#include "support/client/gallery.h"

namespace velmora::test {
namespace {

/// The season runs, and the clan's tree has grown a few levels.
sandbox::Registry::Hook inTheSeason(int treeExp) {
    return [treeExp](sandbox::Call& call) {
        call.player.objectAt("specialOffers").remove(190);
        call.player.set("specialOffersScheduled", true);
        sandbox::ownClan(call).objectAt("nyTree").set("exp", treeExp);
    };
}

} // namespace

GALLERY(new_year, clan_tree) {
    arrange(inTheSeason(1240));
    view().navigator->navigateTo(NYTreeUpgradePopup::WINDOW_NAME, {});
}

GALLERY(new_year, fireworks) {
    arrange(inTheSeason(0));
    openPopup<NYFireworksLaunchPopup>({});
}

} // namespace velmora::test
