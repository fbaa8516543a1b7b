/*
 * Moves a body along the battle line and keeps it within the field's borders where asked. Each
 * change of velocity ends in `setVelocity`, which stores the value, fires `onMove` and then logs
 * the move, while the position setters stay quiet.
 */
#include "battle/engine/battle_body.h"

#include "base/numbers.h"
#include "battle/engine/battle_engine.h"
#include "battle/log/battle_log.h"

namespace velmora::battle {

BattleBody::BattleBody(BattleEngine& engine, double size)
    : BattleEntity(engine.timeline), engine(&engine), body(size) {}

double BattleBody::setPositionInBoundaries(double x) {
    const BattleConfig& config = engine->config;
    if (x < config.leftBattleBorder)
        return setPosition(config.leftBattleBorder);
    if (x > config.rightBattleBorder)
        return setPosition(config.rightBattleBorder);
    return setPosition(x);
}

void BattleBody::setVelocity(double value) {
    value += 0.0; // Turns a negative zero into zero.
    if (value == body.vx())
        return;
    body.setVxQuietly(value);
    body.onMove.fire(body);
    BattleLog::heroMove(*this, value, body.x());
}

void BattleBody::setVelocityInBoundaries(double value, double possibleDuration) {
    if (value == body.vx())
        return;
    const double end = body.x() + value * possibleDuration;
    // Only the border that the body heads for counts, so one already outside may walk back in.
    // With the right border at 1000, a body at 950 with velocity 100 for a duration of 1 would end
    // at 1050 and stands still.
    const bool leavesField = (end < engine->config.leftBattleBorder && value < 0) ||
                             (end > engine->config.rightBattleBorder && value > 0);
    setVelocity(leavesField ? 0 : value);
}

void BattleBody::moveTill(double target, const Callback<>& onPositionReached, double velocity) {
    if (velocity == 0)
        velocity = body.vx();
    if (velocity == 0)
        return;
    // Only the speed is taken from the caller; the sign is turned toward the target, which keeps
    // the delay below from being negative. From 300 to 100 at 50, the velocity becomes -50 and the
    // callback is due 4 later.
    if ((target > body.x()) != (velocity > 0))
        velocity = -velocity;
    if (onPositionReached)
        add(onPositionReached, now() + (target - body.x()) / velocity);
    setVelocity(velocity);
}

int BattleBody::getCurrentDirection() {
    // A standing body counts as facing -1.
    return lastDirection = body.vx() > 0 ? 1 : -1;
}

double BattleBody::getVisualPosition() const {
    return engine->movement.getCurrentPosition(body, timeline);
}

void BattleBody::dispose() {
    Scheduler::dispose();
    disposed = true;
}

std::string BattleBody::toString() const {
    return (body.vx() > 0 ? "`+p" : "`-p") + std::to_string(toInt32(body.x())) + "`";
}

} // namespace velmora::battle
