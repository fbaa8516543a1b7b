#pragma once

// One kind of war as the client knows it: the brief info, the next war's defence, the war under way with its
// two maps, the player's attack in progress, and the tourney and its history. The model holds data only; the
// services write the server's answers into it and the controller keeps it current.

#include "base/expectant.h"
#include "base/json.h"
#include "base/signal.h"
#include "features/clan_war/model/war/clan_war_lib.h"
#include "features/heroes/model/unit_source_data.h"
#include "game/server/account/user_id.h"

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velmora {
class UserInfo;
class ClanUserInfoValueObject;
class ClanBasicInfoValueObject;
class MultiBattleResult;
} // namespace velmora

namespace velmora::clan_war {

class ClanWarType;

using ClanWarUnitTeam = std::vector<UnitSourceData>;
using ClanWarTeams = std::vector<ClanWarUnitTeam>;

/// How a slot stands. One instance per alias, so that states compare by address.
class ClanWarSlotState {
public:
    static const ClanWarSlotState READY;
    static const ClanWarSlotState IN_BATTLE;
    static const ClanWarSlotState DEFEATED;
    static const ClanWarSlotState EMPTY;

    /// Makes a state for an alias that it has not seen.
    static const ClanWarSlotState& valueOf(std::string_view alias);

    const std::string& alias() const { return _alias; }
    const std::string& toString() const { return _alias; }
    bool operator==(const ClanWarSlotState& other) const { return this == &other; }

    explicit ClanWarSlotState(std::string alias) : _alias(std::move(alias)) {}

private:
    std::string _alias;
};

/// One user's defence for one unit type: "hero_" and the user id for heroes.
class ClanWarDefenderId {
public:
    static ClanWarDefenderId valueOf(const UserId& id, const UnitType& type);

    const UserId& id() const { return _id; }
    const UnitType& type() const { return _type; }
    const std::string& alias() const { return _alias; }
    auto operator<=>(const ClanWarDefenderId& other) const { return _alias <=> other._alias; }
    bool operator==(const ClanWarDefenderId& other) const { return _alias == other._alias; }

private:
    ClanWarDefenderId(UserId id, UnitType type);

    UserId _id;
    UnitType _type;
    std::string _alias;
};

/// A fortification slot with its defender and his teams, on a map of the war or in the next war's plan.
class ClanWarSlot : public Object {
public:
    Signal<> update;
    Signal<> stateUpdate;

    explicit ClanWarSlot(const ClanWarSlotDescription& desc) : desc(desc) {}

    const ClanWarSlotDescription& desc;
    /// Empty for none.
    const UserId& defenderId() const { return _defenderId; }
    const std::optional<ClanWarTeams>& teams() const { return _teams; }
    int totalPoints() const { return _totalPoints; }
    int pointsFarmed() const { return _pointsFarmed; }
    const UserId& attackerId() const { return _attackerId; }
    const ClanWarSlotState& state() const { return *_state; }
    /// Null past the teams.
    const ClanWarUnitTeam* getTeamByOrder(size_t index) const;

    void setState(const ClanWarSlotState& state);
    void updateData(const UserId& defenderId, std::optional<ClanWarTeams> teams,
                    const ClanWarSlotState& state);
    void updateTeams(std::optional<ClanWarTeams> teams);
    void setTotalPoints(int points) { _totalPoints = points; }
    void setPointsFarmed(int points) { _pointsFarmed = points; }
    void setAttackerId(const UserId& id) { _attackerId = id; }
    void dispose();

private:
    UserId _defenderId;
    std::optional<ClanWarTeams> _teams;
    int _totalPoints = 0;
    int _pointsFarmed = 0;
    UserId _attackerId;
    const ClanWarSlotState* _state = &ClanWarSlotState::EMPTY;
};

/// One user's defence teams of one unit type, and the slot where they stand.
class ClanWarTeam : public Object {
public:
    const ClanWarSlotId* slotId() const { return _slotId; }
    int power() const { return _power; }
    const UserId& userId() const { return _userId; }
    int size() const { return _size; }
    /// Null for the shared empty team.
    const std::optional<UnitType>& unitType() const { return _unitType; }
    ClanWarTeams getTeams() const;
    const std::optional<ClanWarTeams>& teams() const { return _teams; }
    const ClanWarUnitTeam* getTeamByOrder(size_t index) const;

