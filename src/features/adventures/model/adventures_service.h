#pragma once

#include "base/expectant.h"
#include "base/hash_map.h"
#include "features/adventures/model/adventure_lib.h"
#include "game/server/stash_params.h"

namespace velmora {

class AdventureAction;
class AdventuresManager;
class CostCommand;
class RPCCommandBase;

/// How a run of an action went: `command` is what was sent, or null when nothing was, and `complete` is
/// ready once that command has succeeded.
struct AdventureActionRun {
    IExpectant complete;
    Ref<RPCCommandBase> command;

    bool sent() const { return command != nullptr; }
};

/// What one type of action does: reads its static data, gives its actions their player data, and carries
/// them out.
class IActionService : public Object {
public:
    virtual AdventureActionRun run(AdventureAction& action, const PopupStashEventParams& stashParams) = 0;
    /// The id within the type of the action that an entry of "adventureGetInfo" is about.
    virtual std::string getId(const Json& payload) const = 0;
    virtual void initPayload(AdventureAction& action) = 0;
    virtual void applyPayload(AdventureAction& action, const Json& payload) = 0;
    virtual void parseActions(AdventurePhaseDesc& phase, const Json& phaseData) = 0;
    virtual void parseLib(const Json& libData) = 0;
};

/// The road from the windows to the action services and the server.
class AdventuresService : public Object {
public:
    explicit AdventuresService(AdventuresManager& manager) : _manager(manager) {}

    /// Asks for the player's state of the adventures.
    void update();
    AdventureActionRun runAction(AdventureAction& action);
    /// Takes the prize of a place of the rating.
    Ref<RPCCommandBase> farmReward(AdventureId adventure, AdventureRewardId reward);
    /// Beats a boss for its skip price. No window offers it.
    Ref<CostCommand> skipBoss(AdventureAction& bossAction);

    void registerActionService(const std::string& type, Ref<IActionService> service);
    IActionService* getServiceLib(const std::string& type) const;

    std::string getId(const std::string& type, const Json& payload) const;
    void initPayload(AdventureAction& action);
    /// Ignores a null action, which an entry about an action that the adventure lacks gives.
    void applyPayload(AdventureAction* action, const Json& payload);
    /// In the order of registration, so that a phase lists its quests first, then its bosses, gifts and
    /// shops.
    void parseActions(AdventurePhaseDesc& phase, const Json& phaseData);
    void parseLib(const Json& libData);

private:
    AdventuresManager& _manager;
    OrderedMap<std::string, Ref<IActionService>> _services;
};

} // namespace velmora
