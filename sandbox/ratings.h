#pragma once

#include "sandbox/call.h"

#include <vector>

namespace velmora::sandbox {

/// A player as a rating of players ranks him: of his document, the members that others may see and the one
/// that his score comes from.
struct RankedPlayer {
    Json user;
    int points;
    /// Registered before the player: of two players level in a rating the older stands above, so that both
    /// read it in one order.
    bool older;
};

/// The other players of the player's server who have a score in the players' rating of that kind ("power",
/// "adventure" and the rest), oldest first. They stand in it beside the sandbox's own characters, so that
/// players who share a server meet in its ratings.
std::vector<RankedPlayer> serverPlayersIn(Call& call, std::string_view type);

/// How many of those registered before the player: they come first, and he stands after them.
std::ptrdiff_t olderCount(const std::vector<RankedPlayer>& players);

} // namespace velmora::sandbox
