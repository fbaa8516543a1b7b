/*
 * Fills a hero's gear slot and enchants what is in it, one command for each. Both settle their
 * cost in the constructor, from the hero's color or from the materials handed in. On execution
 * both run the CostCommand part first and then hand the change of the slot to the player's heroes.
 */
#include "features/gear/model/commands.h"

#include "features/gear/model/gear_description.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/model/potion_plan.h"
#include "game/data/enum_storage.h"
#include "game/data/level_storage.h"
#include "game/player/player.h"
#include "game/server/command_requirement.h"

namespace velmora {

CommandHeroInsertItem::CommandHeroInsertItem(PlayerHeroEntry& hero, int slot)
    : HeroCommand("heroInsertItem", hero, {{"slot", slot}}), _slot(slot) {
    _isImmediate = false;
    // The item is the one that the hero's present color lists for the slot. Without a color there
    // is nothing to look up, and the cost stays unset.
    if (hero.color())
        _cost.emplace().addInventoryItem(hero.color()->itemList.at(slot), 1);
}

void CommandHeroInsertItem::clientExecute(Player& player) {
    CostCommand::clientExecute(player);
    player.heroes->heroInsertItem(hero(), _slot);
}

CommandHeroEnchantItem::CommandHeroEnchantItem(PlayerHeroEntry& hero, int slot,
                                               const ResourceListData& material)
    : HeroCommand("heroEnchantItem", hero, {{"slot", slot}, {"items", material.serialize()}}), _slot(slot) {
    _cost = material;
}

CommandRequirement CommandHeroEnchantItem::prerequisiteCheck(Player& player) {
    CommandRequirement requirement = CostCommand::prerequisiteCheck(player);
    const GearItemDescription* gear = hero().color() ? hero().color()->itemList.at(_slot) : nullptr;
    // Any link of this chain may be null, and the cap handed on below is then 0.
    const ItemEnchantLevel* last = gear && gear->color ? gear->color->getMaxEnchantLevel() : nullptr;
    const StonesWorth stones = stonesWorth(*_cost);
    requirement.invalid =
        !hero().isItemSlotBusy(_slot) || !allTakenUnderCap(hero().getSlotEnchant(_slot), stones.total,
                                                           stones.largest, last ? last->enchantValue() : 0);
    return requirement;
}

void CommandHeroEnchantItem::clientExecute(Player& player) {
    CostCommand::clientExecute(player);
    // The gain is read from the answer's body, so the answer has to be there before this runs.
    player.heroes->heroEnchantItem(hero(), _slot, body().asInt());
}

} // namespace velmora
