#pragma once

#include "base/object.h"

namespace velmora {

class ArenaBattleResultValueObject;
class Json;
class MultiBattleResult;
class PromptPopup;

/// What the client does when the server does not accept a battle: it tells the player, and reports the
/// battle's log. `answer` is the server's object with its "serverVersion".
///
/// Another engine version on the server is a `CriticalError` in all but `mission`, `arena` and
/// `beforeReplay`.
namespace InvalidBattleHandler {

void testCorrectVersion(const Json& answer);
/// Sends the log as error reports under the key `requestName`, in numbered pieces.
void logInvalidation(const MultiBattleResult& result, const std::string& requestName,
                     const std::string& errorMessage);
/// Packs the log behind the player's ids and sends it as error reports under `key`, 1600 characters a piece.
void encodeErrorBattleLog(const std::string& key, const std::string& log, const std::string& errorMessage);

void tower(const MultiBattleResult& result, const Json& answer, const std::string& errorMessage);
void dungeon(const MultiBattleResult& result, const Json& answer);
void boss(const MultiBattleResult& result, const Json& answer, const std::string& errorMessage);
void clanWar(const MultiBattleResult& result, const Json& answer);
void robber(const MultiBattleResult& result, const Json& answer, const std::string& errorMessage);
/// Only reports.
void mission(const MultiBattleResult& result, const Json& answer, const std::string& errorMessage);
void missionWithMessage(const MultiBattleResult& result, const Json& answer, const std::string& errorMessage);

/// The shown battle had another winner than `storedResult` names.
void arena(const MultiBattleResult& result, const Json& storedResult, const std::string& arenaType);
/// The check before showing found another winner. Null when the client is out of date and must reload; else
/// a prompt on which "confirm" goes back and "cancel" watches anyway.
Ref<PromptPopup> beforeReplay(const ArenaBattleResultValueObject* result, bool versionHigh, bool versionLow);

} // namespace InvalidBattleHandler
} // namespace velmora
