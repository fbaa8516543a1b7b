#pragma once

#include "features/new_year/ui/ny_popup_base.h"
#include "game/data/inventory.h"

namespace velmora {

class NYGiftDescription;
class SkinDescription;

/// What a gift box gives its receiver: the contents of its loot box, or its skins with its fixed reward.
/// `make<NYGiftInfoPopupMediator>(player, box)->open(source)`.
class NYGiftInfoPopupMediator : public NYPopupMediatorBase {
public:
    NYGiftInfoPopupMediator(Player& player, const NYGiftDescription& gift);

    const NYGiftDescription& gift() const { return _gift; }
    std::string giftTitle() const;
    /// The box's random skins, by descending id; ids that name no skin are left out.
    std::vector<const SkinDescription*> skins() const;
    /// Every drop of the box's loot box added into one: coins first, then the rarer, then the higher id.
    InventoryItemList lootBoxItems() const;
    /// The box's fixed reward.
    InventoryItemList rewardItems() const;
    bool hasSkins() const;

    /// The skin variant for a box with random skins, else the loot box's.
    Ref<PopupBase> createPopup() override;
    void action_showSkinInfo(const SkinDescription& skin);

private:
    const NYGiftDescription& _gift;
};

/// The ordering of `lootBoxItems`, on its own.
void sortGiftContents(InventoryItemList& items);

} // namespace velmora
