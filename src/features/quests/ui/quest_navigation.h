#pragma once

namespace velmora {

struct Navigation;

/// The actions of the window keys that quests name as their helper. The data of each is a `QuestGoal`.
namespace QuestNavigation {

/// Where the hero's soul stones are found; without a hero, the campaign.
void heroFragment(const Navigation& request);
/// The first mission in which the hero is an enemy. Throws when there is none.
void unitMission(const Navigation& request);
/// Where the first item of the goal's arguments is found.
void resourceGet(const Navigation& request);

} // namespace QuestNavigation

} // namespace velmora
