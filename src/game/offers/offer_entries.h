#pragma once

#include "game/offers/player_offers.h"

namespace velmora {

/// A cheaper pack of town chest openings while it runs.
class PlayerSpecialOfferCostReplaceTownChestPack : public PlayerSpecialOfferWithTimer {
public:
    using PlayerSpecialOfferWithTimer::PlayerSpecialOfferWithTimer;

    std::string assetIdent() const { return clientData()["assetIdent"].asString(); }
    std::string saleDiscountString() const { return clientData()["saleDiscountString"].asString(); }
    std::string localeSaleKey() const { return clientData()["locale"]["sale"].asString(); }

    void start(PlayerSpecialOfferData& data) override;
    void stop(PlayerSpecialOfferData& data) override;
};

/// Puts the entries of the kinds that change other windows into the offer data's table.
void registerOfferEntryKinds(PlayerSpecialOfferData& data);

} // namespace velmora
