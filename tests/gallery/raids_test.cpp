#include "base/scheduler.h"
#include "features/battles/model/battle_thread.h"
#include "features/battles/ui/hud/battle_gui_mediator.h"
#include "features/raids/model/raids_manager.h"
#include "game/core/game_core.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "sandbox/call.h"
#include "support/client/gallery.h"
#include "support/client/raid_boss.h"
#include "support/client/time_skips.h"

namespace velmora::test {

GALLERY(raids, boss) {
    view().navigator->navigateTo("raidBossAttack");
}

// The clan has finished the boss: the victory, and the clan's panel where the reward stood.
GALLERY(raids, boss_down) {
    view().navigator->navigateTo("raidBossAttack");
    finishBoss(*core().raids->model().getAll().front()->getActive());
}

// The player's attacks are spent on the raid's last stage: the window says that new ones come as it ends.
GALLERY(raids, boss_no_attacks) {
    const RaidStage& last = *core().raids->model().getAll().front()->stages().back();
    skipToServerTime(static_cast<double>(last.desc.startTime + 3600));
    const std::string stage = last.id->toString();
    arrange([stage](sandbox::Call& call) {
        call.player.objectAt("raidTries").set(stage, call.lib()["raid"]["stage"].items().back()["attack"]);
    });
    view().navigator->navigateTo("raidBossAttack");
}

GALLERY(raids, details) {
    view().navigator->navigateTo("raidBossAttack");
    tap("btn_details");
}

GALLERY(raids, team_gather) {
    view().navigator->navigateTo("raidBossAttack");
    tap("btn_attack");
}

// A companion holds the boss in this minute: the notice names it, and its button waits.
GALLERY(raids, blocked) {
    view().navigator->navigateTo("raidBossAttack");
    tap("btn_attack");
    tapText("Gorran");
    tap("button_start");
}

// At rest: the rewards have flown to their counters.
GALLERY(raids, reward) {
    showTimeMs = 3000;
    BattleGuiMediator::enableTestSpeedUp().setValue(true);
    // Past the minute in which a companion holds the boss.
    Scheduler::instance().skip(60000);
    view().navigator->navigateTo("raidBossAttack");
    tap("btn_attack");
    tapText("Gorran");
    tap("button_start");
    waitUntil(isBattleShown);
    rest();
    tap("button_auto");
    waitUntil([] { return topWindowName() == "raid_boss_reward"; }, 900000);
}

} // namespace velmora::test
