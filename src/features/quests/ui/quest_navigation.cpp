/*
 * Turns a quest goal into a place to go: each action reads the `QuestGoal` carried by the request
 * and opens an item window, the world map or the campaign. A request without a goal is treated as
 * one with an empty goal, except in `unitMission`, which gives up on it.
 */
#include "features/quests/ui/quest_navigation.h"

#include "base/strings.h"
#include "features/campaign/model/mission_description.h"
#include "features/heroes/model/hero_description.h"
#include "game/core/error_reports.h"
#include "game/data/data_storage.h"
#include "game/data/reward.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_list.h"

namespace velmora::QuestNavigation {

namespace {

QuestGoal goalOf(const Navigation& request) {
    const QuestGoal* goal = request.dataAs<QuestGoal>();
    return goal ? *goal : QuestGoal();
}

} // namespace

void heroFragment(const Navigation& request) {
    if (const UnitDescription* hero = DataStorage::hero().getById(goalOf(request).functionArgs["id"].asInt()))
        PopupList::instance().popup_item_info(hero, nullptr, request.source);
    else
        gameNavigator().navigateToMission(nullptr, request.source);
}

void unitMission(const Navigation& request) {
    const QuestGoal* goal = request.required<QuestGoal>("a quest that names a unit");
    if (!goal)
        return;
    const int heroId = goal->functionArgs["id"].asInt();
    const MissionDescription* first = nullptr;
    // The lowest id wins, whatever the order of the list: if missions 12, 7 and 9 field the hero,
    // `first` goes from 12 to 7 and stays there.
    for (const MissionDescription* mission : DataStorage::mission().getNormalModeList())
        for (const Ref<BattleEnemyValueObject>& enemy : mission->enemyList)
            if (enemy->id() == heroId && (!first || mission->id < first->id))
                first = mission;
    // The static data names only units that some mission fields: one that none does is its fault, reported.
    if (!first)
        return reportError(concat("mission with heroId=", heroId, " not found"));
    gameNavigator().mechanicHelper.openWorldMap(first, request.source);
}

void resourceGet(const Navigation& request) {
    QuestGoal goal = goalOf(request);
    // The goal's amount goes along to the window. Arguments that yield no item get the request
    // refused instead of opening a window about nothing.
    if (Ref<InventoryItem> wanted = RewardData(goal.functionArgs).outputDisplayFirst())
        PopupList::instance().popup_item_info(wanted->item(), nullptr, request.source, goal.amount);
    else
        request.refuse("a quest goal that names a resource");
}

} // namespace velmora::QuestNavigation