    void setUnitType(const UnitType& type) { _unitType = type; }
    void setSlotId(const ClanWarSlotId* id) { _slotId = id; }
    void setTeams(std::optional<ClanWarTeams> teams, const UserId& userId);

private:
    const ClanWarSlotId* _slotId = nullptr;
    std::optional<ClanWarTeams> _teams;
    int _power = 0;
    UserId _userId;
    int _size = 0;
    std::optional<UnitType> _unitType;
};

/// Slots made on first request and kept in that order until reset.
class ClanWarSlotTable {
public:
    explicit ClanWarSlotTable(const ClanWarType& type) : _type(type) {}

    /// Throws for an id that the lib lacks; callers take ids from the lib or check them first.
    ClanWarSlot& getSlot(const ClanWarSlotId* id);
    ClanWarSlot* findSlot(const ClanWarSlotId* id) const;
    const std::vector<Ref<ClanWarSlot>>& getSlots() const { return _order; }
    void reset();

private:
    const ClanWarType& _type;
    std::map<const ClanWarSlotId*, Ref<ClanWarSlot>> _slots;
    std::vector<Ref<ClanWarSlot>> _order;
};

/// One clan's map in the war under way. Its points are what the other side has taken on it.
class ClanWarMap : public Object {
public:
    Signal<> pointsUpdate;
    Signal<> tierUnlock;

    explicit ClanWarMap(const ClanWarType& type) : clanWarType(type), _slots(type) {}

    const ClanWarType& clanWarType;
    /// Null until the war's answer names it.
    const Ref<ClanBasicInfoValueObject>& clan() const { return _clan; }
    int points() const { return _points; }
    const std::vector<UserId>& members() const { return _members; }
    ClanWarSlot& getSlot(const ClanWarSlotId* id) { return _slots.getSlot(id); }
    const std::vector<Ref<ClanWarSlot>>& getSlots() const { return _slots.getSlots(); }
    bool getIsTierAvailable(const ClanWarTier* tier) const;

    void setClan(Ref<ClanBasicInfoValueObject> clan) { _clan = std::move(clan); }
    void addMember(const UserId& id);
    void setPoints(int points);
    /// Null checks every fortification of the lib.
    void updateUnlockedTiers(const ClanWarFortificationId* fortificationId = nullptr);
    void reset();

private:
    Ref<ClanBasicInfoValueObject> _clan;
    int _points = 0;
    std::vector<UserId> _members;
    ClanWarSlotTable _slots;
    std::vector<const ClanWarTier*> _unlockedTiers{ClanWarTier::valueOf(1)};
};

/// A code with which the server refuses to start a battle: "slotInBattle", "slotDefeated" or another.
struct ClanWarBattleStartError {
    static constexpr const char* SLOT_IN_BATTLE = "slotInBattle";
    static constexpr const char* SLOT_DEFEATED = "slotDefeated";

    std::string code;
};

/// Fresh for four minutes after it is marked so, by the runtime's clock.
class ClanWarValidity {
public:
    static constexpr int64_t VALIDATE_TIME = 240000;

    bool getValid() const;
    void setValid(bool valid);

private:
    int64_t _deadline = 0;
};

/// The war under way: the player's clan's map (`defense`) and the enemy's (`attack`), the participants'
/// cards, defence teams and tries.
class ClanWarCurrentWar : public Object, public ClanWarValidity {
public:
    Signal<> update;
    Signal<const UserId&> updateTries;
    Signal<const ClanWarBattleStartError&> startBattleError;

    explicit ClanWarCurrentWar(const ClanWarType& type);

    const ClanWarType& type;
    const Ref<ClanWarMap> defense;
    const Ref<ClanWarMap> attack;

    IExpectant ready() const { return _ready; }
    /// Null for a user that the war does not name.
    const Ref<UserInfo>& getUser(const UserId& id) const;
    int getTries(const UserId& id) const;
    /// The tries that the player's clan's members have left.
    int clanTries() const;
    bool isUserMember(const UserId& id) const { return _tries.contains(id); }
    ClanWarTeams getTeam(const UserId& id, const UnitType& type) const;
    const ClanWarUnitTeam* getUserTeamByOrder(const UserId& id, const UnitType& type, size_t index) const;
    /// The map that belongs to the clan, the enemy's for any other.
    ClanWarMap& mapOfClan(int clanId) const;

