/*
 * Brings the chest windows to the states that the gallery pictures: the town chest, the artifact
 * chest, the summoning circle, their timed sales and a choice from a loot box. A case opens its
 * window by a button, the navigator or the side bar, and may then tap on to a reward, a list or a
 * level-up. Each tap needs the window that the step before it left on top, so the order of the
 * steps matters. Cases that need another state of the player arrange it before they open a window.
 */
#include "features/chests/model/town_chest.h"
#include "features/chests/ui/chest_popup_mediator.h"
#include "features/chests/ui/loot_box_choice_popup.h"
#include "features/chests/ui/summoning_circle_mediators.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/mechanic_storage.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_manager.h"
#include "sandbox/call.h"
#include "support/client/gallery.h"

namespace velmora::test {
namespace {

GALLERY(chests, town_chest) {
    tap("button_chest");
}

GALLERY(chests, town_chest_reward) {
    tap("button_chest");
    tap("free_button_single");
}

GALLERY(chests, town_chest_reward_pack) {
    // The pack's reward gets 3000 ms before its picture, while the free single chest keeps the
    // gallery's own time.
    showTimeMs = 3000;
    tap("button_chest");
    tap("cost_button_pack");
}

GALLERY(chests, town_chest_heroes) {
    tap("button_chest");
    tap("button_hero_list");
}

void openArtifactChest() {
    gameNavigator().navigateToMechanic(MechanicStorage::ARTIFACT_CHEST);
}

GALLERY(chests, artifact_chest) {
    openArtifactChest();
}

GALLERY(chests, artifact_chest_info) {
    openArtifactChest();
    tap("info_button");
}

GALLERY(chests, artifact_chest_level_up) {
    openArtifactChest();
    tap("cost_button_pack_key");
}

GALLERY(chests, artifact_chest_reward) {
    openArtifactChest();
    tap("cost_button_pack_key");
    // Buying with the key brings up the level-up window first; its OK button must be tapped to
    // leave the reward in view.
    tap("button_ok");
}

ARRANGED_GALLERY(chests, artifact_chest_x100) {
    arrange([](sandbox::Call& call) { call.player.objectAt("artifactChest").set("starmoneySpent", 4000); });
    openArtifactChest();
    tap("cost_button_pack100");
    // The number of level-ups isn't fixed here: the top window is looked at again after each OK,
    // so none, one or several in a row are all passed before the next tap.
    while (topWindowName() == "artifact_chest_level_up")
        tap("button_ok");
    tap("button_x100");
}

void openSummoningCircle() {
    gameNavigator().navigateToSummoningCircle();
}

GALLERY(chests, summoning_circle) {
    openSummoningCircle();
}

GALLERY(chests, summoning_circle_reward) {
    openSummoningCircle();
    tap("cost_button_pack");
}

// All the veteran's keys: more drops than one row holds.
GALLERY(chests, summoning_circle_reward_all_keys) {
    openSummoningCircle();
    tap("cost_button_all");
}

GALLERY(chests, summoning_circle_rewards) {
    openSummoningCircle();
    tap("cost_button_pack");
    // This button belongs to the reward of the first purchase, so that purchase has to come first.
    tap("button_more");
}

/// The veteran of the gallery gets the timed sales only when asked.
void withSales(sandbox::Call& call) {
    call.player.set("timedPacksScheduled", true);
}

ARRANGED_GALLERY(chests, summoning_circle_sale) {
    arrange(withSales);
    // Windows left open after arranging would stand over the one wanted here.
    GamePopupManager::closeAll();
    openSummoningCircle();
}

ARRANGED_GALLERY(chests, artifact_chest_sale) {
    arrange(withSales);
    GamePopupManager::closeAll();
    // The sale's icon is looked for on the side bar, so the sales must be arranged by now.
    tapOnSideBar("offer_172");
}

ARRANGED_GALLERY(chests, summoning_circle_offer) {
    arrange(withSales);
    GamePopupManager::closeAll();
    view().navigator->navigateTo(SummoningCircleOfferWindow::WINDOW_NAME);
}

ARRANGED_GALLERY(chests, three_boxes) {
    arrange(withSales);
    GamePopupManager::closeAll();
    tapOnSideBar("offer_170");
}

ARRANGED_GALLERY(chests, three_boxes_box) {
    arrange(withSales);
    GamePopupManager::closeAll();
    tapOnSideBar("offer_170");
    tap("button_open_1");
}

ARRANGED_GALLERY(chests, three_boxes_reward) {
    showTimeMs = 1700;
    arrange(withSales);
    GamePopupManager::closeAll();
    tapOnSideBar("offer_170");
    tap("button_open_1");
    tap("free_button_single");
}

ARRANGED_GALLERY(chests, three_boxes_reward_pack) {
    showTimeMs = 1700;
    arrange(withSales);
    GamePopupManager::closeAll();
    tapOnSideBar("offer_170");
    // The third box, bought as a pack, where the case above opens the first one's free single.
    tap("button_open_3");
    tap("cost_button_pack");
}

GALLERY(chests, loot_box_choice) {
    // The item is dereferenced at once, so consumable 15 must exist in the game's data.
    openLootBoxChoice(*DataStorage::consumable().getById(15), {});
}

} // namespace
} // namespace velmora::test
