/*
 * Turns the server's answer to a command into its result, its effect on the player model and calls
 * to its listeners. A success goes through `onRpc_infoHandler`, which stores the result, lets
 * `successHandler` dispatch the signals and then sets the completion latch. Errors are stored
 * first, then dispatched, and then set a latch of their own. `CostCommand` adds a price and a
 * reward, declared as a requirement before sending and applied in `clientExecute`.
 */
#include "game/server/command.h"

#include "base/collections.h"
#include "base/formatters.h"
#include "base/game_timer.h"
#include "base/logger.h"
#include "base/translate.h"
#include "display/stage.h"
#include "game/core/game_core.h"
#include "game/data/inventory.h"
#include "game/player/player.h"
#include "game/server/command_manager.h"
#include "game/server/cost_command.h"
#include "game/server/server_clock.h"

namespace velmora {

namespace {

constexpr Logger logger("game.server::RPCCommandBase");

void append(std::vector<Json>& list, const Json& elements) {
    for (const Json& element : elements.items())
        list.push_back(element);
}

/// "1 800 Gems", each item of the price so.
std::string priceText(const ResourceListData& price) {
    return join(mapped(price.outputDisplay(),
                       [](const Ref<InventoryItem>& item) {
                           return concat(NumberUtils::numberToString(item->amount()), " ", item->name());
                       }),
                ", ");
}

// The optional stays empty until some result brings such data, so a reader can tell "nothing came"
// from an empty list.
template <class T>
T& madeOnDemand(std::optional<T>& value) {
    return value ? *value : value.emplace();
}

} // namespace

void CommandResultQuestUpdateData::addNewQuests(const Json& list) {
    append(newQuests, list);
}

void CommandResultQuestUpdateData::addQuestUpdate(const Json& list) {
    append(updates, list);
}

void CommandResultSpecialOfferUpdateData::addUpdateSpecialOffers(const Json& list) {
    append(updated, list);
}

// Ids are only appended, so one that two calls of the command report stands here twice.
void CommandResultSpecialOfferUpdateData::addEndSpecialOffers(const Json& ids) {
    for (int id : ids.asInts())
        ended.push_back(id);
}

CommandResult::CommandResult(const Json& resultsByIdent) : data(Json::object()) {
    for (const auto& [ident, result] : resultsByIdent.members()) {
        if (result["quests"].hasValue() || result["newQuests"].hasValue()) {
            auto& quests = madeOnDemand(questUpdateData);
            quests.addNewQuests(result["newQuests"]);
            quests.addQuestUpdate(result["quests"]);
        }
        if (result["specialOffers"].hasValue() || result["endSpecialOffers"].hasValue()) {
            auto& offers = madeOnDemand(specialOfferUpdates);
            offers.addUpdateSpecialOffers(result["specialOffers"]);
            offers.addEndSpecialOffers(result["endSpecialOffers"]);
        }
        if (result["personalMerchant"].hasValue())
            personalMerchant = result["personalMerchant"];
        // An identifier "a" with {"response": R, "quests": Q} gives data {"a": R, "quests": Q}.
        // The quest and offer keys stay in `data` too, so executors registered under those names
        // also run.
        for (const auto& [key, value] : result.members())
            data.set(key == "response" ? ident : key, value);
    }
    body = data[RpcRequest::BODY];
}

std::string CommandRequirementCheckResult::debugMessage() const {
    if (requirement.invalid)
        return "requirement is not possible";
    // Only the first failure is named, with the cost ahead of the VIP level.
    if (insufficientCost)
        return concat("insufficient funds ", *insufficientCost);
    if (insufficientVipLevel != 0)
        return concat("need vip lvl ", insufficientVipLevel);
    return "ok";
}

RPCCommandBase::RPCCommandBase(std::string name, Json args) : rpcRequest(std::move(name), std::move(args)) {}

// Once the effect has been dispatched the signal is empty: a new listener is called at once, and
// unsubscribing does nothing.
RPCCommandBase* RPCCommandBase::onClientExecute(const Listener& listener, bool subscribe) {
    if (!_clientExecuted)
        _clientExecute.sign(subscribe, listener);
    else if (subscribe)
        listener({*this});
    return this;
}

RPCCommandBase* RPCCommandBase::listen(const Expectant& latch, const Listener& listener) {
    // The listener is captured by copy, since the latch may call it long after the caller's
    // reference has gone.
    latch.isReady(this, [this, listener] { listener({*this}); });
    return this;
}

// An end of 0 is none, as the models write an end that the server has not named.
bool RPCCommandBase::isPastDeadline(int64_t leewaySeconds) const {
    // The end second itself counts as past: with an end of 1000 and a leeway of 5, this is true
    // from 995 on.
    return _deadline && _deadline->endTime > 0 && serverNow() + leewaySeconds >= _deadline->endTime;
}

// The servers say "NotFound" of an offer or a quest that has gone with its end, and "NotAvailable" of one
// that they still know.
bool RPCCommandBase::missedDeadline(const CommandResultError& error) const {
    const bool ended = error.name == "NotAvailable" || error.name == "NotFound" ||
                       (_deadline && !_deadline->refusal.empty() && error.name == _deadline->refusal);
    // The leeway covers a server clock ahead of the client's. A true answer also implies that a
    // deadline is set, which the command manager relies on when it reads the notice from it.
    return refusedOwnCall(error) && ended && isPastDeadline(SERVER_CLOCK_LEEWAY);
}

bool RPCCommandBase::overfills(const CommandResultError& error) const {
    return refusedOwnCall(error) && error.name == "TooMuch";
}

bool RPCCommandBase::refusedOwnCall(const CommandResultError& error) const {
    // An error that names no call counts as this command's own, unless it is marked as another's.
    return !error.ofAnother && (error.call.empty() || error.call == type());
}

CommandRequirement RPCCommandBase::prerequisiteCheck(Player&) {
    return {};
}

void RPCCommandBase::clientExecute(Player&) {
    logger.debug("clientExecute", type());
}

void RPCCommandBase::dispatchClientExecute() {
    // The flag is set before the dispatch, so the effect is applied at most once, and a listener
    // added during the dispatch is called directly instead of being lost in the clear below.
    if (std::exchange(_clientExecuted, true))
        return;
    _clientExecute.dispatch({*this});
    _clientExecute.clear();
}

void RPCCommandBase::dispose() {
    for (auto* signal :
         {&signal_complete, &signal_error, &signal_soft_error, &_clientExecute, &_postComplete})
        signal->clear();
    // The command manager takes a destroyed error latch as a sign to stop holding room for this
    // command's cost.
    for (Expectant* latch : {&_complete, &_failed, &_softFailed})
        latch->destroy();
}

void RPCCommandBase::onRpc_infoHandler(const Json& results) {
    logger.debug("success", type());
    // Stored before the handlers run, because they and the executors read it through `body()` and
    // `result()`.
    _result = CommandResult(results);
    successHandler();
    _complete.setReady();
}

// The updates that come after a command wait while the screen has lost its context, since they may show
// windows.
void RPCCommandBase::successHandler() {
    signal_complete.dispatch({*this});
    // A command that is not immediate had its effect dispatched when it was queued.
    if (_isImmediate)
        dispatchClientExecute();
    Stage* stage = Stage::current();
    if (stage && stage->contextLost())
        stage->signal_contextCreated.addOnce(this, [this] { _postComplete.dispatch({*this}); });
    else
        _postComplete.dispatch({*this});
}

std::string RPCCommandBase::errorTitle() const {
    // Needs a stored server error; gives, for instance, "missionStart : NotFound".
    return concat(_error->call.empty() ? type() : _error->call, " : ", _error->name);
}

void RPCCommandBase::onRpc_errorHandler(const CommandResultError& error) {
    // Set before the dispatch: the manager's listener takes a command without an error as one that
    // ended unsent.
    _error = error;
    completeWithError();
    logger.error(errorTitle(), error.message);
}

void RPCCommandBase::onRpc_softErrorHandler(const Json& softError) {
    _softError = {softError["name"].asString(), softError["message"].asString()};
    _softErrorBody = softError;
    signal_soft_error.dispatch({*this});
    _softFailed.setReady();
}

// A listener may raise the error (the manager's does, for the error screen): the command has failed all the
// same, and whatever waits on its end must not wait for good.
void RPCCommandBase::completeWithError() {
    try {
        signal_error.dispatch({*this});
    } catch (...) {
        _failed.setReady();
        throw;
    }
    _failed.setReady();
}

CommandRequirement CostCommand::prerequisiteCheck(Player& player) {
    // An empty `_cost` leaves the requirement without a cost, and the manager then holds no room
    // for it.
    CommandRequirement requirement = RPCCommandBase::prerequisiteCheck(player);
    requirement.cost = _cost;
    return requirement;
}

// Must run before `clientExecute`, which spends whatever `_cost` holds by then.
void CostCommand::takeCharged(const Json& charged) {
    if (!charged.hasValue())
        return;
    ResourceListData price(charged);
    const ResourceListData fixed = _cost.value_or(ResourceListData());
    // The prices are compared in serialized form, and a command without a fixed price counts as
    // having an empty one.
    if (price.serialize() == fixed.serialize())
        return;
    logger.warn("charged another price", type(), charged.dump());
    // Built before `price` is moved from below.
    const std::string notice =
        Translate::translateArgs("UI_SPECIALOFFER_PRICE_CHANGED", priceText(price), priceText(fixed));
    _cost = std::move(price);
    // Told once the purchase's own windows are up.
    onComplete(this, [notice] { core().commandManager->signal_softError.dispatch(notice, {}); });
}

void CostCommand::clientExecute(Player& player) {
    RPCCommandBase::clientExecute(player);
    // The cost is the one charged, if `takeCharged` has replaced it, and it is spent before the
    // reward is added.
    if (_cost)
        player.spendCost(*_cost);
    if (_reward)
        player.takeReward(*_reward);
}

} // namespace velmora
