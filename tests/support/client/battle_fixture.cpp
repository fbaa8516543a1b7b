/*
 * Makes battle records in the sandbox for client tests, and plays battles out either through the
 * model or by taps on the screen. A record is filled in by a lambda that `onServer` runs, so it is
 * ready as soon as that call returns, and `expectantOf` turns it into what a battle thread takes.
 * The functions that wait poll a condition through `waitUntil`, which throws once its limit has
 * passed.
 */
#include "support/client/battle_fixture.h"

#include "battle/engine/battle_engine.h"
#include "features/battles/model/battle_storages.h"
#include "features/battles/ui/battle_screen.h"
#include "features/battles/ui/battle_wave.h"
#include "features/clan_war/model/war/clan_war_global_commands.h"
#include "features/clan_war/model/war/clan_war_manager.h"
#include "features/heroes/model/hero_description.h"
#include "features/heroes/model/unit_source_data.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/player/player.h"
#include "game/player/user_info.h"
#include "sandbox/battles.h"

namespace velmora::test {

Json unitsAt(int level, const std::vector<int>& ids, int star, int color) {
    Json units = Json::array();
    for (const int id : ids) {
        // Only ids below 1000 take the star and color. With the defaults, ids 5 and 4000 give star
        // 3 and color 7 for the first and zeros for the second.
        const bool isHero = id < 1000;
        units.push(Json::object(
            {{"id", id}, {"level", level}, {"star", isHero ? star : 0}, {"color", isHero ? color : 0}}));
    }
    return units;
}

Json issueRecord(TestClient& client, const Json& attackers, const Json& waves) {
    Json record;
    client.onServer([&](sandbox::Call& call) {
        Json defenders = Json::array();
        for (const Json& wave : waves.items())
            defenders.push(sandbox::enemyTeam(call, wave));
        record =
            sandbox::issueBattle(call, {"mission", "pve", sandbox::enemyTeam(call, attackers), defenders});
    });
    return record;
}

Json foughtRecord(TestClient& client, const std::string& type, const std::string& config,
                  const Json& attackers, const Json& defenders) {
    Json record;
    client.onServer([&](sandbox::Call& call) {
        // The defenders are wrapped in an array of one, so this battle has a single wave.
        const sandbox::BattleSetup setup{type, config, sandbox::enemyTeam(call, attackers),
                                         Json::array({sandbox::enemyTeam(call, defenders)}), call.userId()};
        record = sandbox::replayCopy(sandbox::fightBattle(call, setup).record);
        // Held as a log would hold it, so that it can be watched again.
        sandbox::holdReplays(call, {record["id"].asString()});
    });
    return record;
}

Ref<BattleExpectant> expectantOf(const Json& record) {
    return make<BattleExpectant>(DataStorage::battleConfig().getByName(record["config"].asString()))
        ->setData(record);
}

void waitForBattleTime(TestClient& client, const BattleThread& thread, double seconds) {
    // There may be no current battle yet, so that is tested before its engine is asked. The time
    // compared is that of the battle's own timeline, not the scheduler's.
    client.waitUntil(
        [&] { return thread.currentBattle() && thread.currentBattle()->engine().timeline.time >= seconds; });
}

void fightToTheEnd(TestClient& client) {
    client.waitUntil(isBattleShown);
    // Held, since a battle that the engine refuses on its way is left, and let go of, without an end.
    const Ref<BattleThread> thread(BattleScreen::instance().thread());
    // The condition acts as well as checks: a poll that finds the battle unfinished completes it
    // again, which carries a battle of several waves through. The state is read anew afterwards,
    // since that call may have ended the battle.
    client.waitUntil([&] {
        if (!thread->completed() && !thread->disposed())
            thread->fastCompleteBattle();
        return thread->completed() || thread->disposed();
    });
    client.settle();
}

bool attackTheGate(Player& player) {
    clan_war::ClanWarModel& war = core().clanWar->getModel(clan_war::ClanWarType::GLOBAL);
    const clan_war::ClanWarCurrentWar& current = war.getCurrentWar();
    // The loops run on after a match, and the test for a null `target` is what keeps the first
    // ready slot.
    const clan_war::ClanWarSlotId* target = nullptr;
    for (const clan_war::ClanWarSlotDescription* slot :
         war.lib->getFortificationById(clan_war::ClanWarFortificationId::valueOf(1))->getSlots())
        if (!target && current.attack->getSlot(slot->id).state() == clan_war::ClanWarSlotState::READY)
            target = slot->id;
    // Both are tested before the defence is read below, and before anything is sent.
    if (!target || !war.nextWarDefence)
        return false;
    std::vector<UnitList> teams;
    for (const clan_war::ClanWarUnitTeam& team :
         war.nextWarDefence->getTeam(player.getUserInfo()->uid(), UnitType::HERO).getTeams()) {
        UnitList& units = teams.emplace_back();
        for (const UnitSourceData& unit : team)
            units.push_back(DataStorage::hero().getUnitById(unit.id));
    }
    // Returns without waiting for the answer, so a caller that needs the outcome has to settle
    // first.
    core().clanWar->getService(clan_war::ClanWarType::GLOBAL).attack(target, teams);
    return true;
}

void leaveTheBattle(PlayerDriver& player) {
    player.tap("button_pause");
    player.tapText("Leave");
}

void playTheBattleOnAuto(PlayerDriver& player) {
    player.waitUntil(isBattleShown);
    // Whether the Auto button is shown is asked just once below, so the screen has to come to rest
    // before that.
    player.rest();
    if (PlayerDriver::isShown("button_auto"))
        player.tap("button_auto");
    // A whole battle at the test speed takes some minutes of virtual time.
    player.waitUntil([] { return !isBattleShown(); }, 900000);
    player.rest();
}

} // namespace velmora::test
