#pragma once

#include "sandbox/call.h"

namespace velmora::sandbox {

// The clan war between the clans of one server. A clan keeps its plan, its league and its past wars under
// "clanWar"; a member keeps their two defence teams under "clanWar" of their own document; a running war is a
// document of kind "clanWar", which both clans name, and a past day's battles one of kind "clanWarDay".

/// The rival clan's next champion attacks the player's clan now, as the calendar would have him do later.
void clanWarRivalAttacks(Call& call);
/// Sets the player's clan against its rival at once, as the day's matching would at the war's hour.
void clanWarStartNow(Call& call);
/// The war of the player's clan that is under way; absent when there is none.
Json clanWarOf(Call& call);
/// Brings the player's clan up to the clock, its war's end first, then the seasons that have ended: the
/// league standing moves, and the members get their letters.
void clanWarTurnSeasons(Call& call);
/// A member leaves the clan, however he goes: he is none of its champions any more, and his teams leave its
/// plan.
void clanWarMemberLeaves(Json clan, const std::string& userId);
/// The clan is disbanded, its members gone: its war under way ends, filed in the enemy's history alone, which
/// frees the enemy for its next matching; its past days' logs go, and with them the battles they held.
void clanWarClanDisbands(Call& call, const Json& clan);
/// When the season that holds the time ends: the midnight that starts the next week's, on a Monday.
int64_t clanWarSeasonEnd(int64_t time);

// The fortifications of the static data, which the war between servers builds on too.

/// The fortification that a slot of the static data stands in.
Json fortificationOf(Call& call, const Json& slot);
/// Whether a side's slots of the tier may be attacked: the first tier always, a later one once every slot of
/// a fortification that unlocks it is defeated. `stateKey` names the member of the side's slot that says so.
bool tierOpen(Call& call, const Json& side, int tier, std::string_view stateKey);

} // namespace velmora::sandbox
