/*
 * Turns moments of play into requests for the rate-us prompt. An enabled trigger listens to a
 * signal of the player's data, tests it against the rule's settings and calls startChain() on the
 * service, in some cases only after a wait for the home screen. The settings are read once, at
 * construction. The controller of the flow "sidebar" runs apart from these: it waits in turn for
 * the model, a gate requirement and the first of its events, then asks the service for the icon.
 */
#include "features/rate_us/model/rate_us_triggers.h"

#include "base/collections.h"
#include "base/json.h"
#include "features/billing/model/player_billing_data.h"
#include "features/mail/model/player_mail.h"
#include "features/quests/model/player_quests.h"
#include "features/quests/model/quest_description.h"
#include "features/quests/model/quest_entries.h"
#include "features/rate_us/model/rate_us.h"
#include "features/tower/model/player_tower.h"
#include "game/core/game_core.h"
#include "game/data/resource_list.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/requirements/requirements.h"
#include "game/ui/game.h"
#include "game/ui/game_view.h"
#include "game/ui/screens/screen_manager.h"

#include <algorithm>

namespace velmora {

namespace {

constexpr double SPENT_SHARE = 0.8;

Player& player() {
    return GameModel::player();
}

/// Reads one trigger's object under `events`: where it is absent the defaults hold, where it is present a
/// missing key reads as false or 0.
class TriggerSettings {
public:
    TriggerSettings(const Json& clientData, std::string_view name) : _data(clientData["events"][name]) {}

    bool enabled(bool byDefault) const { return _data.hasValue() ? _data["enable"].asBool() : byDefault; }
    // An object of {"enable": true} under `stamina` gives an energy of 0 here, not the default 20,
    // because the defaults apply only when the whole object is absent.
    int number(std::string_view key, int byDefault) const {
        return _data.hasValue() ? _data[key].asInt() : byDefault;
    }
    const Json& data() const { return _data; }

private:
    Json _data;
};

/// A trigger that asks the service for the prompt under its own name.
class RateUsTrigger : public Object {
public:
    RateUsTrigger(RateUsService& service, std::string name) : _service(service), _name(std::move(name)) {}

protected:
    void ask(const std::string& name) { _service.startChain(name); }
    void ask() { ask(_name); }

    /// Asks once the home screen is current, which is while no window stands over it; `still` is tested
    /// again when it becomes so.
    void askOnHomeScreen(std::function<bool()> still = {}) {
        // A second call replaces the test of a wait still open. When Home is already current, or
        // there is no game to ask about its screen, the prompt is requested at once and the test
        // is not run.
        _still = std::move(still);
        GameScreenManager* screens = Game::current() ? Game::current()->screen.get() : nullptr;
        if (!screens || screens->isCurrent(GameScreenType::Home))
            return ask();
        // Taken off first, so that several calls during one wait leave a single listener and the
        // return to Home asks once.
        screens->screenChangeSignal.remove(this, &RateUsTrigger::onScreenChange);
        screens->screenChangeSignal.add(this, &RateUsTrigger::onScreenChange);
    }

private:
    void onScreenChange(GameScreen* screen) {
        if (!screen || screen->type() != GameScreenType::Home || (_still && !_still()))
            return;
        // A failed test above leaves the listener on for the next change to Home; a passed one
        // ends the wait.
        Game::instance().screen->screenChangeSignal.remove(this, &RateUsTrigger::onScreenChange);
        ask();
    }

    RateUsService& _service;
    std::string _name;
    std::function<bool()> _still;
};

/// A collected tutorial letter, or one that asks for the prompt.
class RateUsMailController : public RateUsTrigger {
public:
    RateUsMailController(RateUsService& service, const Json& clientData) : RateUsTrigger(service, {}) {
        if (TriggerSettings(clientData, "mail").enabled(true))
            player().mail->signal_mailDeleted.add(this, &RateUsMailController::onFarm);
    }

private:
    // The first letter that matches ends the loop, so a batch of letters asks at most once; a
    // letter's type is tested before its `needRateUs`.
    void onFarm(const MailLetters& letters) {
        for (const Ref<PlayerMailEntry>& letter : letters) {
            if (letter->type() == MailType::RATE_US_TUTORIAL)
                return ask("tutorialMail");
            if (letter->params()["needRateUs"].asBool())
                return ask("mailUpdate");
        }
    }
};

/// The daily quests are nearly all done.
class RateUsDailyQuestController : public RateUsTrigger {
public:
    RateUsDailyQuestController(RateUsService& service, const Json& clientData)
        : RateUsTrigger(service, "dailyQuest") {
        const TriggerSettings settings(clientData, "dailyQuest");
        _questNotDone = settings.number("questNotDone", 0);
        // Without a list of its own every daily quest counts.
        _excluded =
            settings.data().hasValue()
                ? settings.data()["questTypeExcluded"].asStrings()
                : std::vector<std::string>{"dayTimeHour", "refillableAlchemyUse", "playerActivityPoints"};
        if (settings.enabled(true))
            player().questData->removed.add(this, &RateUsDailyQuestController::onRemoved);
    }

private:
    // Counts the daily quests still listed. With a limit of 2 and 3 quests left, one of them of an
    // excluded type, 2 count and the prompt is requested; with the default limit of 0, none that
    // counts may be left.
    void onRemoved() {
        const auto list = player().questData->getDailyList();
        const auto counted = std::ranges::count_if(list, [this](const auto& quest) {
            const QuestConditionFunction* function = quest->desc()->farmCondition.stateFunc;
            return !function || !contains(_excluded, function->ident);
        });
        if (counted <= _questNotDone)
            ask();
    }

