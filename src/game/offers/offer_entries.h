#pragma once

#include "game/offers/player_offers.h"

namespace velmora {

class ResourceListData;
class SpecialOfferCostReplaceTownChestPackChestIconView;

/// A cheaper pack of town chest openings while it runs, with a sale badge over the chest in the town and in
/// the chest window, and the sale's own pack button in that window.
class PlayerSpecialOfferCostReplaceTownChestPack : public PlayerSpecialOfferWithTimer {
public:
    using PlayerSpecialOfferWithTimer::PlayerSpecialOfferWithTimer;

    std::string assetIdent() const { return clientData()["assetIdent"].asString(); }
    std::string assetClipChestOverlay() const { return clientData()["assetClipChestOverlay"].asString(); }
    std::string assetClipHomeScreenChestOverlay() const {
        return clientData()["assetClipHomeScreenChestOverlay"].asString();
    }
    std::string assetClipButtonBuy() const { return clientData()["assetClipButtonBuy"].asString(); }
    std::string saleDiscountString() const { return clientData()["saleDiscountString"].asString(); }
    std::string localeSaleKey() const { return clientData()["locale"]["sale"].asString(); }
    /// The sale text, with the discount in yellow.
    std::string localeSale() const;
    /// The regular price of a town chest pack.
    ResourceListData oldCost() const;

    void start(PlayerSpecialOfferData& data) override;
    void stop(PlayerSpecialOfferData& data) override;

protected:
    /// The boss chest's sale decorates the boss windows instead.
    virtual bool decoratesTownChest() const { return true; }

private:
    /// Of two pack sales only the one whose price holds shows itself, so that their badges never overlap.
    bool pricesTownPack() const;
    void decorate(PlayerSpecialOfferData& data);
    void undecorate(PlayerSpecialOfferData& data);
    /// The other pack sales take their badges down, and the one whose price now holds puts its own up.
    void redecorateOthers(PlayerSpecialOfferData& data);
    void decorateHomeScreenChest(const OfferSpot& spot);
    void decorateChestIcon(const OfferSpot& spot);
    void replacePackButton(const OfferSpot& spot);
    void keep(const Ref<SpecialOfferCostReplaceTownChestPackChestIconView>& badge);

    std::vector<Ref<SpecialOfferCostReplaceTownChestPackChestIconView>> _badges;
};

/// Cheaper artifact chest or summoning circle openings while it runs; the windows show the prices that
/// they ask the cost replacement for.
class PlayerSpecialOfferCostReplaceOpenings : public PlayerSpecialOfferCostReplaceTownChestPack {
public:
    using PlayerSpecialOfferCostReplaceTownChestPack::PlayerSpecialOfferCostReplaceTownChestPack;

protected:
    bool decoratesTownChest() const override { return false; }
};

/// Cheaper boss chest openings while it runs; the boss windows show it
/// (`features/offers/ui/boss_chest_sale`).
class PlayerSpecialOfferCostReplaceBossChestPack : public PlayerSpecialOfferCostReplaceTownChestPack {
public:
    using PlayerSpecialOfferCostReplaceTownChestPack::PlayerSpecialOfferCostReplaceTownChestPack;

    std::string assetClipOutlandOverlay() const { return clientData()["assetClipOutlandOverlay"].asString(); }

protected:
    bool decoratesTownChest() const override { return false; }
};

/// Better bank products while it runs: the products that replace others carry an overlay with the gain and
/// the time left.
class PlayerSpecialOfferPaymentReplaceBilling : public PlayerSpecialOfferWithTimer {
public:
    explicit PlayerSpecialOfferPaymentReplaceBilling(const Json& record);

    /// The offer's own product; 0 for none.
    int billingId() const { return _billingId; }
    /// The catalogue entry of the offer's own product, or null.
    const class PlayerBillingDescription* playerBilling() const;
    double multiplier() const { return clientData()["multiplier"].asNumber(); }
    std::string title() const;
    bool hideDefaultSaleSticker() const { return clientData()["hideDefaultSaleSticker"].asBool(); }
    /// "x2", "x1.5".
    std::string saleValueString() const;
    std::string assetClipOnBilling() const { return clientData()["assetClipOnBilling"].asString(); }
    std::string assetClipOnResourcePanel() const {
        return clientData()["assetClipOnResourcePanel"].asString();
    }
    /// 23 hours; the days text starts later, at `someDaysLeft`.
    bool moreThanOneDayLeft() const { return secondsLeft() > 82800; }
    std::string timerString() const { return someDaysLeft() ? daysLeftString() : hmsLeftString(); }
    /// Whether the bank's product is one that this offer puts in place of another.
    bool marks(int billingId) const;

    void start(PlayerSpecialOfferData& data) override;
    void stop(PlayerSpecialOfferData& data) override;
    void updateExisting(const Json& record) override;

protected:
    void update(const Json& record) override;

private:
    void markBillings(PlayerSpecialOfferHooks::Billings& entries);
    /// The gem panel gets the badge; the other panels stay as they are.
    void decoratePanel(const OfferSpot& spot);

    int _billingId = 0;
    std::vector<int> _billingIds;
    std::vector<Ref<class SpecialOfferPaymentRepeatResourcePanelView>> _panelViews;
    WeakRef<PlayerSpecialOfferData> _data;
};

/// Puts the entries of the kinds that change other windows into the offer data's table.
void registerOfferEntryKinds(PlayerSpecialOfferData& data);

} // namespace velmora
