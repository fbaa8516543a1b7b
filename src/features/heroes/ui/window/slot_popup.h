#pragma once

#include "features/heroes/model/hero_inventory.h"
#include "features/inventory/ui/item_info_mediator.h"

namespace velmora {

/// The item window of a gear slot, from which the item can be put on once the player has it.
class HeroSlotPopupMediator : public ItemInfoPopupMediator {
public:
    Signal<HeroInventorySlotValueObject&> insertItemSignal;

    explicit HeroSlotPopupMediator(HeroInventorySlotValueObject& slot);

    Ref<PopupBase> createPopup() override;

    bool itemInserted() const { return _slot->slotState() == HeroInventorySlotState::FULL; }
    bool heroLevelAcceptable() const;
    bool itemOwned() const { return itemAmount() > 0; }
    bool itemIsInsertable() const { return itemOwned() && !itemInserted() && heroLevelAcceptable(); }
    /// Some mission of the campaign drops it or its fragments, whether it is open to the player or not.
    bool itemIsDroppable() const;
    /// The slot's rarity has a level beyond the slot's enchantment.
    bool itemIsEnchantable() const;
    /// Both are 0 for a rarity that cannot be enchanted.
    int enchantLevel() const;
    int maxEnchantLevel() const;

    void action_insertItem();
    /// Gear is not enchanted from this window: the levels only inform.
    void action_enchantItem() {}

private:
    void onInserted();

    Ref<HeroInventorySlotValueObject> _slot;
};

} // namespace velmora
