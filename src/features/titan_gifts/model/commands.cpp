#include "features/titan_gifts/model/commands.h"

#include "features/heroes/model/player_hero_data.h"
#include "features/titan_gifts/model/titan_gift_description.h"
#include "game/data/data_storage.h"
#include "game/data/rule_storage.h"
#include "game/player/player.h"

namespace velmora {

CommandHeroTitanGiftLevelUp::CommandHeroTitanGiftLevelUp(PlayerHeroEntry& hero, const ResourceListData& cost)
    : HeroCommand("heroTitanGiftLevelUp", hero) {
    _cost = cost;
}

void CommandHeroTitanGiftLevelUp::clientExecute(Player& player) {
    // As the server does, the hero counts the resource that the rule names, which a reset gives back.
    const int counted =
        DataStorage::rule().titanGiftResource->resolvePlayerHeroCurrencySpent(_cost->serialize());
    hero().setTitanCoinsSpent(hero().titanCoinsSpent() + counted);
    player.heroes->heroTitanGiftLevelUp(hero());
    CostCommand::clientExecute(player);
}

void CommandHeroTitanGiftDrop::clientExecute(Player& player) {
    _reward.emplace(body());
    player.heroes->heroTitanGiftDrop(hero());
    CostCommand::clientExecute(player);
}

} // namespace velmora
