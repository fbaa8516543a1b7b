#pragma once

#include "game/data/inventory.h"

#include <string>

namespace velmora {

class List;
class PopupBase;
class PopupMediator;
class RsxGameAsset;

/// Lists every item of many openings one by one, in the order they came; `named` writes each item's name
/// under its tile.
Ref<PopupBase> createRewardItemsPopup(PopupMediator* mediator, std::string title, InventoryItemList items,
                                      std::string windowName, bool named = false);
/// Makes each row of `list` an item's tile over its name, from the clip `clip` of `asset`, which holds a
/// `tile` and a `tf_name`.
void showNamedRewardTiles(List& list, RsxGameAsset* asset, std::string clip);

} // namespace velmora
