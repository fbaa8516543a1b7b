#pragma once

#include "features/billing/model/bank_entries.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_mediator.h"

namespace velmora {

class BillingPopupCloseController;
class PlayerSpecialOfferHooks;

/// The bank: the catalogue as entries in six slots, the purchase of one, and the player's VIP progress.
class BillingPopupMediator : public PopupMediator {
public:
    static constexpr int SLOT_COUNT = 6;
    using Entries = std::vector<Ref<BillingPopupValueObject>>;

    Signal<> billingsUpdatedSignal;
    /// Whether the slot buttons may be pressed.
    Signal<bool> billingsAvailableToggledSignal;
    Signal<> sideBarUpdatedSignal;

    explicit BillingPopupMediator(Player& player);

    Ref<PopupBase> createPopup() override;
    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override;
    void dispose() override;

    /// Rebuilds the entries, the slots and the side bar once the app is in front and the catalogue is in.
    void setupBillings();
    /// At display position 1 to 6; null for an empty one.
    BillingPopupValueObject* getBillingBySlot(int position) const;
    const Entries& entries() const { return _entries; }
    BillingSideBarBlockValueObject* currentSideBarBlock() const;
    /// Where the running offers change the entries and the side bar.
    PlayerSpecialOfferHooks& specialOfferHooks() const;
    Signal<>& signal_updateVip() const;

    int playerVipPoints() const;
    int playerVipLevel() const;
    bool hasNextVipLevel() const;
    /// The next level's threshold, or the player's points at the top.
    int playerVipPointsNextLvl() const;

    void action_buy(BillingPopupValueObject& entry);
    void action_showVipBenefits();

    /// The slot order: slot 0 is left out, the lowest `inSlotPriority` of a slot is shown, more than six
    /// slots are cut by `priority`, and a player with VIP points sees the highest slot first.
    static Entries chooseSlots(const Entries& entries, bool hasVipPoints);

private:
    void showSubscriptionMessage(BillingPopupValueObject& entry);

    Entries _entries;
    Entries _slots;
    std::vector<Ref<BillingSideBarBlockValueObject>> _sideBar;
    Ref<BillingPopupCloseController> _closeController;
    Delegate<> _rebuild;
};

/// Opens the bank for a key of the navigator.
NavigateExecutor bankExecutor();

class BillingPopupClip;

/// The bank.
Ref<BillingPopupClip> create_dialog_billing();

} // namespace velmora
