#include "features/dungeon/ui/dungeon_windows.h"

#include "features/campaign/ui/defeat.h"
#include "features/dungeon/model/player_dungeon.h"
#include "features/dungeon/ui/dungeon_battle_floor.h"
#include "features/dungeon/ui/dungeon_rewards.h"
#include "features/dungeon/ui/dungeon_screen.h"
#include "game/data/mechanic_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"

namespace velmora {

namespace {

template <class T>
const T* dataOf(const Navigation& request) {
    const auto* data = request.dataAs<Ref<T>>();
    return data && *data ? data->get() : nullptr;
}

void openBattleFloor(const Navigation& request) {
    if (const auto* floor = request.dataAs<Ref<PlayerDungeonBattleFloor>>(); floor && *floor)
        make<DungeonBattleFloorPopupMediator>(GameModel::player(), *floor)->open(request.source);
}

void openVictory(const Navigation& request) {
    if (const auto* end = request.dataAs<Ref<CommandDungeonEndBattle>>(); end && *end)
        make<DungeonBattleVictoryPopupMediator>(GameModel::player(), *end)->open(request.source);
}

void openDefeat(const Navigation& request) {
    if (const auto* end = dataOf<CommandDungeonEndBattle>(request); end && end->commandResult())
        make<MissionDefeatPopupMediator>(GameModel::player(), end->commandResult(),
                                         MechanicStorage::CLAN_DUNGEON)
            ->open(request.source);
}

void openSaveReward(const Navigation& request) {
    const auto* save = request.dataAs<Ref<CommandDungeonSaveProgress>>();
    if (!save || !*save)
        return;
    Player& player = GameModel::player();
    const auto window = make<DungeonRewardPopupMediator>(player, *save);
    window->signal_complete.add(player.dungeon, [&player](CommandDungeonSaveProgress& taken) {
        player.dungeon->action_saveRewardTaken(taken);
    });
    window->open(request.source);
}

} // namespace

void registerDungeonWindows(KeyNavigator& keys) {
    keys.registerExecutor(DungeonScreenMediator::WINDOW_NAME,
                          [](const Navigation& request) { DungeonScreenMediator::navigate(request.source); });
    keys.registerExecutor(DungeonWindowKeys::BATTLE_FLOOR, openBattleFloor);
    keys.registerExecutor(DungeonWindowKeys::VICTORY, openVictory);
    keys.registerExecutor(DungeonWindowKeys::DEFEAT, openDefeat);
    keys.registerExecutor(DungeonWindowKeys::SAVE_REWARD, openSaveReward);
}

} // namespace velmora
