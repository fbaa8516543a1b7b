/*
 * Applies a raised or reset titan gift to the player's data: first the hero's own record, then
 * whatever the base command does.
 */
#include "features/titan_gifts/model/commands.h"

#include "features/heroes/model/player_hero_data.h"
#include "game/data/item_storages.h"
#include "game/player/player.h"

namespace velmora {

CommandHeroTitanGiftLevelUp::CommandHeroTitanGiftLevelUp(PlayerHeroEntry& hero, const ResourceListData& cost)
    : HeroCommand("heroTitanGiftLevelUp", hero) {
    _cost = cost;
}

void CommandHeroTitanGiftLevelUp::clientExecute(Player& player) {
    // Only titan gift consumables count towards the spent total, which the reset dialog shows as
    // the refund: with 120 spent and a cost of 30 it becomes 150.
    for (const Ref<InventoryItem>& entry : _cost->inventoryCollection.toArray()) {
        const auto* consumable = entry->item()->as<ConsumableDescription>();
        if (consumable && consumable->rewardType == ConsumableDescriptionStorage::REWARD_TYPE_TITAN_GIFT)
            hero().setTitanCoinsSpent(hero().titanCoinsSpent() + entry->amount());
    }
    player.heroes->heroTitanGiftLevelUp(hero());
    CostCommand::clientExecute(player);
}

void CommandHeroTitanGiftDrop::clientExecute(Player& player) {
    // The refund is known only from the answer, so it is set here, ahead of the base command.
    _reward.emplace(body());
    player.heroes->heroTitanGiftDrop(hero());
    CostCommand::clientExecute(player);
}

} // namespace velmora
