/*
 * Binds string keys to the executors that open quest windows or follow a quest's goal, so that a
 * request needs to know just the key.
 */
#include "features/quests/ui/quest_windows.h"

#include "features/quests/ui/quest_list_popup.h"
#include "features/quests/ui/quest_navigation.h"
#include "features/quests/ui/special_quest_event_popup.h"
#include "game/ui/navigation/key_navigator.h"

namespace velmora {

void registerQuestWindows(KeyNavigator& keys) {
    keys.registerExecutor("heroFragment", QuestNavigation::heroFragment);
    keys.registerExecutor("resourceGet", QuestNavigation::resourceGet);
    keys.registerExecutor("unitMission", QuestNavigation::unitMission);
    keys.registerExecutor("quests", QuestListPopupMediator::getExecutor());
    // Both list windows and the plain "quests" key get their executor from the same factory, so
    // the tab has to come from the request and not from the registration.
    keys.registerExecutor(QuestListPopupMediator::WINDOW_NAME_NORMAL, QuestListPopupMediator::getExecutor());
    keys.registerExecutor(QuestListPopupMediator::WINDOW_NAME_DAILY, QuestListPopupMediator::getExecutor());
    keys.registerExecutor(SpecialQuestEventPopupMediator::WINDOW_NAME,
                          SpecialQuestEventPopupMediator::getExecutor());
    keys.registerExecutor("daily_bonus", SpecialQuestEventPopupMediator::getDailyBonusExecutor());
}

} // namespace velmora
