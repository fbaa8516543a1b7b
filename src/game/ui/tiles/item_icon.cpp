/*
 * Fills two parts of a tile: the icon button, whose frame and picture come from an item, a
 * description or a count proxy, and the counter, which fits an amount and its plate into a corner.
 * The counter works leftwards from x = 0, so its label stands at negative positions. Its text has
 * to be set before its width limit, since the limit is applied to the text present at that moment.
 * The label is sized and placed first, and the plate is laid around it last.
 */
#include "game/ui/tiles/item_icon.h"

#include "game/assets/disabled_color_filter.h"
#include "game/assets/item_textures.h"
#include "game/assets/popup_theme.h"
#include "game/data/item_description.h"
#include "game/player/player_inventory.h"
#include "game/ui/images/game_image.h"

namespace velmora {

namespace {

constexpr double PLATE_LEFT = 5;
constexpr double TEXT_RIGHT = 4;
/// For a text that all but fills the tile.
constexpr double TEXT_RIGHT_TIGHT = 2;
constexpr double FITTED_PLATE_RIGHT = 7;
/// The share of a line's height at which texts of all sizes line up.
constexpr double BASELINE = 0.75;

} // namespace

// An icon that is only shown is disabled; one that cannot be picked greys its picture alone.
InventoryItemIcon::InventoryItemIcon() {
    keepColoursWhenDisabled();
}

Ref<InventoryItemIcon> create_inventory_item_icon() {
    return popupTheme().create<InventoryItemIcon>("inventory_item_icon");
}

void InventoryItemIcon::setItemDescription(const InventoryItemDescription& description) {
    show(AssetStorageUtil::getItemDescFrameTexture(description), description);
}

void InventoryItemIcon::setItem(const InventoryItem& item) {
    show(AssetStorageUtil::getItemFrameTexture(item), *item.item());
}

void InventoryItemIcon::setItemProxy(const InventoryItemCountProxy& proxy) {
    show(AssetStorageUtil::getProxyFrameTexture(proxy), *proxy.item());
}

void InventoryItemIcon::applyFilterDisabled(bool value) {
    image_item->image()->setFilter(value ? RsxPopupTheme::filter_disabled() : nullptr);
}

void InventoryItemIcon::show(Texture* frame, const InventoryItemDescription& description) {
    image_frame->image()->setTexture(frame);
    GameImage::from(image_item).setImage(description.icon);
}

InventoryItemCounterClip::InventoryItemCounterClip() = default;

void InventoryItemCounterClip::setNode(const Node& node) {
    GuiClipNestedContainer::setNode(node);
    // The y from the clip is kept because updateSize overwrites the label's y, and repeated calls
    // would drift if they started from the last result.
    _labelY = tf_amount->y();
}

void InventoryItemCounterClip::setText(std::string text) {
    tf_amount->setText(std::move(text));
    tf_amount->validate();
    tf_amount->setX(-tf_amount->width() - TEXT_RIGHT);
    // These margins end the plate exactly at the origin: a text 20 wide stands at x -24, and its
    // plate starts at -29 and is 29 wide.
    placePlate(PLATE_LEFT + TEXT_RIGHT);
}

void InventoryItemCounterClip::setMaxWidth(double width) {
    _maxTextWidth = width - PLATE_LEFT - TEXT_RIGHT;
    updateSize();
}

void InventoryItemCounterClip::updateSize() {
    ClipLabel& label = *tf_amount;
    if (_maxTextWidth > 0 && !label.text().empty()) {
        label.resetSize();
        // Measured before the shrink: with y 3 and height 20 the line lies at 18, so a text shrunk
        // to height 12 moves down to y 9.
        const double anchor = _labelY + label.height() * BASELINE;
        if (label.width() > _maxTextWidth) {
            label.adjustSizeToFitWidth(_maxTextWidth);
            label.setWidth(UNSET);
            label.validate();
        }
        // With a width of 64 the limit is 55, and a text wider than 50 counts as tight and stands
        // 2 further right.
        const bool tight = label.width() > _maxTextWidth - PLATE_LEFT;
        label.setPosition(-label.width() - (tight ? TEXT_RIGHT_TIGHT : TEXT_RIGHT),
                          roundHalfUp(anchor - label.height() * BASELINE));
    }
    placePlate(PLATE_LEFT + FITTED_PLATE_RIGHT);
}

void InventoryItemCounterClip::placePlate(double margins) {
    Scale3Image& plate = *numBG_8_8_1_inst0->image();
    plate.setX(tf_amount->x() - PLATE_LEFT);
    plate.setWidth(tf_amount->width() + margins);
}

} // namespace velmora
