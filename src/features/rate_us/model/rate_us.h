#pragma once

#include "base/expectant.h"
#include "base/json.h"
#include "base/signal.h"
#include "game/core/core_manager.h"
#include "game/data/reward.h"

#include <cstdint>

namespace velmora {

class KeyValueStore;
class RPCCommandBase;

/// What the rate-us feature knows: the server's cooldown, the short postponements left, and the flow.
class RateUsModel : public Object {
public:
    static constexpr const char* RATE_US_SO_DATE_CHAIN_IN_PROGRESS_KEY = "lastPushNotificationDialogDate";

    /// Asks the view to open the window chain, with the start window's text.
    Signal<const std::string&> signal_start_rateus_chain;
    Signal<const RewardData&> signal_new_reward;
    /// A cooldown arrived; `shortAttemptsLeft` is still the old one.
    Signal<> signal_cooldown_updated;
    /// `showRateUsIcon` was set, or replaced by an unset one.
    Signal<> signal_icon_updated;

    RateUsModel();

    /// Server time in whole seconds until which no prompt may start.
    uint32_t cooldown() const { return _cooldown; }
    uint32_t shortAttemptsLeft() const { return _shortAttemptsLeft; }
    /// Empty while no flow runs.
    const std::string& type() const { return _type; }
    /// Set while the side bar's entry is to be shown.
    IExpectant showRateUsIcon() const { return _showRateUsIcon; }
    /// The first cooldown has arrived.
    IExpectant ready() const { return _ready; }

    /// Whether a window chain was left open. Each change is flushed at once.
    bool chainInProgress() const;
    void setChainInProgress(bool value);

    void startChain();
    void newReward(const RewardData& reward) { signal_new_reward.dispatch(reward); }
    void showIcon();
    void hideIcon();
    void setCooldown(uint32_t value);
    void setShortAttemptsLeft(uint32_t value) { _shortAttemptsLeft = value; }
    void setType(std::string value) { _type = std::move(value); }

private:
    uint32_t _cooldown = 0;
    uint32_t _shortAttemptsLeft = 0;
    std::string _type;
    KeyValueStore& _so;
    Expectant _showRateUsIcon;
    Expectant _ready;
};

/// The rate-us requests to the server.
class RateUsService : public Object {
public:
    explicit RateUsService(RateUsModel& model) : _model(model) {}

    /// Completes the rate-us. With `showOnInvoke` its reward waits until the player is back in the game too.
    void successComplete(bool showOnInvoke = false);
    /// Postpones the prompt by a short cooldown.
    void rateUsUpdateCooldown();
    /// Sends an opinion longer than 5 characters, with its rating.
    void sendMessage(const std::string& message = {}, int value = 0);

    /// A trigger of this name asks for the prompt, which starts if the cooldown has passed. While the
    /// cooldown is being asked for, at a login or a reload, it is not known, and nothing starts.
    void startChain(const std::string& type);
    /// Opens the window chain for the side bar's entry, which shows only when the flow allows it.
    void openChain(const std::string& type);
    void getCooldown();
    void iconMustBeShown() { _model.showIcon(); }

private:
    void receiveCooldown(const Json& body);
    void onComplete(RPCCommandBase& command);
    void onReturn();
    void takeReward(const Json& body);

    RateUsModel& _model;
    bool _showOnInvoke = false;
    bool _askingCooldown = false;
    /// The answer that waits for the player's return.
    Ref<RPCCommandBase> _held;
};

/// `rateUs` of the core: asks pleased players to rate the game, at moments that the rule "rateUs" picks.
class RateUsManager : public CoreManager {
public:
    static constexpr const char* TYPE_STARS = "stars";
    static constexpr const char* TYPE_SIDE_BAR = "sidebar";
    static constexpr const char* TYPE_SIDE_BAR_ANDROID = "sidebarAndroid";

    const Ref<RateUsModel> model;
    const Ref<RateUsService> service;

    RateUsManager();

protected:
    void init(const Json& libData) override;

private:
    void onLogin();
    void startTriggers(const Json& clientData);
    void countOpenChain();

    std::vector<Ref<Object>> _controllers;
};

} // namespace velmora
