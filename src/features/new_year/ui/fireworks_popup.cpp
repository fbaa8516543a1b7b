/*
 * Fills the window that launches the New Year fireworks and sends the launch to the server. Prices
 * and rewards come from the fireworks part of the tree rule, and the two check boxes feed the
 * properties that say what to hide. A click on the button puts those properties into a command;
 * when it completes, the open windows give way to one that shows the reward. The clip exists from
 * onAssetLoaded on, so code that may run earlier cannot rely on it.
 */
#include "features/new_year/ui/fireworks_popup.h"

#include "features/new_year/model/new_year_commands.h"
#include "features/new_year/model/new_year_lib.h"
#include "features/new_year/ui/ny_popup_base.h"
#include "features/new_year/ui/reward_popup.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/data/data_storage.h"
#include "game/data/rule_storage.h"
#include "game/player/game_model.h"
#include "game/server/command.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/tiles/item_tiles.h"

namespace velmora {

class NYFireworksLaunchPopupClip : public PopupClipBase {
public:
    Child<GuiClipScale9Image> popup_bg{this, "popup_bg"};
    Child<ClipLabel> tf_header{this, "tf_header"};
    Child<ClipLabel> tf_desc_1{this, "tf_desc_1"};
    Child<ClipLabel> tf_desc_2{this, "tf_desc_2"};
    Child<InventoryItemRenderer> item1{this, "item1"};
    Child<InventoryItemRenderer> item2{this, "item2"};
    Child<QuestRewardItemRenderer> price{this, "price"};
    Child<ClipButtonLabeled> btn_send{this, "btn_send"};
    Child<CheckBoxLabeledGuiToggleButton> check_1{this, "check_1"};
    Child<CheckBoxLabeledGuiToggleButton> check_2{this, "check_2"};
    // The layouts take the children declared above them. Members are initialised in order of
    // declaration, so a layout has to stay below the children it names.
    Child<ClipLayout> layout_checkboxes{this, "layout_checkboxes",
                                        ClipLayout::horizontalMiddleCentered(30, check_1, check_2)};
    Child<ClipLayout> layout_reward_1{this, "layout_reward_1",
                                      ClipLayout::horizontalMiddleCentered(4, tf_desc_1)};
    Child<ClipLayout> layout_reward_2{this, "layout_reward_2",
                                      ClipLayout::horizontalMiddleCentered(4, tf_desc_2)};
    Child<ClipLayout> layout_cost{this, "layout_cost",
                                  ClipLayout::horizontalMiddleCentered(20, price, btn_send)};
};

namespace {

// Reads the rule at each call and hands out a reference into it. Its decorateAction may be null,
// when the rule names an action that is not in its list.
const NY2018TreeRuleFireworks& fireworks() {
    return DataStorage::rule().ny2018TreeRule->fireworks;
}

} // namespace

NYFireworksLaunchPopup::NYFireworksLaunchPopup()
    : AsyncClipBasedPopup(nullptr, newYearAsset("dialog_ny_start_firework.rsx")) {
    setBgData(newYearBackdrop("ny_dialog_bg"));
}

// Defined here, where the classes that the header merely declares are complete, as releasing the
// Refs to them may need.
NYFireworksLaunchPopup::~NYFireworksLaunchPopup() = default;

// The first item of the cost stands for the whole price in the window. Without an action there is
// no price, and the result is null.
Ref<InventoryItem> NYFireworksLaunchPopup::price() const {
    const NY2018TreeDecorateAction* action = fireworks().decorateAction;
    return action ? action->cost.outputDisplayFirst() : nullptr;
}

// Null without an action, as for the price; onAssetLoaded allows for that when it writes the
// amount.
Ref<InventoryItem> NYFireworksLaunchPopup::decorateActionRewardItem() const {
    const NY2018TreeDecorateAction* action = fireworks().decorateAction;
    return action ? action->reward.outputDisplayFirst() : nullptr;
}

Ref<InventoryItem> NYFireworksLaunchPopup::randomPlayerGiftRewardItem() const {
    return fireworks().randomPlayerGiftReward.outputDisplayFirst();
}

void NYFireworksLaunchPopup::onAssetLoaded() {
    _clip = setupClip<NYFireworksLaunchPopupClip>("fireworks_launch_popup");
    NYFireworksLaunchPopupClip& ui = *_clip;
    setSize(ui.popup_bg->graphics()->width(), ui.popup_bg->graphics()->height());
    ui.tf_header->setText(Translate::translate("UI_FIREWORKS_LAUNCH_POPUP_TF_HEADER"));
    ui.check_1->setLabel(Translate::translate("UI_FIREWORKS_LAUNCH_POPUP_TF_HIDE_CLANNAME"));
    ui.check_2->setLabel(Translate::translate("UI_FIREWORKS_LAUNCH_POPUP_TF_HIDE_NICKNAME"));

    // Kept in a variable because both the text and the tile need it.
    const Ref<InventoryItem> launcherReward = decorateActionRewardItem();
    ui.tf_desc_2->setText(
        Translate::translateArgs("UI_FIREWORKS_LAUNCH_POPUP_TF_DESC_2", fireworks().randomPlayerGiftAmount));
    // The amount goes into the sentence, 0 when there is no reward to read it from.
    ui.tf_desc_1->setText(Translate::translateArgs("UI_FIREWORKS_LAUNCH_POPUP_TF_DESC_1",
                                                   launcherReward ? launcherReward->amount() : 0));
    ui.price->setData(price());
    ui.item1->setData(launcherReward);
    ui.item2->setData(randomPlayerGiftRewardItem());
    ui.btn_send->initialize(Translate::translate("UI_FIREWORKS_LAUNCH_POPUP_TF_LAUNCH"),
                            {this, &NYFireworksLaunchPopup::action_launch});

    // Both boxes start unticked, in step with the properties, which start as false. The properties
    // follow clicks alone, so a box ticked from code would not reach the command.
    ui.check_1->setSelected(false);
    ui.check_2->setSelected(false);
    // Mind the order: check_1 is the clan's name and check_2 the nickname, while the command takes
    // the nickname first.
    ui.check_1->signal_click.add(this,
                                 [this] { _property_hideClanName.setValue(_clip->check_1->isSelected()); });
    ui.check_2->signal_click.add(this,
                                 [this] { _property_hideNickname.setValue(_clip->check_2->isSelected()); });
    // Laid out after the labels, the price and the button are filled, so that the rows are centred
    // with their contents in place.
    ui.layout_checkboxes->layoutChildren();
    ui.layout_cost->layoutChildren();
    // Last: it may close the window at once.
    _closer = make<NYPopupCloseControler>(*this);
}

void NYFireworksLaunchPopup::action_launch() {
    // A second click before the answer would launch and pay twice.
    if (_launching && !_launching->isAnswered())
        return;
    // The command manager checks the price itself, and offers the way to more.
    _launching = make<CommandNYFireworksLaunch>(hideNickname(), hideClanName());
    // Subscribed before the command is sent, so that an answer cannot come ahead of the listener.
    // The Ref in _launching also lets the next click see whether this launch has been answered.
    _launching->signal_complete.add(this, &NYFireworksLaunchPopup::onLaunched);
    executeRPCCommand(_launching);
}

// The order matters: closeAll after openPopup would close the reward window too. A command without
// a reward opens that window with an empty list.
void NYFireworksLaunchPopup::onLaunched(CommandNYFireworksLaunch& command) {
    GamePopupManager::closeAll();
    openPopup<NYRewardPopup>(stashParams(), Translate::translate("UI_DIALOG_NY_TREE_UPGRADE_REWARD_HEADER"),
                             command.reward() ? command.reward()->outputDisplay() : InventoryItemList{});
}

Ref<ResourcePanelValueObjectGroup> NYFireworksLaunchPopup::resourcePanelList() {
    auto group = make<ResourcePanelValueObjectGroup>(GameModel::player());
    group->require_starmoney(true);
    group->require_item(DataStorage::coin().getByIdent("ny_tree_coin"), false);
    group->require_item(DataStorage::coin().getByIdent("ny_gift_coin"), false);
    return group;
}

Texture* NYFireworksLaunchPopup::backdrop() const {
    return backdropFrom(newYearAsset("ny_dialog_bg.rsx"), "ny_dialog_back_picture");
}

// The window may be disposed of before its asset has loaded, and then there is no _closer. The
// base class goes last, after what this class added.
void NYFireworksLaunchPopup::dispose() {
    if (_closer)
        _closer->dispose();
    _property_hideNickname.dispose();
    _property_hideClanName.dispose();
    AsyncClipBasedPopup::dispose();
}

} // namespace velmora
