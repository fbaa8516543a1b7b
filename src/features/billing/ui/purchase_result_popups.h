#pragma once

#include "game/data/reward.h"
#include "game/ui/popups/popup_mediator.h"

namespace velmora {

class BillingBuyCommandBase;
class BillingPopupValueObject;
class ClipLabel;

/// What a purchase from the bank brought: the gems, the VIP points and the way to the next VIP level, and
/// whatever else a pack held.
class BillingPurchaseSuccessPopupMediator : public PopupMediator {
public:
    /// Fires once, as the window goes.
    Signal<BillingPurchaseSuccessPopupMediator&> signal_close;

    /// Whether the result shows when an offer's window already lists the whole purchase: the bank's always
    /// does, in front of that window; a pack's window leaves the news to it.
    enum class Result { Always, UnlessListed };

    /// Buys the entry in the store and shows the result with `source`. The VIP level-up window that the
    /// purchase brings waits until this window closes, also when the seller has closed before; with no
    /// result window, until those in front of it have closed.
    static Ref<BillingBuyCommandBase> buy(Ref<BillingPopupValueObject> entry,
                                          const PopupStashEventParams& source,
                                          Result result = Result::Always);

    BillingPurchaseSuccessPopupMediator(Player& player, BillingBuyCommandBase& cmd);

    Ref<PopupBase> createPopup() override;
    void dispose() override;

    const BillingBuyCommandBase& cmd() const { return *_cmd; }
    int gemReward() const { return _reward.starmoney; }
    int vipPointsReward() const { return _reward.vipPoints; }
    /// What else the purchase brought than gems and VIP points, as a pack's gold or soul stones.
    InventoryItemList otherItems() const;
    /// The VIP bonus that the server adds to the product's gems, at the level the player bought at.
    void setVipBonus(int gems) { _vipBonus = gems; }
    /// The gems of the level's gift that the server adds when the purchase starts or renews a subscription.
    void setSubscriptionGift(int gems) { _subscriptionGift = gems; }
    /// The gems of that gift for a purchase of `goods` by `player` as his subscription stands now.
    static int subscriptionGiftGems(const Player& player, const RewardData& goods);
    /// Where the gems beyond the product's own came from: the VIP bonus, the subscription's gift, and the
    /// offers that the purchase used up. Empty when the product's own are all.
    std::string gemNote() const;
    /// "An offer adds 150 gems and 30 Vixa (soul stone).": the line that tells of an offer's gems and items
    /// on top of a pack; empty when the offer adds nothing.
    static std::string offerNote(int gems, const InventoryItemList& items);
    /// The items that the answer holds beyond the pack's own, as an offer adds them to the purchase.
    InventoryItemList offerItems() const;
    int vipPoints() const;
    int vipLevel() const;
    /// The current one at the top level.
    int nextVipLevel() const;
    int progressbarMinValue() const;
    int progressbarMaxValue() const;

private:
    Ref<BillingBuyCommandBase> _cmd;
    RewardData _reward;
    int _vipBonus = 0;
    int _subscriptionGift = 0;
};

/// The line of a window that sells a product, under its rewards: what the purchase brings beyond them, as the
/// server adds it (the gems of the player's VIP level, the gift of a running next-payment offer), in the
/// result window's words; hidden when the rewards are all. Told again as such an offer starts or ends, or the
/// VIP level changes, while the window stands.
class PurchaseExtrasLine : public Object {
public:
    PurchaseExtrasLine(ClipLabel& label, Ref<BillingPopupValueObject> product);
    void dispose() override;

private:
    /// What the line says for the product now; empty when it brings no more than its reward.
    static std::string textFor(const BillingPopupValueObject& product);
    void update();

    Ref<ClipLabel> _label;
    Ref<BillingPopupValueObject> _product;
};

} // namespace velmora
