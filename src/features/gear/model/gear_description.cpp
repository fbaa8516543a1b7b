/*
 * Reads gear items and opens their craft recipes into flat lists of components. The storage first
 * parses every recipe in the table, then lets each item walk its own recipe depth first. The walk
 * goes on into the recipes of the components, so it needs all of them parsed; in a single pass, an
 * item placed ahead of its component would miss that component's parts.
 */
#include "features/gear/model/gear_description.h"

#include "base/collections.h"
#include "base/translate.h"

namespace velmora {

namespace {

/// `path` holds the gear whose recipes are being opened, so that a recipe that needs itself is caught.
void unfold(const GearItemDescription& gear, std::vector<const InventoryItemDescription*>& components,
            std::vector<const GearItemDescription*>& path) {
    if (!gear.craftRecipe)
        return;
    // Only the gear on the way down to this call is in the path. Two branches may therefore share
    // a component, while A needing B needing A throws instead of recursing without end.
    if (contains(path, &gear))
        throw LibParseError(concat("the recipe of ", gear, " needs the item itself"));

    path.push_back(&gear);
    for (const auto& entry : gear.craftRecipe->outputDisplay()) {
        if (!entry->item())
            continue;
        components.push_back(entry->item());
        if (const auto* component = entry->item()->as<GearItemDescription>())
            unfold(*component, components, path);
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

void GearItemDescription::parseCraftRecipe(const Json& record) {
    if (const Json recipe = record["craftRecipe"])
        craftRecipe.emplace(recipe);
}

void GearItemDescription::unfoldCraftRecipe() {
    std::vector<const GearItemDescription*> path;
    // The walk only appends to the list, so a second call would list every component twice.
    if (craftRecipe)
        unfold(*this, craftRecipe->fullList, path);
}

void GearDescriptionStorage::initCraftRecipe(const Json& data) {
    for (const Json& row : data.items())
        if (row["craftRecipe"])
            edit(*getById(row["id"].asInt())).parseCraftRecipe(row);
    for (const GearItemDescription* gear : getList())
        edit(*gear).unfoldCraftRecipe();
}

} // namespace velmora
