/*
 * Declares the three expedition requests, to fetch, to send heroes and to farm, and the list that
 * sends them. Each request keeps what its answer will need, since the answer is applied later than
 * the request is built.
 */
#pragma once

#include "game/server/cost_command.h"

namespace velmora {

class ExpeditionValueObject;
class PlayerExpeditionEntry;

class CommandExpeditionGet : public RPCCommandBase {
public:
    CommandExpeditionGet() : RPCCommandBase("expeditionGet") {}

    void clientExecute(Player& player) override;
};

class CommandExpeditionSendHeroes : public RPCCommandBase {
public:
    CommandExpeditionSendHeroes(const PlayerExpeditionEntry& expedition, std::vector<int> heroes);

    void clientExecute(Player& player) override;

private:
    // Copied from the entry, so no reference to it has to stay valid until the answer arrives.
    int _expeditionId;
    std::vector<int> _heroes;
};

/// Costs nothing; its reward is the expedition's.
class CommandExpeditionFarm : public CostCommand {
public:
    explicit CommandExpeditionFarm(const ExpeditionValueObject& expedition);

    /// The display object it was made for, so that the reward can be shown beside it.
    const ExpeditionValueObject& expedition() const { return *_expedition; }

    void clientExecute(Player& player) override;

private:
    // A counted reference: the display object stays alive while the command does, even if its
    // window lets go of it. The id beside it is the one that was sent.
    Ref<const ExpeditionValueObject> _expedition;
    int _expeditionId;
};

class ExpeditionCommandList : public Object {
public:
    Ref<CommandExpeditionGet> expeditionGet();
    Ref<CommandExpeditionSendHeroes> expeditionSendHeroes(const PlayerExpeditionEntry& expedition,
                                                          const std::vector<int>& heroes);
    Ref<CommandExpeditionFarm> expeditionFarm(const ExpeditionValueObject& expedition);
};

} // namespace velmora
