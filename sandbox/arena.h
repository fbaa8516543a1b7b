#pragma once

#include "sandbox/call.h"

namespace velmora::sandbox {

/// The ids of the arenas' rivals, the strongest first. Their documents hold "heroes" (short unit records by
/// id) and, under "arena", the "heroes" of their classic defence.
std::vector<std::string> arenaRivals(Call& call);
/// A unit of the user's "heroes"; a rival's short record is made into a whole unit.
Json arenaUnit(const Call& call, const Json& user, int id);
/// Those of the user's heroes as a battle fights them: a player's own, a rival's made from his short records.
Json fightTeam(const Call& call, const Json& user, const std::vector<int>& ids);
/// What those of the user's units are worth together.
int teamPower(const Call& call, const Json& user, const std::vector<int>& ids);
/// What the user's defence in the arena of that key, "arena" or "grand", is worth, every team together.
int defencePower(const Call& call, const Json& user, std::string_view arena);

/// The rivals on the arenas' ladder, the novices at its foot among them.
constexpr int LADDER_RIVALS = 180;
/// The name of the sandbox's rival number n, made of a nickname's first part and another's second. No two are
/// alike below the square of the nicknames' count: the ladder takes the first ones, the ratings' rivals those
/// after them, so that a name stands for one player wherever it is shown.
std::string rivalNickname(const Call& call, int n);

} // namespace velmora::sandbox

namespace velmora::sandbox {

/// The league arena's ratings, "arenaLeagueGods", "arenaLeagueChampions" and "arenaLeagueWinningStreak", as
/// the ratings rank them: {"ranked": [{"objectId", "points"}], "users": {id: summary}}.
Json leagueTop(Call& call, const std::string& type);
/// What the league's rating of that kind counts of a user: his gods, or his winning streak.
int leagueRatingValue(const Json& user, std::string_view type);

} // namespace velmora::sandbox
