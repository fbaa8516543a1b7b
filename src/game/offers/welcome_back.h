#pragma once

#include "base/property.h"
#include "game/data/reward.h"
#include "game/offers/offer_entries.h"

#include <optional>

namespace velmora {

class BillingPopupValueObject;
class CommandOfferFarmReward;
class CostCommand;

/// Greets a returning player: a free reward first, then a store product, whose purchase unlocks the
/// bonus offers that "aditionalOffers" names.
class PlayerSpecialOfferWelcomeBack : public PlayerSpecialOfferWithTimer {
public:
    /// The server granted the free reward; the claim's window shows it.
    Signal<const RewardData&> signal_freeRewardFarmed;

    explicit PlayerSpecialOfferWelcomeBack(const Json& record);

    std::string title() const;
    std::string description() const { return translatedLocale("description"); }
    std::string button() const { return translatedLocale("button"); }
    std::string offerTitle() const { return translatedLocale("offerTitle"); }
    std::string offerDescription() const;
    std::string offerButton() const { return translatedLocale("offerButton"); }
    /// Null without a billing.
    std::optional<std::string> costString() const;
    const InventoryItemList& freeReward() const { return _freeReward; }
    /// Null without a billing.
    std::optional<InventoryItemList> paymentReward() const;
    const Property<bool>& freeRewardObtained() const { return _freeRewardObtained; }
    std::string assetIdent() const { return clientData()["assetIdent"].asString(); }
    BillingPopupValueObject* billing() const { return _billing.get(); }
    std::vector<int> additionalOffers() const { return clientData()["aditionalOffers"].asInts(); }

    /// Sends the claim; every call sends one, and the window that asks holds a second back.
    Ref<CommandOfferFarmReward> action_claimFree();

protected:
    void update(const Json& record) override;

private:
    std::string translatedLocale(const char* key) const;

    RewardData _freeRewardData;
    InventoryItemList _freeReward;
    Property<bool> _freeRewardObtained{false};
    Ref<BillingPopupValueObject> _billing;
};

/// The daily skin coins, which the skin shop's tab claims and a notification icon announces.
class PlayerSpecialOfferDailyReward : public PlayerSpecialOfferEntry {
public:
    /// The server granted the day's reward.
    Signal<const RewardData&> signal_farmed;

    explicit PlayerSpecialOfferDailyReward(const Json& record);

    bool freeRewardObtained() const { return _freeRewardObtained; }
    const Signal<>& signal_updated() const override { return _updated; }

    /// Sends the claim unless one is on its way; a day's reset that makes the reward unclaimed again lets
    /// the next call claim anew.
    void action_farm_daily_reward();

protected:
    void update(const Json& record) override;

private:
    bool _freeRewardObtained = false;
    Signal<> _updated;
    Ref<CostCommand> _farming;
};

/// A payment-repeat bonus that a welcome-back purchase unlocks; it names its window's asset.
class PlayerSpecialOfferPaymentRepeatWelcomeBackBonuses : public PlayerSpecialOfferPaymentReplaceBilling {
public:
    explicit PlayerSpecialOfferPaymentRepeatWelcomeBackBonuses(const Json& record);

    std::string windowAsset() const { return clientData()["windowAsset"].asString(); }
};

void registerWelcomeBackOfferKinds(PlayerSpecialOfferData& data);

} // namespace velmora
