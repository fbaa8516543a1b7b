#pragma once

#include "sandbox/call.h"

#include <vector>

namespace velmora::sandbox {

/// The players that an adventure's rating ranks the player among.
inline constexpr int ADVENTURE_COMPANIONS = 30;
/// The points of the n-th companion, from 1: a spread from a little to well beyond what a busy player makes.
int adventureCompanionPoints(int companion);

/// The descriptions of the adventure quests that the player should have now: the next of each chain of
/// every running phase.
std::vector<Json> adventureQuestsDue(const Call& call);

/// The points of the player's run, the one under way or the last.
int adventurePoints(const Call& call);
/// The points of another user's run while it is a run of the player's adventure under way now, as the
/// player's rating ranks him; 0 otherwise.
int adventurePointsBeside(const Call& call, const Json& user);
/// Whether the player's run is of that adventure, and it runs now.
bool adventureRuns(const Call& call, int adventureId);

/// Starts a run of the adventure of that label today, as if its season had come; a New Year run sends its
/// snowflakes by a game letter.
void startAdventureRun(Call& call, const std::string& label);

/// The player's split of the static data: the adventure's phases on the sandbox's clock, and those of the
/// next run when it is another adventure's.
Json adventureSplit(Call& call);

} // namespace velmora::sandbox
