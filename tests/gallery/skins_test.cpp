/*
 * Shows a hero's skins from the tab and the info window to the unlock window, the purchase and the
 * coins' presentation. Scenes that depend on what the player owns arrange it before the window
 * opens, so that the window is built on the changed inventory.
 */
#include "features/heroes/model/player_hero_data.h"
#include "features/skins/model/skin_description.h"
#include "features/skins/ui/skin_unlock_popup.h"
#include "game/data/data_storage.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_manager.h"
#include "support/client/gallery.h"

namespace velmora::test {
namespace {

// The unlock scenes pair this skin with hero 1.
constexpr int SKIN = 1001;

GALLERY(skins, tab) {
    PopupList::instance().dialog_hero(DataStorage::hero().getHeroById(1), "TAB_SKINS");
    tap("button_browse#1");
}

GALLERY(skins, info) {
    PopupList::instance().dialog_skin_info(1006);
}

GALLERY(skins, unlock) {
    // The player's own hero entry is dereferenced here, so the scene needs a player who has hero
    // 1.
    openPopup<SkinUnlockPopup>({}, *player().heroes->getById(1), DataStorage::skin().getSkinById(SKIN));
}

ARRANGED_GALLERY(skins, unlock_at_a_discount) {
    arrange([](sandbox::Call& call) { call.player["inventory"].set("coin", Json::object()); });
    openPopup<SkinUnlockPopup>({}, *player().heroes->getById(1), DataStorage::skin().getSkinById(SKIN));
    rest();
    // Compares the whole text, so a change of the price, the currency or the number's format fails
    // the scene.
    EXPECT_EQ(text("tf_old_price"), "24.95 USD");
}

// A purchase gift comes with the coins that the store sells, and is told under them.
ARRANGED_GALLERY(skins, unlock_with_purchase_gift) {
    arrange([](sandbox::Call& call) {
        call.player["inventory"].set("coin", Json::object());
        call.player.set("specialOffersScheduled", true);
    });
    wait(1500);
    // Clears whatever opened during the wait. It has to come before openPopup, or it would close
    // the unlock window as well.
    GamePopupManager::closeAll();
    openPopup<SkinUnlockPopup>({}, *player().heroes->getById(1), DataStorage::skin().getSkinById(SKIN));
}

GALLERY(skins, bought) {
    showTimeMs = 4000;
    openPopup<SkinUnlockPopup>({}, *player().heroes->getById(1), DataStorage::skin().getSkinById(SKIN));
    tap("btn_unclock_3");
}

GALLERY(skins, coins) {
    showTimeMs = 4000;
    openPopup<SkinCoinPresentationPopup>(
        {}, RewardData(Json::parse(R"({"coin": {"15": 1000}, "vipPoints": 300})")));
}

} // namespace
} // namespace velmora::test
