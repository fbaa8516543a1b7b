#pragma once

#include "base/property.h"
#include "game/data/resource_list.h"
#include "game/server/command.h"
#include "game/server/command_requirement.h"

#include <functional>
#include <map>

namespace velmora {

class InventoryCommandList;
class PlatformCommand;
class PlayerCommandList;
class RpcClient;
class StashEventAggregator;
class WSSClient;
struct RPCClientInitializerParams;
struct StashEventDescription;

/// The one road to the server: checks a command, sends it, and routes its answer to the model and the
/// executors.
class CommandManager : public Object {
public:
    /// Gets the command, and the response or extra result that it was registered for.
    using Executor = Delegate<AnyCommand, const Json&>;

    // The features' command lists, null until `init`. A new one adds a line here and one in
    // app/core_wiring.cpp.
    Ref<class HeroCommandList> hero;
    Ref<InventoryCommandList> inventory;
    Ref<class MissionCommandList> mission;
    Ref<PlayerCommandList> playerCommands;
    Ref<class QuestCommandList> quest;
    Ref<class TitanCommandList> titan;
    Ref<class TowerCommandList> tower;
    Ref<class TrialCommandList> trial;
    Ref<class ClanCommandList> clan;
    Ref<class ShopCommandList> shop;
    Ref<class BossCommandList> boss;
    Ref<class MailCommandList> mail;
    Ref<class ExpeditionCommandList> expedition;
    Ref<class DebugCommandList> debug;
    Ref<class ClanWarCommandList> clanWar;
    Ref<class ChatCommandList> chat;
    Ref<class DungeonCommandList> dungeon;

    // What the view shows on the manager's behalf.

    /// Whether a request is pending that locks the screen.
    Signal<bool> signal_screenLock;
    /// A command was not sent because the player cannot pay this cost.
    Signal<const ResourceListData&> signal_shortage;
    /// Why else a command was not sent, for an error window.
    Signal<const std::string&> signal_refusal;
    /// The text and the title of a message window; an empty title is the window's own.
    Signal<const std::string&, const std::string&> signal_softError;

    CommandManager();

    void init();
    /// From now on commands are applied to this player, and checked once the player has an id.
    void setPlayer(Player& player);
    /// Connects the push client, which asks for credentials of its own.
    void initMessageClient(const Player& player);
    /// Before a login: a new session, and no room held for costs that the login's model has spent.
    void clearSession();

    /// False when the prerequisites fail: the player is told, and nothing is sent.
    bool executeRPCCommand(Ref<RPCCommandBase> command);
    /// Sends a command without prerequisites or effect.
    Ref<RPCCommandBase> request(std::string name, Json params = {});
    void executeSocialCommand(PlatformCommand& command);

    /// Runs after every successful command with this request name, further call or extra result.
    void registerExecutor(const std::string& key, const Executor& executor);
    /// How many executors run for this key, those of owners that have gone included.
    size_t executorCount(const std::string& key) const;
    /// Takes the server errors of this name, which would otherwise be critical.
    void registerErrorExecutor(const std::string& errorCode, const RPCCommandBase::Listener& executor);
    /// Runs `code`, and hands every command that it sends a taker of its refusals (`takeRefusalsWith`): the
    /// debug console runs the lines typed into it so.
    void sendByHand(const RPCCommandBase::Listener& taker, const std::function<void()>& code);
    /// Calls of this name never lock the screen.
    void addNonBlockingRequest(std::string name);

    void stashEvent(StashEventDescription event);
    void stashEvent_flush();

    WSSClient& messageClient() const { return *_messageClient; }
    RpcClient& rpcClient() const { return *_rpcClient; }
    RPCClientInitializerParams& initializer() const;
    const BooleanProperty& networkEnabled() const;

private:
    void createCommandLists();
    void send(RPCCommandBase& command);
    void refuse(RPCCommandBase& command, const CommandRequirementCheckResult& check);
    void clientExecuteCommand(RPCCommandBase& command);
    /// The cost of a command and of those sent before it whose answers have not yet spent their own.
    CommandRequirement withUnpaidCosts(CommandRequirement requirement);
    void applyUpdates(RPCCommandBase& command);
    void execute(RPCCommandBase& command);
    void runExecutors(const std::string& key, RPCCommandBase& command, const Json& data);
    void displayError(RPCCommandBase& command);
    void displaySoftError(RPCCommandBase& command);
    /// A notice in place of the error screen, and what the feature shows asked for again; or, for a command
    /// whose effect went ahead of its answer, a fresh login first.
    void tellDeadlinePassed(RPCCommandBase& command);
    /// A locale key and its arguments.
    struct Notice {
        std::string key;
        std::vector<std::string> arguments = {};
    };
    /// The command's notice for a refusal past the largest amount, naming what is full where it can.
    static Notice overfillNotice(const RPCCommandBase& command, const CommandResultError& error);
    /// Tells the player the notice of a command of which the server applied nothing, after a fresh login for
    /// the reason given where its effect went ahead or `afresh` asks for one; answers whether it logs in
    /// afresh.
    bool tellNothingApplied(RPCCommandBase& command, const Notice& notice, const std::string& reason,
                            bool afresh = false);
    /// Ends a command that is not sent because its deadline has passed.
    void endPastDeadline(RPCCommandBase& command);

    Ref<WSSClient> _messageClient;
    Ref<RpcClient> _rpcClient;
    Ref<StashEventAggregator> _stashEventAggregator;
    WeakRef<Player> _player;
    /// The commands sent whose cost the model spends only at their answers, with that cost as it was checked.
    std::vector<std::pair<Ref<RPCCommandBase>, ResourceListData>> _unpaid;
    std::map<std::string, std::vector<Executor>> _executors;
    std::map<std::string, RPCCommandBase::Listener> _errorExecutors;
    /// The taker of the refusals of what `sendByHand` sends; none otherwise.
    RPCCommandBase::Listener _byHand;
};

} // namespace velmora
