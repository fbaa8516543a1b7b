#pragma once

#include "game/data/resource_list.h"
#include "game/ui/navigation/navigators.h"
#include "game/ui/popups/popup_mediator.h"

namespace velmora {

class CostButton;
class CostPanel;
class InventoryItem;
class PlayerRefillableEntry;
class RPCCommandBase;

/// The price of more time or tries, in the warning colour while the player cannot pay it, as on every price
/// button; a free one reads 0 gems. The window shows it again when the player's gems or gold change.
void showRefillCost(CostButton& button, const ResourceListData& cost);
/// The same on a price plate beside its button; a free price leaves the plate's amount as it was.
void showRefillCost(CostPanel& panel, const ResourceListData& cost);

/// Offers to buy one refill of a refillable. A feature derives from it to name its command.
class RefillPopupMediator : public PopupMediator, public IRefillableNavigatorResult {
public:
    /// The amount or the price has changed.
    Signal<> signal_update;

    /// `name` is the window's, and in upper case names its texts: UI_REFILL_<NAME>_TITLE, and _TEXT with the
    /// amount. `picture` is a clip of the popup theme, 96 by 96.
    RefillPopupMediator(PlayerRefillableEntry& entry, std::string name, std::string picture,
                        bool closeAfterRefill = true);

    Ref<PopupBase> createPopup() override;
    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override;
    void dispose() override;

    const std::string& name() const { return _name; }
    const std::string& picture() const { return _picture; }
    const PlayerRefillableEntry& entry() const { return *_entry; }
    /// Of the next purchase; empty when it is free.
    virtual ResourceListData cost() const;
    /// How many purchases are left today; empty without a limit.
    std::string limitText() const;
    /// Whether today's limit at the player's VIP level leaves room for so many more purchases.
    bool fitsLimit(int purchases) const;
    /// The lowest VIP level whose limit leaves room for so many more purchases today; -1 when none does.
    int vipLevelFor(int purchases) const;

    void action_buy();

protected:
    virtual Ref<RPCCommandBase> sendPurchase() = 0;
    virtual bool isLimited() const;
    /// Whether a tap while the last purchase waits for its answer buys again, at the next step of the price;
    /// not where that purchase leaves nothing more to buy.
    virtual bool buysWhileWaiting() const { return true; }
    /// Whether so many more purchases are allowed today. If not, it has told the player.
    bool checkLimit(int purchases) const;
    void onRefilled();

private:
    Ref<PlayerRefillableEntry> _entry;
    std::string _name;
    std::string _picture;
    bool _closeAfterRefill;
    bool _refilled = false;
    Ref<RPCCommandBase> _purchase;
};

class SkillPointsRefillPopupMediator : public RefillPopupMediator {
public:
    SkillPointsRefillPopupMediator();

private:
    Ref<RPCCommandBase> sendPurchase() override;
    bool isLimited() const override { return false; }
};

/// Sells energy, and offers the player's energy potions beside it.
class StaminaRefillPopupMediator : public RefillPopupMediator {
public:
    explicit StaminaRefillPopupMediator(bool closeAfterRefill = true);

    Ref<PopupBase> createPopup() override;
    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override;

    /// The weakest that the player has, or null.
    InventoryItem* potion() const;
    void action_drink();

private:
    Ref<RPCCommandBase> sendPurchase() override;
    bool isLimited() const override;
};

/// Turns gems into gold.
class AlchemyPopupMediator : public RefillPopupMediator {
public:
    AlchemyPopupMediator();

    Ref<PopupBase> createPopup() override;
    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override;
    ResourceListData cost() const override { return costOf(1); }

    ResourceListData costOf(int uses) const;
    void action_buyMany();

private:
    Ref<RPCCommandBase> sendPurchase() override;
    Ref<RPCCommandBase> use(bool many);
};

class AlchemyPopupClip;

/// The alchemy window, which turns gems into gold.
Ref<AlchemyPopupClip> create_dialog_alchemy();

} // namespace velmora
