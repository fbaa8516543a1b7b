#pragma once

#include "sandbox/call.h"

#include <cstdint>
#include <string>

namespace velmora::sandbox {

/// Minutes from one companion's hold on a raid boss to the next one's: companion k holds it in minute 7k.
inline constexpr int64_t RAID_HOLD_SPACING = 7;

/// A team as strong as a raid boss takes one part in so many of the boss's health in one battle; a team far
/// stronger than the boss, nearly twice as much.
inline constexpr int RAID_EVEN_BATTLE_SHARE = 500;

/// The damage that the clan's members dealt to this week's raid bosses, every stage together: none while its
/// figures are of an earlier week, which no call of a member has brought up to this one yet.
int clanRaidDamage(const Call& call, const Json& clan);

/// What one of the sandbox's stand-in clans of the ratings, of so many members, has dealt to this week's raid
/// bosses by now. Each member spends his tries on a stage evenly over its time, and each of the clan's
/// battles on a boss takes one share of its health, drawn for the clan and the week from the server's seed,
/// between half an even battle's and twice it. A new week starts at nothing; no stage's boss loses more than
/// its health.
int standInRaidDamage(Call& call, int clanId, int members);

/// A member's raid battle under way ends as he goes from the clan: the boss that he holds is free to the
/// others, and the battle is no longer his to end, in this clan or another that he joins. Since it counts
/// for nothing, its try is his again.
void raidMemberLeaves(Call& call, Json clan, const std::string& userId);

/// When a raid stage runs, from its start to its end.
struct StageWindow {
    int64_t start;
    int64_t end;
};

/// When the raid's stage of that id runs in the week of `at`, as the weekly split gives it; {0, 0} for a
/// stage that the static data does not hold.
StageWindow raidStageWeekTimes(const Call& call, int stageId, int64_t at);

} // namespace velmora::sandbox
