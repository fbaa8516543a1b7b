#pragma once

#include "sandbox/call.h"

#include <functional>
#include <random>

// What the handlers of all game modes share. One that the player fights takes two requests:
//
//     Json missionStart(Call& call) {
//         const std::vector<int> heroes = call.arg("heroes").asInts();
//         saveTeam(call, "mission", heroes);   // the start request is how a picked team reaches the server
//         return issueBattle(call, {"mission", "pve", battleTeam(call, call.player, heroes), waves});
//     }
//     Json missionEnd(Call& call) {
//         const Verdict verdict = judgeBattle(call, "mission");
//         if (!verdict.valid)
//             return invalidBattle();
//         ...
//     }

namespace velmora::sandbox {

class Transaction;

/// A team, keyed from 1, from short records: "id", "level" (or "lvl"), "star", "color" and whatever else an
/// owned unit has. Without "skills" a unit has those of its colour at its level. "state" and "reward" (what
/// it drops) are kept, and "stats" replace the computed ones.
Json enemyTeam(const Call& call, const Json& enemies);
/// `enemyTeam`, made once a call for the same records: the characters of the wars fight the day's battles
/// with a few teams, and a day held after nobody called fights all of them in one call. The team is shared,
/// so `clone` it to change it.
Json keptEnemyTeam(const Call& call, const Json& enemies);
/// A boss's team: the boss's hero ("heroId") alone, as one of its levels draws him in its "guiData".
Json bossTeam(const Call& call, const Json& boss, const Json& level);

struct BattleSetup {
    /// What its replay is filed as: "mission", "arena", "tower" and so on.
    std::string type;
    /// An ident of the static data's "battleConfig".
    std::string config;
    Json attackers;
    /// A list with one team for each wave.
    Json defenders;
    /// The defending user's id, or the mission's.
    std::string typeId = {};
    Json effects = {};
    /// The engine's seed; 0 draws one from the server's sequence.
    int seed = 0;
};

/// A battle's seed, the next of a sequence.
int drawSeed(std::mt19937& sequence);

struct Verdict {
    /// Whether the submitted input leads to the submitted result. If not, nothing else is set.
    bool valid = false;
    bool win = false;
    int stars = 0;
    /// The stored replay: the record with its "id", "progress" and "result". What a handler adds to it is
    /// stored too. The survivors' final states are in `["progress"][wave]["attackers"]["heroes"]`.
    Json record = {};
};

/// The record of a new battle for the player to fight. It replaces any open battle of its type.
Json issueBattle(Call& call, const BattleSetup& setup);
/// The record of the open battle of that type; absent when there is none.
Json openBattle(const Call& call, std::string_view type);
/// Closes the user's open battle of that type, if any, with no verdict: no end is taken for it after this.
/// Returns its record; absent when there was none.
Json closeBattle(Json user, std::string_view type);
/// Closes the open battle, replays the call's "progress" and compares the end with its "result". Refuses
/// the call when no such battle is open.
Verdict judgeBattle(Call& call, std::string_view type);
/// Fights a battle here, both sides on auto. Throws `BattleRefused` when the engine will not fight it.
Verdict fightBattle(Call& call, const BattleSetup& setup);
/// A battle that the engine will not fight, such as one with a unit that lacks a skill its script needs. As
/// any refusal it takes back all that the request did, tries and tickets spent before the battle included.
struct BattleRefused : CallError {
    explicit BattleRefused(const std::string& fault)
        : CallError("BattleRefused", concat("the battle cannot be fought: ", fault)) {}
};
/// Runs what fights battles that nobody asked for within another call, such as a rival's visit. When the
/// engine refuses one of them, they are all left unfought, with a word in the log, and the call goes on; so
/// `fight` changes nothing until its battles are fought.
void fightUnasked(std::string_view what, const std::function<void()>& fight);
/// The response to a battle that was not valid.
Json invalidBattle();

// A replay lasts as long as something the client can still open names it: a log of battles, a chat message,
// a clan war's day. Each such list holds its replays; the last to let one go takes it along, and a battle
// that nothing holds by the end of its request is not kept at all.

/// How many battles each log of them keeps, a few more than the client's log shows.
constexpr size_t REPLAYS_KEPT = 60;
enum class Newest { First, Last };

/// Sets the list of replay ids under `key` of `owner`, cut to the newest `REPLAYS_KEPT`. The replays that it
/// gains are held and those that it loses are let go.
void setReplayLog(Call& call, Json owner, std::string_view key, std::vector<std::string> ids, Newest newest);
void holdReplays(Call& call, const std::vector<std::string>& ids);
void releaseReplays(Call& call, const std::vector<std::string>& ids);
/// Deletes the replays of the request that nothing holds; the server runs it before each commit.
void dropUnheldReplays(Transaction& documents);
/// Gives each replay saved before its holders were counted the number of lists that name it: `listNamed`
/// gives an id for each list that names one, and is asked only when such a replay is there, since it reads
/// every list. A replay that none names goes at the end of the request.
void countOldHolders(Call& call, const std::function<std::vector<std::string>(Call&)>& listNamed);
/// A stored replay as the client gets it: without the count of its holders, which is the sandbox's own. It
/// shares the stored replay's values, so it is only for an answer, which is written out as the call ends.
Json sentReplay(const Json& replay);
/// The same as a separate copy, for a document or for whoever keeps it past the call.
Json replayCopy(const Json& replay);
/// The stored replays of `ids` as the client gets them, in their order and without any that is gone, under
/// "replays"; the summaries of their players on both sides under "users".
Json sentReplays(Call& call, const std::vector<std::string>& ids);
/// Takes the count of its holders out of a copy of a replay that a record keeps whole, as an attack keeps its
/// battles; the count belongs to the stored replay alone.
void dropHolderCount(Json copy);

/// The health with which each unit of a team (records keyed by battle id) starts a battle of that
/// configuration unhurt, by battle id: the hp that its record lists with what its strength and its passive
/// skills add. Modes whose wounds carry over measure them against it.
Json fullHp(const Call& call, const Json& team, std::string_view config);
/// The attackers' states at the end of a judged battle, the fallen included, by battle id: "hp", "energy",
/// "isDead" and "maxHp", the battle's own maximum.
Json endStates(const Call& call, const Verdict& verdict);
/// Starts each unit of a team (battle records keyed by id) with the "hp" and "energy" that `states`, which
/// `endStates` filled in after the mode's earlier battles, kept of it. Refuses the call for one that has
/// fallen.
void carryWounds(Json team, const Json& states);
/// Refuses the call for a hero who has fallen in the player's clan dungeon: he stays out of the teams that
/// the client greys him out of (the clan war's defence, a chat challenge's) until the dungeon brings him
/// back.
void refuseFallenInDungeon(const Call& call, const std::vector<int>& heroes);

} // namespace velmora::sandbox
