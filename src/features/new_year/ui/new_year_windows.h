#pragma once

namespace velmora {

class KeyNavigator;
class PopupStashEventParams;
struct QuestGoal;

/// The New Year's welcome, its gifts and the clan tree, by key.
void registerNewYearWindows(KeyNavigator& keys);
/// A quest for one of the season's coins leads to what that coin is spent on.
void helpWithNewYearResourceQuest(const QuestGoal& quest, const PopupStashEventParams& source);

} // namespace velmora
