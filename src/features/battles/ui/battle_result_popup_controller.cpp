/*
 * Listens for completed battles and either closes the battle screen, when the result is not valid,
 * or navigates to the window registered for the battle's type and win flag.
 */
#include "features/battles/ui/battle_result_popup_controller.h"

#include "features/battles/model/battle_thread.h"
#include "features/battles/model/battles_manager.h"
#include "game/core/game_core.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"

namespace velmora {

void BattleResultPopupController::init() {
    core().battles->model().complete.add(this, &BattleResultPopupController::onBattleComplete);
}

void BattleResultPopupController::onBattleComplete(const BattleModel& battle) {
    if (!battle.battleResult->isValid())
        return closeBattleScreen();
    const WindowKey key =
        WindowKey::battleResult(battle.battleType.alias, battle.battleResult->battleResult()->win);
    // With no executor for the key nothing opens, and the battle screen stays up.
    if (view().navigator->hasExecutor(key))
        view().navigator->navigateTo(key, {}, BattleResultData{battle.battleResult, battle.context});
}

} // namespace velmora
