/*
 * Holds the client's copy of the league's state: the player's standing, the period's times, the
 * rankings of two days and the battle log. Reading is what prompts a refresh: looking up a group
 * or the log dispatches a signal first, its listener decides whether to send a request, and the
 * answer comes back through the setters. Latches tell readers when the first data is there,
 * signals tell them of later changes. A reset replaces the latches and empties the tables and the
 * log.
 */
#include "features/league/model/league_model.h"

#include "base/game_timer.h"
#include "base/milliseconds.h"
#include "features/heroes/model/hero_description.h"
#include "features/league/model/league_lib.h"
#include "game/data/data_storage.h"
#include "game/player/user_info.h"

#include <algorithm>
#include <cstdint>

namespace velmora {

namespace {

// The clock for how long fetched pages and the log count as fresh. Period times run on serverNow()
// instead; the two must not be compared.
int64_t runtimeNow() {
    return Scheduler::instance().now();
}

/// Destroys a latch, so that whoever waits on it is dropped, and puts a fresh one in its place.
void renew(Expectant& latch) {
    latch.destroy();
    latch = Expectant();
}

} // namespace

std::vector<HeroEntrySourceData> leagueTeamOf(const Json& list) {
    std::vector<HeroEntrySourceData> heroes;
    for (const Json& hero : list.items())
        heroes.emplace_back(hero);
    return heroes;
}

Ref<ArenaLeagueEnemyData> ArenaLeagueEnemyData::createFromRaw(const Json& raw) {
    auto enemy = make<ArenaLeagueEnemyData>();
    if (raw.has("userId"))
        enemy->userId = UserId::valueOf(raw["userId"].asString());
    enemy->place = raw["place"].asInt();
    enemy->power = raw["power"].asInt();
    enemy->pointsMultiplier = raw["pointsMultiplier"].asInt();
    if (raw["user"].hasValue())
        enemy->user = make<UserInfo>(raw["user"]);
    enemy->_team = leagueTeamOf(raw["heroes"]);
    return enemy;
}

IExpectant ArenaLeagueLogModel::getLogReady() {
    // The signal comes first, so a stale log is requested before the caller waits. The latch stays
    // ready from an earlier load: a reader then gets the old entries and learns of the new ones by
    // updateLog.
    validateLog.dispatch();
    return _logReady;
}

const std::vector<Ref<Object>>& ArenaLeagueLogModel::getLog() {
    validateLog.dispatch();
    return _entries;
}

// The controller stays linked: a log opened before the league is fetched again asks for itself.
void ArenaLeagueLogModel::reset() {
    renew(_logReady);
    _entries.clear();
    _deadline = 0;
}

void ArenaLeagueLogModel::setLog(std::vector<Ref<Object>> list) {
    _entries = std::move(list);
    updateLog.dispatch();
    _logReady.setReady();
}

bool ArenaLeagueLogModel::getValid() const {
    return runtimeNow() < _deadline;
}

void ArenaLeagueLogModel::setValid(bool valid) {
    _deadline = valid ? runtimeNow() + VALIDATE_TIME : 0;
}

void ArenaLeagueTableGroup::setList(std::vector<ArenaLeagueTableData> rows) {
    _rows = std::move(rows);
    _ready.setReady();
}

// Without a _validity a valid group stays valid until it is marked otherwise; with one it expires.
// Marked at 1000 with a validity of 500, it is valid up to 1499 and stale at 1500. False clears
// both fields, so it works for either kind.
void ArenaLeagueTableGroup::setValid(bool valid) {
    _forever = valid && !_validity;
    _deadline = valid && _validity ? std::optional(runtimeNow() + *_validity) : std::nullopt;
}

bool ArenaLeagueTableGroup::getValid() const {
    return _forever || (_deadline && runtimeNow() < *_deadline);
}

void ArenaLeagueTableGroup::destroy() {
    _rows.clear();
    _ready.destroy();
}

ArenaLeagueTableGroup* ArenaLeagueTable::getGroupData(int groupNum) {
    if (_destroyed)
        return nullptr;
    Ref<ArenaLeagueTableGroup>& group = _groups[groupNum];
    if (!group)
        group = make<ArenaLeagueTableGroup>(leagueId, groupNum, day, _validity);
    const Ref<ArenaLeagueTableGroup> held = group;
    validateSignal.dispatch(*held);
    return held;
}

void ArenaLeagueTable::listenUpdates(const Delegate<int>& listener) {
    if (!_destroyed)
        _updateGroup.add(listener);
}

void ArenaLeagueTable::setGroupData(int groupNum, std::vector<ArenaLeagueTableData> rows) {
    const auto found = _groups.find(groupNum);
    // An answer for a group that has not been looked up is dropped, so getGroupData() must have
    // created the group before its page arrives.
    if (_destroyed || found == _groups.end())
        return;
    found->second->setList(std::move(rows));
    _updateGroup.dispatch(groupNum);
}

void ArenaLeagueTable::markStale() {
    for (auto& [number, group] : _groups)
        group->setValid(false);
}

void ArenaLeagueTable::destroy() {
    _destroyed = true;
    validateSignal.clear();
    _updateGroup.clear();
    for (auto& [number, group] : _groups)
        group->destroy();
    _groups.clear();
}

ArenaLeagueTable* ArenaLeagueTables::getLeagueTable(const ArenaLeagueId* id) const {
    for (const auto& [league, table] : _tables)
        if (league == id)
            return table;
    return nullptr;
}

std::vector<ArenaLeagueTable*> ArenaLeagueTables::getAll() const {
    std::vector<ArenaLeagueTable*> tables;
    for (const auto& [league, table] : _tables)
        tables.push_back(table);
    return tables;
}

void ArenaLeagueTables::createLeagueTable(const ArenaLeagueId* leagueId, int groupCount) {
    // A table that is replaced keeps its groups and listeners; only a reset destroys it.
    auto table = make<ArenaLeagueTable>(leagueId, groupCount, day, _validity);
    for (auto& [league, held] : _tables)
        if (league == leagueId) {
            held = table;
            return;
        }
    _tables.emplace_back(leagueId, table);
}

void ArenaLeagueTables::markStale() {
    for (auto& [league, table] : _tables)
        table->markStale();
}

void ArenaLeagueTables::clean() {
    for (auto& [league, table] : _tables)
        table->destroy();
    _tables.clear();
}

// Yesterday's groups get no validity and so do not expire by time; today's do, and are fetched
// again when read later.
ArenaModel::ArenaModel()
    : _yesterday(ArenaLeagueDay::YESTERDAY(), std::nullopt),
      _today(ArenaLeagueDay::TODAY(), TODAY_GROUP_VALIDITY) {}

// A next start at or after the next end means that a period is running now. With start 200 and end
// 100 it is active before 100; with start 100 and end 200 it is active from 100 up to 199.
bool ArenaModel::getIsActive() const {
    if (!_nextStartTime || !_nextEndTime)
        return false;
    const int64_t now = serverNow();
    return now < *_nextEndTime && (*_nextStartTime >= *_nextEndTime || now >= *_nextStartTime);
}

int64_t ArenaModel::getTimeLeft() const {
    return _nextEndTime ? secondsUntil(*_nextEndTime) : 0;
}

int64_t ArenaModel::getTimeToStart() const {
    return _nextStartTime ? secondsUntil(*_nextStartTime) : 0;
}

IExpectant ArenaModel::getReady() {
    if (!_ready.isReady())
        validate.dispatch();
    return _ready;
}

IExpectant ArenaModel::getTablesReady() {
    // Setting this latch is the request: the controller waits on it and fetches the tables. After
    // reset() a fresh latch lets the next call ask anew.
    _tablesGetValidate.setReady();
    return _tablesReady;
}

ArenaLeagueTables* ArenaModel::getTable(const ArenaLeagueDay* day) {
    if (day == ArenaLeagueDay::TODAY())
        return &_today;
    return day == ArenaLeagueDay::YESTERDAY() ? &_yesterday : nullptr;
}

void ArenaModel::setTime(int64_t nextStartTime, int64_t nextEndTime) {
    _startTimer.stop();
    _endTimer.stop();
    _nextStartTime = nextStartTime;
    _nextEndTime = nextEndTime;
    const int64_t now = serverNow();
    // The server's times may lie ages ahead: their milliseconds must not wrap round to a wait of none.
    const auto msUntil = [now](int64_t time) { return millisecondsIn(time - now); };
    // One timer for a period that follows on directly: two timers with the same delay would leave
    // the order of end and start open.
    if (nextStartTime == nextEndTime && nextEndTime > now) {
        _endTimer.start(msUntil(nextEndTime), {this, &ArenaModel::onStartAndEnd});
        return;
    }
    // A time already past starts no timer. With now 100, start 400 and end 250 the waits are
    // 300000 and 150000 ms.
    if (nextStartTime > now)
        _startTimer.start(msUntil(nextStartTime), {this, &ArenaModel::onStartTimer});
    if (nextEndTime > now)
        _endTimer.start(msUntil(nextEndTime), {this, &ArenaModel::onEndTimer});
}

void ArenaModel::onStartTimer() {
    // This signal comes first: the controller resets the model on it, and listeners of start then
    // find the fresh latches.
    invalidate.dispatch();
    start.dispatch();
}

void ArenaModel::onEndTimer() {
    end.dispatch();
}

void ArenaModel::onStartAndEnd() {
    // Dispatched before invalidate, so its listeners still see the tables and the log of the
    // closing period.
    end.dispatch();
    invalidate.dispatch();
    start.dispatch();
}

// Points, league and the other plain values keep their last state until new info arrives. The
// timers start again with the next setTime(); until then they announce neither start nor end.
void ArenaModel::reset() {
    _startTimer.stop();
    _endTimer.stop();
    renew(_ready);
    renew(_tablesReady);
    renew(_tablesReadyInternal);
    renew(_tablesGetValidate);
    _yesterday.clean();
    _today.clean();
    _log.reset();
}

void ArenaModel::setLeagueId(const ArenaLeagueId* id) {
    if (id == _leagueId)
        return;
    _leagueId = id;
    update.dispatch();
}

void ArenaModel::setPlace(int place) {
    if (place == _place)
        return;
    _place = place;
    placeChange.dispatch();
    update.dispatch();
}

void ArenaModel::setBattlesPassed(int count) {
    if (count == _battlesPassed)
        return;
    _battlesPassed = count;
    battlesPassedChange.dispatch();
    update.dispatch();
}

void ArenaModel::setPoints(int points) {
    if (points == _points)
        return;
    _points = points;
    pointsChange.dispatch();
}

void ArenaModel::setTries(int tries) {
    if (tries == _tries)
        return;
    _tries = tries;
    triesChange.dispatch();
}

void ArenaModel::setEnemies(ArenaLeagueEnemies enemies) {
    _enemies = std::move(enemies);
    enemiesChange.dispatch();
}

// Takes partial answers: a key that is absent leaves its field alone.
bool ArenaModel::applyInfo(const Json& info) {
    // In this order, so that listeners of the signals see the fields below theirs still as they were.
    if (info.has("points"))
        setPoints(info["points"].asInt());
    if (info.has("tries"))
        setTries(info["tries"].asInt());
    if (info.has("bought"))
        _bought = info["bought"].asBool();
    if (info.has("leagueId"))
        setLeagueId(ArenaLeagueId::valueOf(info["leagueId"].asInt()));
    if (info.has("groupNum"))
        _groupNum = info["groupNum"].asInt();
    if (info.has("groupCount"))
        _groupSize = info["groupCount"].asInt();
    if (info.has("defence"))
        _defence = leagueTeamOf(info["defence"]);
    if (info.has("defencePower"))
        _defencePower = info["defencePower"].asInt();
    if (info.has("newDefence")) {
        // Ids the static data does not know are left out, so the list may be shorter than the
        // answer's.
        _newDefence.clear();
        for (int id : info["newDefence"].asInts())
            if (const UnitDescription* hero = DataStorage::hero().getUnitById(id))
                _newDefence.push_back(hero);
    }
    if (info.has("godCount"))
        _godCount = info["godCount"].asInt();
    if (info.has("winningStreak"))
        _winningStreak = info["winningStreak"].asInt();
    // setTime() replaces both times and both timers, so one time alone is not taken.
    if (info.has("nextStartTime") && info.has("nextEndTime"))
        setTime(info["nextStartTime"].asInt64(), info["nextEndTime"].asInt64());
    // Written straight to the field: unlike setPlace(), this dispatches no placeChange or update.
    if (info.has("place"))
        _place = info["place"].asInt();
    if (info.has("battlesPassed"))
        _battlesPassed = info["battlesPassed"].asInt();
    if (info.has("qualCount"))
        _qualificationCount = info["qualCount"].asInt();
    // Judged by the field, not by this answer: info without "defence" still gives true when an
    // earlier one brought a team.
    return !_defence.empty();
}

} // namespace velmora
