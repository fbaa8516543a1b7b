/*
 * Two ways of paying to enchant a rune share one base command, which sends the slot and the
 * payment and books the result. Each constructor fixes both the request and the local cost. Once
 * the server has answered, `clientExecute` lets the base class do its part and then adds the
 * answered points to the hero.
 */
#include "features/runes/model/commands.h"

#include "features/clan/model/player_clan.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/model/potion_plan.h"
#include "features/runes/model/rune_description.h"
#include "game/data/data_storage.h"
#include "game/data/rule_storage.h"
#include "game/player/player.h"
#include "game/server/command_requirement.h"

namespace velmora {

namespace {

Json withoutGold(const ResourceListData& material) {
    Json items = material.serialize();
    items.remove("gold");
    return items;
}

} // namespace

RuneCommand::RuneCommand(std::string name, PlayerHeroEntry& hero, int tier, JsonMember payment)
    : HeroCommand(std::move(name), hero, {{"tier", tier}, std::move(payment)}), _tier(tier) {}

void RuneCommand::clientExecute(Player& player) {
    CostCommand::clientExecute(player);
    // The points come from the server's answer, not from the cost, so this can run only after the
    // answer has arrived.
    player.heroes->heroEnchantRune(hero(), _tier, body().asInt());
    if (ClanPrivateInfoValueObject* clan = player.clan->clan())
        clan->activityUpdateManager.runeWasUpgraded();
}

CommandHeroEnchantRune::CommandHeroEnchantRune(PlayerHeroEntry& hero, int tier,
                                               const ResourceListData& enchantMaterial)
    : RuneCommand("heroEnchantRune", hero, tier, {"items", withoutGold(enchantMaterial)}) {
    _cost = enchantMaterial;
}

CommandRequirement CommandHeroEnchantRune::prerequisiteCheck(Player& player) {
    CommandRequirement requirement = CostCommand::prerequisiteCheck(player);
    const RuneDescriptionStorage& runes = DataStorage::rune();
    // The row is null when the hero's level allows no rune level; the threshold then counts as 0.
    const RuneLevelDescription* cap = runes.getLevel(runes.getMaxLevelByHeroLevel(hero().levelNumber()));
    const StonesWorth stones = stonesWorth(*_cost);
    requirement.invalid = !allTakenUnderCap(hero().runes().getRuneEnchantment(runeTier()), stones.total,
                                            stones.largest, cap ? cap->enchantValue : 0);
    return requirement;
}

CommandHeroEnchantRuneStaromoney::CommandHeroEnchantRuneStaromoney(PlayerHeroEntry& hero, int tier)
    : RuneCommand("heroEnchantRuneStarmoney", hero, tier, {"starmoney", price(hero, tier)}) {
    // Priced by the same function as the request's argument, so the two amounts agree.
    _cost.emplace().starmoney = price(hero, tier);
}

// With 12 points held, the next level at 30 and a rate of 2, the price is 18 * 2 = 36. At the last
// level the next threshold is that level's own, so surplus points would give a negative count; the
// floor makes it 0.
int CommandHeroEnchantRuneStaromoney::price(const PlayerHeroEntry& hero, int tier) {
    const int missing =
        hero.runes().getRuneNextLevelEnchantment(tier) - hero.runes().getRuneEnchantment(tier);
    return std::max(0, missing) * DataStorage::rule().runeEnchantStarmoney;
}

} // namespace velmora
