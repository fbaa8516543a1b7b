#pragma once

#include "base/json.h"
#include "sandbox/call.h"
#include "sandbox/clans.h"
#include "sandbox/global_clan_war.h"

namespace velmora::test {

/// Makes recruits of a team's units, whom any champion beats.
inline void makeRecruits(const Json& team) {
    for (Json unit : team.items())
        unit.set("level", 1).set("color", 1).set("star", 1);
}

/// Makes recruits of every defender of the caller's clan in the war between servers.
inline void ownDefendersAreRecruits(sandbox::Call& call) {
    const Json war = sandbox::globalClanWarOf(call);
    for (const JsonMember& slot : war["sides"][sandbox::ownClan(call)["id"].asString()]["slots"].members())
        for (const Json& team : slot.value["teams"].items())
            makeRecruits(team);
}

} // namespace velmora::test
