#pragma once

#include "game/player/player_inventory.h"
#include "game/ui/tiles/item_tiles.h"

namespace velmora {

/// An item as a button, with how many the player has and how many are needed. Its template is "needed_item".
class NeededItemTile : public ClipButton {
public:
    Ref<InventoryItemIcon> icon;
    Ref<SpecialClipLabel> tf_amount;

    void bind(ClipBinder& clip) override;

    InventoryItemValueObject* data() const { return _data; }
    void setData(Ref<InventoryItemValueObject> data);

private:
    void updateAmount();

    Ref<InventoryItemValueObject> _data;
};

} // namespace velmora
