#include "features/battles/model/battle_thread.h"
#include "features/battles/ui/hud/battle_gui_mediator.h"
#include "features/boss/model/boss_description.h"
#include "features/boss/model/player_boss.h"
#include "features/boss/ui/boss_popups.h"
#include "features/heroes/model/hero_description.h"
#include "features/heroes/model/player_hero_data.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "sandbox/economy.h"
#include "support/client/gallery.h"
#include "support/client/time_skips.h"

namespace velmora::test {
namespace {

/// The boss of today whose map the veteran opens.
void openMap() {
    PlayerBossData& boss = *GameModel::player().boss;
    boss.action_selectBoss(*boss.getTodayBosses().front()->type());
    make<BossMapScreenMediator>(GameModel::player())->open();
}

/// The veteran has beaten the first boss of today once: its chests are open, the first one free.
void wonOnce(sandbox::Call& call) {
    Json boss = call.player.objectAt("boss");
    for (const Json& entry : call.lib()["boss"]["list"].items())
        boss.objectAt("bosses").set(entry["id"].asString(),
                                    Json::object({{"bossMapId", 2}, {"chestMapId", 2}, {"chestsOpened", 0}}));
    for (const Json& entry : call.lib()["boss"]["list"].items())
        boss.objectAt("freeChests").set(entry["id"].asString(), true);
}

/// Picks the recommended heroes of the current boss that the veteran has.
void pickTeam(Gallery& gallery) {
    for (const HeroDescription* hero :
         GameModel::player().boss->currentBoss().value()->type()->recommendedHeroes)
        if (GameModel::player().heroes->getById(hero->id))
            gallery.tap(concat("unit_", hero->id));
}

/// Turns the days until the boss of that hero is one of today's, and starts a battle against him with the
/// recommended heroes; the picture is taken a few seconds into it.
void fightOnHisDay(Gallery& gallery, int heroId) {
    const auto today = [heroId] {
        for (const PlayerBossEntry* entry : GameModel::player().boss->getTodayBosses())
            if (entry->type()->heroId == heroId)
                return entry;
        return static_cast<const PlayerBossEntry*>(nullptr);
    };
    for (int day = 0; day < 7 && !today(); ++day)
        turnTheDay(gallery);
    ASSERT_TRUE(today());
    GameModel::player().boss->action_selectBoss(*today()->type());
    make<BossMapScreenMediator>(GameModel::player())->open();
    gallery.tap("button_attack");
    pickTeam(gallery);
    gallery.tap("button_start");
    gallery.waitUntil(isBattleShown);
}

} // namespace

GALLERY(boss, timetable) {
    tap("button_boss");
}

GALLERY(boss, recommended_heroes) {
    tap("button_boss");
    tap("button_recommended");
}

GALLERY(boss, map) {
    openMap();
}

// After a victory: the path one entry on, and the chests to open or to skip.
ARRANGED_GALLERY(boss, map_with_chests) {
    arrange(wonOnce);
    openMap();
}

GALLERY(boss, team_gather) {
    openMap();
    tap("button_attack");
}

// Two of the recommended heroes are missing, and their tiles say so.
ARRANGED_GALLERY(boss, team_gather_missing) {
    arrange([](sandbox::Call& call) {
        for (const char* id : {"1", "5"})
            call.player.objectAt("heroes").remove(id);
    });
    openMap();
    tap("button_attack");
}

GALLERY(boss, victory) {
    showTimeMs = 1500;
    BattleGuiMediator::enableTestSpeedUp().setValue(true);
    openMap();
    tap("button_attack");
    pickTeam(*this);
    tap("button_start");
    waitUntil(isBattleShown);
    rest();
    tap("button_auto");
    // The window stands over the battle, whose scene it blurs.
    waitUntil([] { return isShown("button_continue"); }, 900000);
}

// Lord Cinder's stance asks for no bar at the top of the screen: his own bar over his head shows his health.
GALLERY(boss, lord_cinder_battle) {
    showTimeMs = 4000;
    fightOnHisDay(*this, 2002);
}

// Slagheart's stance puts his health bar at the top of the screen, and none over his head.
GALLERY(boss, slagheart_battle) {
    showTimeMs = 4000;
    fightOnHisDay(*this, 2003);
}

// The free chest in place of the single one.
ARRANGED_GALLERY(boss, chests) {
    arrange(wonOnce);
    openMap();
    tap("button_chests");
}

// The icons of a pack of ten have landed on their entries, and the same can be bought again.
ARRANGED_GALLERY(boss, chest_reward) {
    showTimeMs = 3000;
    arrange(wonOnce);
    openMap();
    tap("button_chests");
    tap("cost_button_pack");
}

// As the player meets it: with the day's battles spent, an attack from the map.
ARRANGED_GALLERY(boss, buy_tries) {
    arrange([](sandbox::Call& call) { sandbox::Refillable(call, "boss_battle").spend(3); });
    openMap();
    tap("button_attack");
}

// An attack from the map while the boss recovers.
ARRANGED_GALLERY(boss, cooldown) {
    arrange([](sandbox::Call& call) { sandbox::Refillable(call, "boss_cooldown").spend(1); });
    openMap();
    tap("button_attack");
}

} // namespace velmora::test