    void setTeams(const UserId& id, const UnitType& type, ClanWarTeams teams);
    void addUser(Ref<UserInfo> user);
    void setTries(const UserId& id, int tries);
    void dispatchUpdate();
    void setBattleStartErrorCode(const std::string& code) { startBattleError.dispatch({code}); }
    void reset();

private:
    std::map<ClanWarDefenderId, ClanWarTeams> _teams;
    std::map<UserId, Ref<UserInfo>> _users;
    std::map<UserId, int> _tries;
    Expectant _ready;
};

/// The clan's plan for the coming war: its members, their teams per unit type and where those stand.
class ClanWarNextWarDefence : public Object, public ClanWarValidity {
public:
    Signal<> membersUpdate;
    Signal<> update;
    Signal<> fillSlotError;
    Signal<const ClanWarTeam&> updateTeam;

    explicit ClanWarNextWarDefence(const ClanWarType& type) : type(type), _slots(type) {}

    const ClanWarType& type;

    IExpectant ready() const { return _ready; }
    ClanWarSlot& getSlot(const ClanWarSlotId* id) { return _slots.getSlot(id); }
    const std::vector<Ref<ClanWarSlot>>& getSlots() const { return _slots.getSlots(); }
    /// The shared empty team when the user has none of the type.
    const ClanWarTeam& getTeam(const UserId& id, const UnitType& type) const;
    bool isUserMember(const UserId& id) const;
    int getMembersNumber() const { return static_cast<int>(_members.size()); }
    const std::vector<UserId>& members() const { return _members; }

    void setMembers(const std::vector<UserId>& members);
    void addMember(const UserId& id);
    void removeMember(const UserId& id);
    /// A champion stands down, or goes from the clan: his teams leave their slots, and he the champions.
    void release(const UserId& id);
    void setTeam(const UserId& id, const UnitType& type, std::optional<ClanWarTeams> teams);
    void updateTeams(const UserId& id, const UnitType& type, std::optional<ClanWarTeams> teams);
    /// An empty id empties the slot.
    void setMemberAtSlot(const ClanWarSlotId* slotId, const UserId& userId);
    ClanWarSlot* getUserSlot(const UserId& id, const UnitType& type);
    void clearExistsTeams() { _present.clear(); }
    void dropNotExistsTeams();
    void dispatchUpdate();
    void fillSlotErrorDispatch() { fillSlotError.dispatch(); }
    void reset();

private:
    ClanWarTeam& teamOf(const UserId& id, const UnitType& type);

    std::map<ClanWarDefenderId, Ref<ClanWarTeam>> _teams;
    std::vector<UserId> _members;
    ClanWarSlotTable _slots;
    std::vector<ClanWarDefenderId> _present;
    const Ref<ClanWarTeam> _emptyTeam = make<ClanWarTeam>();
    Expectant _ready;
};

/// One fought battle of an attack, with both teams in their end state. Its full outcome is given, or found by
/// replaying it unseen when first asked for.
class ClanWarBattleResult : public Object {
public:
    ClanWarBattleResult(Json rawBattle, Ref<UserInfo> defender, Ref<UserInfo> attacker);

    /// Null until known, and for a replay that came out otherwise than the server's record.
    const Ref<MultiBattleResult>& result() const { return _result; }
    IExpectant ready();
    const std::vector<UnitSourceData>& attackers() const { return _attackers; }
    const std::vector<UnitSourceData>& defenders() const { return _defenders; }
    const Ref<UserInfo>& attacker() const { return _attacker; }
    const Ref<UserInfo>& defender() const { return _defender; }
    const std::string& replayId() const { return _replayId; }
    const Json& rawBattle() const { return _rawBattle; }

    void setResult(Ref<MultiBattleResult> result);

private:
    Json _rawBattle;
    Ref<UserInfo> _defender;
    Ref<UserInfo> _attacker;
    std::vector<UnitSourceData> _attackers;
    std::vector<UnitSourceData> _defenders;
    std::string _replayId;
    Ref<MultiBattleResult> _result;
    std::optional<Expectant> _ready;
    bool _known = false;
};

/// The player's attack in progress: the battle still to fight, the deadline, the defender, the battles fought
/// and the points at stake.
class ClanWarCurrentBattle : public Object {
public:
    Signal<> update;

    bool haveBattle() const { return _battleConfig.hasValue(); }
    double endTime() const { return _endTime; }
    const Ref<UserInfo>& defender() const { return _defender; }
    const std::vector<Ref<ClanWarBattleResult>>& prevBattles() const { return _prevBattles; }
    const ClanWarSlotId* slotId() const { return _slotId; }
    int slotPoints() const { return _slotPoints; }
    int fortificationPoints() const { return _fortificationPoints; }
    int attackerPoints() const { return _attackerPoints; }
    int defenderPoints() const { return _defenderPoints; }
    /// The battle still to fight; null for none.
    const Json& battleConfig() const { return _battleConfig; }

