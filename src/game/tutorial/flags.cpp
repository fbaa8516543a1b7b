/*
 * Answers the feature switches: some ask the task manager whether a name is still locked, while
 * others read the saved progress, the team level, the console setting or a counter kept here.
 */
#include "game/tutorial/flags.h"

#include "game/config/game_context.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/tutorial/manager.h"
#include "game/tutorial/progress.h"
#include "game/tutorial/tutorial.h"

namespace velmora {

namespace {

constexpr int AUTO_BATTLE_TEAM_LEVEL = 6;

} // namespace

// Before the first login with tutorial data there are no running chains, and so nothing is locked.
bool TutorialFlags::isOpen(std::string_view unlocker) const {
    return Tutorial::taskManager().getUnlockerState(unlocker);
}

bool TutorialFlags::checkChainComplete(std::string_view ident) const {
    return Tutorial::taskManager().checkChainComplete(ident);
}

bool TutorialFlags::clanScreenIsIntroduced() const {
    return GameModel::player().tutorial->getUnlockerState("clanScreenIsIntroduced");
}

// After the main tutorial, the way back is shut only while lockReturnToMap is open and
// unlockReturnToMap is not.
bool TutorialFlags::returnToMap() const {
    const bool lock = isOpen("lockReturnToMap");
    const bool unlock = isOpen("unlockReturnToMap");
    Tutorial::print("returnToMap", lock, unlock);
    return mainTutorialCompleted() && (!lock || unlock);
}

bool TutorialFlags::autoBattleAvailable() const {
    return GameModel::player().teamLevel() >= AUTO_BATTLE_TEAM_LEVEL;
}

bool TutorialFlags::fastBattleAvailable() const {
    return GameContext::instance().consoleEnabled;
}

void TutorialFlags::toggle_tutorialBattle(bool value) {
    // The floor of zero drops a surplus false instead of owing it: from 0, false and then true
    // gives 1.
    _tutorialBattles = std::max(0, _tutorialBattles + (value ? 1 : -1));
}

} // namespace velmora
