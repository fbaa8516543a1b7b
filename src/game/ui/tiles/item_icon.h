#pragma once

#include "game/ui/text/clip_label.h"
#include "game/ui/widgets/clip_button.h"

namespace velmora {

class InventoryItem;
class InventoryItemCountProxy;
class InventoryItemDescription;

/// An item's picture in its frame, as a button, made by `create_inventory_item_icon`.
class InventoryItemIcon : public ClipButton {
public:
    InventoryItemIcon();

    Child<GuiClipImage> image_frame{this, "image_frame"};
    Child<GuiClipImage> image_item{this, "image_item"};

    void setItemDescription(const InventoryItemDescription& description);
    /// These two tell fragments from whole items.
    void setItem(const InventoryItem& item);
    void setItemProxy(const InventoryItemCountProxy& proxy);
    /// Greys the picture and leaves the frame.
    void applyFilterDisabled(bool value);

private:
    void show(Texture* frame, const InventoryItemDescription& description);
};

Ref<InventoryItemIcon> create_inventory_item_icon();

/// The amount in the corner of a tile. Its plate grows to the left of its origin.
class InventoryItemCounterClip : public GuiClipNestedContainer {
public:
    InventoryItemCounterClip();

    Child<ClipLabel> tf_amount{this, "tf_amount", make<ClipLabel>(true, true)};
    Child<GuiClipScale3Image> numBG_8_8_1_inst0{this, "numBG_8_8_1_inst0"};

    void setNode(const Node& node) override;

    void setText(std::string text);
    /// Shrinks the present text until its plate fits.
    void setMaxWidth(double width);
    void updateSize();

private:
    void placePlate(double margins);

    double _maxTextWidth = 0;
    double _labelY = 0;
};

} // namespace velmora
