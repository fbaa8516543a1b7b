#pragma once

#include "base/signal.h"
#include "clip/gui/gui_animation.h"
#include "display/geometry.h"
#include "game/ui/tiles/cost_button.h"
#include "game/ui/tiles/item_tiles.h"
#include "game/ui/widgets/popup_clip_base.h"

namespace velmora {

class HomeScreenBuildingButton;
class RsxGameAsset;
struct NY2018TreeDecorateAction;

/// One offer of the tree: so many toys of a kind, for a price, and what they give.
class NYTreeDecorateRendederClip : public GuiClipNestedContainer {
public:
    /// The action, the multiplier and the price's icon, where the toys start from.
    Signal<const NY2018TreeDecorateAction&, int, DisplayObject&> signal_decorate;

    Child<ClipLabel> tf_title{this, "tf_title"};
    Child<InventoryItemRenderer> reward{this, "reward"};
    Child<CostButton> btn_decorate{this, "btn_decorate"};

    void setNode(const Node& node) override;

    const NY2018TreeDecorateAction* action() const { return _action; }
    void setData(const NY2018TreeDecorateAction* action);
    int multiplier() const { return _multiplier; }
    void setMultiplier(int multiplier);

protected:
    virtual std::string titleLabel() const;

private:
    void update();

    const NY2018TreeDecorateAction* _action = nullptr;
    int _multiplier = 1;
};

class NYFireworksRendederClip : public NYTreeDecorateRendederClip {
protected:
    std::string titleLabel() const override;
};

/// A bar that fills upwards, keeping at the bottom the margin that it has at the top.
class NYTreeUpgradeProgressBarClip : public GuiClipNestedContainer {
public:
    Child<GuiClipScale9Image> bg{this, "bg"};
    Child<GuiClipScale9Image> fill{this, "fill"};

    void setNode(const Node& node) override;

    double value() const { return _value; }
    void setValue(double value);
    int minValue() const { return _minValue; }
    void setMinValue(int value);
    int maxValue() const { return _maxValue; }
    void setMaxValue(int value);

private:
    void update();

    double _value = NaN;
    int _minValue = 0;
    int _maxValue = 1;
    double _fullHeight = 0;
    double _topMargin = 0;
};

class NYTreeUpgradePopupClip : public PopupClipBase {
public:
    OptionalChild<GuiAnimation> decorationTop{this, "decorationTop"};
    Child<ClipSprite> decorationTopLeft{this, "decorationTopLeft"};
    Child<ClipSprite> decorationTopRigth{this, "decorationTopRigth"};
    Child<ClipSprite> decoration_botom_1{this, "decoration_botom_1"};
    Child<ClipSprite> decoration_botom_2{this, "decoration_botom_2"};
    Child<GuiClipScale3Image> decoration_botom_3{this, "decoration_botom_3"};
    Child<ClipButton> btn_close{this, "btn_close"};
    /// The title's ribbon, named so that the resource panels above it know where it stands.
    Child<GuiClipScale3Image> ribbon_image{this, "ribbon_image"};
    Child<ClipLabel> tf_header{this, "tf_header"};
    Child<ClipLabel> tf_desc{this, "tf_desc"};
    Child<ClipLabel> tf_level{this, "tf_level"};
    Child<ClipLabel> tf_level_new{this, "tf_level_new"};
    Child<ClipLabel> tf_toys_left{this, "tf_toys_left"};
    Child<ClipLabel> tf_toys{this, "tf_toys"};
    Child<NYTreeUpgradeProgressBarClip> progressbar_toys{this, "progressbar_toys"};
    Child<NYTreeDecorateRendederClip> decorate_renderer_1{this, "decorate_renderer_1"};
    Child<NYTreeDecorateRendederClip> decorate_renderer_2{this, "decorate_renderer_2"};
    Child<NYFireworksRendederClip> decorate_renderer_3{this, "decorate_renderer_3"};
    Child<ClipButtonLabeled> btn_send{this, "btn_send"};
    Child<GuiClipLayoutContainer> gift_container{this, "gift_container"};
    Child<GuiClipLayoutContainer> tree_container{this, "tree_container"};
    Child<ClipSprite> drop_target{this, "drop_target"};
    Child<GuiClipLayoutContainer> layout_giftdrop{this, "layout_giftdrop"};
};

/// The tree, drawn for the stage of the clan's level, and the areas of it on which toys may land.
class NYTreeButtonController : public Object {
public:
    /// The tree was drawn anew.
    Signal<> buttonChange;

    NYTreeButtonController(RsxGameAsset& asset, std::string clipName, Sprite& container);

    HomeScreenBuildingButton* button() const { return _button; }
    /// A point of the tree, in the coordinates of the button's `hit`, at least `width` and `height` inside
    /// one of its areas; the larger an area, the likelier. Without areas it is the tree's middle.
    Point getRandomPositionOnHitForSize(double width, double height) const;
    void dispose() override;

private:
    void build();

    Ref<RsxGameAsset> _asset;
    std::string _prefix;
    WeakRef<Sprite> _container;
    int _assetLevel = 0;
    Ref<HomeScreenBuildingButton> _button;
    std::vector<Rect> _hits;
    /// The running sums of the areas' sizes.
    std::vector<double> _weights;
};

} // namespace velmora
