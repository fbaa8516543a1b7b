#pragma once

#include "base/expectant.h"
#include "base/scheduler.h"
#include "base/signal.h"
#include "features/battles/model/battle_results.h"
#include "features/heroes/model/hero_entry.h"
#include "features/heroes/model/unit_description.h"
#include "game/server/account/user_id.h"

#include <map>
#include <optional>

namespace velmora {

class ArenaLeagueId;
class ArenaLeagueDay;
class UserInfo;

/// An enemy that the server offers for an attack. Every key of its entry is optional: one with neither a
/// user nor a user id is an empty slot.
class ArenaLeagueEnemyData : public Object {
public:
    static Ref<ArenaLeagueEnemyData> createFromRaw(const Json& raw);

    UserId userId;
    Ref<UserInfo> user;
    int place = 0;
    int power = 0;
    int pointsMultiplier = 0;

    const std::vector<HeroEntrySourceData>& getTeam() const { return _team; }
    bool isEmptySlot() const { return !user && !userId; }

private:
    std::vector<HeroEntrySourceData> _team;
};

using ArenaLeagueEnemies = std::vector<Ref<ArenaLeagueEnemyData>>;

/// The outcome of one league battle, shown by the league result window.
class ArenaLeagueBattleResultDTO : public Object {
public:
    ArenaLeagueBattleResultDTO(Ref<MultiBattleResult> battleResult, RewardData reward, int points,
                               int pointsDelta, int place)
        : battleResult(std::move(battleResult)),
          reward(std::move(reward)),
          points(points),
          pointsDelta(pointsDelta),
          place(place) {}

    Ref<MultiBattleResult> battleResult;
    RewardData reward;
    /// The player's points after the battle.
    int points = 0;
    int pointsDelta = 0;
    /// The player's place after the battle; 0 when the answer gave none.
    int place = 0;
};

/// One finished day of the player's league history.
class ArenaLegueLogDayResult : public Object, public ITimeData {
public:
    int64_t time() const override { return ctime; }

    int64_t ctime = 0;
    int points = 0;
    int place = 0;
    const ArenaLeagueId* oldLeague = nullptr;
    /// The league of the following day; `oldLeague` when the player stayed.
    const ArenaLeagueId* newLeague = nullptr;
};

/// The player's league history: day results and battles (`ArenaBattleResultValueObject`), oldest first.
/// Reading it lets the controller fetch a stale copy.
class ArenaLeagueLogModel {
public:
    static constexpr int64_t VALIDATE_TIME = 240000;

    Signal<> updateLog;
    /// Core: a reader looked at the log.
    Signal<> validateLog;

    IExpectant getLogReady();
    const std::vector<Ref<Object>>& getLog();

    // Core.
    void reset();
    void setLog(std::vector<Ref<Object>> list);
    bool getValid() const;
    void setValid(bool valid);

private:
    std::vector<Ref<Object>> _entries;
    Expectant _logReady;
    int64_t _deadline = 0;
};

/// The heroes of a team as the league's answers list them.
std::vector<HeroEntrySourceData> leagueTeamOf(const Json& list);

/// One row of a group table.
struct ArenaLeagueTableData {
    Ref<UserInfo> user;
    int place = 0;
    int points = 0;
    int defencePower = 0;
    std::vector<HeroEntrySourceData> defence;

    const std::vector<HeroEntrySourceData>& getDefence() const { return defence; }
};

/// One group of one league on one day.
class ArenaLeagueTableGroup : public Object {
public:
    /// No delay keeps a fetched group valid until the next reset.
    ArenaLeagueTableGroup(const ArenaLeagueId* leagueId, int groupNum, const ArenaLeagueDay* day,
                          std::optional<int64_t> validity)
        : leagueId(leagueId), groupNum(groupNum), day(day), _validity(validity) {}

    const ArenaLeagueId* const leagueId;
    const int groupNum;
    const ArenaLeagueDay* const day;

    /// Set by the first rows.
    IExpectant ready() const { return _ready; }
    const std::vector<ArenaLeagueTableData>& getList() const { return _rows; }

    // Core.
    void setList(std::vector<ArenaLeagueTableData> rows);
    void setValid(bool valid);
    bool getValid() const;
    void destroy();

private:
    std::optional<int64_t> _validity;
    std::optional<int64_t> _deadline;
    bool _forever = false;
    std::vector<ArenaLeagueTableData> _rows;
    Expectant _ready;
};

/// One league on one day, with the groups that have been asked for.
class ArenaLeagueTable : public Object {
public:
    ArenaLeagueTable(const ArenaLeagueId* leagueId, int groupCount, const ArenaLeagueDay* day,
                     std::optional<int64_t> validity)
        : leagueId(leagueId), groupCount(groupCount), day(day), _validity(validity) {}

    const ArenaLeagueId* const leagueId;
    const int groupCount;
    const ArenaLeagueDay* const day;

    /// Core: every lookup of a group, so that the controller fetches a stale one.
    Signal<ArenaLeagueTableGroup&> validateSignal;

    /// Made when first asked for. A reset destroys the table, which then hands out no group: null.
    ArenaLeagueTableGroup* getGroupData(int groupNum);
    /// The number of a group that has new rows. A destroyed table takes no listener.
    void listenUpdates(const Delegate<int>& listener);
    void stopListening(const Object* owner) { _updateGroup.removeAll(owner); }
    bool destroyed() const { return _destroyed; }

