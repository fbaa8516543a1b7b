/*
 * Builds the window in which the player picks an amount of one owned item, together with the
 * mediators that sell, drink or open that amount. The window's buttons pass a wish to the
 * mediator's setAmount(), which clamps it and dispatches signal_update, and the window then reads
 * the amount and its gain back. The chosen amount therefore lives in the mediator alone.
 * Subclasses supply the gain of a single item and the command to send, and may lower the upper
 * limit. The command's client callback closes the window.
 */
#include "features/inventory/ui/item_amount_popup.h"

#include "base/formatters.h"
#include "features/inventory/model/commands.h"
#include "features/inventory/ui/multi_reward_popup.h"
#include "game/assets/item_textures.h"
#include "game/assets/popup_theme.h"
#include "game/core/game_core.h"
#include "game/data/item_storages.h"
#include "game/player/player_inventory.h"
#include "game/server/command_manager.h"
#include "game/ui/popups/popup.h"
#include "game/ui/tiles/item_icon.h"

namespace velmora {

using Translate::translate;

// The layouts take other members as arguments, and C++ initialises members in the order of their
// declaration. A layout must therefore stay below the parts it arranges.
class SellItemPopupClip : public PopupClipBase {
public:
    Child<GuiClipScale9Image> PopupBG_12_12_12_12_inst0{this, "PopupBG_12_12_12_12_inst0"};
    Child<GuiClipScale9Image> cutePanel_BG_12_12_12_12_inst0{this, "cutePanel_BG_12_12_12_12_inst0"};
    Child<GuiClipScale9Image> cutePanel_BG_12_12_12_12_inst1{this, "cutePanel_BG_12_12_12_12_inst1"};

    Child<InventoryItemIcon> item_icon{this, "item_icon"};
    Child<ClipLabel> tf_selected_item_name{this, "tf_selected_item_name"};
    Child<ClipLabel> tf_item_in_stock_label{this, "tf_item_in_stock_label", make<ClipLabel>(true)};
    Child<ClipLabel> tf_item_in_stock{this, "tf_item_in_stock", make<ClipLabel>(true)};
    Child<ClipLayout> layout_in_stock{this, "layout_in_stock",
                                      ClipLayout::horizontal(4, tf_item_in_stock_label, tf_item_in_stock)};
    /// What one of the item gives.
    Child<ClipLabel> tf_sell_for_label_base{this, "tf_sell_for_label_base", make<ClipLabel>(true)};
    Child<GuiClipImage> icon_gold_base{this, "icon_gold_base"};
    Child<ClipLabel> tf_sell_cost_base{this, "tf_sell_cost_base", make<ClipLabel>(true)};
    Child<ClipLayout> layout_sell_cost_base{
        this, "layout_sell_cost_base",
        ClipLayout::horizontalMiddle(4, tf_sell_for_label_base, icon_gold_base, tf_sell_cost_base)};
    Child<ClipLayout> layout_top{
        this, "layout_top",
        ClipLayout::vertical(8, tf_selected_item_name, layout_in_stock, layout_sell_cost_base)};

    Child<ClipButton> button_minus_inst0{this, "button_minus_inst0"};
    Child<ClipLabel> tf_current_amount{this, "tf_current_amount"};
    /// Room for a slider under the amount; the buttons set it.
    Child<GuiClipLayoutContainer> marker_slider_container{this, "marker_slider_container"};
    Child<ClipLayout> layout_counter_slider{
        this, "layout_counter_slider",
        ClipLayout::verticalMiddleCenter(-2, tf_current_amount, marker_slider_container)};
    Child<ClipButton> button_plus_inst0{this, "button_plus_inst0"};
    Child<ClipButtonLabeled> button_all{this, "button_all"};

