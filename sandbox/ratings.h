#pragma once

#include "sandbox/call.h"

#include <vector>

namespace velmora::sandbox {

/// A player as a rating of players ranks him: of his document, the members that others may see and the one
/// that his score comes from.
struct RankedPlayer {
    Json user;
    int points;
};

/// The other players of the player's server who have a score in the players' rating of that kind ("power",
/// "adventure" and the rest), oldest first. They stand in it beside the sandbox's own characters, so that
/// players who share a server meet in its ratings.
std::vector<RankedPlayer> serverPlayersIn(Call& call, std::string_view type);

} // namespace velmora::sandbox
