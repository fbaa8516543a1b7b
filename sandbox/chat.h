#pragma once

#include "sandbox/call.h"

namespace velmora::sandbox {

// The chat. Each channel is a document of kind "chat": the server's, a user's VIP chat, and the three of a
// clan, named by the clan's id.

/// A member has left the clan, or was dismissed: he no longer counts among its announcements' subscribers.
void chatMemberLeaves(Call& call, const Json& clan, const std::string& userId);

/// The player has joined the clan. One that the sandbox's characters lead has their talk in its channels, as
/// they left it before he came.
void chatClanJoined(Call& call, const Json& clan);
/// The clan is disbanded: its channels go, and with them the battles that their messages held.
void chatClanDisbands(Call& call, const Json& clan);

} // namespace velmora::sandbox
