/*
 * Shows prices as an amount beside its currency icon, on buttons and on a plate, in the layout's
 * own colour or a warning one. The sale button keeps a plain amount as well as a crossed-out
 * former price with the new one, and whichever price arrives last decides which of the two is
 * seen. The plate measures its label before it stretches, so each change of text or type size is
 * followed by a new measurement.
 */
#include "game/ui/tiles/cost_button.h"

#include "base/formatters.h"
#include "controls/layout.h"
#include "game/assets/item_textures.h"
#include "game/data/inventory.h"
#include "game/ui/theme/theme.h"

namespace velmora {

namespace {

// Added to the amount's width to give the plate's: an amount 60 wide gets a plate 92 wide.
constexpr double PLATE_MARGINS = 32;
/// Keeps the line through the former price clear of the sale's price, lest the two read as one number.
constexpr double SALE_PRICE_GAP = 5;

// Prices group their digits like every other amount of the client: "52 000".
std::string priceText(const InventoryItem& price) {
    return NumberUtils::numberToString(price.amount());
}

void showPrice(GuiClipImage& icon, Label& label, const InventoryItem& price) {
    icon.image()->setTexture(AssetStorageUtil::getItemGUIIcon(*price.item()));
    label.setText(priceText(price));
}

// The label's own colour is read on the first call, before anything is recoloured here; read
// later, it could already be the warning colour.
void showAffordablePrice(Label& label, std::optional<Color>& plainColor, bool affordable) {
    if (!plainColor)
        plainColor = label.textColor();
    label.setTextColor(affordable ? *plainColor : VelmoraAssetFontColors::TOO_DEAR);
}

} // namespace

CostButton::CostButton() = default;

void CostButton::setNode(const Node& node) {
    ClipButton::setNode(node);
    if (!upSkin)
        return;
    const Matrix& matrix = node.state.matrix;
    ClipLayout& area = *layout_cost;
    // The height is not scaled, so y takes half of the missing growth to keep the content's middle
    // in place. With y 10, height 20 and matrix.d 1.5, y becomes 15 + 5 = 20 and the middle 30,
    // which is the old middle 20 times 1.5.
    area.setPosition(area.x() * matrix.a, area.y() * matrix.d + area.height() * (matrix.d - 1) / 2);
    area.setWidth(area.width() * matrix.a);
    area.validate();
}

void CostButton::setCost(const InventoryItem& cost) {
    showPrice(*icon_currency, *tf_item_cost, cost);
}

void CostButton::showAffordable(bool affordable) {
    showAffordablePrice(*tf_item_cost, _plainColor, affordable);
}

ClipLabelCrossed::ClipLabelCrossed() = default;

void ClipLabelCrossed::setText(std::string text) {
    tf->setText(std::move(text));
    tf->validate();
    // The line sticks out equally on both sides of the text. With the text at 4, the line at 1 and
    // a width of 50, it is 56 long and runs from 1 to 57 around a text from 4 to 54.
    line->image()->setWidth(tf->width() + 2 * (tf->x() - line->image()->x()));
    announceResize(*graphics());
}

CostButtonWithSale::CostButtonWithSale() {
    layout_cost->setLayout(layout_cost->layout().withGaps(SALE_PRICE_GAP, 1));
}

void CostButtonWithSale::setNode(const Node& node) {
    CostButton::setNode(node);
    layout_cost->addChild(block_old_cost->graphics());
    layout_cost->addChild(tf_new_cost);
    updateSale();
}

void CostButtonWithSale::setCost(const InventoryItem& cost) {
    CostButton::setCost(cost);
    tf_new_cost->setText(priceText(cost));
    _hasNewPrice = cost.amount() != 0;
    updateSale();
}

void CostButtonWithSale::setOldCost(const InventoryItem* cost) {
    if (cost)
        block_old_cost->setText(priceText(*cost));
    // After a null cost the old text stays in the label, but updateSale() hides it.
    _hasOldPrice = cost && cost->amount() != 0;
    updateSale();
}

void CostButtonWithSale::showAffordable(bool affordable) {
    CostButton::showAffordable(affordable);
    showAffordablePrice(*tf_new_cost, _plainNewColor, affordable);
}

void CostButtonWithSale::updateSale() {
    const bool sale = _hasOldPrice && _hasNewPrice;
    block_old_cost->graphics()->setVisible(sale);
    tf_new_cost->setVisible(sale);
    tf_item_cost->setVisible(!sale);
}

CostPanel::CostPanel() = default;

void CostPanel::setCostData(Ref<InventoryItem> cost) {
    // A null cost is stored too, yet the last price stays on show; the same object given again is
    // not shown anew.
    if (std::exchange(_costData, cost) == cost || !cost)
        return;
    showPrice(*icon_currency, *tf_item_cost, *cost);
    tf_item_cost->resetSize();
    stretchPlate();
}

void CostPanel::showAffordable(bool affordable) {
    showAffordablePrice(*tf_item_cost, _plainColor, affordable);
}

void CostPanel::fitWithin(double width) {
    tf_item_cost->validate();
    // The plate runs on past the amount by what its margins leave beyond the icon that it starts under.
    const double beyond = pricePlate ? pricePlate->image()->x() + PLATE_MARGINS - tf_item_cost->x() : 0;
    // With the plate at 10 and the amount at 40, beyond is 2; a width of 120 then leaves room for
    // 78, and the plate ends at 10 + 78 + 32 = 120.
    const double room = width - tf_item_cost->x() - beyond;
    if (tf_item_cost->width() <= room)
        return;
    tf_item_cost->adjustSizeToFitWidth(room);
    stretchPlate();
}

void CostPanel::stretchPlate() {
    tf_item_cost->validate();
    if (pricePlate)
        pricePlate->image()->setWidth(tf_item_cost->width() + PLATE_MARGINS);
    announceResize(*graphics());
}

} // namespace velmora
