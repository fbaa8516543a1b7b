#pragma once

#include "game/server/cost_command.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_mediator.h"

#include <string>

namespace velmora {

class InventoryItem;
struct SubscriptionLevelDescription;

/// The subscription: whether it is on and for how long, its daily gifts, collecting them, and buying it.
class SubscriptionPopupMediator : public PopupMediator {
public:
    Signal<> signal_updated;

    SubscriptionPopupMediator();

    Ref<PopupBase> createPopup() override;
    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override;

    void action_collect();
    void action_buy();

private:
    Ref<CostCommand> _collecting;
};

/// Says that the subscription is on, with the gift of its level and its daily reward. It is made once the
/// subscription model has taken the purchase.
class SubscriptionActivateRewardPopupMediator : public PopupMediator {
public:
    /// Without `levelGiftPaid` the purchase renewed the top level, and the level's gift is not shown.
    explicit SubscriptionActivateRewardPopupMediator(Player& player, bool levelGiftPaid = true);

    /// For the key "subscriptionActivated": the window of the logged-in player.
    static NavigateExecutor getExecutor();

    Ref<PopupBase> createPopup() override;

    const std::string title;
    /// The subscription's level now.
    int level() const;
    /// The first items of the level's gift and of its daily reward; null where no level matches, and the
    /// gift null where the purchase did not pay it.
    const Ref<InventoryItem> activationReward;
    const Ref<InventoryItem> dailyReward;
    /// The level found when the window was made is above the first: the purchase renewed it.
    const bool isRenew;

private:
    SubscriptionActivateRewardPopupMediator(Player& player, const SubscriptionLevelDescription* found,
                                            bool levelGiftPaid);
};

} // namespace velmora
