/*
 * Ties the tower's navigation keys to the code that opens each window. Navigation later calls the
 * registered executor with a request, which carries the window's subject, such as a floor or a
 * finished battle, and the source of the click. An executor whose request lacks its subject opens
 * nothing. The windows are made for the player of the moment the request comes, not of the moment
 * of registration.
 */
#include "features/tower/ui/tower_windows.h"

#include "features/campaign/ui/defeat.h"
#include "features/tower/model/tower_commands.h"
#include "features/tower/ui/battle_floor.h"
#include "features/tower/ui/buff_floor.h"
#include "features/tower/ui/chest_floor.h"
#include "features/tower/ui/reward_windows.h"
#include "features/tower/ui/skip_windows.h"
#include "features/tower/ui/tower_screen_mediator.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/mechanic_storage.h"
#include "game/player/game_model.h"
#include "game/ui/navigation/game_navigator.h"

namespace velmora {

namespace {

/// Opens a floor window for the floor that the request carries.
template <class Floor, class Mediator>
NavigateExecutor floorWindow() {
    // The request holds a Ref, so the first star reaches the Ref and the second the floor itself.
    // A null pointer means that the request carried no such floor.
    return [](const Navigation& request) {
        if (const auto* floor = request.required<Ref<Floor>>("its floor"))
            make<Mediator>(GameModel::player(), **floor)->open(request.source);
    };
}

/// The model's choice between skipping the floor and fighting it.
void openSkipFloor(const Navigation& request) {
    const auto* floor = request.required<Ref<PlayerTowerBattleFloor>>("its floor");
    if (!floor)
        return;
    Player& player = GameModel::player();
    const auto window = make<TowerSkipFloorPopupMediator>(player, **floor);
    // The pointer leads into the request's data, while the choice comes later. This copy, captured
    // by the fight listener, keeps the floor alive until then.
    const Ref<PlayerTowerBattleFloor> chosen = *floor;
    // Both listeners are registered under the player's tower, as this function has no object of
    // its own to own them. Fighting opens the battle window without a source; skipping sends the
    // command directly.
    window->signal_fight.add(
        player.tower, [&player, chosen] { make<TowerBattleFloorPopupMediator>(player, *chosen)->open(); });
    window->signal_skip.add(player.tower, [] { towerCommands().towerSkipFloor(); });
    window->open(request.source);
}

void openDefeat(const Navigation& request) {
    // The window is built from the command's result, so an ended battle without one opens nothing.
    if (const auto* end = request.required<Ref<CommandTowerEndBattle>>("the battle's end");
        end && (*end)->commandResult())
        make<MissionDefeatPopupMediator>(GameModel::player(), (*end)->commandResult(), MechanicStorage::TOWER)
            ->open(request.source);
}

} // namespace

// The tower screen is keyed by the coin's description, the other windows by TowerWindowKeys.
void registerTowerWindows(KeyNavigator& keys) {
    keys.registerExecutor(DataStorage::coin().getByIdent(CoinDescription::TOWER),
                          TowerScreenMediator::getExecutor());
    keys.registerExecutor(TowerWindowKeys::BATTLE_FLOOR,
                          floorWindow<PlayerTowerBattleFloor, TowerBattleFloorPopupMediator>());
    keys.registerExecutor(TowerWindowKeys::BUFF_FLOOR,
                          floorWindow<PlayerTowerBuffFloor, TowerBuffFloorPopupMediator>());
    keys.registerExecutor(TowerWindowKeys::CHEST_FLOOR,
                          floorWindow<PlayerTowerChestFloor, TowerChestFloorPopupMediator>());
    keys.registerExecutor(TowerWindowKeys::SKIP_FLOOR, openSkipFloor);
    // A link may lead here before the tower has opened; the tower's level window tells of it then.
    keys.registerExecutor(TowerWindowKeys::FULL_SKIP, [](const Navigation& request) {
        if (gameNavigator().mechanicHelper.checkTeamLevel(MechanicStorage::TOWER))
            make<TowerSkipPopupMediator>(GameModel::player())->open(request.source);
    });
    keys.registerExecutor(TowerWindowKeys::VICTORY, TowerRewardPopupMediator::getExecutor());
    keys.registerExecutor(TowerWindowKeys::DEFEAT, openDefeat);
}

} // namespace velmora
