#pragma once

#include "features/billing/model/vip.h"
#include "game/ui/popups/popup_mediator.h"

namespace velmora {

struct VIPLevel;

/// Announces every change of the VIP level, after the start-up dialogs, and holds the window back while a
/// purchase runs, so that it follows the purchase's result.
class VipLevelUpPopupHandler : public Object {
public:
    static VipLevelUpPopupHandler& instance();

    explicit VipLevelUpPopupHandler(Player& player);

    void hold() { _held = true; }
    /// A window held back opens at once.
    void release();
    /// A window held back waits, as an unheld one does, until the windows in front of it have closed.
    void releaseQueued();

private:
    void onVipLevel();
    void announce();

    Player& _player;
    bool _held = false;
    Ref<PopupMediator> _waiting;
};

/// The level just reached and what it brings.
class VipLevelUpPopupMediator : public PopupMediator {
public:
    VipLevelUpPopupMediator(Player& player, int vip);

    Ref<PopupBase> createPopup() override;
    const std::vector<VipBenefitValueObject>& benefitDataProvider() const { return _benefits; }
    int vipLevel() const;

private:
    std::vector<VipBenefitValueObject> _benefits;
};

/// Browses the VIP levels and their benefits, and leads to the bank.
class VipBenefitPopupMediator : public PopupMediator {
public:
    Signal<> signal_updateSelectedVip;

    explicit VipBenefitPopupMediator(Player& player);

    Ref<PopupBase> createPopup() override;

    int selectedVipLevel() const;
    bool hasNextVipLevel() const;
    /// Level 0 is never chosen by browsing.
    bool hasPrevVipLevel() const;
    /// The level to aim at: the player's next one while the chosen one is reached, else the chosen one.
    int targetLevel() const;
    int targetLevelVipPoints() const;
    int playerVipPoints() const;
    int playerVipLevel() const;
    bool playerHasNextVipLevel() const;
    Signal<>& signal_updateVip() const;
    const std::vector<VipBenefitValueObject>& benefitDataProvider() const { return _benefits; }

    void action_next();
    void action_prev();
    void action_toStore();

private:
    void select(const VIPLevel* level);

    const VIPLevel* _selected = nullptr;
    std::vector<VipBenefitValueObject> _benefits;
};

class VipBenefitPopupClip;

/// What each VIP level gives.
Ref<VipBenefitPopupClip> create_dialog_vip_benefit();

} // namespace velmora
