#include "features/heroes/model/player_hero_data.h"
#include "features/titan_gifts/ui/hero_element_popup_mediator.h"
#include "game/data/data_storage.h"
#include "game/player/player.h"
#include "game/ui/popups/popup_list.h"
#include "sandbox/units.h"
#include "support/client/gallery.h"

namespace velmora::test {
namespace {

const HeroDescription* firstHero() {
    return DataStorage::hero().getHeroById(1);
}

GALLERY(forge, symbols) {
    PopupList::instance().dialog_runes(firstHero());
    rest();
    tap("material_5/icon");
    // Enough for a level, so that the stat line shows its gain.
    for (int i = 0; i < 8; ++i)
        tap("material_6/icon");
}

// Nothing chosen yet: neither way to enchant can act.
GALLERY(forge, runes_nothing_chosen) {
    PopupList::instance().dialog_runes(firstHero());
}

// With no Runestones the list's place says where they come from.
ARRANGED_GALLERY(forge, runes_without_materials) {
    arrange([](sandbox::Call& call) { call.player["inventory"].remove("consumable"); });
    PopupList::instance().dialog_runes(firstHero());
}

GALLERY(forge, elements) {
    PopupList::instance().dialog_runes(firstHero(), {}, "tab_elements");
}

GALLERY(forge, heroes) {
    PopupList::instance().dialog_hero_rune_list();
}

ARRANGED_GALLERY(forge, gift_reset) {
    arrange([](sandbox::Call& call) {
        call.player["heroes"][1]
            .set("titanGiftLevel", 3)
            .set("titanCoinsSpent", Json::parse(R"({"consumable": {"12": 450}})"));
    });
    make<HeroTitanGiftLevelDropPopUpMediator>(player(), *player().heroes->getById(1))->open();
}

GALLERY(forge, hero_runes) {
    PopupList::instance().dialog_hero(firstHero(), "TAB_RUNE");
}

// Before the gift is awake, no piece of the ring is lit.
GALLERY(forge, hero_elements_asleep) {
    PopupList::instance().dialog_hero(firstHero(), "TAB_ELEMENTS");
}

ARRANGED_GALLERY(forge, hero_elements) {
    arrange([](sandbox::Call& call) { call.player["heroes"][1].set("titanGiftLevel", 4); });
    PopupList::instance().dialog_hero(firstHero(), "TAB_ELEMENTS");
}

} // namespace
} // namespace velmora::test
