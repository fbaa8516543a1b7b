#include "features/boss/ui/boss_windows.h"

#include "features/battles/model/battle_thread.h"
#include "features/boss/model/boss_commands.h"
#include "features/boss/model/player_boss.h"
#include "features/campaign/ui/defeat.h"
#include "game/data/mechanic_storage.h"
#include "game/player/game_model.h"
#include "game/ui/navigation/key_navigator.h"

namespace velmora {

namespace {

void openDefeat(const Navigation& request) {
    if (const auto* end = request.dataAs<Ref<CommandBossEndBattle>>(); end && (*end)->commandResult())
        make<MissionDefeatPopupMediator>(GameModel::player(), (*end)->commandResult(), MechanicStorage::BOSS)
            ->open(request.source);
}

} // namespace

void registerBossWindows(KeyNavigator& keys) {
    keys.registerExecutor(BossWindowKeys::VICTORY, [](const Navigation&) { closeBattleScreen(); });
    keys.registerExecutor(BossWindowKeys::DEFEAT, openDefeat);
}

} // namespace velmora
