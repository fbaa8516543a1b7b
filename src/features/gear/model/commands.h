#pragma once

#include "features/heroes/model/hero_command.h"

namespace velmora {

/// Puts the item that a slot asks for into it, ahead of the answer.
class CommandHeroInsertItem : public HeroCommand {
public:
    CommandHeroInsertItem(PlayerHeroEntry& hero, int slot);

    void clientExecute(Player& player) override;

private:
    int _slot;
};

/// Spends materials on an inserted item; the answer is the points that the slot gained.
class CommandHeroEnchantItem : public HeroCommand {
public:
    CommandHeroEnchantItem(PlayerHeroEntry& hero, int slot, const ResourceListData& material);

    /// Invalid for an empty slot, and for stones that its item's last enchant step would take for nothing.
    CommandRequirement prerequisiteCheck(Player& player) override;
    void clientExecute(Player& player) override;

private:
    int _slot;
};

} // namespace velmora
