#pragma once

#include "features/titans/model/titan_entry.h"
#include "game/server/cost_command.h"

namespace velmora {

class CommandTitanUseSummoningCircle;
class ConsumableDescription;

/// Summons a titan from its soul stones.
class CommandTitanCraft : public CostCommand {
public:
    explicit CommandTitanCraft(const TitanDescription* titan);

    const TitanDescription* titan() const { return _titan; }

private:
    const TitanDescription* _titan;
};

/// Adds a star, and pays a spark for each point of power gained.
class CommandTitanEvolve : public CostCommand {
public:
    explicit CommandTitanEvolve(PlayerTitanEntry& titan);

    CommandRequirement prerequisiteCheck(Player& player) override;
    void clientExecute(Player& player) override;

private:
    Ref<PlayerTitanEntry> _titan;
};

/// Adds experience ahead of the answer, and pays a spark for each point of power gained.
class TitanExperienceCommand : public CostCommand {
public:
    CommandRequirement prerequisiteCheck(Player& player) override;
    void clientExecute(Player& player) override;

protected:
    TitanExperienceCommand(std::string name, Json args, PlayerTitanEntry& titan, int experience);

    /// Whether the cap would take some of what is paid for nothing, which the server refuses.
    virtual bool wastes(const Player& player) const = 0;

    Ref<PlayerTitanEntry> _titan;

private:
    int _experience;
};

/// Buys the experience that is missing to the next level. The server works the price out for itself.
class CommandTitanLevelUp : public TitanExperienceCommand {
public:
    CommandTitanLevelUp(PlayerTitanEntry& titan, const InventoryItem& price);

private:
    bool wastes(const Player& player) const override;
};

class CommandTitanConsumableUseXP : public TitanExperienceCommand {
public:
    CommandTitanConsumableUseXP(PlayerTitanEntry& titan, const ConsumableDescription* potion, int amount);

private:
    bool wastes(const Player& player) const override;

    int _potionValue;
    int _amount;
};

/// Everything that the player can do to a titan. Each operation sends one command and returns it.
class TitanCommandList : public Object {
public:
    Ref<CommandTitanCraft> titanCraft(const TitanDescription* titan);
    Ref<CostCommand> titanEvolve(PlayerTitanEntry& titan);
    Ref<CostCommand> titanConsumableUseXP(PlayerTitanEntry& titan, const ConsumableDescription* potion,
                                          int amount);
    Ref<CostCommand> titanLevelUp(PlayerTitanEntry& titan, const InventoryItem& price);
    Ref<CommandTitanUseSummoningCircle> titanUseSummonCircle(bool paid, int amount);
};

} // namespace velmora
