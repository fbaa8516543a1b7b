#include "features/gear/model/gear_description.h"

#include "base/collections.h"
#include "base/translate.h"

namespace velmora {

namespace {

/// `path` holds the gear whose recipes are being opened, so that a recipe that needs itself is caught.
void unfoldCraftRecipe(const GearItemDescription& gear,
                       std::vector<const InventoryItemDescription*>& components,
                       std::vector<const GearItemDescription*>& path) {
    if (!gear.craftRecipe)
        return;
    if (contains(path, &gear))
        throw LibParseError(concat("the recipe of ", gear, " needs the item itself"));

    path.push_back(&gear);
    for (const auto& entry : gear.craftRecipe->outputDisplay()) {
        if (!entry->item())
            continue;
        components.push_back(entry->item());
        if (const auto* component = entry->item()->as<GearItemDescription>())
            unfoldCraftRecipe(*component, components, path);
    }
    path.pop_back();
}

} // namespace

GearItemDescription::GearItemDescription(const Json& data)
    : InventoryItemDescription(InventoryItemType::GEAR, data),
      heroLevel(data["heroLevel"].asInt()),
      battleStatData(battle::BattleStats::fromRawData(data["battleStatData"])),
      enchantMultiplier(data["enchantMultiplier"].asNumber()) {}

void GearItemDescription::applyLocale() {
    _name = Translate::translate(concat("LIB_GEAR_NAME_", id));
}

void GearDescriptionStorage::initCraftRecipe(const Json& data) {
    for (const Json& row : data.items())
        if (const Json recipe = row["craftRecipe"])
            edit(*getById(row["id"].asInt())).craftRecipe.emplace(recipe);

    std::vector<const GearItemDescription*> path;
    for (const GearItemDescription* gear : getList())
        if (gear->craftRecipe)
            unfoldCraftRecipe(*gear, edit(*gear).craftRecipe->fullList, path);
}

} // namespace velmora
