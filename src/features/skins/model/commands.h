#pragma once

#include "features/heroes/model/hero_command.h"

namespace velmora {

/// A command about one skin of a hero.
class HeroSkinCommand : public HeroCommand {
protected:
    HeroSkinCommand(std::string name, PlayerHeroEntry& hero, const SkinDescription* skin, bool isImmediate);

    const SkinDescription* _skin;
};

/// Raises a skin by one level; the first level unlocks it.
class CommandHeroSkinUpgrade : public HeroSkinCommand {
public:
    CommandHeroSkinUpgrade(PlayerHeroEntry& hero, const SkinDescription* skin, bool isImmediate)
        : HeroSkinCommand("heroSkinUpgrade", hero, skin, isImmediate) {}

    CommandRequirement prerequisiteCheck(Player& player) override;
    void clientExecute(Player& player) override;
};

class CommandHeroSkinChange : public HeroSkinCommand {
public:
    CommandHeroSkinChange(PlayerHeroEntry& hero, const SkinDescription* skin, bool isImmediate)
        : HeroSkinCommand("heroSkinChange", hero, skin, isImmediate) {}

    void clientExecute(Player& player) override;
};

} // namespace velmora
