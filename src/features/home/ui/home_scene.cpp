/*
 * Gives each building of the home town its destination, its tutorial node, its red marker and its
 * hover sound, where it has them. The buttons are handed to the DestinationButtons passed in,
 * which from then on keep their locks and answer their clicks. At the end the chest, the
 * expeditions and the campaign buildings are opened to special offers.
 */
#include "features/home/ui/home_scene.h"

#include "features/home/ui/hover_sound.h"
#include "game/data/data_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/markers/red_markers.h"
#include "game/offers/hooks.h"

namespace velmora {

HomeScreenScene::HomeScreenScene() = default;

void HomeScreenScene::connect(DestinationButtons& buttons) {
    using M = MechanicStorage;
    using Node = TutorialNodes;
    const RedMarkerGlobalMediator& markers = RedMarkerGlobalMediator::instance();
    HoverSounds& sounds = hoverSounds();
    auto add = [&](HomeScreenBuildingButton* building, Destination destination,
                   ButtonHoverSound* sound = nullptr) {
        // Buildings named without a sound pass null here.
        building->setHoverSound(sound);
        buttons.add(*building, std::move(destination), *_labels);
    };

    add(button_campaign, {"campaign", Route::toMechanic(M::MISSION), Node::WORLD_MAP}, &sounds.portal);
    add(button_chest, {"chest", Route::toMechanic(M::CHEST), Node::CHESTS, &markers.chest});
    add(button_shop, {"shop", Route::toShop("merchant"), Node::SHOP}, &sounds.shop);
    add(button_arena, {"arena", Route::toMechanic(M::ARENA), Node::ARENA}, &sounds.arena);
    add(button_grand, {"grand", Route::toMechanic(M::GRAND)}, &sounds.arena);
    add(button_tower, {"tower", Route::toMechanic(M::TOWER)}, &sounds.tower);
    add(button_boss, {"boss", Route::toMechanic(M::BOSS)});
    // Leads where the clan entry of the corner menu leads, but has no tutorial node and no marker;
    // that entry carries both.
    add(button_clan, {"clan", Route::toClan()});
    add(button_rating, {"rating", Route::toMechanic(M::RATING), Node::CHART});
    add(button_expeditions, {"zeppelin", Route::toMechanic(M::ZEPPELIN), Node::ZEPPELIN}, &sounds.zeppelin);
    // This mechanic is looked up by its type, as no constant is used for it.
    add(button_robbers, {"robbers", Route::toMechanic(DataStorage::mechanic().getByType("robber"))});

    offerHooks().registerHomeScreenChest(button_chest);
    offerHooks().registerHomeScreenArtifacts(button_expeditions);
    SpecialOfferViewSlot::attachTo(button_campaign->graphics(), offerHooks().homeScreenCampaign);
}

} // namespace velmora
