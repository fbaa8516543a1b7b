#include "game/player/day_reset.h"

#include "base/game_timer.h"
#include "features/billing/model/subscription.h"
#include "features/boss/model/player_boss.h"
#include "features/campaign/model/player_missions.h"
#include "features/clan/model/own_clan.h"
#include "features/clan/model/player_clan.h"
#include "features/mail/model/player_mail.h"
#include "features/quests/model/daily_bonus.h"
#include "features/quests/model/player_quests.h"
#include "features/tower/model/player_tower.h"
#include "game/data/mechanic_storage.h"
#include "game/offers/player_offers.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/player_commands.h"
#include "game/player/refillables.h"
#include "game/server/command_manager.h"

#include <algorithm>

namespace velmora {

namespace {

constexpr const char* ALARM_KEY = "nextDatReset";

} // namespace

CommandUserResetDay::CommandUserResetDay() : RPCCommandBase("userGetInfo") {
    for (const char* name : {"dailyBonusGetInfo", "questGetAll", "getTime", "mailGetAll", "towerGetInfo",
                             "offerGetAll", "missionGetAll"})
        rpcRequest.writeRequest(RpcRequest(name));
    if (MechanicStorage::BOSS && GameModel::player().teamLevel() >= MechanicStorage::BOSS->teamLevel)
        rpcRequest.writeRequest(RpcRequest("bossGetCurrent"));
}

void CommandUserResetDay::clientExecute(Player& player) {
    RPCCommandBase::clientExecute(player);
    player.refillable->reset(body()["refillable"]);

    // The server's count, not a full day's: a raid that was on its way as the day turned has taken a try of
    // the new day, and its answer may have come before this one.
    player.missions->reset(result().data["missionGetAll"]);

    player.dailyBonus->init(result().data["dailyBonusGetInfo"]);
    player.questData->reset(result().data["questGetAll"]);

    player.mail->update(result().data["mailGetAll"]);

    player.tower->reset(result().data["towerGetInfo"]);

    if (const Json offers = result().data["offerGetAll"]; offers.isArray())
        player.specialOffer->reset(offers);

    if (const Json bosses = result().data["bossGetCurrent"]; bosses.hasValue())
        player.boss->reset(bosses);

    player.subscription->renewGifts();

    // The clan's figures of the day turn over with it: the player's share, and the rune enchant still to
    // count.
    if (ClanPrivateInfoValueObject* clan = player.clan->clan())
        clan->activityUpdateManager.requestUpdate();
}

void NextDayUpdatedManager::updateAlarmEvent() {
    GameTimer& clock = GameTimer::instance();
    clock.removeAlarm(ALARM_KEY);
    // None is known without an answer that tells it.
    const auto dayEnd = static_cast<double>(clock.nextDayTimestamp());
    if (dayEnd <= 0)
        return;
    // A day end that has passed already, as one told by an answer held while the phone slept, is due on the
    // next frame, once: a reset answered with the same one again would otherwise ask on every answer.
    const double now = clock.currentServerTimeFrac();
    if (dayEnd <= now) {
        if (dayEnd == _passedDayEndReset)
            return;
        _passedDayEndReset = dayEnd;
    }
    schedule(std::max(dayEnd, now));
}

void NextDayUpdatedManager::schedule(double time) {
    GameTimer::instance().addAlarm({time, ALARM_KEY, {this, &NextDayUpdatedManager::onAlarm}});
}

void NextDayUpdatedManager::onAlarm() {
    GameModel::instance().actionManager().playerCommands->userResetDay()->onClientExecute(
        this, &NextDayUpdatedManager::onReset);
}

// A clock that has run ahead of the server's asks before the server's day has turned, and hears of the day
// end that it had: it asks again when the server's clock comes to it.
void NextDayUpdatedManager::onReset(RPCCommandBase& command) {
    GameTimer& clock = GameTimer::instance();
    const int64_t dayEnd = command.body()["nextDayTs"].asInt64();
    const Json serverTime = command.result().data["getTime"];
    if (dayEnd == clock.nextDayTimestamp() && serverTime.isNumber() &&
        serverTime.asNumber() < static_cast<double>(dayEnd)) {
        clock.removeAlarm(ALARM_KEY);
        return schedule(clock.currentServerTimeFrac() + static_cast<double>(dayEnd) - serverTime.asNumber());
    }
    clock.setNextDayTimestamp(dayEnd);
    updateAlarmEvent();
}

} // namespace velmora
