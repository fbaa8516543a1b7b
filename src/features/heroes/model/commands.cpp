/*
 * Builds the commands for summoning, evolving, promoting, skill upgrades and experience potions,
 * and sends these and the other hero commands from one list. Most of the commands here settle
 * their cost in the constructor, but a skill upgrade does so in its check. On execution they
 * change the player's heroes around the CostCommand part, in an order that differs from one to
 * another. The methods of HeroCommandList only pass their arguments on to the command that they
 * send.
 */
#include "features/heroes/model/commands.h"

#include "features/chests/model/artifact_chest.h"
#include "features/heroes/model/hero_watcher.h"
#include "features/heroes/model/player_hero_data.h"
#include "game/data/item_storages.h"
#include "game/player/player.h"
#include "game/player/refillables.h"
#include "game/server/command_manager.h"
#include "game/server/command_requirement.h"

namespace velmora {

namespace {

// The command and its registration as non-blocking have to use the same name, so both take it from
// here.
constexpr const char* USE_POTION = "consumableUseHeroXp";

} // namespace

CommandHeroCraft::CommandHeroCraft(const HeroDescription* hero)
    : CostCommand("heroCraft", Json::object({{"heroId", hero->id}})), _hero(hero) {
    // Both the price and the summoned hero are known beforehand, so the command carries them as
    // cost and reward.
    _cost = hero->summonCost;
    _reward.emplace().addHero(hero);
}

CommandHeroEvolve::CommandHeroEvolve(PlayerHeroEntry& hero) : HeroCommand("heroEvolve", hero) {
    // A hero without a star, or on its last one, has no next star to price, and the cost stays
    // unset.
    if (hero.star() && hero.star()->next)
        _cost = hero.hero()->evolveCost(*hero.star()->next);
}

void CommandHeroEvolve::clientExecute(Player& player) {
    // The cost was fixed in the constructor for the next star, so raising the star afterwards does
    // not alter it.
    CostCommand::clientExecute(player);
    player.heroes->heroEvolveStar(hero());
}

void CommandHeroPromote::clientExecute(Player& player) {
    // Here the hero changes first and the CostCommand part follows, the reverse of evolving.
    player.heroes->heroPromoteColor(hero());
    CostCommand::clientExecute(player);
}

CommandHeroSkillUpgrade::CommandHeroSkillUpgrade(PlayerHeroEntry& hero, const SkillDescription* skill,
                                                 bool isImmediate)
    : HeroCommand("heroUpgradeSkill", hero, {{"skill", skill->tier}}), _skill(skill) {
    // The caller chooses this for each upgrade. No cost is set yet; prerequisiteCheck does that.
    _isImmediate = isImmediate;
}

CommandRequirement CommandHeroSkillUpgrade::prerequisiteCheck(Player& player) {
    // The price is taken at the time of the check, and ahead of the base check so that it is
    // already in place there. Without a price the cost stays as it was.
    if (const ResourceListData* price = hero().skillUpgradeCost(*_skill))
        _cost = *price;
    CommandRequirement requirement = CostCommand::prerequisiteCheck(player);
    // A skill point is a condition of its own beside the price, as it is not part of the cost.
    requirement.invalid = !hasSkillPoint(player) || !hero().canUpgradeSkill(*_skill);
    return requirement;
}

void CommandHeroSkillUpgrade::clientExecute(Player& player) {
    // The skill point is not in the cost, so it has to be spent by hand. The cost itself was
    // filled by prerequisiteCheck, which therefore has to run before this.
    player.refillable->spend(player.refillable->skillpoints(), 1);
    player.heroes->heroUpgradeSkill(hero(), _skill);
    CostCommand::clientExecute(player);
}

CommandHeroConsumableUseXP::CommandHeroConsumableUseXP(PlayerHeroEntry& hero,
                                                       const ConsumableDescription* potion, int amount)
    : HeroCommand(USE_POTION, hero, {{"libId", potion->id}, {"amount", amount}}),
      _potionValue(potion->rewardAmount),
      _amount(amount) {
    _isImmediate = false;
    _cost.emplace().addInventoryItem(potion, amount);
    // The product is formed in double because it can outgrow an int: 50000 potions of 50000 make
    // 2500000000, above the int limit of 2147483647.
    _reward.emplace().addHeroXp(hero.hero(), toInt32(double(potion->rewardAmount) * amount));
}

CommandRequirement CommandHeroConsumableUseXP::prerequisiteCheck(Player& player) {
    CommandRequirement requirement = CostCommand::prerequisiteCheck(player);
    // The check gets the hero's experience, the whole pour, the value of a single potion and the
    // highest experience allowed. For 10 potions of 100 these amounts are 1000 and 100. The
    // product is widened to 64 bits before multiplying, so it cannot overflow.
    requirement.invalid = !allTakenUnderCap(hero().experience(), int64_t{_potionValue} * _amount,
                                            _potionValue, player.heroes->getMaxHeroExp());
    return requirement;
}

HeroCommandList::HeroCommandList(CommandManager& manager) {
    // Potions are poured tap after tap, and a locked screen would swallow taps.
    manager.addNonBlockingRequest(USE_POTION);
}

Ref<CommandHeroCraft> HeroCommandList::heroCraft(const HeroDescription* hero) {
    // The result keeps its own type, so the caller can still ask it which hero was summoned.
    return sendCommand<CommandHeroCraft>(hero);
}

Ref<HeroCommand> HeroCommandList::heroEvolve(PlayerHeroEntry& hero) {
    return sendCommand<CommandHeroEvolve>(hero);
}

Ref<HeroCommand> HeroCommandList::heroPromote(PlayerHeroEntry& hero) {
    return sendCommand<CommandHeroPromote>(hero);
}

Ref<CommandHeroSkillUpgrade>
HeroCommandList::heroSkillUpgrade(PlayerHeroEntry& hero, const SkillDescription* skill, bool isImmediate) {
    // Returned as its own type too, which lets the caller read the skill back from the command.
    return sendCommand<CommandHeroSkillUpgrade>(hero, skill, isImmediate);
}

Ref<HeroCommand> HeroCommandList::heroConsumableUseXP_add(PlayerHeroEntry& hero,
                                                          const ConsumableDescription* potion, int amount) {
    return sendCommand<CommandHeroConsumableUseXP>(hero, potion, amount);
}

Ref<HeroCommand> HeroCommandList::heroTitanGiftLevelUp(PlayerHeroEntry& hero, const ResourceListData& cost) {
    // The caller supplies the price of the level, whereas dropping the gift below takes the hero
    // alone.
    return sendCommand<CommandHeroTitanGiftLevelUp>(hero, cost);
}

Ref<HeroCommand> HeroCommandList::heroTitanGiftDrop(PlayerHeroEntry& hero) {
    return sendCommand<CommandHeroTitanGiftDrop>(hero);
}

Ref<HeroCommand> HeroCommandList::heroInsertItem(PlayerHeroEntry& hero, int slot) {
    // No item is passed, since the command finds it from the hero's color and the slot.
    return sendCommand<CommandHeroInsertItem>(hero, slot);
}

Ref<HeroCommand> HeroCommandList::heroEnchantItem(PlayerHeroEntry& hero, int slot,
                                                  const ResourceListData& material) {
    // The chosen materials serve twice in the command, as its "items" argument and as its cost.
    return sendCommand<CommandHeroEnchantItem>(hero, slot, material);
}

Ref<RuneCommand> HeroCommandList::heroEnchantRune(PlayerHeroEntry& hero, int tier,
                                                  const ResourceListData& enchantMaterial) {
    return sendCommand<CommandHeroEnchantRune>(hero, tier, enchantMaterial);
}

Ref<RuneCommand> HeroCommandList::heroEnchantRuneStarmoney(PlayerHeroEntry& hero, int tier) {
    // This way takes no materials, only the hero and the tier.
    return sendCommand<CommandHeroEnchantRuneStaromoney>(hero, tier);
}

Ref<HeroCommand> HeroCommandList::heroSkinUpgrade(PlayerHeroEntry& hero, const SkinDescription* skin,
                                                  bool isImmediate) {
    return sendCommand<CommandHeroSkinUpgrade>(hero, skin, isImmediate);
}

Ref<HeroCommand> HeroCommandList::heroSkinChange(PlayerHeroEntry& hero, const SkinDescription* skin,
                                                 bool isImmediate) {
    return sendCommand<CommandHeroSkinChange>(hero, skin, isImmediate);
}

Ref<HeroCommand> HeroCommandList::heroArtifactEvolve(PlayerHeroEntry& hero, PlayerHeroArtifact& artifact) {
    return sendCommand<CommandHeroArtifactEvolve>(hero, artifact);
}

Ref<HeroCommand> HeroCommandList::heroArtifactLevelUp(PlayerHeroEntry& hero, PlayerHeroArtifact& artifact) {
    return sendCommand<CommandHeroArtifactLevelUp>(hero, artifact);
}

Ref<CommandArtifactChestOpen> HeroCommandList::artifactChestOpen(Player& player, int amount, bool free) {
    // A chest belongs to no single hero, so this takes the player instead.
    return sendCommand<CommandArtifactChestOpen>(player, amount, free);
}

Ref<CostCommand> HeroCommandList::artifactFragmentBuy(const ArtifactDescription* artifact, int amount) {
    // Fragments are bought for an artifact's description, so no owned hero is needed.
    return sendCommand<CommandArtifactFragmentBuy>(artifact, amount);
}

} // namespace velmora
