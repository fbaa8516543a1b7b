#pragma once

#include "clip/gui/gui_animation.h"
#include "features/chests/model/town_chest.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/tiles/cost_button.h"
#include "game/ui/tiles/item_tiles.h"
#include "game/ui/widgets/clip_button.h"
#include "game/ui/widgets/clip_layout.h"
#include "game/ui/widgets/popup_clip_base.h"

// The clips of the chest windows, which the summoning circle and the loot boxes share.

namespace velmora {

class HeroPortraitBase;
class HeroStarDisplay;

/// The first item of the price on the button, which `showPayable` then follows; an empty price leaves the
/// amount on the button as it was.
void showFirstCost(CostButton& button, const ResourceListData& price);
/// Shows the button's price in the warning colour while the player cannot pay it, for as long as the button
/// lives or until the next price.
void showPayable(CostButton& button, ResourceListData price);
/// Calls `show` at once and again whenever the player's gold or gems change, so that a window's prices can
/// say whether they are payable; `stopFollowingMoney` with the delegate's owner ends it.
void followMoney(const Delegate<>& show);
void stopFollowingMoney(const Object* owner);
/// `showFirstCost` of the price as it stands, at once and again whenever the player's offers change, for as
/// long as the button lives: the answer to an opening may end the sale that set the price of the next one.
void followPrice(CostButton& button, std::function<ResourceListData()> price);

/// A small row of a hero's stars, sized by its width.
class MiniHeroStarDisplay : public LayoutGroup {
public:
    MiniHeroStarDisplay();
    void setValue(int stars);

private:
    Ref<HeroStarDisplay> _stars;
};

/// The plaque of an offer's time.
class ChestActionTimer : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_desc{this, "tf_desc"};
    Child<ClipLabel> tf_timer{this, "tf_timer"};
    Child<ClipLabel> tf_discount{this, "tf_discount"};
};

/// Says "NEW!" unless a window puts a discount on it.
class ChestRewardNewPlaque : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_discount{this, "tf_discount", make<ClipLabel>(true)};
    void setNode(const Node& node) override;
};

/// The discount of an offer beside the usual one, crossed out.
class ChestActionDiscount : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_discount{this, "tf_discount", make<ClipLabel>(true)};
    Child<ClipLabelCrossed> old_discount{this, "old_discount"};
    Child<ChestRewardNewPlaque> new_discount{this, "new_discount"};
    Child<ClipLayout> layout{
        this, "layout", ClipLayout::horizontalMiddleCentered(-4, tf_discount, old_discount, new_discount)};
    void setNode(const Node& node) override;
};

/// Points at the quest that asks to open the chest, and at its reward.
class ChestQuestArrow : public GuiClipNestedContainer {
public:
    OptionalChild<GuiAnimation> anim{this, "anim"};
    Child<ClipLabel> tf_desc{this, "tf_desc"};
    Child<ClipLabel> tf_reward{this, "tf_reward", make<ClipLabel>(true)};
    Child<ClipLabel> tf_value{this, "tf_value", make<ClipLabel>(true)};
    Child<GuiClipImage> icon_currency{this, "icon_currency"};
    // The texts come after the clip is built, so the rows are laid out when they change.
    Child<ClipLayout> layout_hor{this, "layout_hor",
                                 ClipLayout::horizontalMiddleCentered(4, tf_reward, icon_currency, tf_value)};
    Child<ClipLayout> layout_ver{this, "layout_ver",
                                 ClipLayout::verticalMiddleCenter(4, tf_desc, layout_hor)};

    void setReward(const InventoryItem& item);
};

/// One hero that the chest shows off: the portrait, "new" and, for the unique hero, a gold frame.
class ChestDropPresentationRenderer : public GuiClipNestedContainer {
public:
    Child<HeroPortraitBase> portrait{this, "portrait"};
    OptionalChild<ClipSprite> icon_new{this, "icon_new"};
    OptionalChild<GuiClipScale9Image> frame_unique{this, "frame_unique"};

    /// Null hides the cell.
    void setData(const ChestRewardPresentationValueObject* entry);
    /// The hero shown, or null.
    const InventoryItemDescription* item() const { return _item; }

private:
    const InventoryItemDescription* _item = nullptr;
};

class ChestDropPresentationRendererSpecial : public ChestDropPresentationRenderer {};

/// What the super prize turns into once the player owns that hero.
class ChestDropCoinSuperPrizeRenderer : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_1{this, "tf_1"};
    Child<ClipLabel> tf_2{this, "tf_2"};
    Child<ClipLabel> tf_3{this, "tf_3"};
    Child<RewardItemClip> item_icon{this, "item_icon"};
};

/// The heroes and the rest that a chest holds.
class ChestDropBlockClip : public GuiClipNestedContainer {
public:
    Child<ChestDropCoinSuperPrizeRenderer> coin_super_prize{this, "coin_super_prize"};
    Child<ClipLabel> tf_drop_desc{this, "tf_drop_desc"};
    Child<ClipLabel> tf_hero_rest{this, "tf_hero_rest"};
    Child<ClipLabel> tf_gear_rest{this, "tf_gear_rest", make<ClipLabel>(true)};
    Child<ClipButtonLabeled> button_hero_list{this, "button_hero_list"};
    /// How the drops are decided.
    OptionalChild<ClipButton> button_chances{this, "button_chances"};
    Children<ChestDropPresentationRenderer> hero_list{this, "hero_list"};
    Children<ChestDropPresentationRenderer> gear_list{this, "gear_list"};
    // A chest with fewer drops than cells shows them in the middle.
    Child<ClipLayout> hero_layout{this, "hero_layout", ClipLayout::horizontalCentered(8, hero_list)};
    Child<ClipLayout> gear_layout{this, "gear_layout", ClipLayout::horizontalCentered(6, gear_list)};
    Children<ChestDropPresentationRendererSpecial> special_hero_list{this, "special_hero_list"};
    Child<ClipLayout> others_layout{this, "others_layout",
                                    ClipLayout::horizontalMiddleCentered(5, tf_gear_rest, button_hero_list)};
};

