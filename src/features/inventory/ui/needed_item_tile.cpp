/*
 * Shows an item's icon with its owned and needed amounts, and rewrites the amounts whenever the
 * value object signals a change.
 */
#include "features/inventory/ui/needed_item_tile.h"

#include "base/formatters.h"
#include "base/strings.h"
#include "game/ui/text/markup.h"

namespace velmora {

namespace {

constexpr Color LACKING = 0xFF7D6B;

} // namespace

NeededItemTile::NeededItemTile() {
    keepColoursWhenDisabled();
}

void NeededItemTile::setData(Ref<InventoryItemValueObject> data) {
    // Unsubscribes from the old object first, so that its later changes no longer reach this tile.
    // The new `data` must not be null.
    if (_data)
        _data->signal_amountUpdate.removeAll(this);
    _data = std::move(data);
    _data->signal_amountUpdate.add(this, &NeededItemTile::updateAmount);
    icon->setEnabled(false);
    icon->setItem(_data->inventoryItem());
    updateAmount();
}

void NeededItemTile::updateAmount() {
    const Color color = _data->owned() ? VelmoraAssetFontColors::GREEN : LACKING;
    // Only the owned number is coloured: 3 owned of 5 reads "3/5", with the colour on the 3.
    tf_amount->setText(concat(ColorUtils::colored(NumberUtils::numberToString(_data->ownedAmount()), color),
                              "/", NumberUtils::numberToString(_data->amount())));
    tf_amount->adjustSizeToFitWidth();
}

} // namespace velmora
