#pragma once

#include "features/clan/model/own_clan.h"
#include "features/clan/model/player_clan.h"
#include "game/player/player.h"
#include "game/player/user_info.h"
#include "sandbox/units.h"

#include <string>

namespace velmora::test {

/// The id of the player's clanmate whom a row of the war's windows names; empty when no member is so named.
inline std::string mateNamed(const Player& player, const std::string& nickname) {
    for (const auto& member : player.clan->clan()->members())
        if (member->nickname() == nickname)
            return member->id();
    return {};
}

/// A defence team of up to five of the player's titans, as a mate would gather one and the war's push carries
/// it.
inline Json titansTeam(sandbox::Call& call) {
    Json team = Json::array();
    for (const Json& titan : call.player["titans"].items())
        if (team.size() < sandbox::TEAM_SIZE)
            team.push(sandbox::unitSummary(call, titan, call.player));
    return team;
}

} // namespace velmora::test
