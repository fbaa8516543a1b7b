#pragma once

#include "features/quests/model/daily_bonus.h"
#include "features/quests/model/quest_entries.h"
#include "game/server/cost_command.h"
#include "game/server/stash_params.h"

namespace velmora {

/// Collects a quest's reward. The one that the server grants replaces the announced one.
class CommandQuestFarm : public CostCommand {
public:
    explicit CommandQuestFarm(PlayerQuestEntry& quest);

    void clientExecute(Player& player) override;

    const Ref<PlayerQuestEntry> entry;
    /// The click that asked for it, which the reward window takes as its source.
    PopupStashEventParams stashClick;

protected:
    void successHandler() override;
};

/// Fetches all quests and all special quest events anew.
class CommandQuestGetAll : public RPCCommandBase {
public:
    CommandQuestGetAll();

    void clientExecute(Player& player) override;
};

/// Pays for starting a chain of an event again; the answer lists its new quests.
class CommandQuestRepeatChain : public CostCommand {
public:
    explicit CommandQuestRepeatChain(const SpecialQuestEventChainElementDescription& chain);

    const int chainId;
};

class QuestCommandList : public Object {
public:
    Ref<CommandQuestFarm> questFarm(PlayerQuestEntry& entry) { return sendCommand<CommandQuestFarm>(entry); }
    Ref<CommandQuestGetAll> questGetAll() { return sendCommand<CommandQuestGetAll>(); }
    Ref<CommandDailyBonusFarm> dailyBonusFarm(int farmType, Ref<DailyBonusValueObject> day) {
        return sendCommand<CommandDailyBonusFarm>(farmType, std::move(day));
    }
};

} // namespace velmora
