#pragma once

#include "features/heroes/model/hero_command.h"

namespace velmora {

/// Adds to a rune slot as many points as the server answers.
class RuneCommand : public HeroCommand {
public:
    int runeTier() const { return _tier; }
    void clientExecute(Player& player) override;

protected:
    RuneCommand(std::string name, PlayerHeroEntry& hero, int tier, JsonMember payment);

private:
    int _tier;
};

/// Pays with materials. The list's gold is spent too, but the server works that price out for itself.
class CommandHeroEnchantRune : public RuneCommand {
public:
    CommandHeroEnchantRune(PlayerHeroEntry& hero, int tier, const ResourceListData& enchantMaterial);

    /// Invalid for stones that the level allowed by the hero's level would take for nothing.
    CommandRequirement prerequisiteCheck(Player& player) override;
};

/// Buys the points that are missing to the slot's next level.
class CommandHeroEnchantRuneStaromoney : public RuneCommand {
public:
    CommandHeroEnchantRuneStaromoney(PlayerHeroEntry& hero, int tier);

    static int price(const PlayerHeroEntry& hero, int tier);
};

} // namespace velmora
