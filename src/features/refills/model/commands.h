#pragma once

#include "game/player/player_commands.h"
#include "game/player/refillables.h"

namespace velmora {

class CommandStaminaBuy : public RefillableRefillCommand {
public:
    CommandStaminaBuy() : RefillableRefillCommand("refillableBuyStamina") {}

    /// Where the player's purchases are limited and used up, asks for the VIP level that allows one more.
    CommandRequirement prerequisiteCheck(Player& player) override;

protected:
    PlayerRefillableEntry* getPlayerRefillable(Player& player) const override;
};

class CommandSkillPointsBuy : public RefillableRefillCommand {
public:
    CommandSkillPointsBuy() : RefillableRefillCommand("refillableBuySkillpoints") {}

    CommandRequirement prerequisiteCheck(Player& player) override;

protected:
    PlayerRefillableEntry* getPlayerRefillable(Player& player) const override;
};

/// Turns gems into gold, once or ten times over.
class CommandAlchemyUse : public CostCommand {
public:
    static constexpr int MULTI_ROLL = 10;

    explicit CommandAlchemyUse(bool multiUse);

    /// One result per use, after success.
    const std::vector<AlchemyRewardValueObject>& rewardList() const { return _rewardList; }

    CommandRequirement prerequisiteCheck(Player& player) override;
    void clientExecute(Player& player) override;

protected:
    void successHandler() override;

private:
    /// The price of all its uses, by the day's count of purchases before the first.
    void priceAt(const PlayerAlchemyRefillableEntry& alchemy, int attempt);

    int _uses;
    std::vector<AlchemyRewardValueObject> _rewardList;
};

Ref<CommandStaminaBuy> refillableStaminaBuy();
Ref<CommandSkillPointsBuy> refillableSkillPointsBuy();
Ref<CommandAlchemyUse> refillableGoldBuy(bool multiUse);

} // namespace velmora
