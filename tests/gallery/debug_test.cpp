#include "features/clan_war/model/war/clan_war_manager.h"
#include "game/core/game_core.h"
#include "platform/input.h"
#include "sandbox/global_clan_war.h"
#include "support/client/gallery.h"

namespace velmora::test {
namespace {

// With a command line long enough to reach the log names: it scrolls short of them.
ARRANGED_GALLERY(debug, console) {
    clientConfig.console = true;
    arrange([](sandbox::Call&) {});
    pressKey(Key::Backquote);
    tap("log_group_console");
    type("log_console/console_input", "testDialog_clan_search testDialog_clan_info testDialog_rate_us "
                                      "testVerification testBalance testDialog_promo_codes testDialog_mail "
                                      "testDialog_clan_search testDialog_clan_info testDialog_rate_us");
}

ARRANGED_GALLERY(debug, battle_verification) {
    clientConfig.console = true;
    arrange([](sandbox::Call&) {});
    pressKey(Key::Backquote);
    type("log_console/console_input", "testVerification");
    pressKey(Key::Enter);
    rest();
}

// What the console answers while the tour's lock lies over the game: it opens no window beneath it.
ARRANGED_GALLERY(debug, console_in_the_tour) {
    clientConfig.console = true;
    // The titans' tour, which points at the Hall of Titans as the player comes into the clan's town.
    arrange([](sandbox::Call& call) {
        call.player.objectAt("tutorial").set(1, 21).set(2, 5).set(3, 5).set(4, 4).set(5, 5);
    });
    tap("btn_clan");
    pressKey(Key::Backquote);
    type("log_console/console_input", "testVerification");
    pressKey(Key::Enter);
    rest();
}

ARRANGED_GALLERY(debug, battle_balance) {
    clientConfig.console = true;
    arrange([](sandbox::Call&) {});
    pressKey(Key::Backquote);
    type("log_console/console_input", "testBalance");
    pressKey(Key::Enter);
    waitUntil([] { return showsText("100 of 100"); });
}

ARRANGED_GALLERY(debug, team_gather_enemy) {
    clientConfig.console = true;
    arrange(sandbox::globalClanWarJoin);
    core().clanWar->getModel(clan_war::ClanWarType::GLOBAL).getCurrentWar();
    settle();
    pressKey(Key::Backquote);
    type("log_console/console_input", "teamGatherEnemy");
    pressKey(Key::Enter);
    rest();
}

} // namespace
} // namespace velmora::test
