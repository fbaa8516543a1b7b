#pragma once

#include "sandbox/call.h"

namespace velmora::sandbox {

/// The stars of the player's best win of the mission: 0 until he has won it. Whatever opens with a mission's
/// win (the next mission, a playable, a quest, an offer's requirement) asks here.
int missionStars(const Call& call, int missionId);
/// Whether some mission of the campaign is still to be won.
bool missionToWin(const Call& call);

/// Whether the call, as an `afterCall` hook sees it, is a won mission's end. A won mission answers with its
/// reward; a lost one with nothing, and one that did not replay as claimed with an error, whatever "result"
/// the client sent.
bool missionEndWon(const Call& call);

} // namespace velmora::sandbox
