#pragma once

#include "game/data/reward.h"
#include "game/server/command.h"
#include "game/ui/popups/popup_mediator.h"

namespace velmora {

class SellItemPopupClip;

/// The choice of how many of an item to sell; opening boxes asks it in the same window.
Ref<SellItemPopupClip> create_dialog_player_inventory_sell_item();
/// The same choice for stamina potions to drink.
Ref<SellItemPopupClip> create_dialog_player_inventory_use_stamina();

/// Asks how many of an owned item to sell or to use.
class ItemAmountMediator : public PopupMediator {
public:
    /// The amount has changed.
    Signal<> signal_update;

    using ClipFactory = Ref<SellItemPopupClip> (*)();

    /// `name` is the window's, and in upper case names its text: UI_INVENTORY_<NAME>.
    ItemAmountMediator(InventoryItem& item, std::string name,
                       ClipFactory clip = create_dialog_player_inventory_sell_item)
        : _item(&item), _name(std::move(name)), _clip(clip) {}

    Ref<PopupBase> createPopup() override;

    const std::string& name() const { return _name; }
    ClipFactory clip() const { return _clip; }
    InventoryItem& item() const { return *_item; }
    int amount() const { return _amount; }
    /// Held between 1 and `most()`.
    void setAmount(int amount);
    /// The largest amount on offer: what the player has.
    virtual int most() const;
    /// What the chosen amount gives; null when that is a surprise.
    Ref<InventoryItem> gain() const;
    /// What one gives; null when that is a surprise.
    Ref<InventoryItem> gainOfEach() const;

    virtual void action_confirm() = 0;

protected:
    virtual RewardData gainOfOne() const = 0;
    /// Whether the request that the last confirmation sent still waits for its answer: two taps can land
    /// before it leaves and locks the screen, and a second would take the amount again.
    bool confirming() const { return _confirmed && !_confirmed->isAnswered(); }
    void setConfirmed(Ref<RPCCommandBase> request) { _confirmed = std::move(request); }

private:
    Ref<InventoryItem> _item;
    std::string _name;
    ClipFactory _clip;
    int _amount = 1;
    Ref<RPCCommandBase> _confirmed;
};

class SellItemPopupMediator : public ItemAmountMediator {
public:
    explicit SellItemPopupMediator(InventoryItem& item) : ItemAmountMediator(item, "sell") {}

    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override;
    void action_confirm() override;

private:
    RewardData gainOfOne() const override { return item().sellCost(); }
};

class UseStaminaItemPopupMediator : public ItemAmountMediator {
public:
    explicit UseStaminaItemPopupMediator(InventoryItem& potion)
        : ItemAmountMediator(potion, "use", create_dialog_player_inventory_use_stamina) {}

    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override;
    void action_confirm() override;

private:
    RewardData gainOfOne() const override;
};

class OpenLootBoxPopupMediator : public ItemAmountMediator {
public:
    explicit OpenLootBoxPopupMediator(InventoryItem& box) : ItemAmountMediator(box, "open") {}

    /// Each box is drawn on its own, so a call opens no more than the server draws at once.
    int most() const override;
    void action_confirm() override;

private:
    RewardData gainOfOne() const override { return {}; }
};

} // namespace velmora
