/*
 * Shows the hero list and the windows about a single hero: evolve cost, reward, description and
 * presentation. The arranged exhibits change the sandbox player's record first and open the window
 * afterwards, so that it shows the changed data. The helper looks ids up in DataStorage, not among
 * the player's own heroes.
 */
#include "features/heroes/ui/description_popups.h"
#include "features/heroes/ui/hero_list.h"
#include "features/heroes/ui/reward_hero_popup.h"
#include "game/data/data_storage.h"
#include "game/ui/game_view.h"
#include "game/ui/popups/popup.h"
#include "sandbox/units.h"
#include "support/client/gallery.h"

namespace velmora::test {
namespace {

const HeroDescription* hero(int id) {
    return DataStorage::hero().getHeroById(id);
}

} // namespace

GALLERY(roster, list) {
    tap("btn_heroes");
}

ARRANGED_GALLERY(roster, list_of_a_newcomer) {
    arrange([](sandbox::Call& call) {
        // Replaces the whole roster with hero 1 at level 12, star 2 and color 4, so the fragments
        // below belong to heroes he does not own.
        call.player.set("heroes", Json::object({{"1", sandbox::makeUnit(call, 1, 12, 2, 4)}}));
        call.player.objectAt("inventory")
            .set("fragmentHero", Json::parse(R"({"2": 40, "3": 7, "4": 6, "6": 55})"));
    });
    tap("btn_heroes");
}

GALLERY(roster, summon_cost) {
    PopupList::instance().popup_hero_evolve_cost(hero(6));
}

GALLERY(roster, evolve_cost) {
    PopupList::instance().popup_hero_evolve_cost(hero(3));
}

GALLERY(roster, new_hero) {
    make<RewardHeroPopup>(hero(6))->open();
}

GALLERY(roster, new_hero_fragments) {
    make<RewardHeroPopup>(hero(6), 12)->open();
}

ARRANGED_GALLERY(roster, new_hero_of_six_stars) {
    // Changes only the star of hero 2 and leaves the rest of his record.
    arrange([](sandbox::Call& call) { sandbox::ownedHero(call, 2).set("star", 6); });
    make<RewardHeroPopup>(hero(2))->open();
}

GALLERY(roster, soul_stones) {
    make<RewardHeroPopup>(hero(4), 18)->open();
}

GALLERY(roster, description) {
    PopupList::instance().dialog_hero_description(hero(6), true);
}

GALLERY(roster, description_by_key) {
    view().navigator->navigateTo("heroDescription", {}, hero(54));
}

GALLERY(roster, presentation) {
    view().navigator->navigateTo("heroPresentation", {}, HeroPresentationPopup::Request{hero(2)});
}

} // namespace velmora::test
