#pragma once

#include "features/inventory/ui/item_info_mediator.h"
#include "features/inventory/ui/needed_item_tile.h"
#include "game/ui/popups/clip_based_popup.h"
#include "game/ui/tiles/cost_button.h"

namespace velmora {

class ShopSlotValueObject;

/// The left side of the item window: the item, the stock, and its text or stats.
class ItemDescriptionClip : public GuiClipNestedContainer {
public:
    ItemDescriptionClip();

    Child<InventoryItemIcon> item_icon{this, "item_icon"};
    Child<ClipLabel> tf_item_in_stock_label{this, "tf_item_in_stock_label", make<ClipLabel>(true)};
    Child<ClipLabel> tf_item_in_stock{this, "tf_item_in_stock", make<ClipLabel>(true)};
    Child<ClipLayout> layout_in_stock{
        this, "layout_in_stock",
        ClipLayout::horizontalMiddleLeft(6, tf_item_in_stock_label, tf_item_in_stock)};
    Child<ClipLabel> tf_green_item_requirements{this, "tf_green_item_requirements"};
    Child<GuiClipScale9Image> item_craft_highlight{this, "item_craft_highlight"};
    Child<SpecialClipLabel> itemDesc{this, "itemDesc"};

    void setDescription(const InventoryItem& item, const BattleStatList& stats);
};

/// A recipe's parts and price, and the button that crafts it.
class CraftBlockClip : public GuiClipNestedContainer {
public:
    CraftBlockClip();

    Child<ListClip> craft_recipe_list{this, "craft_recipe_list"};
    Child<ClipLabel> tf_caption{this, "tf_caption"};
    Child<CostPanel> cost{this, "cost"};
    Child<ClipButtonLabeledGlow> button_craft{this, "button_craft"};

    void setRecipe(const InventoryItemRecipeMediator& recipe);
};

/// The missions that drop an item, or else where it comes from.
class DropSourcesClip : public GuiClipNestedContainer {
public:
    DropSourcesClip();

    Child<GameScrolledListClip> missions{this, "missions"};
    Child<SpecialClipLabel> tf_obtain{this, "tf_obtain"};
    Child<ClipButtonLabeled> button_obtain{this, "button_obtain"};
    Child<ClipButtonLabeled> button_chest{this, "button_chest"};
    Child<ClipButtonLabeled> button_shop{this, "button_shop"};
    Child<ClipLayout> layout_buttons{
        this, "layout_buttons",
        ClipLayout::horizontalMiddleCentered(12, button_obtain, button_chest, button_shop)};

    void show(std::vector<MissionItemDropValueObject> drops, const InventoryItemObtainType* obtainType,
              const ChestDescription* chest);
    /// Whether a shop sells the item now.
    void showShopNavigation(bool shown);
};

class HeroSlotPopupClip : public PopupClipBase {
public:
    HeroSlotPopupClip();

    /// On the title ribbon.
    Child<ClipLabel> tf_item_name{this, "tf_item_name"};
    Child<ItemDescriptionClip> item_description{this, "item_description"};
    /// Names the part that the player went down to; the ribbon already names the window's own item.
    Child<ClipLabel> tf_current_item_name{this, "tf_current_item_name"};
    Child<ClipLayout> layout_craft_order{this, "layout_craft_order", ClipLayout::horizontalMiddleCentered(2)};
    Child<ClipDataProvider> arrow_right{this, "arrow_right"};
    Child<ClipDataProvider> craft_order_item_icon{this, "craft_order_item_icon"};
    Child<CraftBlockClip> current_craft{this, "current_craft"};
    Child<DropSourcesClip> current_drop_sources{this, "current_drop_sources"};
    Child<ClipButtonLabeledGlow> button_wear{this, "button_wear"};
    Child<ClipButtonLabeledGlow> button_craft{this, "button_craft"};
};

Ref<HeroSlotPopupClip> create_dialog_hero_slot();

/// The window of an `ItemInfoPopupMediator`.
class ItemInfoPopup : public ThemePopup<HeroSlotPopupClip, ItemInfoPopupMediator>, public IEscClosable {
public:
    explicit ItemInfoPopup(ItemInfoPopupMediator* owner, std::string windowName = "item_info")
        : ThemePopup(owner, create_dialog_hero_slot, std::move(windowName)) {}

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
    /// Finds the shop and the slot that sell the current item, where the player can pay if any.
    void searchShop();
    void goToShop();

    std::optional<int> _shownAmount;
    std::string _shop;
    /// Watched, so that another shop is looked for once it is sold.
    Ref<ShopSlotValueObject> _shopSlot;
};

} // namespace velmora
