#pragma once

// The clips of an adventure's own asset, as its windows bind them.

#include "clip/gui/gui_animation.h"
#include "clip/gui/gui_elements.h"
#include "features/adventures/model/adventure_models.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/tiles/item_tiles.h"
#include "game/ui/widgets/clip_button.h"
#include "game/ui/widgets/clip_layout.h"

namespace velmora {

class RsxGameAsset;

/// The asset that the adventure's static data names, from which its windows are drawn.
RsxGameAsset* adventureAsset(const AdventureDesc& adventure);

/// A button of the map that stands for one action.
class IAdventureActionButton {
public:
    /// Carries the button's action.
    Signal<AdventureAction&> signal_action;

    virtual ~IAdventureActionButton() = default;
    virtual DisplayObject* graphics() = 0;
    virtual void setAction(AdventureAction* action) = 0;
    virtual AdventureAction* getAction() const = 0;
    virtual void setState(AdventureActionState state) = 0;
    virtual void setSelect(bool selected) = 0;
};

/// What the action buttons share: the action, and a tap that carries it.
class AdventureActionButtonBase : public ClipButton, public IAdventureActionButton {
public:
    OptionalChild<ClipSprite> select{this, "select"};

    DisplayObject* graphics() override { return ClipButton::graphics(); }
    void setAction(AdventureAction* action) override { _action = action; }
    AdventureAction* getAction() const override { return _action; }
    void setSelect(bool selected) override;

protected:
    void setNode(const Node& node) override;
    void dispatchClickSignal() override;

private:
    WeakRef<AdventureAction> _action;
};

/// A quest of a sector: one look for each state of its quest.
class AdventureQuestButton : public AdventureActionButtonBase {
public:
    Child<ClipSprite> state_inactive{this, "state_inactive"};
    Child<ClipSprite> state_active{this, "state_active"};
    Child<ClipSprite> state_ready{this, "state_ready"};
    Child<ClipSprite> state_completed{this, "state_completed"};

    void setState(AdventureActionState state) override;
};

/// A boss of a sector, with the number of the sector's finished actions on it.
class AdventureBossButton : public AdventureActionButtonBase {
public:
    Child<ClipLabel> tf_count{this, "tf_count"};
    OptionalChild<ClipSprite> state_inactive{this, "state_inactive"};

    void setState(AdventureActionState state) override;
    void setUnlocksCount(int count);
};

/// The look of a shop button, with its selection mark.
class AdventureQuestSateClip : public GuiClipNestedContainer {
public:
    OptionalChild<ClipSprite> select{this, "select"};
};

/// A shop of a sector: it always plays its animation.
class AdventureShopButton : public AdventureActionButtonBase {
public:
    Child<AdventureQuestSateClip> active{this, "active"};
    OptionalChild<GuiAnimation> action{this, "action"};

    void setState(AdventureActionState state) override;
    void setSelect(bool selected) override;

protected:
    void setNode(const Node& node) override;

private:
    bool _selected = false;
};

/// One numbered area of the map.
class AdventureSectorClip : public GuiClipNestedContainer {
public:
    OptionalChild<ClipSprite> opened{this, "opened"};
    OptionalChild<ClipSprite> closed{this, "closed"};
    OptionalChild<ClipLabel> hint_tf{this, "hint_tf"};
    OptionalChildren<AdventureQuestButton> quest{this, "quest"};
    OptionalChild<AdventureBossButton> boss{this, "boss"};
    OptionalChildren<AdventureShopButton> shop{this, "shop"};

    void setOpened(bool isOpened);
    /// The types of its buttons, in the clip's order.
    std::vector<std::string> getActionsTypes() const;
    std::vector<IAdventureActionButton*> getButtonsByType(const std::string& type) const;
};

/// The map picture that scrolls, with its sectors.
class AdventureMapClip : public GuiClipNestedContainer {
public:
    Child<ClipSprite> bg{this, "bg"};
    OptionalChild<GuiClipContainer> placer_zombie{this, "placer_zombie"};
    Children<AdventureSectorClip> sector{this, "sector"};
};

class AdventureMapTopClip : public GuiClipNestedContainer {
public:
    Child<ClipButton> button_close{this, "button_close"};
    OptionalChild<ClipLabel> tf_title{this, "tf_title"};
};

/// The time that the current phase has left.
class AdventureTimerPanel : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_label{this, "tf_label"};
    Child<ClipLabel> tf_value{this, "tf_value"};

    void setLabel(const std::string& key);
    void setText(const std::string& text) { tf_value->setText(text); }
};

/// The mentor's panel.
class AdventureMentorClip : public GuiClipNestedContainer {
public:
    Children<ClipSprite> icon{this, "icon"};
    Child<ClipLabel> message{this, "message"};
    Child<GuiClipNestedContainer> navigateBlock{this, "navigateBlock"};
    Child<ClipButtonLabeled> button{this, "button"};
    Child<ClipLabel> progress_tf{this, "progress_tf"};
    Child<ClipLayout> layout_navigate{this, "layout_navigate",
                                      ClipLayout::verticalMiddleCenter(16, progress_tf, button)};
    Child<RewardList> layout_item_list{this, "layout_item_list"};

    /// Blank: no picture, no text, no reward, the button shown.
    void reset();
    void showRewards(const InventoryItemList& items);
};

/// The fixed interface over the map.
class AdventureMapInterfaceClip : public GuiClipNestedContainer {
public:
    Child<AdventureMapTopClip> top{this, "top"};
    Child<AdventureMentorClip> message_panel{this, "message_panel"};
    Child<AdventureTimerPanel> timer{this, "timer"};
    Child<ClipButtonLabeled> button_desc{this, "button_desc"};
    OptionalChild<ClipButtonLabeled> button_shop{this, "button_shop"};
    OptionalChild<ClipButtonLabeledGlow> button_top{this, "button_top"};
    OptionalChild<ClipButtonLabeled> button_event{this, "button_event"};
    Child<ClipButtonLabeled> button_rules{this, "button_rules"};
    OptionalChild<ClipSprite> decorTopLeft{this, "decorTopLeft"};
    OptionalChild<ClipSprite> decorTopRight{this, "decorTopRight"};
    OptionalChild<ClipSprite> decorBottomLeft{this, "decorBottomLeft"};
    OptionalChild<ClipSprite> decorBottomRight{this, "decorBottomRight"};
    OptionalChild<ClipSprite> decorTopMiddle{this, "decorTopMiddle"};
    OptionalChild<GuiClipContainer> placer_spider{this, "placer_spider"};

    /// Keeps its parts at the edges of the screen, from where the layout puts them: first when the window is
    /// built, then after every resize.
    void place();

private:
    LayoutPlaces _layout;
};

/// The comics' panel: narrator, message and the button to the next slide.
class MessagePanelClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> message{this, "message"};
    Child<ClipButtonLabeled> button{this, "button"};
    Children<ClipSprite> icon{this, "icon"};
};

} // namespace velmora