    /// What the chosen amount gives.
    Child<ClipLabel> tf_sell_for_label{this, "tf_sell_for_label", make<ClipLabel>(true)};
    Child<GuiClipImage> icon_gold{this, "icon_gold"};
    Child<ClipLabel> tf_sell_cost{this, "tf_sell_cost", make<ClipLabel>(true)};
    Child<ClipLayout> layout_sell_cost{this, "layout_sell_cost",
                                       ClipLayout::horizontalMiddleRight(4, icon_gold, tf_sell_cost)};
    /// Stands in for the gain when that is known only once it is had, as a box's.
    Child<ClipLabel> tf_hint{this, "tf_hint"};
    Child<ClipButtonLabeled> button_sell{this, "button_sell"};
};

/// The same parts, to drink stamina potions.
class UseStaminaItemPopupClip : public SellItemPopupClip {};

Ref<SellItemPopupClip> create_dialog_player_inventory_sell_item() {
    return popupTheme().create<SellItemPopupClip>("dialog_inventory_item_sell");
}

// Creates the derived clip but returns the base type, so that both factories fit the one
// ClipFactory pointer which the mediator stores.
Ref<SellItemPopupClip> create_dialog_player_inventory_use_stamina() {
    return popupTheme().create<UseStaminaItemPopupClip>("dialog_inventory_item_use");
}

namespace {

class ItemAmountPopup : public ThemePopup<SellItemPopupClip, ItemAmountMediator> {
public:
    // The factory is handed on uncalled, as a function pointer. A mediator named "sell" gives the
    // third argument "inventory_sell".
    explicit ItemAmountPopup(ItemAmountMediator* owner)
        : ThemePopup(owner, owner->clip(), "inventory_" + owner->name()) {}

private:
    void build() override {
        const InventoryItem& item = mediator->item();
        // One text serves as both the title and the label of the confirm button; the name "open"
        // looks up UI_INVENTORY_OPEN.
        std::string action = translate("UI_INVENTORY_" + toUpper(mediator->name()));
        clip->setTitle(action);
        clip->item_icon->setItem(item);
        clip->item_icon->setEnabled(false);
        clip->tf_selected_item_name->setText(item.name());
        clip->tf_item_in_stock_label->setText(translate("UI_INVENTORY_IN_STOCK"));
        clip->tf_item_in_stock->setText(NumberUtils::numberToString(item.amount()));
        clip->tf_sell_for_label_base->setText(translate("UI_INVENTORY_EACH_GIVES"));
        clip->tf_sell_for_label->setText(translate("UI_INVENTORY_YOU_GET"));
        clip->tf_hint->setText(item.descText());
        // The gain of a single item does not depend on the chosen amount, so it is filled in here
        // once and update() leaves it alone.
        showGain(mediator->gainOfEach(), *clip->layout_sell_cost_base, *clip->icon_gold_base,
                 *clip->tf_sell_cost_base);

        // Neither step button checks a limit, since setAmount() does: at an amount of 1, minus
        // asks for 0 and gets 1 again.
        clip->button_minus_inst0->signal_click.add(this,
                                                   [this] { mediator->setAmount(mediator->amount() - 1); });
        clip->button_plus_inst0->signal_click.add(this,
                                                  [this] { mediator->setAmount(mediator->amount() + 1); });
        // most() is asked at the click, not when the window is built, so a stock that has changed
        // in between is taken into account.
        clip->button_all->initialize(translate("UI_INVENTORY_ALL"),
                                     {this, [this] { mediator->setAmount(mediator->most()); }});
        // The member pointer names the pure virtual of the base, so the click runs the
        // confirmation of the actual mediator.
        clip->button_sell->initialize(action, {mediator, &ItemAmountMediator::action_confirm});
        mediator->signal_update.add(this, &ItemAmountPopup::update);
        // The signal is dispatched only by setAmount(), so the first state has to be filled in by
        // hand.
        update();
    }

    // The "you get" label and the hint exclude each other: a null gain hides the label and the
    // gain's layout and shows the item's description instead.
    void update() {
        clip->tf_current_amount->setText(NumberUtils::numberToString(mediator->amount()));
        const Ref<InventoryItem> gain = mediator->gain();
        clip->tf_sell_for_label->setVisible(gain);
        clip->tf_hint->setVisible(!gain);
        showGain(gain, *clip->layout_sell_cost, *clip->icon_gold, *clip->tf_sell_cost);
    }

