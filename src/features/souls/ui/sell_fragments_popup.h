#pragma once

#include "game/data/inventory.h"
#include "game/ui/popups/popup_mediator.h"

namespace velmora {

/// Offers soul coins for all the stones of the heroes, or of the titans, that have their last star.
class SoulShopSellFragmentsPopupMediator : public PopupMediator {
public:
    Signal<> signal_update;

    /// `notEnoughCoins`: it opens because the player lacked soul coins. `titans`: it sells the titans'
    /// stones.
    explicit SoulShopSellFragmentsPopupMediator(bool notEnoughCoins, bool titans = false);

    Ref<PopupBase> createPopup() override;
    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override;

    bool notEnoughCoins() const { return _notEnoughCoins; }
    bool titans() const { return _titans; }
    const InventoryItemList& collection() const { return _collection; }
    /// For the whole collection; null when the static data names no price.
    const Ref<InventoryItem>& reward() const { return _reward; }

    void action_sell();

private:
    void update();

    bool _notEnoughCoins;
    bool _titans;
    InventoryItemList _collection;
    Ref<InventoryItem> _reward;
};

} // namespace velmora
