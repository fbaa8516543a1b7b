#include "features/adventures/model/adventure_utils.h"
#include "features/adventures/model/adventure_view_manager.h"
#include "features/adventures/model/adventures_manager.h"
#include "features/adventures/ui/adventure_keys.h"
#include "features/battles/model/battle_thread.h"
#include "features/battles/ui/hud/battle_gui_mediator.h"
#include "features/chests/model/town_chest.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/offers/offer_manager.h"
#include "game/ui/game_view.h"
#include "support/client/gallery.h"

namespace velmora::test {
namespace {

AdventureModel& harvest() {
    return *core().events->adventure->model->getActive();
}

/// As after a first visit: the story has been told.
void markShown() {
    AdventureViewManager& shown = *view().events->adventure;
    shown.setPhaseShown(std::nullopt, harvest().id());
    for (const AdventurePhaseDesc* phase : core().events->adventure->utils->getActivePhases(harvest()))
        shown.setPhaseShown(phase->id, harvest().id());
}

const InventoryItemDescription* harvestCoin() {
    return DataStorage::coin().getByIdent("harvest_coin");
}

} // namespace

GALLERY(adventures, map) {
    markShown();
    view().navigator->navigateTo(AdventureWindowKeys::MAP, {}, harvest().id());
}

// The bosses' phase: the map keeps the spider's lair, on the last field, in view.
ARRANGED_GALLERY(adventures, map_bosses) {
    constexpr int64_t day = 24 * 3600;
    arrange([](sandbox::Call& call) {
        call.player.objectAt("adventure").set("cycleStart", call.now - day - 60);
    });
    markShown();
    view().navigator->navigateTo(AdventureWindowKeys::MAP, {}, harvest().id());
}

// The third day: the last fields' quests, the first of them ready, and the Rating button with the points.
ARRANGED_GALLERY(adventures, map_third_day) {
    constexpr int64_t day = 24 * 3600;
    arrange([](sandbox::Call& call) {
        call.player.objectAt("adventure").set("cycleStart", call.now - 2 * day - 60);
    });
    complete(chestBuy(*DataStorage::chest().CHEST_TOWN, false, false));
    markShown();
    view().navigator->navigateTo(AdventureWindowKeys::MAP, {}, harvest().id());
}

// The first visit tells the story over the map.
GALLERY(adventures, comics) {
    view().navigator->navigateTo(AdventureWindowKeys::MAP, {}, harvest().id());
}

GALLERY(adventures, boss) {
    view().navigator->navigateTo(AdventureWindowKeys::BOSS, {},
                                 Ref<AdventureAction>(harvest().getAction("boss_501")));
}

GALLERY(adventures, coin) {
    view().navigator->navigateTo(harvestCoin(), {});
}

GALLERY(adventures, coin_not_enough) {
    view().navigator->navigateTo(WindowKey::notEnough(harvestCoin()), {});
}

GALLERY(adventures, reward) {
    view().navigator->navigateTo(
        AdventureWindowKeys::REWARD, {},
        AdventureActionReward{RewardData(Json::parse(R"({"gold": 2000, "coin": {"40": 10}})")),
                              harvest().id()});
}

GALLERY(adventures, rules) {
    view().navigator->navigateTo(
        AdventureWindowKeys::RULES, {},
        std::vector<std::string>{"adventure_harvest.rsx", "ADVENTURE_HARVEST_UI_RULES_TEXT"});
}

// With a good place: two prizes earned, the larger place to take first.
ARRANGED_GALLERY(adventures, rating) {
    arrange([](sandbox::Call& call) { call.player.objectAt("adventure").set("bestPlace", 7); });
    view().navigator->navigateTo(AdventureWindowKeys::RATING, {}, Ref<AdventureModel>(&harvest()));
}

// The player's own row among the first, which its glow frame marks.
ARRANGED_GALLERY(adventures, rating_own_row) {
    arrange([](sandbox::Call& call) {
        call.player.objectAt("adventure").set("bestPlace", 3);
        call.player.objectAt("adventure").set("points", 10800);
    });
    view().navigator->navigateTo(AdventureWindowKeys::RATING, {}, Ref<AdventureModel>(&harvest()));
}

ARRANGED_GALLERY(adventures, rating_longest_names) {
    arrange([](sandbox::Call& call) {
        call.player.objectAt("adventure").set("bestPlace", 7);
        longestNames(call);
    });
    view().navigator->navigateTo(AdventureWindowKeys::RATING, {}, Ref<AdventureModel>(&harvest()));
}

// A prize in flight: the panels it flies to stay clear of the close button.
ARRANGED_GALLERY(adventures, rating_take) {
    showTimeMs = 300;
    arrange([](sandbox::Call& call) { call.player.objectAt("adventure").set("bestPlace", 7); });
    view().navigator->navigateTo(AdventureWindowKeys::RATING, {}, Ref<AdventureModel>(&harvest()));
    tap("button_take");
}

// Elder Gnarl's stance asks for no bar at the top of the screen: the bar over his head shows his health, as
// Lord Cinder's does; Mother Silk's puts hers at the top.
ARRANGED_GALLERY(adventures, boss_battle) {
    showTimeMs = 2000;
    arrange([](sandbox::Call& call) {
        call.player.objectAt("adventure").set("cycleStart", call.now - 24 * 3600 - 60);
    });
    view().navigator->navigateTo(AdventureWindowKeys::BOSS, {},
                                 Ref<AdventureAction>(harvest().getAction("boss_501")));
    tap("button_fight");
    for (const char* hero : {"unit_1", "unit_2", "unit_3"})
        tap(hero);
    tap("button_start");
    waitUntil(isBattleShown);
}

namespace {

/// On the day of the bosses.
void bossDay(sandbox::Call& call) {
    call.player.objectAt("adventure").set("cycleStart", call.now - 24 * 3600 - 60);
}

/// Fights Elder Gnarl on Auto with the heroes named, until that result window of his battle opens.
void fightTheBoss(Gallery& gallery, std::initializer_list<const char*> heroes, std::string window) {
    BattleGuiMediator::enableTestSpeedUp().setValue(true);
    view().navigator->navigateTo(AdventureWindowKeys::BOSS, {},
                                 Ref<AdventureAction>(harvest().getAction("boss_501")));
    gallery.tap("button_fight");
    for (const char* hero : heroes)
        gallery.tap(hero);
    gallery.tap("button_start");
    gallery.waitUntil(isBattleShown);
    gallery.rest();
    gallery.tap("button_auto");
    gallery.waitUntil([&] { return PlayerDriver::topWindowName() == window; }, 900000);
}

} // namespace

// Lost by one hero as weak as a newcomer's: the window that the other modes' defeats open.
ARRANGED_GALLERY(adventures, boss_defeat) {
    showTimeMs = 1500;
    arrange([](sandbox::Call& call) {
        bossDay(call);
        for (const std::string& hero : call.player["heroes"].keys())
            call.player["heroes"][hero].set("level", 1).set("star", 1).set("color", 1);
    });
    fightTheBoss(*this, {"unit_1"}, "mission_defeat");
}

// Won by the three heroes of the fight above, whose reward window then opens.
ARRANGED_GALLERY(adventures, boss_victory) {
    // Until the reward has flown to its panel.
    showTimeMs = 4000;
    arrange(bossDay);
    fightTheBoss(*this, {"unit_1", "unit_2", "unit_3"}, "adventure_reward");
}

} // namespace velmora::test