    // Serves both the gain of one item and that of the whole amount. On null the layout is hidden
    // and its old icon and number are left as they were.
    static void showGain(const Ref<InventoryItem>& gain, ClipLayout& layout, GuiClipImage& icon,
                         ClipLabel& amount) {
        layout.setVisible(gain);
        if (!gain)
            return;
        icon.image()->setTexture(AssetStorageUtil::getItemGUIIcon(*gain->item()));
        amount.setText(NumberUtils::numberToString(gain->amount()));
        // The new number may be wider or narrower than the last, so the row has to be arranged
        // again.
        layout.invalidate(Invalid::Layout);
    }
};

InventoryCommandList& commands() {
    return *core().commandManager->inventory;
}

// The result of the cast is dereferenced unchecked, so the item must be a consumable; the stamina
// and loot box mediators call this on their own item.
const ConsumableDescription& consumableOf(const InventoryItem& item) {
    return *item.item()->as<ConsumableDescription>();
}

} // namespace

Ref<PopupBase> ItemAmountMediator::createPopup() {
    return make<ItemAmountPopup>(this);
}

// With 7 on offer, a wish for 9 becomes 7 and a wish for 0 becomes 1. The lower bound is applied
// last and wins over the upper one. Listeners are told even when the clamped amount equals the old
// one.
void ItemAmountMediator::setAmount(int amount) {
    _amount = std::max(1, std::min(amount, most()));
    signal_update.dispatch();
}

int ItemAmountMediator::most() const {
    return _item->amount();
}

// Multiplies the whole reward before taking its first entry for display: a gain of 50 with an
// amount of 3 shows 150. A box has an empty reward, which leaves nothing to show.
Ref<InventoryItem> ItemAmountMediator::gain() const {
    RewardData total = gainOfOne();
    total.multiply(_amount);
    return total.outputDisplayFirst();
}

Ref<InventoryItem> ItemAmountMediator::gainOfEach() const {
    return gainOfOne().outputDisplayFirst();
}

Ref<ResourcePanelValueObjectGroup> SellItemPopupMediator::resourcePanelList() {
    return resourcePanels({Panel::Gold});
}

void SellItemPopupMediator::action_confirm() {
    commands()
        .inventorySell(*item().item(), amount(), item().isFragment())
        ->onClientExecute(this, &PopupMediator::close);
}

Ref<ResourcePanelValueObjectGroup> UseStaminaItemPopupMediator::resourcePanelList() {
    return resourcePanels({Panel::Stamina});
}

void UseStaminaItemPopupMediator::action_confirm() {
    if (confirming())
        return;
    const auto drink = commands().inventoryUseStamina(consumableOf(item()), amount());
    drink->onClientExecute(this, &PopupMediator::close);
    // The command is kept so that confirming() can tell whether its answer is still due; without
    // this the check at the top would let a second tap through.
    setConfirmed(drink);
}

// Fills in the gain of one potion only, as gain() does the multiplying; scaling it here too would
// count the amount twice.
RewardData UseStaminaItemPopupMediator::gainOfOne() const {
    RewardData gain;
    gain.stamina = consumableOf(item()).rewardAmount;
    return gain;
}

// setAmount() and the "all" button both go through this override, so neither can choose more boxes
// than one call may open.
int OpenLootBoxPopupMediator::most() const {
    return std::min(item().amount(), MAX_DRAWS_AT_ONCE);
}

void OpenLootBoxPopupMediator::action_confirm() {
    if (confirming())
        return;
    const auto opening = commands().consumableUseLootBox(consumableOf(item()), amount());
    opening->onClientExecute(this, [this](CommandConsumableUseLootBox& opened) {
        // Taken before close(), while this window is still open, to name it as the source of the
        // reward window that follows.
        PopupStashEventParams source = stashParams();
        close();
        openPopup<MultiRewardGroupedPopup>(source, opened.lootBoxRewardValueObjectList());
    });
    setConfirmed(opening);
}

} // namespace velmora
