#pragma once

#include "clip/gui/gui_animation.h"
#include "game/data/inventory.h"
#include "game/ui/tiles/item_icon.h"
#include "game/ui/tooltips/tooltip.h"
#include "game/ui/widgets/clip_list.h"

// The three tiles bind to the same clips: "inventory_tile" (96 by 96) and "inventory_item_small" (64 by 64).

namespace velmora {

class PlayerPortraitClip;

/// The frame, the picture and the counter of a tile.
class ItemTileParts {
public:
    Child<GuiClipImage> item_border_image;
    Child<GuiClipImage> item_image;
    /// The place of a marker, which nothing sets; null in a clip that lacks it. It never takes a touch.
    OptionalChild<InventoryItemCounterClip> item_counter;

protected:
    explicit ItemTileParts(INeedNestedParsing* tile)
        : item_border_image{tile, "item_border_image"},
          item_image{tile, "item_image"},
          item_counter{tile, "item_counter"} {}

    void showItem(const InventoryItem& item);
    /// A titan's counter is raised, to clear the cut corner of its frame.
    void showAmount(const InventoryItem& item, bool visible, bool raiseForTitan);

private:
    std::optional<double> _defaultCounterY;
};

/// The usual tile: it always shows the amount, has the item's hint, and shows avatars on a portrait.
class InventoryItemRenderer : public ClipListItem<Ref<InventoryItem>>, public ItemTileParts {
public:
    InventoryItemRenderer();
    /// Null leaves the picture as it was.
    void setData(const Ref<InventoryItem>& item) override;
    InventoryItem* item() const { return _item; }

private:
    Ref<InventoryItem> _item;
    Ref<PlayerPortraitClip> _avatarClip;
};

/// A tile with the item's hint that shows only amounts above 1.
class RewardItemClip : public GuiClipNestedContainer, public ItemTileParts {
public:
    RewardItemClip();
    void setData(Ref<InventoryItem> item);
    InventoryItem* item() const { return _item; }
    void dispose() override { TooltipHelper::removeTooltip(graphics()); }

private:
    Ref<InventoryItem> _item;
};

/// A tile that is a button. It has no hint and shows amounts above 0.
class PlayerInventoryItemTile : public ClipButton, public ItemTileParts {
public:
    PlayerInventoryItemTile();

    /// The place of a marker, which nothing sets; null in a clip that lacks it. It never takes a touch.
    OptionalChild<GuiClipLayoutContainer> layout_icon_new{this, "layout_icon_new"};

    void setNode(const Node& node) override;

    void setData(const InventoryItem& item);
    /// Until the next item.
    void disableCounter();
};

/// A small icon with the amount on a plate beside it, and the item's name as its hint.
class QuestRewardItemRenderer : public GuiClipNestedContainer {
public:
    QuestRewardItemRenderer();

    Child<ClipLabel> tf_amount{this, "tf_amount", make<ClipLabel>(true)};
    Child<GuiClipImage> icon{this, "icon"};
    Child<ClipSprite> icon_bg{this, "icon_bg"};
    Child<GuiClipImage> icon_coin{this, "icon_coin"};
    Child<GuiClipScale3Image> bg{this, "bg"};

    void dispose() override { TooltipHelper::removeTooltip(graphics()); }

    InventoryItem* data() const { return _item; }
    /// Null hides it.
    void setData(Ref<InventoryItem> item);
    /// Another text where the amount stands, such as a rate; the chip widens to it.
    void setAmountText(const std::string& text);
    void setWidth(double width);
    /// To the end of the amount's plate, which follows the text.
    double width() const { return bg->image()->x() + bg->image()->width(); }

private:
    void showIcon(const InventoryItemDescription& description);

    Ref<InventoryItem> _item;
    Ref<PlayerPortraitClip> _avatarClip;
};

/// A row of a list that is one `InventoryItemRenderer`.
class MissionRewardPopupRewardRenderer : public ListItemRenderer<Ref<InventoryItem>> {
public:
    explicit MissionRewardPopupRewardRenderer(std::string_view clipName = "inventory_tile");

    InventoryItemRenderer* getClip() const { return _clip; }

protected:
    void commitData() override { _clip->setData(data()); }

private:
    Ref<InventoryItemRenderer> _clip;
};

class MissionRewardPopupRewardRendererSmall : public MissionRewardPopupRewardRenderer {
public:
    MissionRewardPopupRewardRendererSmall() : MissionRewardPopupRewardRenderer("inventory_item_small") {}
};

/// A row of tiles that scrolls sideways: `list->setItems(reward.outputDisplay())`. It can bind to a box.
class RewardList : public List, public IGuiClip {
public:
    /// The height of the theme's "inventory_tile".
    static constexpr double FULL_TILE_SIZE = 96;

    RewardList();

    RewardList* graphics() override { return this; }
    /// Centres the tiles in the box, for as long as they all fit; a box lower than a full tile shows small
    /// ones.
    void setNode(const Node& node) override;
};

/// The ribbon over a reward, with light turning behind it. The theme's clip is "ribbon_header".
class RewardDialogRibbonHeader : public GuiClipNestedContainer {
public:
    RewardDialogRibbonHeader();

    Child<ClipLabel> tf_header{this, "tf_header"};
    OptionalChild<GuiAnimation> animation_EpicRays_inst0{this, "animation_EpicRays_inst0"};
    OptionalChild<GuiAnimation> rays_inst0{this, "rays_inst0"};

    void setNode(const Node& node) override;
};

/// Gives the tiles the items in order and hides the tiles left over; items beyond the last tile are not
/// shown.
template <class Tile>
void showItemsInTiles(const std::vector<Ref<Tile>>& tiles, const InventoryItemList& items) {
    for (size_t n = 0; n < tiles.size(); ++n) {
        tiles[n]->graphics()->setVisible(n < items.size());
        if (n < items.size())
            tiles[n]->setData(items[n]);
    }
}

} // namespace velmora