/// The town chest's window, over the curtains of its background.
class TownChestFullscreenPopupClip : public PopupClipBase {
public:
    Child<CostButtonWithSale> cost_button_pack{this, "cost_button_pack"};
    Child<CostButton> cost_button_single{this, "cost_button_single"};
    Child<ClipButtonLabeled> free_button_single{this, "free_button_single"};
    Child<ClipLabel> tf_hero_drop_desc{this, "tf_hero_drop_desc"};
    Child<ClipLabel> tf_chest_desc{this, "tf_chest_desc"};
    Child<ChestActionDiscount> action_discount{this, "action_discount"};
    Child<ClipLabel> tf_chest_promt{this, "tf_chest_promt"};
    Child<ClipLabel> tf_open_single{this, "tf_open_single"};
    Child<ClipLabel> tf_open_pack{this, "tf_open_pack"};
    Child<ChestActionTimer> action_timer{this, "action_timer"};
    Child<ChestDropBlockClip> drop_block{this, "drop_block"};
    Child<ClipLabel> tf_cooldown{this, "tf_cooldown"};
};

/// The chest that the player taps, shimmering faster while pressed.
class ChestIdleButton : public ClipButton {
public:
    OptionalChild<GuiAnimation> animation{this, "animation"};
    void setupState(ButtonState state, bool newTouch) override;
};

class TownChestClip : public GuiClipNestedContainer {
public:
    Child<ClipSprite> bottom_gold{this, "bottom_gold"};
    Child<ChestIdleButton> idle_gold{this, "idle_gold"};
};

/// The stage behind the town chest's window: curtains and the chest.
class ChestFullscreenPopupBG : public GuiClipNestedContainer {
public:
    OptionalChild<ClipSprite> backdrop{this, "backdrop"};
    /// A back that the stage draws at a fixed size beyond the design's frame, as the fair's sky, in place of
    /// a backdrop grown to the screen: it reaches the edges of most shapes, but not of all.
    OptionalChild<ClipSprite> back{this, "back"};
    OptionalChild<GuiAnimation> drapingLeft{this, "drapingLeft"};
    OptionalChild<GuiAnimation> drapingRight{this, "drapingRight"};
    Child<TownChestClip> chest{this, "chest"};
    Child<ClipSprite> blindSideLeft{this, "blindSideLeft"};
    Child<ClipSprite> blindSideRight{this, "blindSideRight"};
    Child<ClipSprite> blindSideTop{this, "blindSideTop"};
    OptionalChild<GuiClipLayoutContainer> header_layout_container{this, "header_layout_container"};
    void setNode(const Node& node) override;

    /// The backdrop covers the screen, and the curtains keep to its edges and reach its full height.
    void placeCurtains();
    /// Joins the window that shows the clip, just behind it.
    void standBehind(IGuiClip& window);
    /// Whether its opaque back hides the screen beneath the window, where the window stands now.
    bool backCoversScreen(const DisplayObject& window) const;
};

/// One item of an opening; a whole hero shows its stars and a shine.
class ChestRewardPopupRenderer : public GuiClipNestedContainer {
public:
    Child<InventoryItemRenderer> item_icon{this, "item_icon"};
    OptionalChild<GuiAnimation> clip_animation{this, "clip_animation"};
    Child<GuiClipLayoutContainer> star_container{this, "star_container"};

    void setData(const Ref<InventoryItem>& item);

private:
    Ref<MiniHeroStarDisplay> _starDisplay;
};

/// The ten cells of a pack.
class ChestRewardPopupClipMulti : public GuiClipNestedContainer {
public:
    Children<ChestRewardPopupRenderer> items{this, "reward_item"};
};

/// What an opening gave, with the way to open again.
class ChestRewardFullscreenPopupClip : public PopupClipBase {
public:
    Child<ClipButtonLabeled> button_ok{this, "button_ok"};
    Child<CostButton> cost_button_more{this, "cost_button_more"};
    Child<ClipLabel> tf_item_name{this, "tf_item_name"};
    Child<ClipLabel> tf_label_item_name{this, "tf_label_item_name"};
    Child<ClipLabel> tf_label_item_name_multi{this, "tf_label_item_name_multi"};
    Child<SpecialClipLabel> tf_open_pack{this, "tf_open_pack"};
    Child<ChestRewardPopupClipMulti> multi_reward_list{this, "multi_reward_list"};
    Child<ChestRewardPopupRenderer> reward_item{this, "reward_item"};
    OptionalChild<GuiClipLayoutContainer> placeholder_chest{this, "placeholder_chest"};
    OptionalChild<GuiClipContainer> placeholder_ribbon{this, "placeholder_ribbon"};

    /// The theme's ribbon header over the reward, where the clip has room for one.
    void showRibbon(const std::string& title);
    /// The dimmed stage reaches the screen's edges and the close button its corner, as in the chest windows.
    void fillScreen();
};

} // namespace velmora
