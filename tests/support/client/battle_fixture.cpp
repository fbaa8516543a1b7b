#include "support/client/battle_fixture.h"

#include "battle/engine/battle_engine.h"
#include "features/battles/model/battle_storages.h"
#include "features/battles/ui/battle_screen.h"
#include "features/battles/ui/battle_wave.h"
#include "game/data/data_storage.h"
#include "sandbox/battles.h"

namespace velmora::test {

Json unitsAt(int level, const std::vector<int>& ids, int star, int color) {
    Json units = Json::array();
    for (const int id : ids) {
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
    client.waitUntil(
        [&] { return thread.currentBattle() && thread.currentBattle()->engine().timeline.time >= seconds; });
}

void fightToTheEnd(TestClient& client) {
    client.waitUntil(isBattleShown);
    BattleThread& thread = *BattleScreen::instance().thread();
    client.waitUntil([&] {
        if (!thread.completed())
            thread.fastCompleteBattle();
        return thread.completed();
    });
    client.settle();
}

} // namespace velmora::test
