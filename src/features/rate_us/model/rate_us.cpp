/*
 * Decides when the player may be asked to rate the game, and carries the prompt's outcome to the
 * server and back. At login the manager has the service ask for the cooldown; the answer goes into
 * the model, whose signals tell listeners about it. A trigger then calls `startChain` on the
 * service, which drops the request, raises the side bar's icon or opens the window chain,
 * depending on the cooldown and the flow. Postponing and completing both end in a new cooldown
 * from the server. Model and service are shared by the controllers that the manager keeps in
 * `_controllers`.
 */
#include "features/rate_us/model/rate_us.h"

#include "base/game_timer.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "base/translate.h"
#include "features/rate_us/model/rate_us_requirements.h"
#include "features/rate_us/model/rate_us_triggers.h"
#include "game/config/game_context.h"
#include "game/core/game_core.h"
#include "game/device/device_data.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/refillables.h"
#include "game/server/account/account_manager.h"
#include "game/server/account/accounts_model.h"
#include "game/server/command_manager.h"
#include "game/server/stash.h"
#include "platform/application.h"
#include "platform/platform.h"

#include <cmath>

namespace velmora {

namespace {

constexpr size_t MIN_FEEDBACK_LENGTH = 5;

/// A missing value, or one that is not a whole number of 32 bits, reads as 0.
uint32_t readUnsigned(const Json& value) {
    // The range is tested before the conversion, so 4294967295 is kept while -1, 12.5 and
    // 4294967296 all become 0. NaN fails the first comparison and becomes 0 as well.
    const double number = value.asNumber();
    const bool whole = number >= 0 && number <= UINT32_MAX && std::floor(number) == number;
    return whole ? toUint32(number) : 0;
}

} // namespace

RateUsModel::RateUsModel() : _so(Platform::instance().stores.open("RateUs")) {}

// The stored value is a boolean, although the key's text speaks of a date. Changing that text
// would lose the marks already stored on players' devices.
bool RateUsModel::chainInProgress() const {
    return _so.get(RATE_US_SO_DATE_CHAIN_IN_PROGRESS_KEY).asBool();
}

void RateUsModel::setChainInProgress(bool value) {
    _so.set(RATE_US_SO_DATE_CHAIN_IN_PROGRESS_KEY, value);
    _so.flush();
}

void RateUsModel::startChain() {
    signal_start_rateus_chain.dispatch(Translate::translate("UI_RATE_US_WINDOW_1_HEADER_1"));
}

void RateUsModel::showIcon() {
    _showRateUsIcon.setReady();
    signal_icon_updated.dispatch();
}

// The used Expectant cannot serve for the next showing, so a new unset one takes its place before
// the signal goes out. Listeners that call `showRateUsIcon()` on the signal thus get the new one.
void RateUsModel::hideIcon() {
    _showRateUsIcon.destroy();
    _showRateUsIcon = Expectant();
    signal_icon_updated.dispatch();
}

void RateUsModel::setCooldown(uint32_t value) {
    // Stored before the dispatch, because listeners such as the cooldown requirement read
    // `cooldown()` while the signal runs.
    _cooldown = value;
    signal_cooldown_updated.dispatch();
    _ready.setReady();
}

void RateUsService::startChain(const std::string& type) {
    // The cooldown's last second still blocks: with a cooldown of 1000 nothing starts at server
    // time 1000, and 1001 is the first that passes. The flag is needed because the initial
    // cooldown of 0 would pass this test too.
    if (_askingCooldown || _model.cooldown() >= serverNow())
        return;
    // In this flow a trigger only brings up the icon; the chain itself opens through `openChain`,
    // which checks no cooldown.
    if (_model.type() == RateUsManager::TYPE_SIDE_BAR_ANDROID)
        return iconMustBeShown();
    openChain(type);
}

void RateUsService::openChain(const std::string& type) {
    _model.startChain();
    Stash::sendClientStat("rateUs", Json::object({{"type", type}}), true);
}

void RateUsService::getCooldown() {
    // Blocks `startChain` until `receiveCooldown` clears it, which the answer to a postponement or
    // a completion does as well.
    _askingCooldown = true;
    core().commandManager->request("rateUsGetCooldown")->onComplete(this, [this](RPCCommandBase& command) {
        receiveCooldown(command.body());
    });
}

void RateUsService::receiveCooldown(const Json& body) {
    _askingCooldown = false;
    _model.setCooldown(readUnsigned(body["cooldown"]));
    _model.setShortAttemptsLeft(readUnsigned(body["shortAttemptsLeft"]));
}

void RateUsService::rateUsUpdateCooldown() {
    // Unsigned: from 0 it wraps, until the answer puts the server's count in its place.
    _model.setShortAttemptsLeft(_model.shortAttemptsLeft() - 1);
    core()
        .commandManager->request("rateUsUpdateCooldown", Json::object({{"action", "short"}}))
        ->onComplete(this, [this](RPCCommandBase& command) { receiveCooldown(command.body()); });
    // Hidden at once, without waiting for the answer.
    _model.hideIcon();
}

void RateUsService::successComplete(bool showOnInvoke) {
    // Set before the request, since `onComplete` reads it to choose between holding the answer and
    // paying out.
    _showOnInvoke = showOnInvoke;
    core().commandManager->request("rateUsComplete")->onComplete(this, &RateUsService::onComplete);
    if (showOnInvoke) {
        // A desktop stays active while the browser shows the page, so the window's focus is the return.
        Application::instance().signal_activate.add(this, &RateUsService::onReturn);
        Application::instance().signal_focusGained.add(this, &RateUsService::onReturn);
    }
    _model.hideIcon();
}

void RateUsService::onComplete(RPCCommandBase& command) {
    // The prompt rests from the answer on, even while the gift waits for the player's return, which a
    // desktop without a browser never brings.
    if (command.body().hasValue())
        receiveCooldown(command.body());
    // Still true only if the player has not come back yet. When the return comes before the
    // answer, `onReturn` has cleared the flag and the reward is given here at once.
    if (_showOnInvoke)
        _held = &command;
    else
        takeReward(command.body());
}

void RateUsService::onReturn() {
    // The held answer is taken out before it is used, so if activation and focus both fire for one
    // return, the reward is given once.
    if (const Ref<RPCCommandBase> held = std::exchange(_held, nullptr))
        takeReward(held->body());
    _showOnInvoke = false;
    Application::instance().signal_activate.removeAll(this);
    Application::instance().signal_focusGained.removeAll(this);
}

void RateUsService::takeReward(const Json& body) {
    if (!body.hasValue())
        return;
    const RewardData reward(body["reward"]);
    // Listeners get the reward before the stamina below is added. Stamina is the only part of it
    // credited here.
    _model.newReward(reward);
    PlayerRefillableData& refillables = *GameModel::player().refillable;
    refillables.add(refillables.stamina(), reward.stamina);
}

void RateUsService::sendMessage(const std::string& message, int value) {
    // Counts characters, not bytes, and the limit itself is too short: 5 characters are dropped
    // without a request, 6 are sent.
    if (utf8Length(message) <= MIN_FEEDBACK_LENGTH)
        return;
    const DeviceData& device = core().context->deviceData();
    core().commandManager->request(
        "rateUsFeedback",
        Json::object({{"ram", device.ramTotal()},
                      {"resolution", concat(device.screenWidth(), "x", device.screenHeight())},
                      {"text", message},
                      {"rating", value}}));
}

// `model` is declared before `service` in the class, so it exists when the service takes its
// reference to it.
RateUsManager::RateUsManager() : model(make<RateUsModel>()), service(make<RateUsService>(*model)) {
    registerRateUsRequirements(*core().requirements, *model);
}

void RateUsManager::init(const Json& libData) {
    core().account->model().loginComplete().isReady(this, &RateUsManager::onLogin);
    const Json rule = libData["rule"]["rateUs"];
    const Json type = rule["type"];
    // A rule without a type falls back by platform. A type that matches none of the known flows
    // starts no controllers and leaves the model's type empty, though the cooldown is still asked
    // for at login.
    const std::string flow = type.hasValue()       ? type.asString()
                             : Platform::isAndroid ? TYPE_STARS
                                                   : TYPE_SIDE_BAR;
    const Json& clientData = rule["clientData"];
    if (flow == TYPE_SIDE_BAR) {
        model->setType(flow);
        _controllers.push_back(makeRateUsController(*service, *model, clientData));
    } else if (flow == TYPE_STARS || flow == TYPE_SIDE_BAR_ANDROID) {
        model->setType(flow);
        startTriggers(clientData);
    }
}

// A reload logs in again in the same client, and the answer that it lost may have set the cooldown: it is
// asked at every login.
void RateUsManager::onLogin() {
    core().account->model().userChangeComplete.add(service, &RateUsService::getCooldown);
    service->getCooldown();
}

void RateUsManager::startTriggers(const Json& clientData) {
    // The mark is read before the triggers are made, so it tells of a chain left open earlier and
    // not of one that they start.
    if (model->chainInProgress())
        model->signal_cooldown_updated.add(this, &RateUsManager::countOpenChain);
    for (Ref<Object>& trigger : makeRateUsTriggers(*service, clientData))
        _controllers.push_back(std::move(trigger));
}

/// A chain that was left open counts as a postponement, once the first cooldown is in.
void RateUsManager::countOpenChain() {
    // Unsubscribed first, because the answer to the postponement below dispatches the same signal
    // and would otherwise count the chain again.
    model->signal_cooldown_updated.removeAll(this);
    service->rateUsUpdateCooldown();
    model->setChainInProgress(false);
}

} // namespace velmora