    void setBattleConfig(Json battle) { _battleConfig = std::move(battle); }
    void setEndTime(double time) { _endTime = time; }
    void setDefender(Ref<UserInfo> user) { _defender = std::move(user); }
    void setPoints(const ClanWarSlotId* slotId, int slotPoints, int fortificationPoints, int attackerPoints,
                   int defenderPoints);
    void setPrevBattles(const Json& battles);
    /// Completes the battle just fought with its outcome, which then needs no replay.
    void saveBattle(const Ref<MultiBattleResult>& outcome);
    void clear();
    void dispatchUpdate() { update.dispatch(); }

private:
    Ref<ClanWarBattleResult> resultOf(Json battle) const;

    double _endTime = std::nan("");
    Json _battleConfig;
    Ref<UserInfo> _defender;
    std::vector<Ref<ClanWarBattleResult>> _prevBattles;
    const ClanWarSlotId* _slotId = nullptr;
    int _slotPoints = 0;
    int _fortificationPoints = 0;
    int _attackerPoints = 0;
    int _defenderPoints = 0;
};

/// The brief info as one answer brings it.
struct ClanWarBriefInfoData {
    /// From the answer of the brief-info request; null when the war is not the clan's.
    static std::optional<ClanWarBriefInfoData> parse(const Json& raw);

    int myTries = 0;
    double nextWarTime = std::nan("");
    double nearestWarEndTime = std::nan("");
    bool hasActiveWar = false;
    Json battleConfig;
    double endTime = std::nan("");
    Ref<UserInfo> defender;
    Json prevBattles = Json::array();
    const ClanWarSlotId* slotId = nullptr;
    int slotPoints = 0;
    int fortificationPoints = 0;
    int attackerPoints = 0;
    int defenderPoints = 0;
    bool arePointsMax = false;
    bool hasBothTeams = false;
};

/// The summary of a war that other windows read first: whether the clan takes part, whether a war runs,
/// its times, the player's tries and his attack in progress.
class ClanWarBriefInfo : public Object {
public:
    Signal<> clanWarEnableChange;
    Signal<> hasCurrentWarChange;
    Signal<> myTriesUpdate;
    Signal<> nextWarDefenceEnableChange;
    Signal<> arePointsMaxChange;
    Signal<> defendersSettedChange;
    /// Each answer of the summary, after its readiness: a later one may bring other times, or come after
    /// the clock was set right.
    Signal<> infoUpdate;

    bool clanWarEnable() const { return _clanWarEnable; }
    bool hasCurrentWar() const { return _hasCurrentWar; }
    int myTries() const { return _myTries; }
    double nextWarTime() const { return _nextWarTime; }
    double nearestWarEndTime() const { return _nearestWarEndTime; }
    bool nextWarDefenceEnable() const { return _nextWarDefenceEnable; }
    bool arePointsMax() const { return _arePointsMax; }
    bool defendersSetted() const { return _defendersSetted; }
    ClanWarCurrentBattle& currentBattle() const { return *_currentBattle; }
    /// Set by the first answer after a reset; fetch it anew each time, since a reset replaces it.
    IExpectant ready() const { return _ready; }
    IExpectant readyInternal() const { return _readyInternal; }
    /// 0 while the defence may be changed.
    double getTimeLeftToEnabeNextWarDefence() const;

    void setInfo(const std::optional<ClanWarBriefInfoData>& record);
    void setMyTries(int tries);
    void setHasCurrentWar(bool has);
    void setNextWarDefenceEnable(bool enable);
    void setArePointsMax(bool max);
    void setDefendersSetted(bool setted);
    void reset();

private:
    void setClanWarEnable(bool enable);

    bool _clanWarEnable = false;
    bool _hasCurrentWar = false;
    int _myTries = 0;
    double _nextWarTime = std::nan("");
    double _nearestWarEndTime = std::nan("");
    bool _nextWarDefenceEnable = false;
    bool _arePointsMax = false;
    bool _defendersSetted = false;
    const Ref<ClanWarCurrentBattle> _currentBattle = make<ClanWarCurrentBattle>();
    Expectant _ready;
    Expectant _readyInternal;
};

/// Ids over one number, one instance each; `ClanWarId` serves the tourneys too.
using ClanWarTourneyId = ClanWarId<struct TourneyTag>;
using ClanWarTourneyDayId = ClanWarId<struct TourneyDayTag>;

/// A part of the model with a first-answer latch and an update after every answer.
class ClanWarReadyPart {
public:
    Signal<> update;