    // Core.
    /// Rows for a group that the table no longer holds are dropped.
    void setGroupData(int groupNum, std::vector<ArenaLeagueTableData> rows);
    /// Each group is fetched anew when next looked up.
    void markStale();
    void destroy();

private:
    std::optional<int64_t> _validity;
    std::map<int, Ref<ArenaLeagueTableGroup>> _groups;
    Signal<int> _updateGroup;
    bool _destroyed = false;
};

/// One day's league tables, in the order of the metadata.
class ArenaLeagueTables {
public:
    ArenaLeagueTables(const ArenaLeagueDay* day, std::optional<int64_t> validity)
        : day(day), _validity(validity) {}

    const ArenaLeagueDay* const day;

    ArenaLeagueTable* getLeagueTable(const ArenaLeagueId* id) const;
    std::vector<ArenaLeagueTable*> getAll() const;

    // Core.
    void createLeagueTable(const ArenaLeagueId* leagueId, int groupCount);
    void markStale();
    void clean();

private:
    std::optional<int64_t> _validity;
    std::vector<std::pair<const ArenaLeagueId*, Ref<ArenaLeagueTable>>> _tables;
};

/// `core().arena->model()`: the player's league state of the current period. It sends nothing; reading its
/// latches, groups and log asks the controller for what is missing or stale.
class ArenaModel : public Object {
public:
    static constexpr int64_t TODAY_GROUP_VALIDITY = 180000;

    Signal<> update;
    Signal<> placeChange;
    Signal<> battlesPassedChange;
    Signal<> pointsChange;
    Signal<> triesChange;
    Signal<> enemiesChange;
    /// A period has started, or ended.
    Signal<> start;
    Signal<> end;
    Signal<ArenaLeagueBattleResultDTO&> battleComplete;
    /// Core: a reader found the model not ready.
    Signal<> validate;
    /// Core: a new period has started, and everything must be fetched again.
    Signal<> invalidate;

    ArenaModel();

    const ArenaLeagueId* leagueId() const { return _leagueId; }
    int getPlace() const { return _place; }
    int battlesPassed() const { return _battlesPassed; }
    int points() const { return _points; }
    int tries() const { return _tries; }
    bool bought() const { return _bought; }
    int groupNum() const { return _groupNum; }
    int groupSize() const { return _groupSize; }
    const std::vector<HeroEntrySourceData>& defence() const { return _defence; }
    int defencePower() const { return _defencePower; }
    const UnitList& newDefence() const { return _newDefence; }
    int godCount() const { return _godCount; }
    int winningStreak() const { return _winningStreak; }
    int qualificationCount() const { return _qualificationCount; }
    const ArenaLeagueEnemies& getEnemies() const { return _enemies; }

    bool getIsActive() const;
    /// Seconds; 0 when past.
    int64_t getTimeLeft() const;
    int64_t getTimeToStart() const;

    /// Asks for a fetch when the model is not ready. Take it afresh each time: a reset replaces it.
    IExpectant getReady();
    IExpectant getTablesReady();
    /// Null for a day other than the two.
    ArenaLeagueTables* getTable(const ArenaLeagueDay* day);
    ArenaLeagueLogModel& log() { return _log; }

    // Core.
    void setTime(int64_t nextStartTime, int64_t nextEndTime);
    void reset();
    void setLeagueId(const ArenaLeagueId* id);
    void setPlace(int place);
    void setBattlesPassed(int count);
    void setPoints(int points);
    void setTries(int tries);
    void setEnemies(ArenaLeagueEnemies enemies);
    void setNewDefence(UnitList heroes) { _newDefence = std::move(heroes); }
    void setBattleResult(ArenaLeagueBattleResultDTO& result) { battleComplete.dispatch(result); }
    /// Applies an answer of "arenaLeagueGetInfo"; tells whether it carried a defence.
    bool applyInfo(const Json& info);
    void setBought(bool bought) { _bought = bought; }
    Expectant& ready() { return _ready; }
    Expectant& tablesReady() { return _tablesReady; }
    Expectant& tablesReadyInternal() { return _tablesReadyInternal; }
    IExpectant tablesGetValidate() const { return _tablesGetValidate; }

private:
    void onStartTimer();
    void onEndTimer();
    void onStartAndEnd();

    const ArenaLeagueId* _leagueId = nullptr;
    int _place = 0;
    int _battlesPassed = 0;
    int _points = 0;
    int _tries = 0;
    bool _bought = false;
    int _groupNum = 0;
    int _groupSize = 0;
    std::vector<HeroEntrySourceData> _defence;
    int _defencePower = 0;
    UnitList _newDefence;
    int _godCount = 0;
    int _winningStreak = 0;
    int _qualificationCount = 0;
    std::optional<int64_t> _nextStartTime;
    std::optional<int64_t> _nextEndTime;
    ArenaLeagueEnemies _enemies;
    ArenaLeagueTables _yesterday;
    ArenaLeagueTables _today;
    ArenaLeagueLogModel _log;
    Expectant _ready;
    Expectant _tablesReady;
    Expectant _tablesReadyInternal;
    Expectant _tablesGetValidate;
    Timer _startTimer;
    Timer _endTimer;
};

} // namespace velmora
