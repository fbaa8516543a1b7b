/*
 * Loads the tower's rule values and gold buffs from the static data and connects the "towerUpdate"
 * part of server answers to the player's tower. TowerManager::init fills the lib first, then
 * registers the executor and keeps a reference to it. Gold buff ids and types are interned by
 * their text, so the buff map can use plain pointers as keys.
 */
#include "features/tower/model/tower_manager.h"

#include "base/global.h"
#include "base/json.h"
#include "features/tower/model/player_tower.h"
#include "game/core/game_core.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/server/command_manager.h"

#include <memory>

namespace velmora {

namespace {

template <class Id>
struct Interned {
    std::map<std::string, std::unique_ptr<Id>> byAlias;
};

template <class Id>
const Id* intern(const std::string& text, Id* (*make)(const std::string&)) {
    // Indexing creates an empty slot for a text not met before, and the test below fills it.
    // Asking for "a" twice thus gives one address, while an id and a type with the same text stay
    // separate objects.
    std::unique_ptr<Id>& instance = global<Interned<Id>>().byAlias[text];
    if (!instance)
        instance.reset(make(text));
    return instance.get();
}

/// Brings the day's buff effects up to date from whatever answer carries a "towerUpdate".
class RPCTowerUpdateExecutor : public Object {
public:
    void run(AnyCommand, const Json& data) { GameModel::player().tower->parseEffects(data["effects"]); }
};

} // namespace

const TowerGoldBuffId* TowerGoldBuffId::valueOf(const std::string& text) {
    return intern<TowerGoldBuffId>(text, [](const std::string& alias) { return new TowerGoldBuffId(alias); });
}

const TowerGoldBuffType* TowerGoldBuffType::valueOf(const std::string& text) {
    return intern<TowerGoldBuffType>(text,
                                     [](const std::string& alias) { return new TowerGoldBuffType(alias); });
}

void TowerLib::init(const Json& libData) {
    const Json rule = libData["rule"]["tower"];
    goldBuffMinLevel = rule["goldBuffMinTeamLevel"].asInt();
    minRaidLevel = rule["minRaidLevel"].asInt();
    completeForRaid = rule["completeForRaid"].asInt();
    // Without this, a second init would keep buffs that the new data no longer has. Within one
    // load, a repeated id overwrites the earlier record.
    _goldBuffs.clear();
    for (const Json& record : libData["tower"]["goldBuff"].items()) {
        const TowerGoldBuffId* id = TowerGoldBuffId::valueOf(record["id"].asString());
        _goldBuffs[id] = {id, record["typeCount"].asInt(),
                          TowerGoldBuffType::valueOf(record["type"].asString()), record["buffId"].asInt()};
    }
}

PlayerTowerData& TowerManager::model() const {
    return *GameModel::player().tower;
}

void TowerManager::init(const Json& libData) {
    _lib.init(libData);
    const auto executor = make<RPCTowerUpdateExecutor>();
    core().commandManager->registerExecutor("towerUpdate", {executor, &RPCTowerUpdateExecutor::run});
    _updateExecutor = executor;
}

} // namespace velmora
