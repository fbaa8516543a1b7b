#pragma once

#include "base/object.h"

#include <string>
#include <vector>

namespace velmora {

class HeroDescription;
class HeroEntryValueObject;
class InventoryItem;

/// The parts of an item's tooltip that depend on the player's heroes and stock.
namespace InventoryItemInfoTooltipDataFactory {
std::string getHeroFragmentDesc(const HeroDescription* hero);
/// The heroes that need a piece of gear, or the gear that a scroll makes.
std::vector<Ref<HeroEntryValueObject>> getHeroList(const InventoryItem& item);
/// Empty where a tooltip shows no stock.
std::string getInStockText(const InventoryItem& item);
} // namespace InventoryItemInfoTooltipDataFactory

} // namespace velmora
