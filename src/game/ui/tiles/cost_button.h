#pragma once

#include <optional>

#include "game/ui/text/clip_label.h"
#include "game/ui/widgets/clip_button.h"
#include "game/ui/widgets/clip_layout.h"

namespace velmora {

class InventoryItem;

/// A button that shows a price: `button->setCost(*cost.outputDisplayFirst())`.
class CostButton : public ClipButton {
public:
    CostButton();

    Child<GuiClipImage> icon_currency{this, "icon_currency"};
    Child<SpecialClipLabel> tf_item_cost{this, "tf_item_cost", make<SpecialClipLabel>(true)};
    Child<ClipLayout> layout_cost{this, "layout_cost",
                                  ClipLayout::horizontalMiddleCentered(4, icon_currency, tf_item_cost)};

    void setNode(const Node& node) override;

    virtual void setCost(const InventoryItem& cost);
    /// Shows the amount in the warning colour while the player cannot pay it, else as the layout gave it.
    virtual void showAffordable(bool affordable);

private:
    std::optional<Color> _plainColor; ///< As the layout gave it, kept once the warning colour is first set.
};

/// A text with a line through it.
class ClipLabelCrossed : public GuiClipNestedContainer {
public:
    ClipLabelCrossed();

    Child<ClipLabel> tf{this, "tf", make<ClipLabel>(true)};
    Child<GuiClipImage> line{this, "line"};

    void setText(std::string text);
};

/// A price button that can show the former price crossed out.
class CostButtonWithSale : public CostButton {
public:
    Child<ClipLabelCrossed> block_old_cost{this, "block_old_cost"};
    Child<ClipLabel> tf_new_cost{this, "tf_new_cost", make<ClipLabel>(true)};

    CostButtonWithSale();

    void setNode(const Node& node) override;

    void setCost(const InventoryItem& cost) override;
    /// Null, or an amount of 0, ends the sale.
    void setOldCost(const InventoryItem* cost);
    /// The sale's price as well; the crossed-out one keeps its colour.
    void showAffordable(bool affordable) override;

private:
    void updateSale();

    std::optional<Color> _plainNewColor;

    bool _hasNewPrice = false;
    bool _hasOldPrice = false;
};

/// A price on a plate that stretches with it.
class CostPanel : public GuiClipNestedContainer {
public:
    CostPanel();

    Child<ClipLabel> tf_item_cost{this, "tf_item_cost", make<ClipLabel>(true, true)};
    Child<GuiClipImage> icon_currency{this, "icon_currency"};
    /// Null in a clip that lacks it.
    OptionalChild<GuiClipScale3Image> pricePlate{this, "pricePlate"};

    InventoryItem* costData() const { return _costData; }
    void setCostData(Ref<InventoryItem> cost);
    /// Shows the amount in the warning colour while the player cannot pay it, else as the layout gave it.
    void showAffordable(bool affordable);
    /// Sets the amount in a smaller type when its plate would end further than that; call it after the price.
    void fitWithin(double width);

private:
    void stretchPlate();

    Ref<InventoryItem> _costData;
    std::optional<Color> _plainColor; ///< As the layout gave it, kept once the warning colour is first set.
};

} // namespace velmora
