#include "features/titans/model/player_titan_data.h"
#include "features/titans/ui/titan_description_popup.h"
#include "features/titans/ui/titan_list_popup.h"
#include "features/titans/ui/titan_popup_mediator.h"
#include "features/titans/ui/titan_result_popups.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/ui/popups/popup.h"
#include "sandbox/economy.h"
#include "sandbox/units.h"
#include "support/client/gallery.h"

namespace velmora::test {
namespace {

const TitanDescription* firstTitan() {
    return DataStorage::titan().getPlayableTitans().front();
}

/// The veteran's one titan that is not owned yet.
const TitanDescription* lastTitan() {
    return DataStorage::titan().getPlayableTitans().back();
}

GALLERY(titans, list) {
    make<TitanListPopupMediator>(player())->open();
}

GALLERY(titans, titan) {
    PopupList::instance().dialog_titan(firstTitan());
}

GALLERY(titans, titan_all) {
    // Every titan owned, the one shown a supreme titan at the top star.
    arrange([](sandbox::Call& call) {
        call.player.objectAt("titans").set(lastTitan()->id, sandbox::makeUnit(call, lastTitan()->id, 40, 6));
    });
    PopupList::instance().dialog_titan(lastTitan());
}

// Out of potions and gems: both prices in red.
GALLERY(titans, titan_unaffordable) {
    arrange([](sandbox::Call& call) {
        sandbox::setOwned(call, "consumable", GameModel::player().titans->levelUpPotionDescription()->id, 0);
        call.player.set("starMoney", 0);
    });
    PopupList::instance().dialog_titan(firstTitan());
}

// At the team's level cap with all the experience that it allows: nothing to buy, and the window says so.
GALLERY(titans, titan_at_cap) {
    arrange([](sandbox::Call& call) {
        const int id = firstTitan()->id;
        Json titan = call.player["titans"][id];
        titan.set("xp", 0);
        sandbox::addExperience(call, titan, 1e12);
    });
    PopupList::instance().dialog_titan(firstTitan());
}

GALLERY(titans, description) {
    make<TitanDescriptionPopupMediator>(player(), lastTitan())->open();
}

GALLERY(titans, summon) {
    PopupList::instance().popup_titan_evolve_cost(lastTitan());
}

GALLERY(titans, star_up) {
    // A real evolution, whose window compares the stats of two stars.
    player().titans->titanEvolveStar(*player().titans->getById(firstTitan()->id));
}

GALLERY(titans, reward) {
    showTimeMs = 3000;
    createRewardTitanPopup(lastTitan())->open();
}

GALLERY(titans, reward_stones) {
    createRewardTitanPopup(lastTitan(), 20)->open();
}

} // namespace
} // namespace velmora::test
