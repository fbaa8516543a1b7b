/*
 * Handles battles whose outcome the server refused or contradicted: it compares engine versions,
 * tells the player and reports the battle's log. The handlers for tower, dungeon, boss, robber and
 * clan war differ only in text and report key and share `reject`. `mission`, `arena` and
 * `beforeReplay` treat another version in their own ways instead of throwing. Every log goes
 * through `logInvalidation` to `encodeErrorBattleLog`, which packs and splits it.
 */
#include "features/battles/model/invalid_battle.h"

#include "base/logger.h"
#include "base/translate.h"
#include "battle/core/version.h"
#include "battle/headless/headless_battle.h"
#include "battle/log/log_report.h"
#include "features/battles/model/battle_results.h"
#include "game/core/critical_error.h"
#include "game/core/error_reports.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/server/stash.h"
#include "game/ui/popups/message_popups.h"
#include "game/ui/popups/popup_list.h"

namespace velmora::InvalidBattleHandler {
namespace {

using battle::Version;
using Translate::translate;

// Counts characters of the packed text. The piece number and its separator come on top.
constexpr size_t REPORT_PIECE_LENGTH = 1600;
constexpr const char* ARENA_REPORT = "PVP:InvalidArenaBattle";

int serverVersion(const Json& answer) {
    return battle::parseServerVersion(answer, false);
}

// The version check comes first because it throws: on a mismatch there is neither a popup nor a
// report.
void reject(const MultiBattleResult& result, const Json& answer, const std::string& message,
            const std::string& reportKey, const std::string& errorMessage = {}) {
    testCorrectVersion(answer);
    PopupList::instance().message(message);
    logInvalidation(result, reportKey, errorMessage);
}

} // namespace

void testCorrectVersion(const Json& answer) {
    const int server = serverVersion(answer);
    if (server == Version::last)
        return;
    // Logged before the throw, as the exception carries only a text and not the two numbers.
    Logger("IncorrectBattleVersion").error(concat("server:", server), concat("client:", Version::last));
    // The text names the client's side: with server 8 and client 7 the client is behind, so the
    // LOW text is shown.
    throw CriticalError("IncorrectBattleVersion",
                        translate(server > Version::last ? "UI_POPUP_ERROR_BATTLE_VERSION_LOW"
                                                         : "UI_POPUP_ERROR_BATTLE_VERSION_HIGH"));
}

void logInvalidation(const MultiBattleResult& result, const std::string& requestName,
                     const std::string& errorMessage) {
    encodeErrorBattleLog(requestName, result.getBattleLog(), errorMessage);
}

void encodeErrorBattleLog(const std::string& key, const std::string& log, const std::string& errorMessage) {
    const Player& player = GameModel::player();
    // The player's ids are packed together with the log, so they are not readable in a report as
    // it stands.
    const std::string packed =
        battle::BattleLogEncoder::encode(concat(player.id(), ' ', player.serverId(), " # ", log));
    // A packed text of 3500 characters gives pieces 1 to 3, of 1600, 1600 and 300. One of exactly
    // 3200 gives two, with no empty third, and an empty one sends nothing.
    for (size_t piece = 0; piece * REPORT_PIECE_LENGTH < packed.size(); ++piece)
        reportError(
            key, errorMessage,
            concat(piece + 1, " | ", packed.substr(piece * REPORT_PIECE_LENGTH, REPORT_PIECE_LENGTH)));
}

void tower(const MultiBattleResult& result, const Json& answer, const std::string& errorMessage) {
    reject(result, answer, translate("UI_TOWER_VALIDATION_ERROR"), "PVE:InvalidTower", errorMessage);
}

// Shows the tower's text, so only the report key tells the two modes apart.
void dungeon(const MultiBattleResult& result, const Json& answer) {
    reject(result, answer, translate("UI_TOWER_VALIDATION_ERROR"), "CommandDungeonEndBattle");
}

void boss(const MultiBattleResult& result, const Json& answer, const std::string& errorMessage) {
    reject(result, answer, translate("UI_BOSS_VALIDATION_ERROR"), "PVE:InvalidBoss", errorMessage);
}

void robber(const MultiBattleResult& result, const Json& answer, const std::string& errorMessage) {
    reject(result, answer, translate("UI_ROBBER_VALIDATION_ERROR"), "PVE:robber", errorMessage);
}

void clanWar(const MultiBattleResult& result, const Json& answer) {
    constexpr const char* TRIES_SAFE = "UI_POPUP_ERROR_VALIDATION_TRIES_SAFE";
    std::string message = translate("UI_TOWER_VALIDATION_ERROR");
    // The second line is optional: without a translation for its key the message stays at one
    // line.
    if (Translate::has(TRIES_SAFE))
        message += "\n" + translate(TRIES_SAFE);
    reject(result, answer, message, "CommandClanWarEndBattle");
}

void mission(const MultiBattleResult& result, const Json& answer, const std::string& errorMessage) {
    // A difference in versions could by itself explain another outcome, so only battles under
    // equal versions are reported.
    if (serverVersion(answer) == Version::last)
        logInvalidation(result, "PVE:InvalidMission", errorMessage);
}

void missionWithMessage(const MultiBattleResult& result, const Json& answer,
                        const std::string& errorMessage) {
    // Throws on a mismatch, so the version test inside `mission` holds whenever it is reached from
    // here.
    testCorrectVersion(answer);
    PopupList::instance().message(translate("UI_DIALOG_MISSION_VALIDATION_ERROR_DEFAULT"),
                                  translate("UI_DIALOG_MISSION_VALIDATION_ERROR_TITLE"));
    mission(result, answer, errorMessage);
}

void arena(const MultiBattleResult& result, const Json& storedResult, const std::string& arenaType) {
    // Without a stored result the versions count as equal, which leads to the plain validation
    // error and a report.
    const int server = storedResult.hasValue() ? serverVersion(storedResult) : Version::last;
    const char* reason = "validation_error";
    const char* message = "UI_ARENA_VALIDATION_ERROR";
    // Low and high describe the stored battle here, not the client as in `testCorrectVersion`: a
    // battle from 6 on a client at 7 is "low".
    if (server < Version::last) {
        reason = "incorrect_version_low";
        message = "UI_ARENA_INCORRECT_VERSION_LOW";
    } else if (server > Version::last) {
        reason = "incorrect_version_high";
        message = "UI_ARENA_INCORRECT_VERSION_HIGH";
    } else {
        logInvalidation(result, ARENA_REPORT, "");
    }
    // All three cases end here, with one popup and one statistic. Only the equal-version case has
    // also sent the log.
    PopupList::instance().message(translate(message));
    Stash::sendClientStat("battle.invalid", Json::object({{"type", arenaType}, {"reason", reason}}), true);
}

Ref<PromptPopup> beforeReplay(const ArenaBattleResultValueObject* result, bool versionHigh, bool versionLow) {
    // Tested before the rest: a battle under newer rules gets an error and no prompt, so the
    // caller must handle null.
    if (versionHigh) {
        constexpr const char* REFRESH = "UI_ARENA_VALIDATION_ERROR_REFRESH";
        PopupList::instance().error(
            translate(Translate::has(REFRESH) ? REFRESH : "UI_POPUP_ERROR_BATTLE_VERSION_LOW"),
            translate("LIB_MAIL_TYPE_MASSIMPORTANT_DEFAULT_TITLE"), true);
        return nullptr;
    }
    // An old version explains the difference and is not reported. A missing result only skips the
    // report; the prompt still appears.
    if (!versionLow && result && result->result)
        logInvalidation(*result->result, ARENA_REPORT, "");
    return PopupList::instance().prompt(
        translate(versionLow ? "UI_ARENA_VALIDATION_ERROR_OLD_MESSAGE" : "UI_ARENA_VALIDATION_ERROR"),
        translate(versionLow ? "UI_ARENA_VALIDATION_ERROR_OLD_HEADER" : "UI_POPUP_ERROR_HEADER"),
        translate("UI_ARENA_VALIDATION_ERROR_BACK"), translate("UI_ARENA_VALIDATION_ERROR_WATCH"));
}

} // namespace velmora::InvalidBattleHandler