    IExpectant ready() const { return _ready; }
    void setReady();

protected:
    /// Callbacks that still wait are dropped.
    void renewReady();

private:
    Expectant _ready;
};

/// Where the tourney under way stands.
class ClanWarTourneyDayInfo : public Object, public ClanWarReadyPart {
public:
    int day() const { return _day; }
    int totalDays() const { return _totalDays; }
    bool isFinals() const { return _isFinals; }
    /// Set while a tourney runs.
    bool noTournament() const { return _noTournament; }

    void setDay(int day) { _day = day; }
    void setTotalDays(int days) { _totalDays = days; }
    void setIsFinals(bool finals) { _isFinals = finals; }
    void setNoTournament(bool running) { _noTournament = running; }
    bool getValid() const { return _valid; }
    void setValid(bool valid) { _valid = valid; }
    void reset();

private:
    int _day = 0;
    int _totalDays = 0;
    bool _isFinals = false;
    bool _noTournament = false;
    bool _valid = false;
};

/// One clan of the tourney's top list.
struct ClanWarTopInfo {
    int place = 0;
    Ref<ClanUserInfoValueObject> clan;
    int points = 0;
};

/// One war of the tourney table.
class ClanWarLogInfo : public Object {
public:
    const Ref<ClanUserInfoValueObject>& attackClan() const { return _attackClan; }
    const Ref<ClanUserInfoValueObject>& defenderClan() const { return _defenderClan; }
    int attackPoints() const { return _attackPoints; }
    int defenderPoints() const { return _defenderPoints; }
    const ClanWarTourneyDayId* tournayDay() const { return _tourneyDay; }
    bool isWinner() const { return _isWinner; }
    bool isFinals() const { return _isFinals; }
    bool isToday() const { return _isToday; }
    int index() const { return _index; }

    void setAttackClan(Ref<ClanUserInfoValueObject> clan) { _attackClan = std::move(clan); }
    void setDefenderClan(Ref<ClanUserInfoValueObject> clan) { _defenderClan = std::move(clan); }
    void setAttackPoints(int points) { _attackPoints = points; }
    void setDefenderPoints(int points) { _defenderPoints = points; }
    void setTourneyDay(const ClanWarTourneyDayId* day) { _tourneyDay = day; }
    void setIsWinner(bool winner) { _isWinner = winner; }
    void setIsFinals(bool finals) { _isFinals = finals; }
    void setIsToday(bool today) { _isToday = today; }
    void setIndex(int index) { _index = index; }

private:
    Ref<ClanUserInfoValueObject> _attackClan;
    Ref<ClanUserInfoValueObject> _defenderClan;
    int _attackPoints = -1;
    int _defenderPoints = -1;
    const ClanWarTourneyDayId* _tourneyDay = nullptr;
    bool _isWinner = false;
    bool _isFinals = false;
    bool _isToday = false;
    int _index = -1;
};

/// The tourney under way: its top list and its wars, in the order the server lists them.
class ClanWarTourneyInfo : public Object, public ClanWarReadyPart {
public:
    const std::vector<ClanWarTopInfo>& getTop() const { return _top; }
    const std::vector<Ref<ClanWarLogInfo>>& getLog() const { return _log; }

    std::vector<ClanWarTopInfo>& top() { return _top; }
    std::vector<Ref<ClanWarLogInfo>>& log() { return _log; }
    bool getValid() const { return _valid; }
    void setValid(bool valid) { _valid = valid; }
    /// The top list stays until the next answer.
    void reset();

private:
    std::vector<ClanWarTopInfo> _top;
    std::vector<Ref<ClanWarLogInfo>> _log;
    bool _valid = false;
};

/// One battle of a war day, as the day's log lists it.
struct ClanWarDayBattleRecord {
    /// Our clan attacked; else it defended.
    bool ourAttack = true;
    Ref<UserInfo> attacker;
    Ref<UserInfo> defender;
    const ClanWarSlotId* slotId = nullptr;
    bool isHero = true;
    bool win = false;
    int points = 0;
    /// The whole battle record, for its replay.
    Json battle;
};

/// One war day of the history, with its battles fetched when they are first wanted.
class ClanWarTourneyDay : public Object {
public:
    ClanWarTourneyDay(double timestamp, Signal<ClanWarTourneyDay&>& validateDayRecords)
        : timestamp(timestamp), _validate(validateDayRecords) {}

