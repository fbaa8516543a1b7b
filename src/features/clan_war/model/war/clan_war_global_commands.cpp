/*
 * Builds the requests of the war between servers and copies their answers into the parts of a
 * ClanWarModel: brief info, next defence, current war, tourney and history. A constructor turns
 * its arguments into the request body, and clientExecute later reads body() and writes to the
 * model. Shared readers near the top turn raw teams, slots and attacks into model values, so that
 * different answers are read alike. Loaders fill a whole part before they announce it. An attack
 * runs through briefInfo's current battle: the attack command resets and fills it, and the end
 * command stores the outcome and then loads what comes next.
 */
#include "features/clan_war/model/war/clan_war_global_commands.h"

#include "base/game_timer.h"
#include "base/logger.h"
#include "battle/core/config.h"
#include "features/battles/model/battle_expectant.h"
#include "features/battles/model/battle_results.h"
#include "features/battles/model/invalid_battle.h"
#include "features/clan/model/clan_records.h"
#include "features/clan_war/model/war/clan_war_manager.h"
#include "features/teams/model/teams_manager.h"
#include "game/core/game_core.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/user_info.h"

#include <cmath>

namespace velmora::clan_war {

namespace {

constexpr Logger logger("features.clan_war::ClanWarGlobalCommands");

// Null has two causes here: the id is not among the slots of the static data, or the model has no
// static data yet. Callers skip the record in both cases, so one odd slot does not stop the rest
// of an answer from being read.
const ClanWarSlotId* knownSlot(const ClanWarModel& model, int id) {
    const ClanWarSlotId* slotId = ClanWarSlotId::valueOf(id);
    if (model.lib && model.lib->getSlotById(slotId))
        return slotId;
    logger.warn(concat("the war's slot ", id, " is not in the static data"));
    return nullptr;
}

// One inner list of unit ids for each team, in the order given. An empty team still adds its list,
// so positions in the request match positions in `teams`.
Json teamsArgument(const std::vector<UnitList>& teams) {
    Json list = Json::array();
    for (const UnitList& team : teams)
        list.push(Json(TeamsUtils::toIds(team)));
    return list;
}

// A missing or null clan gives null rather than an empty record, so readers of the tourney and
// history rows have to allow for a row without a clan.
Ref<ClanUserInfoValueObject> clanOf(const Json& raw) {
    if (!raw.isObject())
        return nullptr;
    auto clan = make<ClanUserInfoValueObject>();
    clan->setup(raw);
    return clan;
}

// Only the titan alias is compared; any other value is read as heroes.
const UnitType& unitTypeOf(const Json& alias) {
    return alias.asString() == UnitType::TITAN.alias ? UnitType::TITAN : UnitType::HERO;
}

/// The plan locks before the day's war, and the server takes no change of it until the war begins. A change
/// sent before the lock may reach the server after it, as a retry does: it is told so, as one made after the
/// lock is, and the plan and its times are asked for again.
void endWithThePlansLock(ClanWarCommand& command, const ClanWarModel& model) {
    // The lock is the war's start less the static duration: a start of 100000 and a duration of
    // 3600 give 96400. Without static data the duration counts as 0, and the lock falls on the
    // start itself. An unknown start is NaN and carries through the subtraction, so the check
    // below must come before the cast to an integer.
    const ClanWarBriefInfo& brief = *model.briefInfo;
    const double lock = brief.nextWarTime() - (model.lib ? model.lib->lockNextWarDefenceDuration : 0);
    // A war that has just begun opens the plan of the next before a brief info names that war's time.
    if (std::isnan(lock) || (brief.nextWarDefenceEnable() && lock <= static_cast<double>(serverNow())))
        return;
    const ClanWarType* type = &model.type;
    // The handler holds the war's type and looks the model up when it runs. It asks for both parts
    // because the brief info carries the war's times and the defence answer carries the plan.
    command.setDeadline({static_cast<int64_t>(lock),
                         concat("UI_", type->upperAlias(), "_CLAN_WAR_START_VIEW_TF_LOCK_TOOLTIP"),
                         {nullptr, [type] {
                              ClanWarModel& war = core().clanWar->getModel(*type);
                              sendCommand<CommandClanWarGetBriefInfo>(war);
                              sendCommand<CommandClanWarGetDefence>(war);
                          }}});
}

} // namespace

// Keeps the order of the teams, and a team without units stays as an empty entry, so an index
// still means the same team. The library's battle config for this war and unit type gives the
// energy scale; when there is none, the general default is used.
ClanWarTeams parseClanWarTeams(const Json& teams, const ClanWarType& type, const UnitType& unitType) {
    const battle::BattleConfig* config = core().clanWar->lib().getBattleConfig(type, unitType);
    const int maxEnergy = config ? config->defaultMaxEnergy : UnitSourceData::DEFAULT_MAX_ENERGY;
    ClanWarTeams parsed;
    for (const Json& team : teams.items()) {
        // The reference is good only for this turn of the loop, since the next emplace_back may
        // move the vector's storage.
        ClanWarUnitTeam& units = parsed.emplace_back();
        for (const Json& unit : team.items())
            units.push_back(UnitSourceData().parse(unit, maxEnergy));
    }
    return parsed;
}

// Used both for the start of an attack and for the answer to a finished battle. Fields are treated
// differently when absent: the battle config is reset, the end time, defender and slot stay as
// they were, and the points are written in any case. A caller that starts a new attack must
// therefore clear the battle first.
void applyClanWarAttack(ClanWarCurrentBattle& battle, const Json& attack) {
    // An answer without a battle leaves a null config, which is how the end of the attack shows in
    // the model.
    battle.setBattleConfig(attack["battle"].isObject() ? attack["battle"].clone() : Json());
    // The stored deadline is earlier than the server's by the gap: with a gap of 10, an endTime of
    // 1000 is kept as 990.
    if (attack["endTime"].isNumber())
        battle.setEndTime(attack["endTime"].asNumber() - ClanWarLibs::BATTLE_END_TIME_GAP);
    if (attack["defender"].isObject())
        battle.setDefender(make<UserInfo>(attack["defender"]));
    const ClanWarSlotId* slotId =
        attack["slotId"].isNumber() ? ClanWarSlotId::valueOf(attack["slotId"].asInt()) : battle.slotId();
    battle.setPoints(slotId, attack["slotPoints"].asInt(), attack["fortificationPoints"].asInt(),
                     attack["attackerPoints"].asInt(), attack["defenderPoints"].asInt());
}

// Callers pass the bare name, and the war's type adds its prefix here; a name that already has the
// prefix must not be passed in.
ClanWarCommand::ClanWarCommand(ClanWarModel& model, std::string_view baseName, Json args)
    : RPCCommandBase(model.type.addPrefix(baseName), std::move(args)), _model(model) {}

// Loading the parts.

std::string CommandClanWarGetBriefInfo::getRequest(const ClanWarType& type) {
    return type.addPrefix("clanWarGetBriefInfo");
}

CommandClanWarGetBriefInfo::CommandClanWarGetBriefInfo(ClanWarModel& model)
    : ClanWarCommand(model, "clanWarGetBriefInfo") {}

// Here the whole body is the brief info, while the answer that finishes battles carries it under a
// key of its own.
void CommandClanWarGetBriefInfo::clientExecute(Player& player) {
    RPCCommandBase::clientExecute(player);
    _model.briefInfo->setInfo(ClanWarBriefInfoData::parse(body()));
}

// The order matters: clearExistsTeams opens the refresh, the answer's teams are set, and
// dropNotExistsTeams closes it. Dropping before every team is set would judge the plan by half an
// answer. Listeners hear of it once, at the end.
void CommandClanWarGetDefence::clientExecute(Player& player) {
    RPCCommandBase::clientExecute(player);
    ClanWarNextWarDefence& defence = *_model.nextWarDefence;
    defence.clearExistsTeams();
    std::vector<UserId> members;
    for (const Json& id : body()["members"].items())
        members.push_back(UserId::valueOf(id));
    defence.setMembers(members);
    for (const Json& team : body()["teams"].items()) {
        const UnitType& unitType = unitTypeOf(team["type"]);
        defence.setTeam(UserId::valueOf(team["userId"]), unitType,
                        parseClanWarTeams(team["units"], _model.type, unitType));
    }
    // A key that names no slot is passed over before its alias is read, and one that the static
    // data lacks is logged and skipped. A value that is not a string becomes an empty user, which
    // records the slot as unfilled.
    for (const JsonMember& slot : body()["slots"].members())
        if (const ClanWarSlotId* slotId = ClanWarSlotId::fromKey(slot.key);
            slotId && knownSlot(_model, slotId->alias()))
            defence.setMemberAtSlot(slotId, slot.value.isString() ? UserId::valueOf(slot.value) : UserId());
    defence.dropNotExistsTeams();
    defence.dispatchUpdate();
}

// The slot's own description decides whether its teams are read as heroes or titans; the record
// does not say. The map's existing slot is changed in place, and the returned pointer refers to
// that slot, not to a copy.
ClanWarSlot* CommandClanWarGetInfo::parseSlot(const Json& state, ClanWarMap& map, ClanWarModel& model) {
    const ClanWarSlotId* slotId = knownSlot(model, state["slotId"].asInt());
    if (!slotId)
        return nullptr;
    ClanWarSlot& slot = map.getSlot(slotId);
    // Stays unset when the record has no team list, so updateData can tell "nothing said about
    // teams" from "a list with no teams".
    std::optional<ClanWarTeams> teams;
    if (state["teams"].isArray())
        teams = parseClanWarTeams(state["teams"], model.type, slot.desc.unitType);
    slot.setTotalPoints(state["totalPoints"].asInt());
    slot.setPointsFarmed(state["pointsFarmed"].asInt());
    slot.setAttackerId(state["attackerId"].isString() ? UserId::valueOf(state["attackerId"]) : UserId());
    const UserId defender = state["userId"].isString() ? UserId::valueOf(state["userId"]) : UserId();
    // A record without a state counts as "empty". Owner, teams and state go in together, after the
    // points are already in place.
    slot.updateData(defender, std::move(teams), ClanWarSlotState::valueOf(state["state"].asString("empty")));
    return &slot;
}

// Fills one side of the war. A missing clan leaves the map's clan as it is, and slots unknown to
// the static data are skipped by parseSlot.
void CommandClanWarGetInfo::parseMap(const Json& raw, ClanWarMap& map) {
    if (raw["clan"].isObject()) {
        const auto clan = make<ClanBasicInfoValueObject>(raw["clan"]);
        clan->parseMembers(raw["clan"]["members"]);
        map.setClan(clan);
    }
    for (const Json& id : raw["members"].items())
        map.addMember(UserId::valueOf(id));
    map.setPoints(raw["points"].asInt());
    for (const Json& slot : raw["slots"].items())
        parseSlot(slot, map, _model);
    // Which tiers are open follows from the state of the slots, so this has to come after the last
    // slot is read.
    map.updateUnlockedTiers();
}

// Users, tries and teams are stored before the two maps, and the single dispatch at the end spares
// listeners a half-filled war. "defense" goes to the own side's map and "attack" to the map on
// which the player's clan takes slots.
void CommandClanWarGetInfo::clientExecute(Player& player) {
    RPCCommandBase::clientExecute(player);
    ClanWarCurrentWar& war = *_model.currentWar;
    for (const Json& user : body()["users"].items())
        war.addUser(make<UserInfo>(user));
    for (const JsonMember& tries : body()["tries"].members())
        war.setTries(UserId::valueOf(tries.key), tries.value.asInt());
    for (const Json& team : body()["teams"].items()) {
        const UnitType& unitType = unitTypeOf(team["type"]);
        war.setTeams(UserId::valueOf(team["userId"]), unitType,
                     parseClanWarTeams(team["units"], _model.type, unitType));
    }
    parseMap(body()["defense"], *war.defense);
    parseMap(body()["attack"], *war.attack);
    war.dispatchUpdate();
}

void CommandClanWarGetTourneyDayInfo::clientExecute(Player& player) {
    RPCCommandBase::clientExecute(player);
    ClanWarTourneyDayInfo& info = *_model.tourneyDayInfo;
    info.setDay(body()["day"].asInt());
    info.setTotalDays(body()["totalDays"].asInt());
    info.setIsFinals(body()["isFinals"].asBool());
    info.setNoTournament(body()["tourneyRunning"].asBool());
    info.setReady();
}

// Both lists are emptied before they are filled, so a repeated answer replaces the rows and does
// not double them. setReady comes last, once the rows are there.
void CommandClanWarGetTourneyInfo::clientExecute(Player& player) {
    RPCCommandBase::clientExecute(player);
    ClanWarTourneyInfo& info = *_model.tourneyInfo;
    info.top().clear();
    for (const Json& row : body()["top"].items())
        info.top().push_back({row["place"].asInt(), clanOf(row["clan"]), row["points"].asInt()});
    info.log().clear();
    for (const Json& row : body()["log"].items()) {
        const auto war = make<ClanWarLogInfo>();
        war->setAttackClan(clanOf(row["attackClan"]));
        war->setDefenderClan(clanOf(row["defenderClan"]));
        // A side's points are written only when the answer has a number, which leaves a war
        // without a score yet different from one that ended at 0.
        if (row["attackPoints"].isNumber())
            war->setAttackPoints(row["attackPoints"].asInt());
        if (row["defenderPoints"].isNumber())
            war->setDefenderPoints(row["defenderPoints"].asInt());
        war->setTourneyDay(ClanWarTourneyDayId::valueOf(row["day"].asInt()));
        war->setIsWinner(row["isWinner"].asBool());
        war->setIsFinals(row["isFinals"].asBool());
        war->setIsToday(row["isToday"].asBool());
        war->setIndex(row["index"].asInt());
        info.log().push_back(war);
    }
    info.setReady();
}

void CommandClanWarGetHistory::clientExecute(Player& player) {
    RPCCommandBase::clientExecute(player);
    ClanWarHistory& history = *_model.history;
    for (const Json& row : body()["days"].items()) {
        // Days are found by timestamp and updated in place. A day object that a running
        // CommandClanWarGetDayHistory holds therefore stays the one in the history.
        ClanWarTourneyDay& day = history.getOrCreateDay(row["timestamp"].asNumber());
        day.tourneyId = ClanWarTourneyId::valueOf(row["tourneyId"].asInt());
        day.tourneyDayId = ClanWarTourneyDayId::valueOf(row["day"].asInt());
        day.isCurrent = row["isCurrent"].asBool();
        day.isFinal = row["isFinal"].asBool();
        day.isWinner = row["isWinner"].asBool();
        day.enemy = clanOf(row["enemy"]);
        day.ourPoints = row["ourPoints"].asInt();
        day.enemyPoints = row["enemyPoints"].asInt();
        history.updateDay(day);
    }
    history.dispatchUpdate();
}

// The command keeps a reference to the day until the answer comes, so the day outlives a window
// that closes in the meantime. Its timestamp is what names the day to the server.
CommandClanWarGetDayHistory::CommandClanWarGetDayHistory(ClanWarModel& model, ClanWarTourneyDay& day)
    : ClanWarCommand(model, "clanWarGetDayHistory", Json::object({{"timestamp", day.timestamp}})),
      _day(&day) {}

void CommandClanWarGetDayHistory::clientExecute(Player& player) {
    RPCCommandBase::clientExecute(player);
    std::vector<ClanWarDayBattleRecord> records;
    for (const Json& row : body()["battles"].items()) {
        ClanWarDayBattleRecord& record = records.emplace_back();
        record.ourAttack = row["ourAttack"].asBool();
        record.attacker = make<UserInfo>(row["attacker"]);
        record.defender = make<UserInfo>(row["defender"]);
        // A battle without a slot number gets a null slot, so readers must check it. Below, a
        // missing isHero counts as a hero battle, and a missing "kept" means that the records are
        // still held.
        record.slotId = row["slotId"].isNumber() ? ClanWarSlotId::valueOf(row["slotId"].asInt()) : nullptr;
        record.isHero = row["isHero"].asBool(true);
        record.win = row["win"].asBool();
        record.points = row["points"].asInt();
        record.battle = row["battle"].clone();
    }
    _day->recordsKept = body()["kept"].asBool(true);
    _day->setRecords(std::move(records));
}

// Only the brief info is replaced as a whole; the current battle is then told to announce itself,
// since its time running out is what led to this request.
void CommandClanWarFinishBattles::clientExecute(Player& player) {
    RPCCommandBase::clientExecute(player);
    _model.briefInfo->setInfo(ClanWarBriefInfoData::parse(body()["briefInfo"]));
    _model.briefInfo->currentBattle().dispatchUpdate();
}

// Changing the plan.

std::string CommandClanWarFillFortification::getRequest(const ClanWarType& type) {
    return type.addPrefix("clanWarFillFortification");
}

// The request is a map with a single slot, whose value is the user's id, or null to empty it.
// `slotId` is dereferenced while the arguments are built, so it must not be null.
CommandClanWarFillFortification::CommandClanWarFillFortification(ClanWarModel& model,
                                                                 const ClanWarSlotId* slotId,
                                                                 const UserId& userId)
    : ClanWarCommand(model, "clanWarFillFortification",
                     Json::object({{"slots", Json::object({{slotId->toString(), userId ? Json(userId.alias())
                                                                                       : Json(nullptr)}})}})),
      _slotId(slotId),
      _userId(userId) {
    endWithThePlansLock(*this, model);
}

void CommandClanWarFillFortification::clientExecute(Player& player) {
    RPCCommandBase::clientExecute(player);
    ClanWarNextWarDefence& defence = *_model.nextWarDefence;
    // The plan changes only after the server agrees, with a value above 0 under the same key that
    // was sent. Otherwise the local plan is marked as no longer valid and the failure is
    // announced, because the refusal means that it differs from the server's.
    if (body()["result"][_slotId->toString()].asInt() > 0) {
        defence.setMemberAtSlot(_slotId, _userId);
        return;
    }
    defence.setValid(false);
    defence.fillSlotErrorDispatch();
}

CommandClanWarEnableWarrior::CommandClanWarEnableWarrior(ClanWarModel& model, const UserId& userId,
                                                         bool enable)
    : ClanWarCommand(model, "clanWarEnableWarrior",
                     Json::object({{"userId", userId.alias()}, {"enable", enable}})),
      _userId(userId),
      _enable(enable) {
    endWithThePlansLock(*this, model);
}

void CommandClanWarEnableWarrior::clientExecute(Player& player) {
    RPCCommandBase::clientExecute(player);
    // The champion message changes the plan the same way; whichever comes first does it.
    ClanWarNextWarDefence& defence = *_model.nextWarDefence;
    // Both calls must bear being repeated for the same user, since the message may already have
    // made the change.
    if (_enable)
        defence.addMember(_userId);
    else
        defence.release(_userId);
}

std::string CommandClanWarSetDefenceTeam::getRequest(const ClanWarType& type) {
    return type.addPrefix("clanWarSetDefenceTeam");
}

// The prefix goes on the joined name, not on the group alone, and the unit type's group tells the
// two kinds of team apart.
std::string CommandClanWarSetDefenceTeam::teamType(const ClanWarType& type, const UnitType& unitType) {
    return type.addPrefix(concat("clanDefence_", unitType.group));
}

CommandClanWarSetDefenceTeam::CommandClanWarSetDefenceTeam(ClanWarModel& model,
                                                           const std::vector<UnitList>& teams,
                                                           const UnitType& unitType)
    : ClanWarCommand(
          model, "clanWarSetDefenceTeam",
          Json::object({{"type", teamType(model.type, unitType)}, {"teams", teamsArgument(teams)}})),
      _unitType(unitType) {
    endWithThePlansLock(*this, model);
}

// The model takes the units from the answer, not the ids that were sent, as the records carry the
// data that parseClanWarTeams needs. The flag in the brief info turns on the server's word that
// both the hero and the titan team are set.
void CommandClanWarSetDefenceTeam::clientExecute(Player& player) {
    RPCCommandBase::clientExecute(player);
    _model.nextWarDefence->updateTeams(GameModel::player().getUserInfo()->uid(), _unitType,
                                       parseClanWarTeams(body()["units"], _model.type, _unitType));
    _model.briefInfo->setDefendersSetted(body()["hasBothTeams"].asBool());
}

// Slots in tiers that are still closed are left alone. The tiers are worked out once after the
// loop, so a tier that opens through this very call keeps its empty slots until the next one.
void CommandClanWarTakeEmptySlots::takeEmptySlots(ClanWarMap& map, const ClanWarLib& lib) {
    for (const ClanWarFortificationDescription* fortification : lib.getFortifications())
        if (map.getIsTierAvailable(fortification->tier))
            for (const ClanWarSlotDescription* desc : fortification->getSlots())
                if (ClanWarSlot& slot = map.getSlot(desc->id); slot.state() == ClanWarSlotState::EMPTY) {
                    // An empty slot gives all its points at once: with a total of 30 and 10
                    // farmed, it ends at 30 and counts as defeated.
                    slot.setPointsFarmed(slot.totalPoints());
                    slot.setState(ClanWarSlotState::DEFEATED);
                }
    map.updateUnlockedTiers();
}

// The side's points come from the server and are not summed from the slots. The static data must
// be loaded by now, since it is dereferenced here.
void CommandClanWarTakeEmptySlots::clientExecute(Player& player) {
    RPCCommandBase::clientExecute(player);
    ClanWarMap& map = *_model.currentWar->attack;
    map.setPoints(body()["points"].asInt());
    takeEmptySlots(map, *_model.lib);
    _model.briefInfo->setArePointsMax(body()["arePointsMax"].asBool());
}

// Fighting.

std::string CommandClanWarAttack::getRequest(const ClanWarType& type) {
    return type.addPrefix("clanWarAttack");
}

CommandClanWarAttack::CommandClanWarAttack(ClanWarModel& model, const ClanWarSlotId* slotId,
                                           const std::vector<UnitList>& teams, Ref<BattleExpectant> expectant)
    : ClanWarCommand(model, "clanWarAttack",
                     Json::object({{"slotId", slotId->alias()}, {"teams", teamsArgument(teams)}})),
      _slotId(slotId),
      _expectant(std::move(expectant)) {
    // A failed start must not leave the next one waiting for good.
    signal_error.add(_expectant, &BattleExpectant::setError);
    signal_soft_error.add(_expectant, &BattleExpectant::setError);
}

void CommandClanWarAttack::clientExecute(Player& player) {
    RPCCommandBase::clientExecute(player);
    // A refused start arrives as a normal answer with a code, so signal_error does not cover it
    // and the expectant is told here. The current battle and the tries stay untouched.
    if (const Json code = body()["errorCode"]; code.hasValue()) {
        _expectant->setError();
        _model.currentWar->setBattleStartErrorCode(code.asString());
        return;
    }
    ClanWarCurrentBattle& battle = _model.briefInfo->currentBattle();
    // Without this, an answer that omits the defender, end time or slot would keep those of the
    // previous attack.
    battle.clear();
    applyClanWarAttack(battle, body()["attack"]);
    const int tries = body()["myTries"].asInt();
    // The clan's count is the sum of its members' tries: his own must not wait for the push of his attack,
    // which may come after this answer.
    if (_model.currentWar->ready().isReady())
        _model.currentWar->setTries(player.getUserInfo()->uid(), tries);
    _model.briefInfo->setMyTries(tries);
    // The waiting battle gets its own copy of the config, and the end time already shortened by
    // the gap. The model is complete by this point, so whatever the expectant starts can read it.
    _expectant->setData(battle.battleConfig().clone(), battle.endTime());
    battle.dispatchUpdate();
}

CommandClanWarAdvanceToNextBattle::CommandClanWarAdvanceToNextBattle(ClanWarModel& model,
                                                                     Ref<BattleExpectant> expectant)
    : ClanWarCommand(model, "clanWarAdvanceToNextBattle"), _expectant(std::move(expectant)) {}

// Derives from the general battle end request and not from ClanWarCommand, so it adds the prefix
// and keeps the model itself.
CommandClanWarEndBattle::CommandClanWarEndBattle(ClanWarModel& model, const BattleThread& thread)
    : RPCCommandBattleEnd(model.type.addPrefix("clanWarEndBattle"), Json::object(), thread), _model(model) {}

// On an error the current battle is left as it was and the request completes as invalid. Unlike
// the other commands here, the base handler runs last, after the request has been completed one
// way or the other.
void CommandClanWarEndBattle::clientExecute(Player& player) {
    if (body()["error"].hasValue()) {
        InvalidBattleHandler::clanWar(*_outcome, body());
        completeWithInvalid();
    } else {
        ClanWarCurrentBattle& battle = _model.briefInfo->currentBattle();
        // The outcome belongs to the battle just fought, so it is saved before applyClanWarAttack
        // puts the next battle's config in its place. The battle is not cleared between the two:
        // the slot, defender and end time carry over when the answer does not repeat them.
        battle.saveBattle(_outcome);
        applyClanWarAttack(battle, body()["attack"]);
        // Written only when the answer has the flag, so that its absence does not undo a maximum
        // already reached.
        if (body()["arePointsMax"].isBool())
            _model.briefInfo->setArePointsMax(body()["arePointsMax"].asBool());
        battle.dispatchUpdate();
        completeWithResult(make<BattleResultValueObject>(_outcome));
    }
    RPCCommandBattleEnd::clientExecute(player);
}

} // namespace velmora::clan_war
