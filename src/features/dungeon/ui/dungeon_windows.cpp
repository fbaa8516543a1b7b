/*
 * Ties navigation keys to the dungeon's windows: each executor takes its data out of the request,
 * builds the mediator for the current player and opens it. An executor that lacks its data opens
 * nothing. The victory window alone may be laid over a running battle scene, and the windows for
 * victory and save reward report back through signals whose listeners are bound to the player's
 * dungeon.
 */
#include "features/dungeon/ui/dungeon_windows.h"

#include "features/battles/model/battle_thread.h"
#include "features/battles/ui/battle_screen.h"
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

// Unwraps the reference carried by a request, so that missing data and an empty reference both
// come back as null. The pointer doesn't own the object; the request has to outlive its use.
template <class T>
const T* dataOf(const Navigation& request) {
    const auto* data = request.required<Ref<T>>("what the dungeon gives it");
    return data ? data->get() : nullptr;
}

void openBattleFloor(const Navigation& request) {
    if (const auto* floor = request.required<Ref<PlayerDungeonBattleFloor>>("its floor"))
        make<DungeonBattleFloorPopupMediator>(GameModel::player(), *floor)->open(request.source);
}

/// Over the battle scene when one is shown, its controls hidden and the scene blurred; the battle screen
/// closes when the victory is confirmed.
void openVictory(const Navigation& request) {
    const auto* end = request.required<Ref<CommandDungeonEndBattle>>("the battle's end");
    if (!end)
        return;
    Player& player = GameModel::player();
    const auto window = make<DungeonBattleVictoryPopupMediator>(player, *end);
    BattleScreen* screen = battleWithScene();
    // Without a scene to lie over, the battle screen is closed first and the window opens as an
    // ordinary popup. With one, the screen must stay as the backdrop, so closing it waits for the
    // confirm signal.
    if (!screen) {
        closeBattleScreen();
        window->open(request.source);
        return;
    }
    window->signalConfirm.add(player.dungeon, [] { closeBattleScreen(); });
    showOverBattle(*screen, *window->createPopup());
}

void openDefeat(const Navigation& request) {
    // The defeat window is built from the battle's result, so an end that carries none opens no
    // window.
    if (const auto* end = dataOf<CommandDungeonEndBattle>(request); end && end->commandResult())
        make<MissionDefeatPopupMediator>(GameModel::player(), end->commandResult(),
                                         MechanicStorage::CLAN_DUNGEON)
            ->open(request.source);
}

void openSaveReward(const Navigation& request) {
    const auto* save = request.required<Ref<CommandDungeonSaveProgress>>("the save's answer");
    if (!save)
        return;
    Player& player = GameModel::player();
    const auto window = make<DungeonRewardPopupMediator>(player, *save);
    // Connected before the window opens, so the model hears of the reward being taken however soon
    // that happens.
    window->signal_complete.add(player.dungeon, [&player](CommandDungeonSaveProgress& taken) {
        player.dungeon->action_saveRewardTaken(taken);
    });
    window->open(request.source);
}

} // namespace

void registerDungeonWindows(KeyNavigator& keys) {
    // The key always opens a screen of its own, whatever is open.
    keys.registerExecutor(DungeonScreenMediator::WINDOW_NAME, [](const Navigation& request) {
        make<DungeonScreenMediator>(GameModel::player())->open(request.source);
    });
    keys.registerExecutor(DungeonWindowKeys::BATTLE_FLOOR, openBattleFloor);
    keys.registerExecutor(DungeonWindowKeys::VICTORY, openVictory);
    keys.registerExecutor(DungeonWindowKeys::DEFEAT, openDefeat);
    keys.registerExecutor(DungeonWindowKeys::SAVE_REWARD, openSaveReward);
}

} // namespace velmora