    const double timestamp;
    const ClanWarTourneyId* tourneyId = nullptr;
    const ClanWarTourneyDayId* tourneyDayId = nullptr;
    bool isCurrent = false;
    bool isFinal = false;
    bool isWinner = false;
    /// The enemy of the day, and both clans' points.
    Ref<ClanUserInfoValueObject> enemy;
    int ourPoints = 0;
    int enemyPoints = 0;
    /// False for an ended day whose battles the server keeps no more.
    bool recordsKept = true;

    Signal<> recordsUpdate;
    /// Asks for the records when they are not valid.
    const std::vector<ClanWarDayBattleRecord>& getRecords();
    bool recordsReady() const { return _recordsReady; }
    bool getRecordsValid() const { return _recordsValid; }
    void setRecordsValid(bool valid) { _recordsValid = valid; }
    void setRecords(std::vector<ClanWarDayBattleRecord> records);
    void dispose();

private:
    Signal<ClanWarTourneyDay&>& _validate;
    std::vector<ClanWarDayBattleRecord> _records;
    bool _recordsValid = false;
    bool _recordsReady = false;
    bool _disposed = false;
};

/// The clan's tourneys, day by day.
class ClanWarHistory : public Object, public ClanWarValidity {
public:
    Signal<> update;
    /// Core: a day's records are wanted.
    Signal<ClanWarTourneyDay&> validateDayRecords;

    const std::vector<const ClanWarTourneyId*>& getTourneys() const { return _tourneyOrder; }
    const std::vector<Ref<ClanWarTourneyDay>>& getTourneyDays(const ClanWarTourneyId* tourneyId) const;
    ClanWarTourneyDay* currentDay() const { return _currentDay.get(); }
    IExpectant ready() const { return _ready; }

    ClanWarTourneyDay& getOrCreateDay(double timestamp);
    void updateDay(ClanWarTourneyDay& day);
    void dispatchUpdate();
    void setValid(bool valid);
    void reset();

private:
    std::map<double, Ref<ClanWarTourneyDay>> _days;
    std::map<const ClanWarTourneyId*, std::vector<Ref<ClanWarTourneyDay>>> _tourneys;
    std::vector<const ClanWarTourneyId*> _tourneyOrder;
    Ref<ClanWarTourneyDay> _currentDay;
    Expectant _ready;
};

/// One kind of war as the client knows it. Its parts outlive every reset. Reading a part through its getter
/// lets the controller ask for a stale copy first.
class ClanWarModel : public Object {
public:
    Signal<> validateNextWarDefence;
    Signal<> validateCurrentWar;
    Signal<> validateTourneyDayInfo;
    Signal<> validateTourneyInfo;
    Signal<> validateHistory;

    ClanWarModel(const ClanWarType& type, const ClanWarLib* lib);

    const ClanWarType& type;
    /// Null for the war of one server.
    const ClanWarLib* const lib;
    const Ref<ClanWarHistory> history;
    const Ref<ClanWarBriefInfo> briefInfo = make<ClanWarBriefInfo>();
    const Ref<ClanWarNextWarDefence> nextWarDefence;
    const Ref<ClanWarCurrentWar> currentWar;
    const Ref<ClanWarTourneyDayInfo> tourneyDayInfo = make<ClanWarTourneyDayInfo>();
    const Ref<ClanWarTourneyInfo> tourneyInfo = make<ClanWarTourneyInfo>();

    ClanWarNextWarDefence& getNextWarDefence();
    ClanWarCurrentWar& getCurrentWar();
    ClanWarTourneyDayInfo& getTourneyDayInfo();
    ClanWarTourneyInfo& getTourneyInfo();
    ClanWarHistory& getHistory();

    void reset();
};

/// What both kinds of war read of their maps and fought battles.
namespace ClanWarUtils {

/// Every slot of the fortification is defeated on the map; a fortification without slots is.
bool isFortificationDefeated(const ClanWarFortificationId* id, ClanWarMap& map);
/// Replays the battle unseen and hands its outcome, or none for a record that came out otherwise, to it.
void calcBattle(ClanWarBattleResult& result);

} // namespace ClanWarUtils

} // namespace velmora::clan_war
