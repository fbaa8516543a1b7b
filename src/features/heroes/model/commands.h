/*
 * Declares the commands that summon, evolve, promote and train a hero, and the list through which
 * hero commands are sent. The headers on gear, runes, skins, artifacts and titan gifts bring in
 * the other commands, so including this one is enough for most of the list's results. Commands on
 * an owned hero build on HeroCommand, while summoning builds on CostCommand directly, as there is
 * no owned hero yet.
 */
#pragma once

#include "features/artifacts/model/commands.h"
#include "features/gear/model/commands.h"
#include "features/runes/model/commands.h"
#include "features/skins/model/commands.h"
#include "features/titan_gifts/model/commands.h"

namespace velmora {

// Only declared here, for the result of artifactChestOpen. A caller that uses that result needs
// the full definition.
class CommandArtifactChestOpen;
class Player;
class CommandManager;
class ConsumableDescription;

/// Summons a hero from its soul stones.
class CommandHeroCraft : public CostCommand {
public:
    // The description is read at once for its id and summon cost, so it must not be null.
    explicit CommandHeroCraft(const HeroDescription* hero);

    const HeroDescription* hero() const { return _hero; }

private:
    // Not owned; the description has to outlive the command.
    const HeroDescription* _hero;
};

// Raises a hero to its next star, for the price that the hero's description sets for that star. On
// the last star the command is built without a cost.
class CommandHeroEvolve : public HeroCommand {
public:
    explicit CommandHeroEvolve(PlayerHeroEntry& hero);

    void clientExecute(Player& player) override;
};

// Moves a hero on to its next color. It sets no cost or reward of its own.
class CommandHeroPromote : public HeroCommand {
public:
    explicit CommandHeroPromote(PlayerHeroEntry& hero) : HeroCommand("heroPromote", hero) {}

    void clientExecute(Player& player) override;
};

/// Raises a skill by one level, for gold and a skill point.
class CommandHeroSkillUpgrade : public HeroCommand {
public:
    CommandHeroSkillUpgrade(PlayerHeroEntry& hero, const SkillDescription* skill, bool isImmediate);

    const SkillDescription* skill() const { return _skill; }
    // Also fills in the cost, so it has to run before clientExecute.
    CommandRequirement prerequisiteCheck(Player& player) override;
    void clientExecute(Player& player) override;

private:
    const SkillDescription* _skill;
};

// Pours a number of equal potions into a hero. The potions are the cost and the experience is the
// reward, so it needs no clientExecute of its own.
class CommandHeroConsumableUseXP : public HeroCommand {
public:
    CommandHeroConsumableUseXP(PlayerHeroEntry& hero, const ConsumableDescription* potion, int amount);

    // Weighs the whole pour against the highest experience that a hero may have.
    CommandRequirement prerequisiteCheck(Player& player) override;

private:
    // The experience in one potion, kept apart from the amount because the check needs both the
    // total and the single value.
    int _potionValue;
    int _amount;
};

/// Everything that the player can do to a hero. Each operation sends one command and returns it.
class HeroCommandList : public Object {
public:
    explicit HeroCommandList(CommandManager& manager);

    Ref<CommandHeroCraft> heroCraft(const HeroDescription* hero);
    Ref<HeroCommand> heroEvolve(PlayerHeroEntry& hero);
    Ref<HeroCommand> heroPromote(PlayerHeroEntry& hero);
    Ref<CommandHeroSkillUpgrade> heroSkillUpgrade(PlayerHeroEntry& hero, const SkillDescription* skill,
                                                  bool isImmediate);
    // The amount is the number of potions, not of experience points.
    Ref<HeroCommand> heroConsumableUseXP_add(PlayerHeroEntry& hero, const ConsumableDescription* potion,
                                             int amount);
    Ref<HeroCommand> heroTitanGiftLevelUp(PlayerHeroEntry& hero, const ResourceListData& cost);
    Ref<HeroCommand> heroTitanGiftDrop(PlayerHeroEntry& hero);
    Ref<HeroCommand> heroInsertItem(PlayerHeroEntry& hero, int slot);
    Ref<HeroCommand> heroEnchantItem(PlayerHeroEntry& hero, int slot, const ResourceListData& material);
    // The materials are the caller's choice; the method below enchants the same kind of tier
    // without any.
    Ref<RuneCommand> heroEnchantRune(PlayerHeroEntry& hero, int tier,
                                     const ResourceListData& enchantMaterial);
    Ref<RuneCommand> heroEnchantRuneStarmoney(PlayerHeroEntry& hero, int tier);
    Ref<HeroCommand> heroSkinUpgrade(PlayerHeroEntry& hero, const SkinDescription* skin, bool isImmediate);
    Ref<HeroCommand> heroSkinChange(PlayerHeroEntry& hero, const SkinDescription* skin, bool isImmediate);
    Ref<HeroCommand> heroArtifactEvolve(PlayerHeroEntry& hero, PlayerHeroArtifact& artifact);
    Ref<HeroCommand> heroArtifactLevelUp(PlayerHeroEntry& hero, PlayerHeroArtifact& artifact);
    Ref<CostCommand> artifactFragmentBuy(const ArtifactDescription* artifact, int amount);
    Ref<CommandArtifactChestOpen> artifactChestOpen(Player& player, int amount, bool free);
};

} // namespace velmora
