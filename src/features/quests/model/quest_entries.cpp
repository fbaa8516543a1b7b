#include "features/quests/model/quest_entries.h"

#include "base/game_timer.h"
#include "game/player/player.h"

namespace velmora {

namespace {

constexpr int HOURS_A_DAY = 24;

/// The second of the day in a time zone.
int secondOfDay(int64_t time, int timeZone) {
    const int64_t local = time + int64_t{timeZone} * GameTimer::HOUR;
    return static_cast<int>((local % GameTimer::ONE_DAY + GameTimer::ONE_DAY) % GameTimer::ONE_DAY);
}

} // namespace

PlayerQuestEntry& PlayerQuestEntry::applyUpdate(const Json& record) {
    if (record["reward"])
        _reward.emplace(record["reward"]);
    _state = {record["progress"].asInt(), static_cast<QuestState>(record["state"].asInt())};
    _hasRecord = true;
    signal_progressUpdate.dispatch(*this);
    _ready.setReady();
    return *this;
}

PlayerDayTimeQuestEntry::PlayerDayTimeQuestEntry(const QuestDescription& desc, const Player& player)
    : PlayerQuestEntry(desc),
      _player(player),
      _startHour(desc.farmCondition.functionArgs["startHour"].asInt()),
      _endHour(desc.farmCondition.functionArgs["endHour"].asInt()) {
    setAlarm();
}

int PlayerDayTimeQuestEntry::localHour() const {
    const int64_t now = serverNow();
    return secondOfDay(now - CLIENT_SAFETY_DELAY, _player.timeZone()) / GameTimer::HOUR;
}

bool PlayerDayTimeQuestEntry::canFarm() const {
    const int hour = localHour();
    return _startHour <= hour && hour < _endHour;
}

// The end of the hours that the player sees, which turn with the client's hour: the server takes a collection
// until then.
int64_t PlayerDayTimeQuestEntry::hoursEnd() const {
    const int64_t shown = serverNow() - CLIENT_SAFETY_DELAY;
    return shown + GameTimer::ONE_DAY - secondOfDay(shown, _player.timeZone() - _endHour) +
           CLIENT_SAFETY_DELAY;
}

int PlayerDayTimeQuestEntry::sortValue() const {
    return localHour() > _startHour ? -_startHour : HOURS_A_DAY - _startHour;
}

// One alarm, for whichever of the two hours comes first.
void PlayerDayTimeQuestEntry::setAlarm() {
    GameTimer& clock = GameTimer::instance();
    const int64_t now = clock.currentServerTime();
    const auto secondsUntil = [&](int hour) {
        return GameTimer::ONE_DAY - secondOfDay(now - SERVER_SAFETY_DELAY, _player.timeZone() - hour);
    };
    const int64_t time = now + std::min(secondsUntil(_startHour), secondsUntil(_endHour));
    clock.addAlarm({static_cast<double>(time), this, {this, &PlayerDayTimeQuestEntry::onAlarm}});
}

void PlayerDayTimeQuestEntry::onAlarm() {
    setAlarm();
    signal_progressUpdate.dispatch(*this);
    signal_hourChange.dispatch(*this);
}

void PlayerDayTimeQuestEntry::dispose() {
    GameTimer::instance().removeAlarm(this);
}

void PlayerQuestEventEntry::applyUpdate(const Json& record) {
    id = record["id"].asInt();
    endTime = record["endTime"].asNumber();
    icon = ImageData::data(record["tab_icon"]);
    background = ImageData::data(record["back_image"]);
    localeKey = record["localeKey"].asString();
    sortOrder = record["sortOrder"].asInt();
    name_localeKey = record["name_localeKey"].asString();
    desc_localeKey = record["desc_localeKey"].asString();

    GameTimer& clock = GameTimer::instance();
    clock.removeAlarm(this);
    if (endTime > clock.currentServerTime())
        clock.addAlarm({endTime, this, {this, [this] { signal_timeLeft.dispatch(*this); }}});
}

void PlayerQuestEventEntry::dispose() {
    GameTimer::instance().removeAlarm(this);
}

} // namespace velmora