    int _questNotDone = 0;
    std::vector<std::string> _excluded;
};

/// Most of the gems bought in this run have been spent.
class RateUsStarmoneyController : public RateUsTrigger {
public:
    RateUsStarmoneyController(RateUsService& service, const Json& clientData)
        : RateUsTrigger(service, "starmoneySpent") {
        if (!TriggerSettings(clientData, "starmoney").enabled(true))
            return;
        player().billingData->signal_billingSucsess.add(this, [this](const RewardData& reward) {
            if (reward.starmoney > 0)
                _bought += reward.starmoney;
        });
        player().signal_spendCost.add(this, &RateUsStarmoneyController::onSpent);
    }

private:
    // The spending is summed from the start, also before the first purchase: after 500 spent and
    // 1000 bought, a further cost of 301 makes 801 and passes the 800. Once passed, the condition
    // holds for later costs too, until a new purchase raises the threshold.
    void onSpent(const ResourceListData& cost) {
        _spent += cost.starmoney;
        if (_bought > 0 && _spent > SPENT_SHARE * _bought)
            askOnHomeScreen();
    }

    // A run's sums outgrow what one purchase or cost can hold.
    int64_t _bought = 0;
    int64_t _spent = 0;
};

/// The stamina has fallen below a limit.
class RateUsStaminaController : public RateUsTrigger {
public:
    RateUsStaminaController(RateUsService& service, const Json& clientData)
        : RateUsTrigger(service, "staminaSpent") {
        const TriggerSettings settings(clientData, "stamina");
        _energy = settings.number("energy", 20);
        if (settings.enabled(true))
            player().signal_update.stamina.add(this, &RateUsStaminaController::onStamina);
    }

private:
    // Only a drop counts. With a limit of 20, going from 25 to 18 asks, while going from 18 up to
    // 19 does not. The exchange stores the new value whatever the outcome, so a step is measured
    // from the update before it.
    void onStamina() {
        const int current = player().stamina();
        if (std::exchange(_lastValue, current) - current > 0 && current < _energy)
            askOnHomeScreen([this] { return player().stamina() < _energy; });
    }

    // Starts at 0 so that the first update does not read as a drop and only records the stamina.
    int _lastValue = 0;
    int _energy = 0;
};

/// A tower floor is reached, once a run.
class RateUsTowerController : public RateUsTrigger {
public:
    // Off unless the rule switches it on, unlike the other four. The floor's signal is joined only
    // once the model and the view are ready, so changes of the floor before that do not ask.
    RateUsTowerController(RateUsService& service, const Json& clientData) : RateUsTrigger(service, "tower") {
        const TriggerSettings settings(clientData, "towerFixed");
        _floor = settings.number("floor", 50);
        if (settings.enabled(false))
            GroupExpectant()
                .add(GameModel::instance().ready())
                .add(view().viewReady())
                .build()
                .isReady(this, [this] {
                    player().tower->floor().signal_update.add(this, &RateUsTowerController::onFloor);
                });
    }

private:
    // A rule that switches the trigger on without a floor leaves it at 0, which no floor reaches.
    void onFloor(const int& floor) {
        if (_floor <= 0 || floor < _floor)
            return;
        // Unsubscribing before the request is what makes this once a run; the wait for Home has a
        // listener of its own.
        player().tower->floor().signal_update.removeAll(this);
        askOnHomeScreen();
    }

    int _floor = 0;
};

/// The flow "sidebar": a gate, then the first of several events.
class RateUsController : public Object {
public:
    RateUsController(RateUsService& service, const RateUsModel& model, const Json& clientData)
        : _service(service), _clientData(clientData) {
        model.ready().isReady(this, &RateUsController::awaitGate);
    }

private:
    void awaitGate() {
        RequirementsUtils& requirements = *core().requirements;
        _gate = requirements.parse(_clientData["requirement"]);
        requirements.subscrube(*_gate).isReady(this, &RateUsController::awaitEvents);
    }

    void awaitEvents() {
        RequirementsUtils& requirements = *core().requirements;
        OrGroupExpectant anyEvent;
        // Here `events` is walked as a list of requirements, where TriggerSettings looks it up by
        // name.
        for (const Json& event : _clientData["events"].items()) {
            _events.push_back(requirements.parse(event));
            anyEvent.add(requirements.subscrube(*_events.back()));
        }
        // With no events there is nothing to wait for, and the icon is not requested.
        if (!_events.empty())
            anyEvent.build().isReady(this, [this] { _service.iconMustBeShown(); });
    }

    RateUsService& _service;
    Json _clientData;
    Ref<Requirements> _gate;
    std::vector<Ref<Requirements>> _events;
};

} // namespace

// A trigger that the rule switches off is still made and returned, but subscribes to nothing. All
// five keep a reference to `service`, which must therefore outlive them.
std::vector<Ref<Object>> makeRateUsTriggers(RateUsService& service, const Json& clientData) {
    return {make<RateUsMailController>(service, clientData),
            make<RateUsDailyQuestController>(service, clientData),
            make<RateUsStarmoneyController>(service, clientData),
            make<RateUsStaminaController>(service, clientData),
            make<RateUsTowerController>(service, clientData)};
}

Ref<Object> makeRateUsController(RateUsService& service, const RateUsModel& model, const Json& clientData) {
    return make<RateUsController>(service, model, clientData);
}

} // namespace velmora
