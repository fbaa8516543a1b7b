#pragma once

#include "battle/data/stats.h"
#include "game/data/item_description.h"

namespace velmora {

/// What crafting one gear item consumes.
class GearCraftRecipe : public ResourceListData {
public:
    using ResourceListData::ResourceListData;

    /// Every component, each crafted one followed by its own. One that is needed twice is listed twice.
    std::vector<const InventoryItemDescription*> fullList;
};

/// A piece of a hero's equipment.
class GearItemDescription : public InventoryItemDescription {
public:
    explicit GearItemDescription(const Json& data);

    void applyLocale() override;
    /// Takes the record's "craftRecipe", if it has one.
    void parseCraftRecipe(const Json& record);
    /// Lists the recipe's components, those of its crafted ones included, once every recipe is parsed.
    void unfoldCraftRecipe();

    /// The level that a hero needs to put it on.
    int heroLevel;
    battle::BattleStats battleStatData;
    /// The share of the stats that each enchant level adds.
    double enchantMultiplier;
    std::optional<GearCraftRecipe> craftRecipe;
};

class GearDescriptionStorage : public DescriptionStorage<GearItemDescription> {
public:
    /// A second pass over the same table, once every kind of item that a recipe can name has been read.
    void initCraftRecipe(const Json& data);
};

} // namespace velmora
