#pragma once

#include "features/inventory/ui/item_info_mediator.h"
#include "features/inventory/ui/needed_item_tile.h"
#include "game/ui/popups/clip_based_popup.h"
#include "game/ui/tiles/cost_button.h"

namespace velmora {

/// The left side of the item window: the item, the stock, and its text or stats.
class ItemDescriptionClip : public GuiClipNestedContainer {
public:
    Ref<InventoryItemIcon> item_icon;
    Ref<ClipLabel> tf_item_in_stock_label = make<ClipLabel>(true);
    Ref<ClipLabel> tf_item_in_stock = make<ClipLabel>(true);
    Ref<ClipLayout> layout_in_stock =
        ClipLayout::horizontalMiddleLeft(6, tf_item_in_stock_label, tf_item_in_stock);
    Ref<ClipLabel> tf_green_item_requirements;
    Ref<GuiClipScale9Image> item_craft_highlight;
    Ref<SpecialClipLabel> itemDesc;

    void bind(ClipBinder& clip) override;
    void setDescription(const InventoryItem& item, const BattleStatList& stats);
};

/// A recipe's parts and price, and the button that crafts it.
class CraftBlockClip : public GuiClipNestedContainer {
public:
    Ref<ListClip> craft_recipe_list;
    Ref<ClipLabel> tf_caption;
    Ref<CostPanel> cost;
    Ref<ClipButtonLabeledGlow> button_craft;

    void bind(ClipBinder& clip) override;
    void setRecipe(const InventoryItemRecipeMediator& recipe);
};

/// The missions that drop an item, or else where it comes from.
class DropSourcesClip : public GuiClipNestedContainer {
public:
    Ref<GameScrolledListClip> missions;
    Ref<SpecialClipLabel> tf_obtain;
    Ref<ClipButtonLabeled> button_obtain;
    Ref<ClipButtonLabeled> button_chest;
    Ref<ClipButtonLabeled> button_shop;
    Ref<ClipLayout> layout_buttons =
        ClipLayout::horizontalMiddleCentered(12, button_obtain, button_chest, button_shop);

    void bind(ClipBinder& clip) override;
    /// `shop` is the one that sells the item now, if any.
    void show(std::vector<MissionItemDropValueObject> drops, const InventoryItemObtainType* obtainType,
              const ChestDescription* chest, bool inShop);
};

class HeroSlotPopupClip : public PopupClipBase {
public:
    /// On the title ribbon.
    Ref<ClipLabel> tf_item_name;
    Ref<ItemDescriptionClip> item_description;
    /// Names the part that the player went down to; the ribbon already names the window's own item.
    Ref<ClipLabel> tf_current_item_name;
    Ref<ClipLayout> layout_craft_order = ClipLayout::horizontalMiddleCentered(2);
    Ref<ClipDataProvider> arrow_right;
    Ref<ClipDataProvider> craft_order_item_icon;
    Ref<CraftBlockClip> current_craft;
    Ref<DropSourcesClip> current_drop_sources;
    Ref<ClipButtonLabeledGlow> button_wear;
    Ref<ClipButtonLabeledGlow> button_craft;

    void bind(ClipBinder& clip) override;
};

/// The window of an `ItemInfoPopupMediator`.
class ItemInfoPopup : public AssetPopup<HeroSlotPopupClip, ItemInfoPopupMediator>, public IEscClosable {
public:
    explicit ItemInfoPopup(ItemInfoPopupMediator* owner, std::string windowName = "item_info")
        : AssetPopup(owner, "dialog_hero_slot_info.rsx", "dialog_hero_slot_info", std::move(windowName)) {}

protected:
    void build() override;
    void onActivate() override;

    virtual void updateCraftOrder();
    virtual void updateItemAmount();
    virtual void updateSelectedCraft();
    virtual void updateSelectedDropList();
    virtual void switchBlockVisibility(bool showCraftBlock);
    virtual void updateTwoMainButtons();
    virtual void handler_craftItem();

private:
    void buildBlocks();
    void buildDescription();
    /// The first shop that sells the current item, where the player can pay if any; empty for none.
    std::string shopOfCurrentItem() const;
    void goToShop();

    std::optional<int> _shownAmount;
};

} // namespace velmora
