#pragma once

#include "game/player/player_inventory.h"
#include "game/ui/tiles/item_tiles.h"

namespace velmora {

/// An item as a button, with how many the player has and how many are needed. Its template is "needed_item".
class NeededItemTile : public ClipButton {
public:
    NeededItemTile();

    Child<InventoryItemIcon> icon{this, "icon"};
    Child<SpecialClipLabel> tf_amount{this, "tf_amount"};

    InventoryItemValueObject* data() const { return _data; }
    void setData(Ref<InventoryItemValueObject> data);

private:
    void updateAmount();

    Ref<InventoryItemValueObject> _data;
};

} // namespace velmora
