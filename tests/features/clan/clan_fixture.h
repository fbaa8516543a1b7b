#pragma once

#include "features/clan/model/player_clan.h"
#include "game/player/player.h"
#include "game/player/refillables.h"
#include "sandbox/call.h"
#include "sandbox/clans.h"
#include "support/client/client_fixture.h"

#include <string_view>

namespace velmora::test {

/// What the clan's tests share, over `ClientTest` or `GameTest`.
template <class Base>
class ClanFixture : public Base {
protected:
    PlayerClanData& membership() const { return *this->player().clan; }
    PlayerRefillableEntry& cooldown() const {
        return *this->player().refillable->getByIdent("clanReenter_cooldown");
    }

    /// A new player who has reached the clans, with gems to spend.
    void loginPastTheClanLevel() {
        this->loginArranged(Profile::New,
                            [](sandbox::Call& call) { call.player.set("level", 20).set("starMoney", 1000); });
    }

    /// The id of one of the sample clans.
    int clanId(std::string_view title) {
        int id = 0;
        this->onServer([&](sandbox::Call& call) { id = sandbox::clanTitled(call, title)["id"].asInt(); });
        return id;
    }
};

} // namespace velmora::test
