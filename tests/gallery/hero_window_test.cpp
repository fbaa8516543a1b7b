/*
 * Opens the hero window and its slot, potion, promotion and evolution popups. Heroes are looked up
 * through player().heroes, and where an exhibit arranges a hero it does so before the lookup, so
 * that the window gets the state the hook wrote. One helper builds the hook for the exhibits that
 * need hero 1 at a chosen strength.
 */
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/ui/upgrade_popups.h"
#include "features/heroes/ui/window/hero_popup_mediator.h"
#include "features/heroes/ui/window/slot_popup.h"
#include "game/data/level_storage.h"
#include "game/player/player.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/widgets/scrolled_list.h"
#include "sandbox/units.h"
#include "support/client/gallery.h"

namespace velmora::test {
namespace {

const PopupList& popups = PopupList::instance();

sandbox::Registry::Hook firstHeroAt(int level, int star, int color) {
    // Captures the numbers by value, because the hook runs after this function has returned. It
    // overwrites the whole record of hero 1: firstHeroAt(20, 2, 4) leaves him at level 20, star 2,
    // color 4.
    return [=](sandbox::Call& call) {
        call.player.objectAt("heroes").set(1, sandbox::makeUnit(call, 1, level, star, color));
    };
}

GALLERY(hero, skills) {
    popups.dialog_hero(player().heroes->getById(3)->hero());
}

GALLERY(hero, stats) {
    popups.dialog_hero(player().heroes->getById(2)->hero(), HeroPopupMediator::TAB_STATS);
}

GALLERY(hero, gear_sets) {
    popups.dialog_hero(player().heroes->getById(4)->hero(), HeroPopupMediator::TAB_STATS);
    rest();
    bound<GameScrolledContainerClip>("content").scrollContainer->scrollToPosition(0, 760);
}

ARRANGED_GALLERY(hero, novice) {
    arrange(firstHeroAt(2, 1, 2));
    make<HeroPopupMediator>(player().heroes->getById(1), HeroUpgradeType::EQUIPMENT)->open();
}

ARRANGED_GALLERY(hero, champion) {
    arrange(firstHeroAt(60, 6, 10));
    popups.dialog_hero(player().heroes->getById(1)->hero());
}

GALLERY(hero, skill_hint) {
    popups.dialog_hero(player().heroes->getById(2)->hero());
    rest();
    press(centerOf(&element("skill_item_2/icon")));
}

GALLERY(hero, slot) {
    const auto slots = make<HeroInventoryProxy>(player(), *player().heroes->getById(1));
    make<HeroSlotPopupMediator>(*slots->inventory().back())->open();
}

GALLERY(hero, potions) {
    popups.dialog_hero_add_exp(player().heroes->getById(2));
}

// A hero at the level that the team level allows: a potion's experience waits there for the next one.
GALLERY(hero, potions_at_cap) {
    // The cap is read before the arrangement, which changes only the hero, so it still holds
    // afterwards.
    arrange(firstHeroAt(player().levelData().level()->maxHeroLevel, 6, 10));
    popups.dialog_hero_add_exp(player().heroes->getById(1));
}

// A hero with all the experience that the team level allows: his row offers no potion.
GALLERY(hero, potions_full) {
    const sandbox::Registry::Hook atCap = firstHeroAt(player().levelData().level()->maxHeroLevel, 6, 10);
    arrange([&](sandbox::Call& call) {
        // Must come first: it replaces the hero's record, and would wipe out experience added
        // before it.
        atCap(call);
        sandbox::addExperience(call, call.player["heroes"][1], 1e12);
    });
    popups.dialog_hero_add_exp(player().heroes->getById(1));
}

ARRANGED_GALLERY(hero, no_potions) {
    // Empties the consumables and keeps the other kinds of items.
    arrange([](sandbox::Call& call) { call.player.objectAt("inventory").set("consumable", Json::object()); });
    popups.dialog_hero_add_exp();
}

ARRANGED_GALLERY(hero, promoted) {
    arrange(firstHeroAt(20, 2, 4));
    createHeroColorUpPopup(*player().heroes->getById(1), 1200)->open();
}

ARRANGED_GALLERY(hero, promoted_without_skill) {
    // Color 5 is the grade named Blue +1, and the one before it is plain Blue.
    arrange(firstHeroAt(20, 2, 5));
    createHeroColorUpPopup(*player().heroes->getById(1), 1200)->open();
    rest();
    // Both grades wear the one frame: only the names under the portraits tell them apart.
    EXPECT_EQ(text("rank_before"), "Blue");
    // The name has a no-break space before +1; an ordinary space would fail the comparison.
    EXPECT_EQ(text("rank_after"), "Blue\u00A0+1");
}

GALLERY(hero, evolved) {
    PlayerHeroEntry& hero = *player().heroes->getById(1);
    // The hero is not evolved here. The popup gets his base stats and his present power less 950,
    // so 4050 for a hero of 5000.
    createHeroStarUpPopup(hero, hero.hero()->baseStats, hero.getPower() - 950)->open();
}

} // namespace
} // namespace velmora::test
