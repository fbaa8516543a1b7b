#pragma once

#include "game/ui/popups/popup_mediator.h"

namespace velmora {

/// The subscription: whether it is on and for how long, its daily gifts, collecting them, and buying it.
class SubscriptionPopupMediator : public PopupMediator {
public:
    Signal<> signal_updated;

    SubscriptionPopupMediator();

    Ref<PopupBase> createPopup() override;
    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override;

    void action_collect();
    void action_buy();
};

/// Says that the subscription is on, with the gift of its level and its daily reward.
class SubscriptionActivateRewardPopupMediator : public PopupMediator {
public:
    explicit SubscriptionActivateRewardPopupMediator(Player& player) : PopupMediator(player) {}

    Ref<PopupBase> createPopup() override;
    /// A level above the first is a renewal.
    bool isRenewal() const;
};

} // namespace velmora
