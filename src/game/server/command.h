#pragma once

#include "base/expectant.h"
#include "base/signal.h"
#include "game/server/rpc/rpc_request.h"

#include <optional>

namespace velmora {

class Player;
class RPCCommandBase;
struct CommandRequirement;

/// What the calls of one command did to the quests, over all their results. A missing list adds nothing.
struct CommandResultQuestUpdateData {
    std::vector<Json> newQuests;
    std::vector<Json> updates;

    void addNewQuests(const Json& list);
    void addQuestUpdate(const Json& list);
};

/// The offers that the calls of one command started, changed or ended.
struct CommandResultSpecialOfferUpdateData {
    std::vector<Json> updated;
    std::vector<int> ended;

    void addUpdateSpecialOffers(const Json& list);
    void addEndSpecialOffers(const Json& ids);
};

/// What a command receives when its calls succeed.
struct CommandResult {
    CommandResult() = default;
    explicit CommandResult(const Json& resultsByIdent);

    /// The response of the command's own call.
    Json body;
    /// Each call's response under its identifier, and beside them whatever else came with the results.
    Json data;
    std::optional<CommandResultQuestUpdateData> questUpdateData;
    std::optional<CommandResultSpecialOfferUpdateData> specialOfferUpdates;
    Json personalMerchant;
};

/// When what a command acts on ends, such as a merchant's visit or an event, and what the player is told
/// when the command comes too late for it.
struct CommandDeadline {
    /// An end time long gone, for a command on what has already ended: it is told so unsent.
    static constexpr int64_t LONG_PAST = 1;

    /// Server time in seconds.
    int64_t endTime = 0;
    /// The locale key of the notice.
    std::string notice;
    /// Asks again for what the feature shows; may be empty.
    Delegate<> refresh = {};
    /// The server's own name for its refusal of what has ended, where it has one beside "NotAvailable" and
    /// "NotFound" (the expeditions' "NoSubscription"); may be empty.
    std::string refusal = {};
};

/// A command as its listeners get it. A handler takes it as the class it expects, as in
/// `void onEvolved(CommandHeroEvolve&)`, or as `RPCCommandBase&`, or takes nothing.
struct AnyCommand {
    RPCCommandBase& command;

    template <class T>
        requires std::is_base_of_v<RPCCommandBase, T>
    operator T&() const {
        return dynamic_cast<T&>(command);
    }
};

/// One exchange with the server: its request, its outcome and its effect on the player model.
///
/// After a successful answer come `successHandler`, `signal_complete`, `clientExecute` and the listeners of
/// `onClientExecute`, the quest updates, the executors, and last the listeners of `onComplete`. While the
/// screen has lost its context, the quest updates wait for the new one and come last.
class RPCCommandBase : public Object {
public:
    using Listener = Delegate<AnyCommand>;

    Signal<AnyCommand> signal_complete;
    /// A server error, or a rejection by the prerequisite check, which leaves `error` empty.
    Signal<AnyCommand> signal_error;
    Signal<AnyCommand> signal_soft_error;

    RpcRequest rpcRequest;

    explicit RPCCommandBase(std::string name, Json args = {});

    /// The request's name.
    const std::string& type() const { return rpcRequest.name(); }
    bool isImmediate() const { return _isImmediate; }

    /// Empty until a successful answer.
    const CommandResult& result() const { return _result; }
    const Json& body() const { return _result.body; }
    const std::optional<CommandResultError>& error() const { return _error; }
    /// The server error as reported: the refused call, or this command's own, and the error's name.
    std::string errorTitle() const;
    const std::optional<CommandResultError>& softError() const { return _softError; }
    /// The soft error as the server sent it, with whatever it adds to its name and message; null without one.
    const Json& softErrorBody() const { return _softErrorBody; }

    IExpectant completeExpectant() const { return _complete; }
    IExpectant errorExpectant() const { return _failed; }
    IExpectant softErrorExpectant() const { return _softFailed; }
    IExpectant executeStarted() const { return _started; }
    /// It has had its answer, a success or an error of either kind.
    bool isAnswered() const { return _complete.isReady() || _failed.isReady() || _softFailed.isReady(); }

    // Unlike the signals, these call back at once when the moment has passed. They chain.

    /// The player model has the command's effect.
    RPCCommandBase* onClientExecute(const Listener& listener, bool subscribe = true);
    RPCCommandBase* onComplete(const Listener& listener) { return listen(_complete, listener); }
    RPCCommandBase* onError(const Listener& listener) { return listen(_failed, listener); }

