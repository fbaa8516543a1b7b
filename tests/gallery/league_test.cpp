#include "features/league/model/league_commands.h"
#include "features/league/model/league_manager.h"
#include "features/league/ui/league_windows.h"
#include "game/core/game_core.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/view_services.h"
#include "support/client/gallery.h"

namespace velmora::test {
namespace {

void navigate(const char* key) {
    view().navigator->navigateTo(key);
}

} // namespace

GALLERY(league, hub) {
    navigate(ArenaMainPopup::WINDOW_NAME);
}

ARRANGED_GALLERY(league, hub_tour) {
    showTimeMs = 3500;
    arrange([](sandbox::Call& call) { call.player.objectAt("settings").set("arenaMainPopup", false); });
    navigate(ArenaMainPopup::WINDOW_NAME);
}

// The tour's second page, past its fades: the flags and the fight.
ARRANGED_GALLERY(league, hub_tour_flags) {
    showTimeMs = 3000;
    arrange([](sandbox::Call& call) { call.player.objectAt("settings").set("arenaMainPopup", false); });
    navigate(ArenaMainPopup::WINDOW_NAME);
    wait(3000);
    tap("button_ok");
}

// A newcomer's tour, over the qualification, where the judge's words wait for the tour's OK and page dots.
ARRANGED_GALLERY(league, hub_tour_qualification) {
    showTimeMs = 3500;
    arrange([](sandbox::Call& call) {
        call.player.remove("league");
        call.player.objectAt("settings").set("arenaMainPopup", false);
    });
    navigate(ArenaMainPopup::WINDOW_NAME);
}

ARRANGED_GALLERY(league, hub_qualification) {
    arrange([](sandbox::Call& call) { call.player.remove("league"); });
    navigate(ArenaMainPopup::WINDOW_NAME);
}

GALLERY(league, select_enemy) {
    navigate(ArenaSelectEnemyPopup::WINDOW_NAME);
}

ARRANGED_GALLERY(league, select_enemy_clans) {
    arrange([](sandbox::Call& call) {
        for (Json user : call.documents("user"))
            for (const char* key : {"clanId", "clanTitle", "clanIcon"})
                user.set(key, call.player[key].clone());
    });
    navigate(ArenaSelectEnemyPopup::WINDOW_NAME);
}

// Over the hub, from its header.
GALLERY(league, defence) {
    navigate(ArenaMainPopup::WINDOW_NAME);
    tap("defence_button");
}

GALLERY(league, presentation) {
    navigate(ArenaLeaguesPresentationPopup::WINDOW_NAME);
}

GALLERY(league, tables) {
    navigate(ArenaLeagueTablePopup::WINDOW_NAME);
}

GALLERY(league, log) {
    navigate(ArenaLeagueLogPopup::WINDOW_NAME);
}

// The days before summed up, and no fight yet today: what the log shows at a day's start.
ARRANGED_GALLERY(league, log_no_fights_today) {
    arrange([](sandbox::Call& call) { call.player.objectAt("league").remove("pastPending"); });
    navigate(ArenaLeagueLogPopup::WINDOW_NAME);
}

GALLERY(league, rules) {
    navigate(ArenaLeaguesRulesPopup::WINDOW_NAME);
}

GALLERY(league, locked) {
    ArenaLockedPopup::show({});
}

GALLERY(league, buy_tries) {
    ArenaLeagueBuyTriesPopup::show({});
}

} // namespace velmora::test
