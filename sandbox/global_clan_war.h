#pragma once

#include "sandbox/call.h"

namespace velmora::sandbox {

// The clan war between servers. A clan that takes part keeps its champions under "guardsmen" and its plan
// under "globalWar"; a member keeps his defence teams under "globalClanWar" of his own document, and his
// attack in progress there too. The war of a day is a document of kind "globalClanWar", named by both clans,
// which keep the war before it too.

/// The player's clan takes part from now on, with him, armed for the war, as the first of its champions
/// before his companions, and an enemy clan of another server, as the veteran's clan does when the option is
/// on.
void globalClanWarJoin(Call& call);
/// The enemy's next champion attacks a slot of the player's clan now, as the calendar would have him do
/// later.
void globalClanWarRivalAttacks(Call& call);
/// The winner of the last tourney, with its flag, server and the victory's border, as the player's first
/// login after its final brings it as the extra data "lastGlobalWarWinner".
Json lastGlobalWarWinner(Call& call);
/// The war of the player's clan that is under way; absent when there is none.
Json globalClanWarOf(Call& call);
/// A member leaves the clan, however he goes: his attack under way is settled, he is none of its champions
/// any more, and he leaves its plan. The war under way keeps what was locked at its start.
void globalClanWarMemberLeaves(Call& call, Json clan, const std::string& userId);
/// The clan is disbanded, its members gone: its wars, the one under way and the one before it, go too. The
/// enemy, which meets every clan that takes part, keeps none of them.
void globalClanWarClanDisbands(Call& call, const Json& clan);

} // namespace velmora::sandbox
