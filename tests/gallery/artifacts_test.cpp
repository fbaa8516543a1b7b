/*
 * Shows the artifact windows of single heroes, then the hero list that leads to them. Scenes reach
 * a window through the popup list, its popup class, its mediator or the navigator, and two go
 * further: one rewrites the player's data before opening, the other works the open window's
 * buttons.
 */
#include "features/artifacts/model/artifact_description.h"
#include "features/artifacts/ui/artifact_info_popup.h"
#include "features/artifacts/ui/artifact_store_popup.h"
#include "features/artifacts/ui/hero_artifacts_popup.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/mechanic_storage.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/popup_list.h"
#include "support/client/gallery.h"

namespace velmora::test {
namespace {

// Called without an id it gives hero 1.
const HeroDescription* hero(int id = 1) {
    return DataStorage::hero().getHeroById(id);
}

GALLERY(artifacts, tab) {
    PopupList::instance().dialog_hero(hero(), "TAB_ARTIFACTS");
}

GALLERY(artifacts, awakened) {
    openPopup<HeroArtifactsPopup>({}, nullptr, hero(2));
}

// A weapon at its last star and level: nothing left to raise.
ARRANGED_GALLERY(artifacts, maxed) {
    arrange([](sandbox::Call& call) {
        // Replaces the whole entry of the first artifact, so level and star are both given. The
        // hero edited must be the one opened below, hero 2.
        call.player["heroes"][2].arrayAt("artifacts").set(0, Json::object({{"level", 80}, {"star", 6}}));
    });
    openPopup<HeroArtifactsPopup>({}, nullptr, hero(2));
}

GALLERY(artifacts, unawakened) {
    openPopup<HeroArtifactsPopup>({}, nullptr, hero(55));
}

GALLERY(artifacts, raised) {
    showTimeMs = 300;
    openPopup<HeroArtifactsPopup>({}, nullptr, hero(3));
    tap("artifacts_list_container/tile#2");
    tap("evolve_not_wakeup_clip/action_button");
    // The level button sits in another clip than the evolve button just tapped, so the window gets
    // 2000 ms to change before the next tap.
    wait(2000);
    tap("level_up_clip/action_button");
}

GALLERY(artifacts, info) {
    PopupList::instance().popup_item_info(hero()->getArtifacts()[0], hero());
}

GALLERY(artifacts, recipe_item_info) {
    make<ArtifactInfoPopupMediator>(DataStorage::consumable().getById(17), hero(),
                                    "UI_DIALOG_HERO_ARTIFACTS_NOT_ENOUGH", true)
        ->open();
}

GALLERY(artifacts, store) {
    make<ArtifactStorePopupMediator>(hero())->open();
}

GALLERY(artifacts, hero_list) {
    gameNavigator().navigateToMechanic(MechanicStorage::ARTIFACT);
}

} // namespace
} // namespace velmora::test
