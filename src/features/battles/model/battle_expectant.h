#pragma once

#include "base/expectant.h"
#include "base/json.h"
#include "base/numbers.h"
#include "battle/core/config.h"

namespace velmora {

class UserInfo;

/// The server's record of a battle, which a thread waits for while the mode's start request is on its way.
class BattleExpectant : public Object {
public:
    const battle::BattleConfig battleConfig;

    /// Throws for null, which stands for a configuration that the static data lacks.
    explicit BattleExpectant(const battle::BattleConfig* config);

    BattleExpectant* setAttacker(Ref<UserInfo> user) { return _attacker = std::move(user), this; }
    BattleExpectant* setDefender(Ref<UserInfo> user) { return _defender = std::move(user), this; }
    /// The player watches a battle in which they defended.
    BattleExpectant* setIsDefensiveBattle(bool defensive) { return _isDefensiveBattle = defensive, this; }
    /// `endTime` is the server time by which the battle must have ended.
    BattleExpectant* setData(Json record, double endTime = NaN);
    /// The start request failed or was refused.
    void setError();

    IExpectant ready() const { return _ready; }
    bool isError() const { return _isError; }
    const Json& battleData() const { return _record; }
    double endTime() const { return _endTime; }
    const Ref<UserInfo>& attacker() const { return _attacker; }
    const Ref<UserInfo>& defender() const { return _defender; }
    bool isDefensiveBattle() const { return _isDefensiveBattle; }

private:
    Expectant _ready;
    Json _record;
    double _endTime = NaN;
    Ref<UserInfo> _attacker;
    Ref<UserInfo> _defender;
    bool _isError = false;
    bool _isDefensiveBattle = false;
};

} // namespace velmora
