/*
 * Puts inventory items into tiles, reward chips and a row that scrolls. Three kinds of tile share
 * the code for frame, picture and counter and differ in when they show the amount. The usual tile
 * and the chip show avatars and borders on a portrait instead, which is made on first need and
 * then kept. In a row, the list's renderer wraps a usual tile and hands its data on to it. A tile
 * can be filled again with another item, so what one item hides, the next one can bring back.
 */
#include "game/ui/tiles/item_tiles.h"

#include "base/formatters.h"
#include "controls/layout.h"
#include "game/assets/item_textures.h"
#include "game/assets/popup_theme.h"
#include "game/data/item_description.h"
#include "game/ui/images/game_image.h"
#include "game/ui/tiles/player_portrait.h"

namespace velmora {

namespace {

constexpr double TITAN_COUNTER_RISE = 8;
constexpr double CHIP_PADDING = 10;

/// Shows an avatar or a border on a portrait in the place of `standIn`, or else hides that portrait.
bool showOnPortrait(Ref<PlayerPortraitClip>& portrait, const InventoryItem* item, DisplayObject& standIn) {
    // A null item counts as not shown, so a portrait left from an earlier item is hidden below.
    const bool shown = item && PlayerPortraitClip::shows(*item->item());
    if (shown && !portrait) {
        portrait = PlayerPortraitClip::create();
        DisplayObject& view = *portrait->graphics();
        view.setPosition(standIn.position());
        view.setSize(standIn.width(), standIn.height());
        view.setTouchable(true);
        standIn.parent()->addChildAt(&view, standIn.parent()->getChildIndex(&standIn));
    }
    if (shown)
        portrait->tryOn(*item->item());
    if (portrait)
        portrait->graphics()->setVisible(shown);
    return shown;
}

} // namespace

void ItemTileParts::showItem(const InventoryItem& item) {
    item_border_image->image()->setTexture(AssetStorageUtil::getItemFrameTexture(item));
    GameImage::from(item_image).setImage(item.item()->icon);
}

void ItemTileParts::showAmount(const InventoryItem& item, bool visible, bool raiseForTitan) {
    if (!item_counter)
        return;
    DisplayObject& counter = *item_counter->graphics();
    // Remembered once, before the first move. The offset is then taken from this value, so that
    // titans in a row do not climb: from y 70 each stands at 62, and another item returns to 70.
    if (!_defaultCounterY)
        _defaultCounterY = counter.y();
    const bool raised = raiseForTitan && item.item()->type == InventoryItemType::TITAN;
    counter.setY(*_defaultCounterY - (raised ? TITAN_COUNTER_RISE : 0));
    counter.setVisible(visible);
    // The text comes before the limit, because setMaxWidth measures and shrinks the text that is
    // there. Both run for a hidden counter as well.
    item_counter->setText(NumberUtils::numberToString(item.amount()));
    item_counter->setMaxWidth(item_image->image()->width());
}

InventoryItemRenderer::InventoryItemRenderer() : ItemTileParts(this) {}

void InventoryItemRenderer::setData(const Ref<InventoryItem>& item) {
    _item = item;
    const bool onPortrait = showOnPortrait(_avatarClip, item, *item_border_image->graphics());
    if (!item)
        return;
    showAmount(*item, true, true);
    // Frame and picture give way to the portrait together, and come back when an ordinary item
    // follows an avatar.
    item_border_image->graphics()->setVisible(!onPortrait);
    item_image->graphics()->setVisible(!onPortrait);
    if (!onPortrait)
        showItem(*item);
    TooltipHelper::setTooltip(graphics(), TooltipVO::item(item));
}

RewardItemClip::RewardItemClip() : ItemTileParts(this) {}

void RewardItemClip::setData(Ref<InventoryItem> item) {
    // The item must not be null, as it is dereferenced at once. After the move only _item holds
    // it, so the lines below read that.
    _item = std::move(item);
    showAmount(*_item, _item->amount() > 1, false);
    showItem(*_item);
    TooltipHelper::setTooltip(graphics(), TooltipVO::item(_item));
}

// Its window disables a tile that it only shows.
PlayerInventoryItemTile::PlayerInventoryItemTile() : ItemTileParts(this) {
    keepColoursWhenDisabled();
}

void PlayerInventoryItemTile::setNode(const Node& node) {
    ClipButton::setNode(node);
    if (layout_icon_new)
        layout_icon_new->graphics()->setTouchable(false);
}

void PlayerInventoryItemTile::setData(const InventoryItem& item) {
    // This undoes disableCounter: the counter is visible again for an amount of 1 or more.
    showAmount(item, item.amount() > 0, true);
    showItem(item);
}

void PlayerInventoryItemTile::disableCounter() {
    if (item_counter)
        item_counter->graphics()->setVisible(false);
}

QuestRewardItemRenderer::QuestRewardItemRenderer() = default;

void QuestRewardItemRenderer::setData(Ref<InventoryItem> item) {
    _item = std::move(item);
    graphics()->setVisible(_item);
    if (!_item)
        return;
    // This replaces a text given through setAmountText, so a caller who wants a text of its own
    // sets it after the item.
    setAmountText(NumberUtils::numberToString(_item->amount()));
    showIcon(*_item->item());
    TooltipHelper::setTooltip(graphics(), TooltipVO::text(_item->name()));
}

void QuestRewardItemRenderer::setAmountText(const std::string& text) {
    tf_amount->setText(text);
    // The label is validated first, so that the width read next is that of the new text.
    tf_amount->validate();
    setWidth(tf_amount->x() + tf_amount->width() + CHIP_PADDING);
}

void QuestRewardItemRenderer::setWidth(double width) {
    // The width counts from the chip's origin, not from the plate. For a total of 65 and a plate
    // at x 12, the plate becomes 53 wide, and width() gives 65 again.
    bg->image()->setWidth(width - bg->image()->x());
    announceResize(*graphics());
}

void QuestRewardItemRenderer::showIcon(const InventoryItemDescription& description) {
    const bool onPortrait = showOnPortrait(_avatarClip, _item, *icon_bg->graphics());
    // One of three looks is chosen: a portrait goes first, then the coin picture for an item that
    // has an icon texture of its own, and the framed icon for the rest.
    const bool asCoin = !onPortrait && !description.iconAssetTexture.empty();
    const bool framed = !onPortrait && !asCoin;
    icon_coin->graphics()->setVisible(asCoin);
    icon_bg->graphics()->setVisible(framed);
    icon->graphics()->setVisible(framed);
    if (asCoin)
        icon_coin->image()->setTexture(AssetStorageUtil::getItemGUIIcon(description));
    if (framed)
        GameImage::from(icon).setImage(description.icon);
}

MissionRewardPopupRewardRenderer::MissionRewardPopupRewardRenderer(std::string_view clipName)
    : _clip(popupTheme().create<InventoryItemRenderer>(clipName)) {
    addChild(_clip->graphics());
    // The counter may reach past the frame, and must not push the tiles apart.
    setSize(_clip->item_border_image->image()->width(), _clip->item_border_image->image()->height());
}

RewardList::RewardList() : List(Layout::horizontal(5)) {
    setItemRenderer<MissionRewardPopupRewardRenderer>();
    setScrollPolicy(ScrollPolicy::Auto, ScrollPolicy::Off);
}

void RewardList::setNode(const Node& node) {
    // The box has to be applied first, since the height tested below comes from it. A box 96 high
    // keeps the full tiles, and one 95 high gets the small ones.
    fitToNode(*this, node);
    setLayout(layout().centered());
    // A row lower than a full tile takes the small ones, which keep their amounts in view.
    if (height() < FULL_TILE_SIZE)
        setItemRenderer<MissionRewardPopupRewardRendererSmall>();
}

RewardDialogRibbonHeader::RewardDialogRibbonHeader() = default;

void RewardDialogRibbonHeader::setNode(const Node& node) {
    GuiClipNestedContainer::setNode(node);
    // The ribbon and its rays are decoration, so the whole header is kept from taking touches.
    graphics()->setTouchable(false);
}

} // namespace velmora
