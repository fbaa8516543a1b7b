/*
 * Keeps the state of the defence plan and of a running war: teams, slots, sides, tries and days.
 * Changes enter through setters and internal_ methods and leave as signals: a defender announces
 * its team or health, and the slot that holds it listens and passes this on under its own signal.
 * Slots read their description from DataStorage on demand and keep a plain reference to
 * PlayerClanWarData, which must outlive them.
 */
#include "features/clan_war/model/clan_war_records.h"

#include "base/formatters.h"
#include "base/strings.h"
#include "features/clan/model/clan_records.h"
#include "features/clan/model/own_clan.h"
#include "features/clan_war/model/local_war_description.h"
#include "features/clan_war/model/player_clan_war_data.h"
#include "features/heroes/model/unit_value_object.h"
#include "features/teams/model/player_team_data.h"
#include "game/data/data_storage.h"
#include "game/data/rule_storage.h"
#include "game/player/user_info.h"
#include "game/ui/text/markup.h"

#include <ctime>

namespace velmora {

std::string_view clanWarTeamType(bool isHeroTeam) {
    return isHeroTeam ? PlayerTeamType::CLAN_DEFENCE_HEROES : PlayerTeamType::CLAN_DEFENCE_TITANS;
}

std::string highlightedTitle(std::string_view title) {
    // A name of the clan's choosing shows as it was typed, and never recolours what follows it.
    return concat("^{252 252 249}^", escapeMarkup(title), "^{252 229 183}^");
}

std::string highlightedLeaderTitle(const ClanPrivateInfoValueObject* clan) {
    return clan ? highlightedTitle(clan->roleNames().displayedTitle_leader()) : "";
}

std::string highlightedWarlordTitle(const ClanPrivateInfoValueObject* clan) {
    return clan ? highlightedTitle(clan->roleNames().displayedTitle_warlord()) : "";
}

const ClanWarSlotState& ClanWarSlotState::getStatus(std::string_view status) {
    for (const ClanWarSlotState* state : {&READY, &DEFEATED})
        if (state->alias == status)
            return *state;
    return EMPTY;
}

// Defenders.

ClanWarDefenderValueObject::ClanWarDefenderValueObject(const Json& rawSlot, std::string userId,
                                                       Ref<UserInfo> user, ClanWarTeam team, bool isHeroTeam)
    : _userId(std::move(userId)), _user(std::move(user)), _isHeroTeam(isHeroTeam) {
    // The units must be in place before setHealth, which walks _team to find the health of each.
    // Without a raw slot, _hpPercentState stays unset, which differs from an empty list.
    internal_updateTeam(std::move(team));
    if (rawSlot.hasValue())
        setHealth(rawSlot["team"][0]);
}

ClanWarDefenderValueObject::~ClanWarDefenderValueObject() = default;

const ClanWarSlotDescription* ClanWarDefenderValueObject::currentSlotDesc() const {
    return _currentSlot ? DataStorage::clanWar().getSlotById(_currentSlot) : nullptr;
}

void ClanWarDefenderValueObject::internal_setCurrentSlot(int slotId) {
    _currentSlot = slotId;
    signal_updateCurrentSlot.dispatch(*this);
}

void ClanWarDefenderValueObject::internal_updateTeam(ClanWarTeam team) {
    _team = std::move(team);
    _teamPower = 0;
    for (const auto& unit : _team)
        _teamPower += unit->getPower();
    signal_updateTeam.dispatch(*this);
}

// The raw team is keyed by unit id. With units 1, 2, 3 and raw keys 1, 2, 4 the sizes agree but 3
// is missing, so the team is rebuilt. The size test is needed as well, because keys 1, 2, 3, 4
// would pass the id test alone.
void ClanWarDefenderValueObject::internal_updateTeamFromRawData(const Json& rawTeam) {
    _hpPercentState = std::vector<double>();
    if (!rawTeam.hasValue())
        return;
    bool same = rawTeam.size() == _team.size();
    for (const auto& unit : _team)
        same = same && rawTeam.has(toText(unit->id()));
    if (!same) {
        // Done here rather than through internal_updateTeam, which would signal the new units
        // before their health is set. setHealth below sends the one signal.
        _team = UnitUtils::createUnitEntryVectorFromRawData(rawTeam);
        _teamPower = 0;
        for (const auto& unit : _team)
            _teamPower += unit->getPower();
    }
    setHealth(rawTeam);
}

// Fills one fraction per unit in the order of _team, so the two lists match by index: hp 300 of
// maxHp 1200 gives 0.25. A maxHp of 0 gives 0 instead of a division by zero. A raw team without a
// value leaves the list empty and sends no signal.
void ClanWarDefenderValueObject::setHealth(const Json& rawTeam) {
    _hpPercentState = std::vector<double>();
    if (!rawTeam.hasValue())
        return;
    for (const auto& unit : _team) {
        const Json state = rawTeam[toText(unit->id())]["state"];
        const double maxHp = state["maxHp"].asNumber();
        _hpPercentState->push_back(maxHp > 0 ? state["hp"].asNumber() / maxHp : 0);
    }
    signal_updateTeam.dispatch(*this);
}

void ClanWarDefenderValueObject::dispose() {
    signal_updateTeam.clear();
    signal_updateCurrentSlot.clear();
    Object::dispose();
}

// Slots.

ClanWarSlotBase::ClanWarSlotBase(int id, PlayerClanWarData& data) : _data(data), _id(id) {}

ClanWarSlotBase::~ClanWarSlotBase() = default;

const ClanWarSlotDescription& ClanWarSlotBase::desc() const {
    return *DataStorage::clanWar().getSlotById(_id);
}

const ClanWarFortificationDescription& ClanWarSlotBase::fortificationDesc() const {
    return *desc().fortificationDesc;
}

bool ClanWarSlotBase::isHeroSlot() const {
    return desc().isHeroSlot;
}

int ClanWarSlotBase::slotNumber() const {
    return desc().index + 1;
}

ClanWarTeam ClanWarSlotBase::team() const {
    return _defender ? _defender->team() : ClanWarTeam();
}

int ClanWarSlotBase::teamPower() const {
    return _defender ? _defender->teamPower() : 0;
}

bool ClanWarPlanSlotValueObject::playerIsAdmin() const {
    return _data.property_playerPermission_defenseManagement().value();
}

bool ClanWarPlanSlotValueObject::canSetupUser() const {
    return !_defender && (playerIsAdmin() || _data.property_playerIsWarrior().value());
}

bool ClanWarPlanSlotValueObject::canRemoveUser() const {
    return _defender && (playerIsAdmin() || _defender->userId() == _data.playerId());
}

// The old defender is unsubscribed before it is replaced, or its later changes would still fire
// this slot's signal_updatedTeam. Setting the same defender again therefore leaves one
// subscription, and null empties the slot. The defender's own currentSlot is not changed here.
void ClanWarPlanSlotValueObject::internal_setDefender(Ref<ClanWarDefenderValueObject> defender) {
    if (_defender)
        _defender->signal_updateTeam.remove(this, &ClanWarPlanSlotValueObject::onTeamUpdate);
    _defender = std::move(defender);
    _state.setValue(_defender ? &ClanWarSlotState::READY : &ClanWarSlotState::EMPTY);
    if (_defender)
        _defender->signal_updateTeam.add(this, &ClanWarPlanSlotValueObject::onTeamUpdate);
    signal_updateState.dispatch();
}

ClanWarSlotValueObject::ClanWarSlotValueObject(int id, const Json& raw, PlayerClanWarData& data)
    : ClanWarSlotBase(id, data),
      _attackerId(raw["attackerId"].asString()),
      _pointsFarmed(raw["pointsFarmed"].asInt()),
      _pointsTotal(raw["totalPoints"].asInt()) {
    _state.setValue(&ClanWarSlotState::getStatus(raw["status"].asString()));
    const Json units = raw["team"][0];
    const bool isHero = isHeroSlot();
    // A named user gives a defender with an id, and units without a user give one with an empty id
    // and a null user. With neither, the slot has no defender, whatever its status says.
    if (raw["user"].hasValue()) {
        auto user = make<UserInfo>(raw["user"]);
        _defender = make<ClanWarDefenderValueObject>(
            raw, user->id(), user, UnitUtils::createUnitEntryVectorFromRawData(units), isHero);
    } else if (units.hasValue()) {
        _defender = make<ClanWarDefenderValueObject>(
            raw, "", nullptr, UnitUtils::createUnitEntryVectorFromRawData(units), isHero);
    }
    // Health was set while the defender was built, before this subscription, so construction sends
    // no signal_updateTeamHP.
    if (_defender) {
        _defender->internal_setCurrentSlot(id);
        _defender->signal_updateTeam.add(this, &ClanWarSlotValueObject::onTeamUpdate);
    }
}

bool ClanWarSlotValueObject::playerPermission_warrior() const {
    const PlayerClanWarCurrentInfo* war = _data.currentWar();
    return war && war->playerPermission_warrior();
}

void ClanWarSlotValueObject::internal_setState(const ClanWarSlotState& state) {
    // The points change before the state does, so listeners to the state already read the full
    // amount: 25 farmed of 40 becomes 40.
    if (&state == &ClanWarSlotState::DEFEATED)
        _pointsFarmed = _pointsTotal;
    _state.setValue(&state);
}

// The new health comes back through the defender's signal_updateTeam to onTeamUpdate, which fires
// signal_updateTeamHP. Without a defender the call does nothing.
void ClanWarSlotValueObject::internal_setDefenderTeamHP(const Json& rawTeam) {
    if (_defender)
        _defender->internal_updateTeamFromRawData(rawTeam);
}

// Sides.

PlayerClanWarParticipantTries::PlayerClanWarParticipantTries(const Json& raw, int clanTriesMax,
                                                             int userTriesMax)
    : _clanTriesMax(clanTriesMax), _userTriesMax(userTriesMax) {
    // The clan's count sits among the users' counts under the key "clan". Kept in _userTries, it
    // would pass for a participant and raise personalTriesMaxSum by one member's limit.
    for (const JsonMember& entry : raw.members())
        if (entry.key != "clan")
            _userTries[entry.key] = entry.value.asInt();
    _clanTries.setValue(raw["clan"].asInt());
    recompute();
}

int PlayerClanWarParticipantTries::getUserTries(const std::string& userId) const {
    const auto found = _userTries.find(userId);
    return found == _userTries.end() ? 0 : found->second;
}

/// A push of an attack that the war's state already counted, as when the state was read after the attacks
/// that the server caught up on and their pushes came after it, finds the attacker without tries: a count
/// below none would take the clan's tries below none as well.
void PlayerClanWarParticipantTries::decrementUserTries(const std::string& userId) {
    int& tries = _userTries[userId];
    tries = std::max(0, tries - 1);
    recompute();
}

void PlayerClanWarParticipantTries::recompute() {
    int sum = 0;
    for (const auto& [user, tries] : _userTries)
        sum += tries;
    _personalTriesSum.setValue(sum);
    _maxTries.setValue(_clanTriesMax);
    const int personalMax = personalTriesMaxSum();
    // When all personal tries fit in the clan's limit, their sum is what is left. Otherwise the
    // used tries come off the clan's limit: 10 participants with 2 each have 20 against a limit of
    // 15, so with 16 unused, 4 are used and 11 are left.
    _triesLeft.setValue(personalMax <= _clanTriesMax ? sum : _clanTriesMax - (personalMax - sum));
    signal_triesUpdated.dispatch();
}

ClanWarParticipantValueObject::ClanWarParticipantValueObject(Ref<ClanBasicInfoValueObject> info,
                                                             std::optional<int> points)
    : _info(std::move(info)) {
    if (points)
        _points.emplace(*points);
}

ClanWarParticipantValueObject::~ClanWarParticipantValueObject() = default;

void ClanWarParticipantValueObject::setPoints(int points) {
    // The property is made once and then reused, as making it anew would destroy the one that
    // callers got from property_points().
    if (!_points)
        _points.emplace(points);
    _points->setValue(points);
}

ClanWarSlotValueObject* ClanWarParticipantValueObject::slot(int id) const {
    const auto found = _slots.find(id);
    return found == _slots.end() ? nullptr : found->second.get();
}

ClanWarDefenderValueObject* ClanWarParticipantValueObject::getUserTeam(const std::string& userId,
                                                                       bool isHeroTeam) const {
    // Slots are searched by rising id and the first match wins. Both the user and the kind of team
    // must match, so a hero team is never returned for a titan one.
    for (const auto& [id, slot] : _slots) {
        ClanWarDefenderValueObject* defender = slot->defender();
        if (defender && defender->userId() == userId && defender->isHeroTeam() == isHeroTeam)
            return defender;
    }
    return nullptr;
}

// Days.

void ClanWarDayValueObject::updateFromRawData(const Json& raw) {
    _season = raw["season"].asString();
    _day = raw["day"].asInt();
}

namespace {

std::pair<int, int> yearAndWeek(std::string_view season) {
    // Four characters of year and at least one of week are needed: "202302" gives 2023 and 2,
    // while a shorter text gives 0 and 0.
    if (season.size() < 5)
        return {0, 0};
    return {Json(std::string(season.substr(0, 4))).asInt(), Json(std::string(season.substr(4))).asInt()};
}

} // namespace

// Only weeks in the year of the first season are renumbered: with a first season of "202310",
// "202312" is week 3. In other years the week's own number stays.
int ClanWarDayValueObject::week() const {
    const auto [year, week] = yearAndWeek(_season);
    const auto [firstYear, firstWeek] = yearAndWeek(DataStorage::rule().clanWarRule->firstSeason);
    return year == firstYear ? week - firstWeek + 1 : week;
}

std::string ClanWarDayValueObject::date() const {
    const auto [year, week] = yearAndWeek(_season);
    std::tm start{};
    start.tm_year = year - 1 - 1900;
    start.tm_mon = 11;
    start.tm_mday = 31;
    // Noon keeps a clock change of an hour from moving the date, and with it the weekday that
    // mktime fills in.
    start.tm_hour = 12;
    std::mktime(&start);
    // From the Monday on or after the last day of the year before.
    const int toMonday = (8 - start.tm_wday) % 7;
    // For "202302" and day 3, the last day of 2022 is a Saturday, so toMonday is 2 and the day
    // becomes 31 + 2 + 7 + 2 = 42 December. The second mktime carries that over to 11 January
    // 2023, a Wednesday.
    start.tm_mday += toMonday + 7 * (week - 1) + (_day - 1);
    start.tm_hour = 0;
    // Its midnight may lie on either side of a change of the clocks from the last day of the year.
    start.tm_isdst = -1;
    return DateFormatter::DDMMYYYY(static_cast<int64_t>(std::mktime(&start)));
}

} // namespace velmora
