/*
 * Carries skin upgrades and changes through the command flow: an upgrade works out its price in
 * the check, then raises the skin and lets the base finish, while a change just sets the look.
 */
#include "features/skins/model/commands.h"

#include "features/heroes/model/player_hero_data.h"
#include "features/skins/model/skin_description.h"
#include "game/player/player.h"
#include "game/server/command_requirement.h"

namespace velmora {

HeroSkinCommand::HeroSkinCommand(std::string name, PlayerHeroEntry& hero, const SkinDescription* skin,
                                 bool isImmediate)
    : HeroCommand(std::move(name), hero, {{"skinId", skin->id}}), _skin(skin) {
    _isImmediate = isImmediate;
}

CommandRequirement CommandHeroSkinUpgrade::prerequisiteCheck(Player& player) {
    const ResourceListData* price = hero().skinData().nextLevelCost(*_skin);
    if (!price)
        return {.invalid = true};
    // Set at check time, so the price follows the skin's current level.
    _cost = *price;
    return CostCommand::prerequisiteCheck(player);
}

void CommandHeroSkinUpgrade::clientExecute(Player& player) {
    player.heroes->heroUpgradeSkin(hero(), _skin);
    CostCommand::clientExecute(player);
}

void CommandHeroSkinChange::clientExecute(Player& player) {
    player.heroes->heroChangeSkin(hero(), _skin);
}

} // namespace velmora
