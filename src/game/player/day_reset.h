#pragma once

#include "game/server/command.h"

namespace velmora {

/// Fetches the state that is bound to the game day and applies it without a new login.
class CommandUserResetDay : public RPCCommandBase {
public:
    CommandUserResetDay();

    void clientExecute(Player& player) override;
};

/// Keeps one alarm for the moment at which the server's day turns over.
class NextDayUpdatedManager : public Object {
public:
    /// Sets the alarm for the clock's next-day time, in place of any earlier one.
    void updateAlarmEvent();

private:
    void schedule(double time);
    void onAlarm();
    void onReset(RPCCommandBase& command);

    /// The passed day end last reset at once: a server that tells it again is not asked again until it tells
    /// another.
    double _passedDayEndReset = 0;
};

} // namespace velmora
