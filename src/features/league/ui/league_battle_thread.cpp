#include "features/arena/model/arena_description.h"
#include "features/battles/ui/hud/battle_gui_mediator.h"
#include "features/league/model/league_commands.h"
#include "game/data/data_storage.h"
#include "game/data/rule_storage.h"

namespace velmora {

BattlePresets ArenaLeagueBattleThread::createBattlePresets(const battle::BattleConfig& config) {
    return BattlePresets::manual(config);
}

int ArenaLeagueBattleThread::battlegroundId() const {
    // The classic arena's ground.
    return DataStorage::rule().arenaRule->arenaBattlegroundAsset;
}

void ArenaLeagueBattleThread::enterLocation(BattleAsset& asset) {
    BattleThread::enterLocation(asset);
    showUsers();
}

Ref<BattleGuiMediator> ArenaLeagueBattleThread::createBattleGuiMediator(BattleGuiViewBase& view) {
    return make<BattleGuiArenaLeagueMediator>(view, *controller());
}

void ArenaLeagueBattleThread::onRetreatListener() {
    // Leaving finishes the battle unseen with its true outcome, which is then sent as any other.
    if (!completed())
        finishEarly();
}

} // namespace velmora
