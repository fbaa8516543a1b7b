/*
 * Turns two shapes of server record into the same result object. Both parsers start from
 * `betweenUsersOf` for the ids; an attack's answer then adds reward and new place, a log entry the
 * outcome, times and teams.
 */
#include "features/battles/model/battle_results.h"

namespace velmora {
namespace {

Ref<ArenaBattleResultValueObject> betweenUsersOf(const Json& record) {
    auto battle = make<ArenaBattleResultValueObject>();
    battle->typeId = record["typeId"].asString();
    battle->userId = record["userId"].asString();
    return battle;
}

} // namespace

Ref<ArenaBattleResultValueObject> ArenaBattleResultValueObject::parseArenaCommandResult(const Json& answer) {
    auto battle = betweenUsersOf(answer);
    battle->source = answer["battles"][0];
    // Without a reward the optional stays unset, so a reader must test it first.
    if (answer["reward"].hasValue())
        battle->reward.emplace(answer["reward"]);
    battle->newPlace = answer["state"]["arenaPlace"].asInt();
    battle->win = answer["win"].asBool();
    // `result` is still null here, so `timeIsUp()` gives false for such a battle.
    return battle;
}

Ref<ArenaBattleResultValueObject> ArenaBattleResultValueObject::parseArenaLogEntry(const Json& entry) {
    auto battle = betweenUsersOf(entry);
    const Json outcome = entry["result"];
    battle->source = entry;
    battle->replayId = entry["id"].asString();
    battle->win = outcome["win"].asBool();
    battle->invalid = outcome["invalid"].asBool();
    // A disowned battle keeps the default 0 in these fields, so test `invalid` before showing
    // them.
    if (!battle->invalid) {
        battle->newPlace = outcome["newPlace"].asInt();
        battle->oldPlace = outcome["oldPlace"].asInt();
        battle->stars = outcome["stars"].asInt();
        battle->points = outcome["points"].asInt();
        battle->pointsDelta = outcome["pointsDelta"].asInt();
    }
    battle->startTime = entry["startTime"].asInt64();
    battle->endTime = entry["endTime"].asInt64();
    battle->result = make<MultiBattleResult>();
    battle->result->parseAttackers(entry["attackers"]);
    // Only the first defending team is read, while the attackers are passed on whole.
    battle->result->parseDefenders(entry["defenders"][0]);
    return battle;
}

} // namespace velmora