    template <class Owner, class F>
        requires(!std::is_same_v<F, bool>)
    RPCCommandBase* onClientExecute(const Owner& owner, F handler, bool subscribe = true) {
        return onClientExecute(Listener(owner, std::move(handler)), subscribe);
    }
    template <class Owner, class F>
    RPCCommandBase* onComplete(const Owner& owner, F handler) {
        return onComplete(Listener(owner, std::move(handler)));
    }
    template <class Owner, class F>
    RPCCommandBase* onError(const Owner& owner, F handler) {
        return onError(Listener(owner, std::move(handler)));
    }
    /// An error of either kind: one that leads to the error screen, or one that the player is told of. It
    /// comes after the error's own handling, as `onError` does; the signals, listened to before the command
    /// is sent, come before it.
    RPCCommandBase* onRefused(const Listener& listener) {
        listen(_failed, listener);
        return listen(_softFailed, listener);
    }
    template <class Owner, class F>
    RPCCommandBase* onRefused(const Owner& owner, F handler) {
        return onRefused(Listener(owner, std::move(handler)));
    }

    /// A command sent before its deadline may reach the server after it, as a retry does once the phone has
    /// slept, and be refused. The server has applied nothing, so the player is told plainly that it has
    /// ended, in place of the error screen.
    void setDeadline(CommandDeadline deadline) { _deadline = std::move(deadline); }
    const std::optional<CommandDeadline>& deadline() const { return _deadline; }
    /// By the client's clock, with the server's allowed to run `leewaySeconds` ahead.
    bool isPastDeadline(int64_t leewaySeconds = 0) const;
    /// Whether the server refused this command's own call in this way because it came after the deadline. An
    /// override may take another refusal as one of what has ended; the rest of its batch then goes again.
    virtual bool missedDeadline(const CommandResultError& error) const;
    /// Whether the server refused this command's own call because what it gives would take one of the
    /// player's amounts past the largest that a counter holds. It has applied nothing, so the player is told
    /// so plainly, and the rest of its batch goes again.
    bool overfills(const CommandResultError& error) const;
    /// The locale key of what the player is then told. The key with "_OF" after it names what is full in its
    /// first argument, and is told when the client knows the name.
    virtual std::string overfillNotice() const { return TOO_MUCH_NOTICE; }
    static constexpr const char* TOO_MUCH_NOTICE = "UI_POPUP_TOO_MUCH";
    /// Whether the refused call was this command's own.
    bool refusedOwnCall(const CommandResultError& error) const;

    /// A command that a developer sent by hand, from the console: a server refusal that no error executor
    /// takes goes to `taker`, and the game goes on, where a refusal of the game's own stops it.
    void takeRefusalsWith(Listener taker) { _refusalTaker = std::move(taker); }
    const Listener& refusalTaker() const { return _refusalTaker; }

    /// What the player must have for the command to be sent.
    virtual CommandRequirement prerequisiteCheck(Player& player);
    /// The command's effect on the player model.
    virtual void clientExecute(Player& player);
    void dispatchClientExecute();

    /// Drops every listener, the command manager's included: a command in flight then has no effect.
    void dispose() override;

protected:
    /// An override reads `body()` and then calls the base.
    virtual void successHandler();
    /// An override may take some errors itself; the base leads to an error executor or a critical error.
    virtual void onRpc_errorHandler(const CommandResultError& error);
    /// The exchange has ended, in whatever way; the outcome, if there is one, follows.
    virtual void onRpc_responseHandler() {}

    /// Completes the command as a success with these results by call; an error handler may turn an error
    /// into one.
    void onRpc_infoHandler(const Json& results);

    /// False applies the effect as soon as the command is queued, ahead of the answer.
    bool _isImmediate = true;

private:
    friend class CommandManager;
    friend class RpcClient;

    RPCCommandBase* listen(const Expectant& latch, const Listener& listener);
    void onRpc_softErrorHandler(const Json& softError);
    void completeWithError();

    CommandResult _result;
    std::optional<CommandDeadline> _deadline;
    Listener _refusalTaker;
    std::optional<CommandResultError> _error;
    std::optional<CommandResultError> _softError;
    Json _softErrorBody;
    Signal<AnyCommand> _clientExecute;
    Signal<AnyCommand> _postComplete;
    bool _clientExecuted = false;
    Expectant _complete;
    Expectant _failed;
    Expectant _softFailed;
    Expectant _started;
};

/// Hands a command to the command manager. False when its prerequisites fail.
bool executeRPCCommand(Ref<RPCCommandBase> command);

/// Makes a command and executes it: `sendCommand<CommandHeroEvolve>(hero)->onClientExecute(this, ...)`.
template <class T = RPCCommandBase, class... Args>
Ref<T> sendCommand(Args&&... args) {
    Ref<T> command = make<T>(static_cast<Args&&>(args)...);
    executeRPCCommand(command);
    return command;
}

} // namespace velmora
