#include "features/gear/model/commands.h"

#include "features/gear/model/gear_description.h"
#include "features/heroes/model/player_hero_data.h"
#include "game/player/player.h"

namespace velmora {

CommandHeroInsertItem::CommandHeroInsertItem(PlayerHeroEntry& hero, int slot)
    : HeroCommand("heroInsertItem", hero, {{"slot", slot}}), _slot(slot) {
    _isImmediate = false;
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

void CommandHeroEnchantItem::clientExecute(Player& player) {
    CostCommand::clientExecute(player);
    player.heroes->heroEnchantItem(hero(), _slot, body().asInt());
}

} // namespace velmora
