/*
 * Listens to the next defence and the current war of one kind of war and turns each refusal into a
 * translated message.
 */
#include "features/clan_war/ui/error_messages.h"

#include "base/strings.h"
#include "base/translate.h"
#include "game/core/game_core.h"
#include "game/ui/popups/popup_list.h"

namespace velmora {

using Translate::translate;

ClanWarErrorMessageController::ClanWarErrorMessageController(const clan_war::ClanWarType& type) {
    clan_war::ClanWarModel& model = core().clanWar->getModel(type);
    model.nextWarDefence->fillSlotError.add(this, &ClanWarErrorMessageController::onFillSlotError);
    model.currentWar->startBattleError.add(this, &ClanWarErrorMessageController::onStartBattleError);
}

void ClanWarErrorMessageController::onFillSlotError() {
    PopupList::instance().message(translate("UI_CLAN_WAR_FILL_FORTIFICATION_ERROR"));
}

void ClanWarErrorMessageController::onStartBattleError(const clan_war::ClanWarBattleStartError& error) {
    // The key is built from the error's code: `abc` gives `UI_CLAN_WAR_ATTACK_ERROR_ABC`, so a new
    // code needs a translation under its upper-case name.
    PopupList::instance().message(translate(concat("UI_CLAN_WAR_ATTACK_ERROR_", toUpper(error.code))));
}

} // namespace velmora
