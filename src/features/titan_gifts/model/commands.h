#pragma once

#include "features/heroes/model/hero_command.h"

namespace velmora {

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
