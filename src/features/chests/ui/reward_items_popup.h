#pragma once

#include "game/data/inventory.h"

#include <string>

namespace velmora {

class PopupBase;
class PopupMediator;

/// Lists every item of many openings one by one, in the order they came; `named` writes each item's name
/// under its tile.
Ref<PopupBase> createRewardItemsPopup(PopupMediator* mediator, std::string title, InventoryItemList items,
                                      std::string windowName, bool named = false);

} // namespace velmora
