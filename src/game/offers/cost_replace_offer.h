#pragma once

#include "game/offers/player_offers.h"

namespace velmora {

/// A sale that only lowers prices: while it runs its "offerData" stands in the cost queries. The summoning
/// circle's and the artifact chest's sales are of this kind.
class PlayerSpecialOfferCostReplace : public PlayerSpecialOfferWithTimer {
public:
    using PlayerSpecialOfferWithTimer::PlayerSpecialOfferWithTimer;

    void start(PlayerSpecialOfferData& data) override;
    void stop(PlayerSpecialOfferData& data) override;
};

} // namespace velmora
