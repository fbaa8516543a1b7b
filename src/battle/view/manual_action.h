#pragma once

#include "battle/core/callback.h"

#include <functional>
#include <string>
#include <vector>

namespace velmora::battle {

class Disabler;
class Hero;
class Team;

/// An ability that a script offers the player to trigger by hand. Presses are recorded as input.
class CustomManualAction {
public:
    static constexpr int PRIORITY_ULT = 0;

    /// Exactly one of `hero` and `team` is the owner.
    CustomManualAction(Hero* hero, Team* team, int actionId, Disabler& condition, std::string fx,
                       int priority, const Callback<>& callback)
        : hero(hero),
          team(team),
          actionId(actionId),
          condition(&condition),
          fx(std::move(fx)),
          priority(priority),
          callback(callback) {}

    /// What the view calls when the player presses the button.
    void manualTrigger() const;
    /// Runs the callback if the condition is enabled.
    void execute() const;

    Hero* hero;
    Team* team;
    /// The action's number within its owner.
    int actionId;
    Disabler* condition;
    /// The picture of its button.
    std::string fx;
    int priority;
    Callback<> callback;
};

/// Describes a team's ability to the battle GUI.
class CustomAbilityProxy {
public:
    CustomAbilityProxy(Team& team, CustomManualAction& action, std::string type, std::string fx,
                       std::function<double()> progress)
        : team(&team),
          action(&action),
          type(std::move(type)),
          fx(std::move(fx)),
          _progress(std::move(progress)) {}

    double getProgress() const { return _progress(); }

    Team* team;
    CustomManualAction* action;
    std::string type;
    std::string fx;

private:
    std::function<double()> _progress;
};

/// The manual actions of one hero, or with no hero of one team.
class InputActionHolder {
public:
    InputActionHolder(Hero* hero, Team& team) : _hero(hero), _team(team) {}

    /// Takes the place of an action with the same id.
    void add(CustomManualAction& action);
    /// Records the press, even a blocked one, and runs the action.
    void trigger(int actionId) const;

private:
    Hero* _hero;
    Team& _team;
    std::vector<CustomManualAction*> _actions;
};

} // namespace velmora::battle
