#pragma once

#include "sandbox/call.h"

namespace velmora::sandbox {

// A clan is a document of kind "clan": the clan object, with user ids for "members". A member's own document
// has "clanId", "clanRole", "clanTitle", "clanIcon" and their figures, "clanStat".

/// The player's clan; absent outside one.
Json ownClan(Call& call);
/// Makes a user, the player or another, a member.
void enrol(Json clan, Json user, int role);
/// The answer of "clanGetInfo" about the player's own clan, with the player's own figures.
Json clanInfo(Call& call, const Json& clan);
/// Counts points for the player and their clan; outside a clan they are lost.
void addClanActivity(Call& call, int activity, int dungeonActivity);
/// Takes a member out of their clan, as `byUserId` did, and tells the members.
void dismissFromClan(Call& call, Json clan, const std::string& userId, const std::string& byUserId);
/// The sandbox's clan of that title on the player's server; absent if there is none.
Json clanTitled(Call& call, std::string_view title);
/// Sends the push to every member of the clan, the player included.
void pushToMembers(Call& call, const Json& clan, const std::string& type, const Json& body);
/// Whether the user's role may name the clan's champions in a war.
bool mayNameChampions(Call& call, const Json& user);

} // namespace velmora::sandbox
