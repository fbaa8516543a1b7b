#pragma once

#include "features/heroes/model/hero_command.h"

namespace velmora {

/// Raises a hero's gift by a level, and counts on the hero what a reset would give back.
class CommandHeroTitanGiftLevelUp : public HeroCommand {
public:
    CommandHeroTitanGiftLevelUp(PlayerHeroEntry& hero, const ResourceListData& cost);

    void clientExecute(Player& player) override;
};

/// Resets a hero's gift; the answer is the refund.
class CommandHeroTitanGiftDrop : public HeroCommand {
public:
    explicit CommandHeroTitanGiftDrop(PlayerHeroEntry& hero) : HeroCommand("heroTitanGiftDrop", hero) {}

    void clientExecute(Player& player) override;
};

} // namespace velmora
