#include "sandbox/global_clan_war.h"

#include "base/collections.h"
#include "base/strings.h"
#include "sandbox/battles.h"
#include "sandbox/clan_war.h"
#include "sandbox/clans.h"
#include "sandbox/economy.h"
#include "sandbox/mail.h"
#include "sandbox/registry.h"
#include "sandbox/server.h"
#include "sandbox/units.h"

#include <algorithm>
#include <set>

namespace velmora::sandbox {

namespace {

constexpr const char* RULE = "globalClanWar";
constexpr const char* MECHANIC = "global_clan_pvp";
constexpr int TOURNEY_DAYS = 5;
/// How long a champion has for all the battles of one attack.
constexpr int ATTACK_SECONDS = 5 * 60;
/// When the enemy's champions and the clan's own characters attack while a war runs: each side's tries,
/// sixteen and eight, spread over the nineteen hours of its day, so that a player who comes at any hour finds
/// the war still open. The clan's characters wait four hours, so that a player of the morning has his clan's
/// tries to spend.
constexpr AttackPace RIVAL_PACE{70 * 60, 70 * 60};
constexpr AttackPace COMPANION_PACE{4 * HOUR, 2 * HOUR};
constexpr int POINTS_PER_TEAM = 10;
constexpr int FIRST_ENEMY_ID = 960000;
constexpr const char* BATTLE_TYPE = "globalClanWar";
constexpr const char* ENEMY_TITLE = "Frostveil";
/// The clan border of the static data that the flag of a tourney's winner wears.
constexpr int VICTORS_BORDER = 0;
constexpr const char* ENEMY_NAMES[] = {"Aldwyn", "Brenvar", "Quillon", "Maeve",
                                       "Torsk",  "Eluned",  "Harrow",  "Vesna"};

/// The other clans of the tourney, on the two other sandbox servers.
struct TourneyClan {
    int id;
    const char* title;
    int serverOffset;
    int flagColor;
    int iconShape;
};
constexpr TourneyClan OTHER_CLANS[] = {{970001, "Emberhold", 1, 3, 4},  {970002, "Saltmarch", 2, 5, 9},
                                       {970003, "Gloamwood", 1, 2, 12}, {970004, "Ironvale", 2, 6, 2},
                                       {970005, "Duskreach", 2, 1, 15}, {970006, "Thornwatch", 1, 4, 7}};

Json rule(Call& call) {
    return call.rule(RULE);
}

// The calendar: the plan locks at the rule's lock hour; a tourney is five war days, its fifth the final.

bool warRuns(Call& call) {
    return call.now >= todayWarStart(call, RULE);
}

bool planLocked(Call& call) {
    const int64_t lockSeconds = (rule(call)["startHour"].asInt() - rule(call)["lockHour"].asInt()) * HOUR;
    return !warRuns(call) && call.now >= todayWarStart(call, RULE) - lockSeconds;
}

int tourneyDay(int64_t time) {
    return static_cast<int>(time / DAY % TOURNEY_DAYS) + 1;
}

int tourneyId(int64_t time) {
    return static_cast<int>(time / DAY / TOURNEY_DAYS);
}

// Clans and members.

Json globalState(Json clan) {
    return clan.objectAt("globalWar");
}

bool takesPart(const Json& clan) {
    return clan["globalWar"]["enabled"].asBool();
}

/// The player's clan, when it takes part.
Json warClan(Call& call) {
    const Json clan = ownClan(call);
    return clan.hasValue() && takesPart(clan) ? clan : Json();
}

/// Below the war's team level a member of a clan that takes part has no part in it himself.
Json requireWarClan(Call& call) {
    requireMechanic(call, MECHANIC);
    requireClan(call);
    const Json clan = warClan(call);
    require(clan.hasValue(), "NotAvailable", "the player's clan takes no part in the war between servers");
    return clan;
}

bool isGuardsman(const Json& clan, const std::string& id) {
    return contains(clan["guardsmen"].asStrings(), id);
}

Json cardWithChampions(const Json& clan) {
    return clanCard(clan).set("guardsmen", clan["guardsmen"].clone());
}

// Defence teams: for each kind, a list of teams of unit ids.

const char* kindOfSlot(const Json& slot) {
    return slot["type"] == "hero" ? "hero" : "titan";
}

int slotSize(Call& call, std::string_view kind) {
    return std::max(1, rule(call)["slotSize"][kind].asInt());
}

/// The player's unit of a slot's kind; refuses the call for one that is not owned.
Json ownedUnitOfKind(const Call& call, std::string_view kind, int id) {
    return kind == "hero" ? ownedHero(call, id) : ownedTitan(call, id);
}

Json teamIdsOf(const Json& user, std::string_view kind) {
    return user["globalClanWar"]["teams"][kind];
}

constexpr WarKind KIND{"state", "globalPointReward",
                       [](const Json& user, const Json& slot) { return teamIdsOf(user, kindOfSlot(slot)); }};

/// The teams of a kind as unit records.
Json teamsOf(const Call& call, const Json& user, std::string_view kind) {
    Json teams = Json::array();
    for (const Json& team : teamIdsOf(user, kind).items())
        teams.push(mapped(team.asInts(), [&](int id) {
            return unitSummary(call, user[kind == "hero" ? "heroes" : "titans"][id], user);
        }));
    return teams;
}

bool hasBothTeams(const Json& user) {
    return !teamIdsOf(user, "hero").empty() && !teamIdsOf(user, "titan").empty();
}

Json defenceTeams(Call& call, const Json& clan) {
    Json teams = Json::array();
    for (const std::string& id : clan["members"].asStrings()) {
        const Json user = call.user(id);
        for (const char* kind : {"hero", "titan"})
            if (!teamIdsOf(user, kind).empty())
                teams.push(
                    Json::object({{"userId", id}, {"type", kind}, {"units", teamsOf(call, user, kind)}}));
    }
    return teams;
}

// The war of a day.

Json warDocument(Call& call, const Json& clan) {
    const Json id = globalState(clan)["war"];
    if (!id.hasValue())
        return {};
    Json war = call.document("globalClanWar", id.asString());
    return war["end"].asInt64() > call.now ? war : Json();
}

int enemyOf(const Json& war, int clanId) {
    return war["clans"][0].asInt() == clanId ? war["clans"][1].asInt() : war["clans"][0].asInt();
}

/// The members who were in the clan as a war that starts then began: a day held late, at a newcomer's first
/// call, is not his. A clan that takes part only from later that day has its war run from the hour all the
/// same, with the members that it took part with.
std::vector<std::string> membersAtStart(const Json& clan, int64_t start) {
    const int64_t since = std::max(start, globalState(clan)["since"].asInt64());
    std::vector<std::string> members = clan["members"].asStrings();
    std::erase_if(members, [&](const std::string& id) { return !wasMemberAt(clan, id, since); });
    return members;
}

/// A side as its plan stands when the war starts, with the members that it had then; the champions get their
/// tries.
Json sideAtStart(Call& call, const Json& clan, int64_t start) {
    Json side = Json::object({{"points", 0},
                              {"slots", Json::object()},
                              {"tries", Json::object()},
                              {"members", Json(membersAtStart(clan, start))}});
    for (const std::string& id : clan["guardsmen"].asStrings())
        side["tries"].set(id, rule(call)["personalAttackLimit"].asInt());
    for (const Json& slot : fortificationSlots(call).items()) {
        const std::string slotId = slot["id"].asString();
        const int size = slotSize(call, kindOfSlot(slot));
        Json entry =
            Json::object({{"state", "empty"}, {"pointsFarmed", 0}, {"totalPoints", size * POINTS_PER_TEAM}});
        const Json holder = globalState(clan)["plan"][slotId];
        if (holder.hasValue()) {
            const Json teams = teamsOf(call, call.user(holder.asString()), kindOfSlot(slot));
            if (!teams.empty()) {
                Json beaten = Json::array();
                for (size_t n = 0; n < teams.size(); ++n)
                    beaten.push(false);
                entry.set("state", "ready").set("userId", holder).set("teams", teams).set("beaten", beaten);
            }
        }
        side["slots"].set(slotId, entry);
    }
    return side;
}

/// The sample's enemy of a clan that takes part, on another server than the clan's: a clan of that server
/// may carry its title too. It is looked for after every call of a member, so the database picks out the
/// clans of its title.
Json enemyClan(Call& call, const Json& clan) {
    for (const Json& enemy : call.documentsWhere("clan", "title", ENEMY_TITLE))
        if (takesPart(enemy) && enemy["serverId"] != clan["serverId"])
            return enemy;
    return {};
}

/// The enemy that a war pairs with the clan that it was made for, which comes first.
Json enemyInWar(Call& call, const Json& war) {
    return call.document("clan", war["clans"][1].asString());
}

void playDueAttacks(Call& call, Json war);
void settleLateAttacks(Call& call, const Json& clan);

/// How many of the static data's fortifications have lost every slot on a side.
int fallenFortifications(Call& call, const Json& side) {
    int fallen = 0;
    for (const JsonMember& fortification : call.lib()["clanWar"]["fortification"].members()) {
        bool standing = false;
        for (const Json& slot : fortificationSlots(call).items())
            standing = standing || (slot["fortificationId"].asString() == fortification.key &&
                                    side["slots"][slot["id"].asString()][KIND.stateKey] != "defeated");
        fallen += standing ? 0 : 1;
    }
    return fallen;
}

/// The reward of a war day that has ended, as the daily reward window tells it: the base reward times the
/// day's factor for a win, or for a loss or a draw, and times the building rate for each fortification taken,
/// all times the final rate on the tourney's last day.
Json dayReward(Call& call, const Json& war, int clanId, bool won) {
    const Json theirs = warSide(war, enemyOf(war, clanId));
    const int day = tourneyDay(war["start"].asInt64());
    const Json daily = findRecord(call.lib()["globalClanWar"]["dailyReward"], "day", day);
    const int rate = day == TOURNEY_DAYS ? rule(call)["finalRate"].asInt() : 1;
    const int factor = daily[won ? "winReward" : "loseReward"].asInt() +
                       fallenFortifications(call, theirs) * rule(call)["buildingRate"].asInt();
    return times(rule(call)["baseReward"], factor * rate);
}

/// The history tells the tourney under way and the two before it.
constexpr int HISTORY_DAYS = TOURNEY_DAYS * 3;

/// One attack of a war's log as the day's log tells it, without its replay.
Json battleOfLog(Call& call, const Json& clan, const Json& row) {
    return Json::object({{"ourAttack", row["attackingClanId"] == clan["id"]},
                         {"attacker", userSummary(call.user(row["attackerId"].asString()))},
                         {"defender", userSummary(call.user(row["defenderId"].asString()))},
                         {"slotId", row["slotId"]},
                         {"isHero", row["isHero"]},
                         {"win", row["win"]},
                         {"points", row["points"]}});
}

/// A war day that has ended stays in the clan's state as it was fought, its enemy, both sides' points and its
/// battles as the day's log tells them, for the history, the tourney and the day's log to tell once the war's
/// document has gone. Only the war of the day keeps replays. Days older than the history's go.
void keepFoughtDay(Call& call, const Json& clan, const Json& war, int ours, int theirs) {
    Json days = globalState(clan).objectAt("days");
    days.set(toText(dayStart(war["start"].asInt64())),
             Json::object({{"enemy", enemyOf(war, clan["id"].asInt())},
                           {"ours", ours},
                           {"theirs", theirs},
                           {"battles", mapped(war["log"].items(), [&](const Json& row) {
                                return battleOfLog(call, clan, row);
                            })}}));
    for (const std::string& key : days.keys())
        if (Json(key).asInt64() < dayStart(call.now) - int64_t{HISTORY_DAYS} * DAY)
            days.remove(key);
}

/// Once a war day has ended, every member of the clan gets its reward by letter, once: the war's document
/// keeps that it was paid, and the enemy's attacks due before its end are fought first.
void payEndedWar(Call& call, const Json& clan) {
    const Json id = globalState(clan)["war"];
    if (!id.hasValue())
        return;
    Json war = call.document("globalClanWar", id.asString());
    if (!war["end"].hasValue() || war["end"].asInt64() > call.now || war["paid"].asBool())
        return;
    playDueAttacks(call, war);
    war.set("paid", true);
    const int us = clan["id"].asInt();
    const int ours = warSide(war, us)["points"].asInt();
    const int theirs = warSide(war, enemyOf(war, us))["points"].asInt();
    keepFoughtDay(call, clan, war, ours, theirs);
    const char* result = ours > theirs ? "win" : ours < theirs ? "lose" : "draw";
    const Json reward = dayReward(call, war, us, ours > theirs);
    const Json champions = warSide(war, us)["tries"];
    // The members who were in the clan as its war began and still are: one who came after it, or went to
    // another clan's war of the day, is paid by that war alone. A war filed before its members were kept pays
    // the clan as it stands. Each clan's war begins at its first call of the day, so one who was in two as
    // theirs began is paid by the first of them to pay.
    const Json atStart = warSide(war, us)["members"];
    for (const std::string& id : clan["members"].asStrings()) {
        Json paid = call.user(id).objectAt("globalClanWar");
        if ((atStart.hasValue() && !contains(atStart.asStrings(), id)) ||
            paid["dailyLetter"].asInt64() >= war["end"].asInt64())
            continue;
        paid.set("dailyLetter", war["end"]);
        sendLateGameLetter(call, war["end"].asInt64(), call.user(id), "clanWarDaily",
                           Json::object({{"result", result}, {"isChampion", champions.has(id)}}), reward);
    }
}

/// The clan meets its enemy in the war that starts then, which lasts to the end of its day.
Json startWar(Call& call, const Json& clan, int64_t start) {
    Json enemy = enemyClan(call, clan);
    if (!enemy.hasValue())
        return {};
    const int id = call.nextId("globalClanWar");
    Json war = call.document("globalClanWar", toText(id));
    war.set("id", id).set("start", start).set("end", dayStart(start) + DAY);
    war.set("clans", Json::array({clan["id"], enemy["id"]})).set("rivalAttacks", 0);
    for (const Json& side : {clan, enemy})
        war.objectAt("sides").set(side["id"].asString(), sideAtStart(call, side, start));
    // An ended day keeps what the history tells of it in the clan's state as it is paid, so an ended war is
    // read only to settle an attack begun in it: the war before stays for that, and the one before it goes.
    // The enemy meets every clan that takes part, so the wars are the clan's alone to keep: were the enemy's
    // to go by its own, another clan's pairing would drop a war still under way.
    if (const Json older = globalState(clan)["lastWar"]; older.hasValue())
        call.drop("globalClanWar", older.asString());
    globalState(clan).set("lastWar", globalState(clan)["war"].clone()).set("war", id);
    war.set("log", Json::array());
    return war;
}

/// The first day whose war the clan has still to hold: the day after its last war, else the day it began to
/// take part on. None for a clan that took part before the sandbox kept that day and has had no war since.
std::optional<int64_t> firstDayToHold(Call& call, const Json& clan) {
    if (const Json id = globalState(clan)["war"]; id.hasValue())
        if (const Json last = call.document("globalClanWar", id.asString()); last["start"].hasValue())
            return dayStart(last["start"].asInt64()) + DAY;
    if (const Json since = globalState(clan)["since"]; since.hasValue())
        return dayStart(since.asInt64());
    return std::nullopt;
}

/// A day's war is fought whether or not anybody called that day: the days that have ended since the clan's
/// last war are held now, each as it would have been, the enemy's attacks of the whole day fought and its
/// members paid. The history tells no older day, so none before it is held.
void holdEndedDays(Call& call, const Json& clan) {
    const std::optional<int64_t> first = firstDayToHold(call, clan);
    if (!first)
        return;
    const int64_t startHour = rule(call)["startHour"].asInt() * HOUR;
    for (const int64_t day : endedDaysSince(call, *first, HISTORY_DAYS))
        if (startWar(call, clan, day + startHour).hasValue())
            payEndedWar(call, clan);
}

/// Brings the clan's past wars up to the clock: the attacks whose time is up settled, the days ended held and
/// paid.
void holdPastWars(Call& call, const Json& clan) {
    settleLateAttacks(call, clan);
    payEndedWar(call, clan);
    holdEndedDays(call, clan);
}

/// The clan's war under way, matched with its enemy for the day once the war's hour has come.
Json currentWar(Call& call, const Json& clan) {
    holdPastWars(call, clan);
    Json war = warDocument(call, clan);
    if (war.hasValue() || !warRuns(call))
        return war;
    return startWar(call, clan, todayWarStart(call, RULE));
}

/// A slot as the client reads it, with its teams' units at the health they are left with.
Json clientSlot(const std::string& slotId, const Json& entry) {
    Json slot = Json::object({{"slotId", Json(slotId).asInt()},
                              {"state", entry["state"]},
                              {"totalPoints", entry["totalPoints"]},
                              {"pointsFarmed", entry["pointsFarmed"]}});
    if (entry["attackerId"].hasValue())
        slot.set("attackerId", entry["attackerId"]);
    if (entry["userId"].hasValue()) {
        Json teams = Json::array();
        int index = 0;
        for (const Json& team : entry["teams"].items()) {
            const bool beaten = entry["beaten"][index++].asBool();
            teams.push(mapped(team.items(), [&](const Json& unit) {
                return unit.clone().set(
                    "state", Json::object({{"hp", beaten ? 0 : 100}, {"maxHp", 100}, {"isDead", beaten}}));
            }));
        }
        slot.set("userId", entry["userId"]).set("teams", teams);
    }
    return slot;
}

Json clientMap(Call& call, const Json& war, const Json& clan) {
    const Json side = warSide(war, clan["id"].asInt());
    Json slots = Json::array();
    for (const JsonMember& entry : side["slots"].members())
        slots.push(clientSlot(entry.key, entry.value));
    // What the other side has taken on this map.
    const Json attacking = warSide(war, enemyOf(war, clan["id"].asInt()));
    Json card = cardWithChampions(clan);
    card.set("members", mapped(clan["members"].asStrings(),
                               [&](const std::string& id) { return userSummary(call.user(id)); }));
    return Json::object({{"clan", card},
                         {"points", attacking["points"]},
                         {"members", Json(side["tries"].keys())},
                         {"slots", slots}});
}

// The player's attack in progress.

Json pendingAttack(Call& call) {
    return call.player["globalClanWar"]["attack"];
}

Json attackRecord(Call& call, const Json& attack, bool withBattles) {
    Json record = Json::object({{"endTime", attack["endTime"]},
                                {"slotId", attack["slotId"]},
                                {"defender", userSummary(call.user(attack["defenderId"].asString()))},
                                {"slotPoints", attack["slotPoints"]},
                                {"fortificationPoints", attack["fortificationPoints"]},
                                {"attackerPoints", attack["attackerPoints"]},
                                {"defenderPoints", attack["defenderPoints"]}});
    if (const Json battle = openBattle(call, BATTLE_TYPE); battle.hasValue())
        record.set("battle", battle.clone());
    if (withBattles)
        record.set("prevBattles", attack["battles"].clone());
    return record;
}

Json issueNext(Call& call, Json attack, const Json& entry) {
    const std::vector<Json> beaten = entry["beaten"].items();
    for (int index = attack["index"].asInt(); index < static_cast<int>(beaten.size()); ++index) {
        if (beaten[static_cast<size_t>(index)].asBool())
            continue;
        attack.set("index", index);
        const std::vector<int> ids = attack["teams"][index].asInts();
        const bool hero = attack["kind"] == "hero";
        issueBattle(call,
                    {BATTLE_TYPE, hero ? "global_clan_pvp" : "global_titan_clan_pvp",
                     battleTeam(call, call.player, ids),
                     Json::array({enemyTeam(call, entry["teams"][index])}), attack["defenderId"].asString()});
        return attack;
    }
    return {};
}

/// A slot whose teams are all beaten falls to its attacker; returns the bonus of its fortification, 0 while
/// the slot or the fortification stands.
int takeIfBeaten(Call& call, Json attacking, Json defending, const std::string& slotId,
                 const std::string& attackerId) {
    Json entry = defending["slots"][slotId];
    bool fallen = true;
    for (const Json& beaten : entry["beaten"].items())
        fallen = fallen && beaten.asBool();
    if (!fallen) {
        entry.set("state", "ready");
        return 0;
    }
    return takeSlot(call, attacking, defending,
                    findRecord(fortificationSlots(call), "id", Json(slotId).asInt()), attackerId, KIND);
}

/// What an attack on a slot came to.
struct Outcome {
    int attackingClanId;
    std::string attackerId;
    std::string slotId;
    bool hero;
    int points;
    Json battles;
    /// Whether both clans hear of it: an attack of a day held after its end has no window left to move.
    bool told = true;
};

/// Files an attack that is over in the war's log, and tells both clans how the slot stands.
void fileOutcome(Call& call, Json war, const Outcome& outcome) {
    const int theirs = enemyOf(war, outcome.attackingClanId);
    const Json attacking = warSide(war, outcome.attackingClanId);
    const Json defending = warSide(war, theirs);
    const Json entry = defending["slots"][outcome.slotId];
    war.arrayAt("log").push(Json::object({{"attackingClanId", outcome.attackingClanId},
                                          {"attackerId", outcome.attackerId},
                                          {"defenderId", entry["userId"]},
                                          {"slotId", Json(outcome.slotId).asInt()},
                                          {"isHero", outcome.hero},
                                          {"win", entry["state"] == "defeated"},
                                          {"points", outcome.points},
                                          {"battles", outcome.battles}}));
    const Json body = Json::object({{"defenceClanId", theirs},
                                    {"attackerTries", attacking["tries"][outcome.attackerId].asInt()},
                                    {"attackerId", outcome.attackerId},
                                    {"arePointsMax", allTaken(defending, KIND)},
                                    {"points", attacking["points"]},
                                    {"state", clientSlot(outcome.slotId, entry)}});
    if (outcome.told)
        pushToBoth(call, call.document("clan", toText(outcome.attackingClanId)),
                   call.document("clan", toText(theirs)), "globalClanWarEndBattle", body);
}

/// Settles an attacker's attack: its slot stands or falls, the points go to the attacking side, both clans
/// hear of it.
void settleAttack(Call& call, Json attacker, Json attack) {
    const std::string attackerId = attacker["id"].asString();
    closeBattle(attacker, BATTLE_TYPE);
    Json war = call.document("globalClanWar", attack["warId"].asString());
    const int ours = attack["attackingClanId"].asInt();
    Json attacking = warSide(war, ours);
    Json defending = warSide(war, enemyOf(war, ours));
    const std::string slotId = attack["slotId"].asString();
    Json entry = defending["slots"][slotId];
    // The teams beaten stay beaten, and their share stays taken, for the slot's window and the next attack.
    entry.set("pointsFarmed", std::min(entry["pointsFarmed"].asInt() + attack["slotPoints"].asInt(),
                                       entry["totalPoints"].asInt()));
    attack.set("fortificationPoints", takeIfBeaten(call, attacking, defending, slotId, attackerId));
    attack.set("attackerPoints", attacking["points"]).set("defenderPoints", defending["points"]);
    fileOutcome(call, war,
                {ours, attackerId, slotId, attack["kind"] == "hero",
                 attack["slotPoints"].asInt() + attack["fortificationPoints"].asInt(),
                 attack["battles"].clone()});
    attacker.objectAt("globalClanWar").set("lastAttack", attack.clone());
    attacker["globalClanWar"].remove("attack");
}

/// The member's attack, when its time is up, is settled with the battles it has.
void settleIfLate(Call& call, Json member) {
    if (const Json attack = member["globalClanWar"]["attack"];
        attack.hasValue() && call.now > attack["endTime"].asInt64())
        settleAttack(call, member, attack);
}

/// The same for every member of the clan, whoever asks: one who went away in the middle of an attack leaves
/// its slot open to the others at its deadline, not at his own return.
void settleLateAttacks(Call& call, const Json& clan) {
    for (const std::string& id : clan["members"].asStrings())
        settleIfLate(call, call.user(id));
}

// The enemy's champions fight on the sandbox's clock.

/// The battles of an enemy champion's attack on a slot, one against each of its standing teams: which he won,
/// and their replays.
std::pair<std::vector<int>, Json> fightSlot(Call& call, const Json& attacker, const Json& entry,
                                            std::string_view kind) {
    std::vector<int> won;
    Json battles = Json::array();
    for (int index = 0; const Json& team : entry["teams"].items()) {
        if (!entry["beaten"][index].asBool()) {
            const Verdict verdict =
                fightBattle(call, {BATTLE_TYPE, kind == "hero" ? "global_clan_pvp" : "global_titan_clan_pvp",
                                   keptEnemyTeam(call, teamsOf(call, attacker, kind)[0]),
                                   Json::array({keptEnemyTeam(call, team)}), entry["userId"].asString()});
            battles.push(replayCopy(verdict.record));
            if (verdict.win)
                won.push_back(index);
        }
        ++index;
    }
    return {won, battles};
}

/// One attack of a champion of `attackingClan`, on the first slot of the other side's that stands ready in an
/// open tier and that he has a team of its kind for.
void characterAttacks(Call& call, Json war, const Json& attackingClan, const std::string& attackerId) {
    const int attackingId = attackingClan["id"].asInt();
    const int defendingId = enemyOf(war, attackingId);
    std::optional<CharacterAttack> attack =
        characterAttack(call, war, attackingId, defendingId, attackerId, KIND);
    if (!attack)
        return;
    auto& [defending, attacking, attacker, slot, entry] = *attack;
    const std::string slotId = slot["id"].asString();
    const char* kind = kindOfSlot(slot);
    // Fought before anything is told, spent or marked, as a battle that the engine refuses leaves all
    // unchanged.
    const auto [won, battles] = fightSlot(call, attacker, entry, kind);
    for (const int index : won)
        entry["beaten"].set(index, true);
    spendTry(attacking, attackerId);
    const bool told = war["end"].asInt64() > call.now;
    if (told)
        pushToBoth(call, attackingClan, call.document("clan", toText(defendingId)), "globalClanWarAttack",
                   Json::object({{"defenceClanId", defendingId},
                                 {"attackerTries", attacking["tries"][attackerId].asInt()},
                                 {"attackerId", attackerId},
                                 {"slot", slot["id"]}}));
    // As the player's do, the points come with each team beaten, whose share of the slot stays taken.
    const int slotPoints = static_cast<int>(won.size()) * POINTS_PER_TEAM;
    attacking.set("points", attacking["points"].asInt() + slotPoints);
    entry.set("pointsFarmed",
              std::min(entry["pointsFarmed"].asInt() + slotPoints, entry["totalPoints"].asInt()));
    const int bonus = takeIfBeaten(call, attacking, defending, slotId, attackerId);
    fileOutcome(call, war,
                {attackingId, attackerId, slotId, std::string_view(kind) == "hero", slotPoints + bonus,
                 battles, told});
}

/// The champions of `clan` who are the sandbox's characters.
std::vector<std::string> companionChampions(Call& call, const Json& clan) {
    std::vector<std::string> ids;
    for (const std::string& id : clan["guardsmen"].asStrings())
        if (isCompanion(call.user(id)))
            ids.push_back(id);
    return ids;
}

/// The attacks of `fighters`, in turn, that have fallen due by now, counted under `key` of the war.
void playDueAttacksOf(Call& call, Json war, const char* key, AttackPace pace, const Json& attackingClan,
                      const std::vector<std::string>& fighters) {
    if (fighters.empty())
        return;
    forEachDueAttack(call, war, key, pace, [&](int64_t done) {
        fightUnasked("a champion's attack", [&] {
            characterAttacks(call, war, attackingClan, fighters[static_cast<size_t>(done) % fighters.size()]);
        });
    });
}

/// The attacks due by now: the enemy's champions', and those of the clan's own characters, so that both sides
/// move while the player watches.
void playDueAttacks(Call& call, Json war) {
    const Json enemy = enemyInWar(call, war);
    if (!enemy.hasValue())
        return;
    playDueAttacksOf(call, war, "rivalAttacks", RIVAL_PACE, enemy, enemy["guardsmen"].asStrings());
    const Json clan = call.document("clan", war["clans"][0].asString());
    playDueAttacksOf(call, war, "companionAttacks", COMPANION_PACE, clan, companionChampions(call, clan));
}

/// The attacks that fell due while the player did other things are fought at his next request of any kind,
/// so that their pushes reach the windows he has open, as the war's own requests find them otherwise.
void playDueAttacksAfterCall(Call& call) {
    if (call.name.starts_with("globalClanWar"))
        return;
    if (const Json clan = warClan(call); clan.hasValue())
        if (const Json war = warDocument(call, clan); war.hasValue())
            playDueAttacks(call, war);
}

// Answers.

void enrolClan(Call& call, Json clan);
void crownTheTourneysWinner(Call& call, Json clan);

/// A clan that the sandbox's characters lead has no player who may name champions, so its leader names the
/// player as soon as he is of the war's level, while the plan is open and the clan has room: else a clan
/// whose characters are all below that level would take part with nobody to fight for it.
void nameByTheCharactersLeader(Call& call, Json clan) {
    if (!planLocked(call) &&
        charactersLeaderNamesThePlayer(call, clan, "guardsmen", rule(call)["maxGuardsmen"].asInt()))
        pushToMembers(call, clan, "clanWarGuardsman",
                      Json::object({{"userId", call.userId()}, {"isGuardsman", true}}));
}

/// A clan takes part once one of its members who reaches the war's team level asks about it, as he reaches
/// it, at his next login or when he joins the clan, so that a player who grows into the war finds it with his
/// clan. His own defence teams are his to set.
void enrolAtTheWarsLevel(Call& call) {
    if (!call.batch().server.options().globalClanWar || !mechanicOpen(call, MECHANIC))
        return;
    Json clan = ownClan(call);
    if (!clan.hasValue())
        return;
    if (!takesPart(clan))
        enrolClan(call, clan);
    nameByTheCharactersLeader(call, clan);
}

Json briefInfo(Call& call) {
    enrolAtTheWarsLevel(call);
    const Json clan = warClan(call);
    if (!clan.hasValue() || !mechanicOpen(call, MECHANIC))
        return nullptr;
    crownTheTourneysWinner(call, clan);
    const Json war = currentWar(call, clan);
    Json info = Json::object(
        {{"nextWarTime", nextWarStart(call, RULE)},
         {"nearestWarEndTime", dayStart(war.hasValue() ? call.now : nextWarStart(call, RULE)) + DAY},
         {"hasActiveWar", war.hasValue()},
         {"hasBothTeams", hasBothTeams(call.player)}});
    if (war.hasValue()) {
        const int us = clan["id"].asInt();
        info.set("myTries", warSide(war, us)["tries"][call.userId()].asInt());
        info.set("arePointsMax", allTaken(warSide(war, enemyOf(war, us)), KIND));
    }
    if (const Json attack = pendingAttack(call); attack.hasValue())
        info.set("attack", attackRecord(call, attack, true));
    return info;
}

Json getDefence(Call& call) {
    const Json clan = requireWarClan(call);
    Json slots = Json::object();
    for (const Json& slot : fortificationSlots(call).items()) {
        const Json holder = globalState(clan)["plan"][slot["id"].asString()];
        slots.set(slot["id"].asString(), holder.hasValue() ? holder.clone() : Json(nullptr));
    }
    return Json::object(
        {{"members", clan["guardsmen"].clone()}, {"teams", defenceTeams(call, clan)}, {"slots", slots}});
}

Json getInfo(Call& call) {
    const Json clan = requireWarClan(call);
    const Json war = currentWar(call, clan);
    if (!war.hasValue())
        return Json::object();
    playDueAttacks(call, war);
    const int us = clan["id"].asInt();
    const Json enemy = call.document("clan", toText(enemyOf(war, us)));
    Json users = Json::array();
    Json tries = Json::object();
    Json teams = Json::array();
    for (const Json& side : {clan, enemy}) {
        for (const std::string& id : side["members"].asStrings())
            users.push(userSummary(call.user(id)));
        for (const JsonMember& entry : warSide(war, side["id"].asInt())["tries"].members())
            tries.set(entry.key, entry.value.clone());
        for (const Json& team : defenceTeams(call, side).items())
            teams.push(team);
    }
    return Json::object({{"users", users},
                         {"tries", tries},
                         {"teams", teams},
                         {"defense", clientMap(call, war, clan)},
                         {"attack", clientMap(call, war, enemy)}});
}

/// The caller's right comes first, then the state of the war: a plain member is told that his role may not
/// name champions, whether or not his clan takes part and the plan is open.
Json enableWarrior(Call& call) {
    requireClan(call);
    requireRight(call, NAME_CHAMPIONS);
    Json clan = requireWarClan(call);
    require(!planLocked(call), "NotAvailable", "the plan is locked until the war starts");
    require(call.arg("userId").isString(), "InvalidArgument", "a champion is named by his id");
    require(call.arg("enable").isBool(), "InvalidArgument", "a champion is named or released");
    const std::string userId = call.textArg("userId");
    require(contains(clan["members"].asStrings(), userId), "InvalidArgument", "the user is no member");
    const bool enable = call.arg("enable").asBool();
    std::vector<std::string> guardsmen = clan["guardsmen"].asStrings();
    // Naming a champion again, or releasing one who is none, changes nothing and tells nobody.
    if (enable == contains(guardsmen, userId))
        return Json::object({{"result", true}});
    if (enable) {
        // A clanmate may have named the last champion a moment before: told plainly, nothing changes.
        if (static_cast<int>(guardsmen.size()) >= rule(call)["maxGuardsmen"].asInt())
            return softError("LimitReached",
                             "The clan has all the champions it may have: a clanmate has just "
                             "named the last one.");
        guardsmen.push_back(userId);
    } else {
        std::erase(guardsmen, userId);
        leavePlan(globalState(clan)["plan"], userId);
    }
    clan.set("guardsmen", Json(guardsmen));
    pushToMembers(call, clan, "clanWarGuardsman",
                  Json::object({{"userId", userId}, {"isGuardsman", enable}}));
    return Json::object({{"result", true}});
}

Json fillFortification(Call& call) {
    requireClan(call);
    const PlanChange change = readPlanChange(call);
    Json clan = requireWarClan(call);
    require(!planLocked(call), "NotAvailable", "the plan is locked until the war starts");
    const Json slot = findRecord(fortificationSlots(call), "id", Json(change.slotKey).asInt());
    require(slot.hasValue(), "InvalidArgument", "there is no such slot");
    const std::string slotId = slot["id"].asString();
    Json plan = globalState(clan).objectAt("plan");
    const Json holder = plan[slotId];
    // Only a manager replaces or removes another member.
    if (holder.hasValue() && holder != call.userId())
        requireRight(call, NAME_CHAMPIONS);
    Json changes = Json::object();
    if (change.userId.hasValue()) {
        const std::string userId = change.userId.asString();
        require(isGuardsman(clan, userId), "InvalidArgument", "the user is no champion");
        require(static_cast<int>(teamIdsOf(call.user(userId), kindOfSlot(slot)).size()) ==
                    slotSize(call, kindOfSlot(slot)),
                "InvalidArgument", "the champion has no defence of the slot's kind");
        placeInPlan(call, plan, slot, userId, changes);
    } else if (holder.hasValue()) {
        plan.set(slotId, nullptr);
        changes.set(slotId, nullptr);
    }
    // A slot left as it was tells nobody.
    if (holder.asString() != change.userId.asString())
        pushToMembers(call, clan, "globalClanWarFillFortification", Json::object({{"slots", changes}}));
    return Json::object({{"result", Json::object({{slotId, 1}})}});
}

Json setDefenceTeam(Call& call) {
    Json clan = requireWarClan(call);
    require(!planLocked(call), "NotAvailable", "the plan is locked until the war starts");
    const std::string type = call.textArg("type");
    const char* kind = type == "globalClanDefence_heroes"   ? "hero"
                       : type == "globalClanDefence_titans" ? "titan"
                                                            : nullptr;
    require(kind != nullptr, "InvalidArgument", "no such team type");
    const std::vector<Json> teams = call.arg("teams").items();
    require(static_cast<int>(teams.size()) == slotSize(call, kind), "InvalidArgument",
            "as many teams as a slot holds");
    std::set<int> seen;
    Json ids = Json::array();
    for (const Json& team : teams) {
        const std::vector<int> units = team.asInts();
        requireTeam(units);
        for (const int id : units) {
            ownedUnitOfKind(call, kind, id);
            require(seen.insert(id).second, "InvalidArgument", "a unit in two teams");
        }
        ids.push(Json(units));
    }
    call.player.objectAt("globalClanWar").objectAt("teams").set(kind, ids);
    const Json units = teamsOf(call, call.player, kind);
    pushToMembers(
        call, clan, "globalClanWarSetDefenceTeam",
        Json::object(
            {{"type", type}, {"userId", call.userId()}, {"team", Json::object({{"units", units.clone()}})}}));
    return Json::object({{"units", units}, {"hasBothTeams", hasBothTeams(call.player)}});
}

/// The war under way of a clan, with its side and its enemy's.
struct Front {
    Json war;
    int us;
    int enemyId;
    Json ours;
    Json theirs;
};

/// Refuses the call when no war is under way.
Front requireFront(Call& call, const Json& clan) {
    Json war = currentWar(call, clan);
    require(war.hasValue(), "NotAvailable", "no war is under way");
    const int us = clan["id"].asInt();
    const int enemyId = enemyOf(war, us);
    return {war, us, enemyId, warSide(war, us), warSide(war, enemyId)};
}

Json takeEmptySlots(Call& call) {
    const Json clan = requireWarClan(call);
    auto [war, us, enemyId, ours, theirs] = requireFront(call, clan);
    requireChampion(call, ours);
    // The tiers open as the taking starts, as the client reckons them: a tier that it opens waits for the
    // next.
    std::vector<std::string> empty;
    for (const Json& slot : fortificationSlots(call).items())
        if (theirs["slots"][slot["id"].asString()]["state"] == "empty" && tierOpen(call, theirs, slot, KIND))
            empty.push_back(slot["id"].asString());
    // An empty slot has no team to beat: it falls at once, and the last of a fortification brings its bonus.
    for (const std::string& slotId : empty) {
        ours.set("points", ours["points"].asInt() + theirs["slots"][slotId]["totalPoints"].asInt());
        takeIfBeaten(call, ours, theirs, slotId, call.userId());
    }
    const Json body = Json::object(
        {{"defenceClanId", enemyId}, {"arePointsMax", allTaken(theirs, KIND)}, {"points", ours["points"]}});
    // With no empty slot left to take, nothing falls and nobody is told.
    if (!empty.empty())
        pushToBoth(call, clan, call.document("clan", toText(enemyId)), "globalClanWarFarmEmpty", body);
    return Json::object({{"points", ours["points"]}, {"arePointsMax", allTaken(theirs, KIND)}});
}

/// The call's teams: one for each team that defends the slot, each of one to five units that the player owns
/// of the slot's kind, none in two teams; a team already beaten may be met with none.
void requireAttackTeams(Call& call, const Json& entry, std::string_view kind) {
    const std::vector<Json> teams = call.arg("teams").items();
    require(teams.size() == entry["teams"].size(), "InvalidArgument", "one team for each defending team");
    std::set<int> seen;
    for (size_t n = 0; n < teams.size(); ++n) {
        const std::vector<int> units = teams[n].asInts();
        require(entry["beaten"][static_cast<int64_t>(n)].asBool() || !units.empty(), "InvalidArgument",
                "a team for each standing defender");
        // Checked now, though its battle comes later: a team that the battle would refuse then left the slot
        // in battle, and the try spent, until the attack's time ran out.
        if (!units.empty())
            requireTeam(units);
        for (const int id : units) {
            ownedUnitOfKind(call, kind, id);
            require(seen.insert(id).second, "InvalidArgument", "a unit in two teams");
        }
    }
}

/// An attack has its minutes, but no more than its war has left: a battle after the war's end would bring
/// points to a day whose reward may be paid.
int64_t attackDeadline(const Call& call, const Json& war) {
    return std::min(call.now + ATTACK_SECONDS, war["end"].asInt64());
}

Json attack(Call& call) {
    const Json clan = requireWarClan(call);
    settleIfLate(call, call.player);
    require(!pendingAttack(call).hasValue(), "NotAvailable", "an attack is under way");
    auto [war, us, enemyId, ours, theirs] = requireFront(call, clan);
    requireAttacker(call, ours);
    const Json slot = findRecord(fortificationSlots(call), "id", call.arg("slotId"));
    require(slot.hasValue(), "InvalidArgument", "there is no such slot");
    require(tierOpen(call, theirs, slot, KIND), "NotAvailable", "the slot's tier is locked");
    Json entry = theirs["slots"][slot["id"].asString()];
    if (entry["state"] == "inBattle" || entry["state"] == "defeated")
        return Json::object({{"error", "battle refused"},
                             {"errorCode", entry["state"] == "inBattle" ? "slotInBattle" : "slotDefeated"}});
    require(entry["state"] == "ready", "NotAvailable", "the slot has no defender to attack");
    const char* kind = kindOfSlot(slot);
    requireAttackTeams(call, entry, kind);
    spendTry(ours, call.userId());
    entry.set("state", "inBattle");
    Json pending = Json::object({{"warId", war["id"]},
                                 {"attackingClanId", us},
                                 {"slotId", slot["id"]},
                                 {"kind", kind},
                                 {"defenderId", entry["userId"]},
                                 {"teams", call.arg("teams").clone()},
                                 {"index", 0},
                                 {"endTime", attackDeadline(call, war)},
                                 {"battles", Json::array()},
                                 {"slotPoints", 0},
                                 {"fortificationPoints", 0},
                                 {"attackerPoints", ours["points"]},
                                 {"defenderPoints", theirs["points"]}});
    pending = issueNext(call, pending, entry);
    call.player.objectAt("globalClanWar").set("attack", pending);
    const Json body = Json::object({{"defenceClanId", enemyId},
                                    {"attackerTries", ours["tries"][call.userId()]},
                                    {"attackerId", call.userId()},
                                    {"slot", slot["id"]}});
    pushToBoth(call, clan, call.document("clan", toText(enemyId)), "globalClanWarAttack", body);
    return Json::object({{"attack", attackRecord(call, pendingAttack(call), false)},
                         {"myTries", ours["tries"][call.userId()]}});
}

Json advanceToNextBattle(Call& call) {
    requireWarClan(call);
    const Json attack = pendingAttack(call);
    require(attack.hasValue() && openBattle(call, BATTLE_TYPE).hasValue(), "NotAvailable",
            "no battle of an attack waits");
    require(call.now <= attack["endTime"].asInt64(), "NotAvailable", "the attack's time is up");
    return Json::object();
}

Json endBattle(Call& call) {
    requireWarClan(call);
    Json attack = pendingAttack(call);
    require(attack.hasValue(), "NotAvailable", "no attack is under way");
    const Verdict verdict = judgeBattle(call, BATTLE_TYPE);
    if (!verdict.valid)
        return invalidBattle();
    Json war = call.document("globalClanWar", attack["warId"].asString());
    Json theirs = warSide(war, enemyOf(war, attack["attackingClanId"].asInt()));
    Json ours = warSide(war, attack["attackingClanId"].asInt());
    Json entry = theirs["slots"][attack["slotId"].asString()];
    attack["battles"].push(replayCopy(verdict.record));
    if (verdict.win) {
        entry["beaten"].set(attack["index"].asInt(), true);
        attack.set("slotPoints", attack["slotPoints"].asInt() + POINTS_PER_TEAM);
        ours.set("points", ours["points"].asInt() + POINTS_PER_TEAM);
    }
    attack.set("index", attack["index"].asInt() + 1).set("attackerPoints", ours["points"]);
    const Json next = call.now <= attack["endTime"].asInt64() ? issueNext(call, attack, entry) : Json();
    if (!next.hasValue()) {
        settleAttack(call, call.player, attack);
        Json settled = call.player["globalClanWar"]["lastAttack"];
        Json record = attackRecord(call, settled, false);
        return Json::object({{"attack", record}, {"arePointsMax", allTaken(theirs, KIND)}});
    }
    return Json::object({{"attack", attackRecord(call, attack, false)}});
}

Json finishBattles(Call& call) {
    requireWarClan(call);
    if (const Json attack = pendingAttack(call); attack.hasValue())
        settleAttack(call, call.player, attack);
    return Json::object({{"briefInfo", briefInfo(call)}});
}

// The tourney: the player's clan, its enemy and six clans of the two other servers.

Json otherClanCard(Call& call, const TourneyClan& other) {
    return Json::object({{"id", other.id},
                         {"title", other.title},
                         {"serverId", call.player["serverId"].asInt() + other.serverOffset},
                         {"icon", Json::object({{"flagColor1", other.flagColor},
                                                {"flagColor2", (other.flagColor + 3) % 8},
                                                {"flagShape", other.id % 7},
                                                {"iconColor", other.flagColor % 4},
                                                {"iconShape", other.iconShape}})}});
}

Json tourneyClans(Call& call, const Json& clan) {
    Json clans = Json::array({cardWithChampions(clan)});
    if (const Json enemy = enemyClan(call, clan); enemy.hasValue())
        clans.push(cardWithChampions(enemy));
    for (const TourneyClan& other : OTHER_CLANS)
        clans.push(otherClanCard(call, other));
    return clans;
}

/// The points of a sample war, the same at every asking.
int samplePoints(int tourney, int day, int clanIndex) {
    return 60 + (tourney * 37 + day * 23 + clanIndex * 41) % 140;
}

/// The clan's war of the day that holds the time: its enemy's place among the tourney's clans and, for a war
/// that it fought, both sides' points, its own first, as they stand or as the day ended.
struct DayOfWar {
    size_t enemy;
    std::optional<std::pair<int, int>> points;

    /// Both sides' points, the clan's first: as fought, or else the sample war's of that day.
    std::pair<int, int> score(int tourney, int day) const {
        return points.value_or(
            std::pair{samplePoints(tourney, day, 0), samplePoints(tourney, day, static_cast<int>(enemy))});
    }
};

/// A day that the clan fought is told as it was fought. A day to come meets the sample's enemy, whom the clan
/// meets every day; a past day without a war of the clan's is a sample war against one of the tourney's
/// clans, the same whenever it is asked for.
DayOfWar dayOfWar(Call& call, const Json& clan, const Json& clans, int64_t time) {
    int enemyId = 0;
    std::optional<std::pair<int, int>> points;
    if (const Json kept = clan["globalWar"]["days"][toText(dayStart(time))]; kept.hasValue()) {
        enemyId = kept["enemy"].asInt();
        points = {kept["ours"].asInt(), kept["theirs"].asInt()};
    } else if (const Json war = warDocument(call, clan);
               war.hasValue() && dayStart(war["start"].asInt64()) == dayStart(time)) {
        const int us = clan["id"].asInt();
        enemyId = enemyOf(war, us);
        points = {warSide(war, us)["points"].asInt(), warSide(war, enemyId)["points"].asInt()};
    }
    for (size_t n = 1; points && n < clans.size(); ++n)
        if (clans[n]["id"].asInt() == enemyId)
            return {n, points};
    if (time >= dayStart(call.now))
        return {1, std::nullopt};
    return {1 + static_cast<size_t>(time / DAY) % (clans.size() - 1), std::nullopt};
}

Json tourneyDayInfo(Call& call) {
    requireWarClan(call);
    const int day = tourneyDay(call.now);
    return Json::object({{"day", day},
                         {"totalDays", TOURNEY_DAYS},
                         {"isFinals", day == TOURNEY_DAYS},
                         {"tourneyRunning", true}});
}

/// The tourney's table: the clans by the points of the days that have ended, most first, a tie in the order
/// of the clans.
Json tourneyTop(const Json& clans, const std::vector<int>& totals) {
    std::vector<size_t> order(clans.size());
    for (size_t n = 0; n < order.size(); ++n)
        order[n] = n;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return totals[a] > totals[b]; });
    Json top = Json::array();
    for (size_t place = 0; place < order.size(); ++place)
        top.push(Json::object({{"place", static_cast<int>(place) + 1},
                               {"clan", clans[order[place]].clone()},
                               {"points", totals[order[place]]}}));
    return top;
}

/// The player's clan (0) meets the day's enemy; the other clans pair off in a round robin of their own,
/// turned day by day: the first of them stays, and the rest go round it.
std::vector<std::pair<int, int>> pairsOfDay(int count, int enemy, int64_t time) {
    std::vector<int> others;
    for (int n = 1; n < count; ++n)
        if (n != enemy)
            others.push_back(n);
    const int64_t ring = static_cast<int64_t>(others.size()) - 1;
    const auto around = [&](int64_t k) { return others[1 + static_cast<size_t>((k + time / DAY) % ring)]; };
    std::vector<std::pair<int, int>> pairs;
    for (int pair = 0; pair < count / 2; ++pair) {
        const int first = pair == 0 ? 0 : pair == 1 ? others[0] : around(pair - 1);
        const int second = pair == 0 ? enemy : pair == 1 ? around(0) : around(ring + 1 - pair);
        pairs.emplace_back(first, second);
    }
    return pairs;
}

Json tourneyInfo(Call& call) {
    const Json clan = requireWarClan(call);
    const Json clans = tourneyClans(call, clan);
    const int tourney = tourneyId(call.now);
    const int today = tourneyDay(call.now);
    Json log = Json::array();
    std::vector<int> totals(clans.size(), 0);
    const int count = static_cast<int>(clans.size());
    for (int day = 1; day <= today; ++day) {
        const int64_t time = dayStart(call.now) - int64_t{today - day} * DAY;
        const DayOfWar war = dayOfWar(call, clan, clans, time);
        const std::vector<std::pair<int, int>> pairs = pairsOfDay(count, static_cast<int>(war.enemy), time);
        for (int pair = 0; pair < static_cast<int>(pairs.size()); ++pair) {
            const auto [first, second] = pairs[static_cast<size_t>(pair)];
            const bool fought = pair == 0 && war.points;
            const int attackPoints = fought ? war.points->first : samplePoints(tourney, day, first);
            const int defenderPoints = fought ? war.points->second : samplePoints(tourney, day, second);
            Json row = Json::object({{"attackClan", clans[first].clone()},
                                     {"defenderClan", clans[second].clone()},
                                     {"day", day},
                                     {"isWinner", attackPoints > defenderPoints},
                                     {"isFinals", day == TOURNEY_DAYS},
                                     {"isToday", day == today},
                                     {"index", pair}});
            if (day < today || fought)
                row.set("attackPoints", attackPoints).set("defenderPoints", defenderPoints);
            if (day < today) {
                totals[static_cast<size_t>(first)] += attackPoints;
                totals[static_cast<size_t>(second)] += defenderPoints;
            }
            log.push(row);
        }
    }
    return Json::object({{"top", tourneyTop(clans, totals)}, {"log", log}});
}

Json history(Call& call) {
    const Json clan = requireWarClan(call);
    const Json clans = tourneyClans(call, clan);
    const int64_t today = dayStart(call.now);
    Json days = Json::array();
    // The tourney under way, then the two before it, each day with one enemy. Today is the day under way from
    // its first hour, its war to come or on: the clan is in the tourney still.
    for (int back = 0; back < TOURNEY_DAYS * 2 + tourneyDay(call.now); ++back) {
        const int64_t time = today - int64_t{back} * DAY;
        const bool current = back == 0;
        const int day = tourneyDay(time);
        const DayOfWar war = dayOfWar(call, clan, clans, time);
        const auto [ours, theirs] = war.score(tourneyId(time), day);
        days.push(Json::object({{"timestamp", time},
                                {"tourneyId", tourneyId(time)},
                                {"day", day},
                                {"isCurrent", current},
                                {"isFinal", day == TOURNEY_DAYS},
                                {"isWinner", !current && ours > theirs},
                                {"enemy", clans[war.enemy].clone()},
                                {"ourPoints", current ? 0 : ours},
                                {"enemyPoints", current ? 0 : theirs}}));
    }
    return Json::object({{"days", days}});
}

/// The battles of a past day's sample war, the same at every asking: the clan's champions against the
/// enemy's.
Json pastBattles(Call& call, const Json& clan, int64_t time) {
    Json battles = Json::array();
    const std::vector<std::string> champions = clan["guardsmen"].asStrings();
    const Json slots = fortificationSlots(call);
    const int64_t seed = time / DAY;
    for (size_t n = 0; n < 6 && !champions.empty() && slots.size() > 0; ++n) {
        const bool ourAttack = n % 2 == 0;
        const Json champion = userSummary(call.user(champions[n % champions.size()]));
        const size_t rivalIndex =
            static_cast<size_t>(seed + static_cast<int64_t>(n)) % std::size(ENEMY_NAMES);
        const Json rival = Json::object({{"id", toText(FIRST_ENEMY_ID + 900 + static_cast<int>(rivalIndex))},
                                         {"name", ENEMY_NAMES[rivalIndex]},
                                         {"level", 60}});
        const Json slot = slots[static_cast<int64_t>((seed + static_cast<int64_t>(n)) % slots.size())];
        const bool win = (seed + static_cast<int64_t>(n)) % 3 != 0;
        battles.push(Json::object({{"ourAttack", ourAttack},
                                   {"attacker", ourAttack ? champion : rival},
                                   {"defender", ourAttack ? rival : champion},
                                   {"slotId", slot["id"]},
                                   {"isHero", slot["type"] == "hero"},
                                   {"win", win},
                                   {"points", win ? 40 : 0}}));
    }
    return battles;
}

/// The battle that an attack of the day's log replays: its last one that ended as the attack did. An attack
/// that beat a slot's second team and not its first is lost, and replays the battle that held the slot.
Json tellingBattle(const Json& row) {
    const std::vector<Json> fought = row["battles"].items();
    for (auto battle = fought.rbegin(); battle != fought.rend(); ++battle)
        if ((*battle)["result"]["win"].asBool() == row["win"].asBool())
            return *battle;
    return fought.empty() ? Json() : fought.back();
}

/// The battles of a day: the war under way's with their replays, an ended day that the clan fought as it kept
/// them, and a sample war's made up. A day kept before its battles were has them no more, and says so.
Json dayHistory(Call& call) {
    const Json clan = requireWarClan(call);
    require(call.arg("timestamp").isNumber(), "InvalidArgument", "a day is named by its timestamp");
    const int64_t time = call.arg("timestamp").asInt64();
    if (time < dayStart(call.now)) {
        const Json kept = globalState(clan)["days"][toText(dayStart(time))];
        if (!kept.hasValue())
            return Json::object({{"battles", pastBattles(call, clan, time)}});
        if (!kept["battles"].hasValue())
            return Json::object({{"battles", Json::array()}, {"kept", false}});
        return Json::object({{"battles", kept["battles"].clone()}});
    }
    Json battles = Json::array();
    const Json war = warDocument(call, clan);
    if (war.hasValue() && dayStart(war["start"].asInt64()) == time)
        for (const Json& row : war["log"].items())
            battles.push(battleOfLog(call, clan, row).set("battle", tellingBattle(row).clone()));
    return Json::object({{"battles", battles}});
}

// The sample: the veteran's clan and its enemy take part; every member has his defence teams.

std::vector<int> rosterOf(const Json& user, bool titans) {
    std::vector<int> ids;
    for (const JsonMember& unit : user[titans ? "titans" : "heroes"].members())
        ids.push_back(Json(unit.key).asInt());
    return ids;
}

/// Enough heroes and titans for a character's defence teams, from a spread of the roster.
void giveUnits(Call& call, Json user, int index, int level) {
    for (const bool titans : {false, true}) {
        const std::vector<int> roster = obtainableUnits(call, titans ? "titan" : "hero");
        Json units = user.objectAt(titans ? "titans" : "heroes");
        const size_t wanted = TEAM_SIZE * static_cast<size_t>(slotSize(call, titans ? "titan" : "hero"));
        for (size_t k = 0; k < roster.size() && units.size() < wanted; ++k) {
            const int id = roster[(static_cast<size_t>(index) * 5 + k) % roster.size()];
            if (!units.has(toText(id)))
                units.set(id, makeUnit(call, id, level, 3 + index % 3, 4 + index % 5));
        }
    }
}

/// Both defence teams from the units the user owns: two hero teams of distinct heroes and one titan team.
void armForWar(Call& call, Json user) {
    for (const bool titans : {false, true}) {
        const std::vector<int> roster = rosterOf(user, titans);
        const int teams = slotSize(call, titans ? "titan" : "hero");
        Json list = Json::array();
        for (int n = 0; n < teams; ++n) {
            std::vector<int> team;
            for (size_t k = static_cast<size_t>(n) * TEAM_SIZE; k < roster.size() && team.size() < TEAM_SIZE;
                 ++k)
                team.push_back(roster[k]);
            if (!team.empty())
                list.push(Json(team));
        }
        if (static_cast<int>(list.size()) == teams)
            user.objectAt("globalClanWar").objectAt("teams").set(titans ? "titan" : "hero", list);
    }
}

void foundEnemy(Call& call, Json players) {
    Json fields = Json::object({{"title", ENEMY_TITLE}});
    fields.merge(Json::parse(R"({"description": "From the northern servers, for the crown.", "news": "",
        "level": 4, "minLevel": 45,
        "icon": {"flagColor1": 5, "flagColor2": 1, "flagShape": 3, "iconColor": 2, "iconShape": 11}})"));
    Json clan = newClan(call, fields);
    clan.set("serverId", players["serverId"].asInt() + 1);
    globalState(clan).set("enabled", true);
    const std::vector<std::string> heroSlots = slotIdsOfType(call, "hero");
    const std::vector<std::string> titanSlots = slotIdsOfType(call, "titan");
    Json plan = globalState(clan).objectAt("plan");
    for (int n = 0; n < static_cast<int>(std::size(ENEMY_NAMES)); ++n) {
        const std::string userId = toText(FIRST_ENEMY_ID + call.nextId("globalClanWarEnemy"));
        Json user = call.document("user", userId);
        const int level = 56 - 2 * n;
        user.merge(Json::object({{"id", userId},
                                 {"name", ENEMY_NAMES[n]},
                                 {"level", level},
                                 {"serverId", clan["serverId"]},
                                 {"avatarId", 2 + n % 7}}));
        giveUnits(call, user, n, level);
        enrol(clan, user, n == 0 ? LEADER : MEMBER);
        armForWar(call, user);
        clan.arrayAt("guardsmen").push(userId);
        // Seven hero slots and four titan slots stand; the rest are left empty.
        const size_t index = static_cast<size_t>(n);
        if (index < 7 && index < heroSlots.size() && !teamIdsOf(user, "hero").empty())
            plan.set(heroSlots[index], userId);
        if (index < 4 && index < titanSlots.size() && !teamIdsOf(user, "titan").empty())
            plan.set(titanSlots[index], userId);
    }
    clan.set("ownerId", clan["members"][0]);
}

// The winner of the last tourney, which every player of the server hears of once, with his first login after
// its final: what comes before the login's answer reaches no command of the client's.

/// A clan of this server that takes part: the player's own, else the first there is.
Json announcingClan(Call& call) {
    if (const Json own = warClan(call); own.hasValue())
        return own;
    for (const Json& clan : call.documents("clan"))
        if (!clan.empty() && clan["title"] != ENEMY_TITLE && takesPart(clan))
            return clan;
    return {};
}

/// The clan that won the tourney's final, in the log of a clan of this server: itself when it won, else its
/// enemy of the day. Without such a clan, one of the other servers' won.
Json tourneyWinner(Call& call, int tourney) {
    const Json clan = announcingClan(call);
    if (!clan.hasValue())
        return otherClanCard(call, OTHER_CLANS[static_cast<size_t>(tourney) % std::size(OTHER_CLANS)]);
    // A final that the clan fought is held and paid first, and so kept as it was fought.
    holdPastWars(call, clan);
    const Json clans = tourneyClans(call, clan);
    const DayOfWar finalDay =
        dayOfWar(call, clan, clans, (int64_t{tourney} * TOURNEY_DAYS + TOURNEY_DAYS - 1) * DAY);
    const auto [ours, theirs] = finalDay.score(tourney, TOURNEY_DAYS);
    return clans[ours > theirs ? 0 : finalDay.enemy];
}

/// A clan that won the last tourney's final wears the victors' border on its flag from then on, with a cup,
/// as the daily reward window promises a clan without one. A tourney is looked at once, and one that ended
/// before the clan took part crowns nobody.
void crownTheTourneysWinner(Call& call, Json clan) {
    const int finished = tourneyId(call.now) - 1;
    if (globalState(clan)["crownedTourney"].asInt(-1) >= finished)
        return;
    globalState(clan).set("crownedTourney", finished);
    if (tourneyWinner(call, finished)["id"] != clan["id"] || clan["icon"]["cup"].asInt() > 0)
        return;
    setClanIcon(call, clan, clan["icon"].clone().set("cup", 1).set("border", VICTORS_BORDER));
}

void announceWinner(Call& call) {
    if (call.name != "mobileLogin" || !call.batch().server.options().globalClanWar || call.player.empty())
        return;
    const int finished = tourneyId(call.now) - 1;
    if (call.player["globalClanWar"]["winnerTourney"].asInt(-1) >= finished)
        return;
    call.player.objectAt("globalClanWar").set("winnerTourney", finished);
    call.extras().set("lastGlobalWarWinner", lastGlobalWarWinner(call));
}

/// The clan takes part from now on, with the player's companions of the war's team level as its champions,
/// against the clan of another server: one below it has no part in the war, as a member has none. Another
/// player of the clan is given nothing: his heroes are his own to earn.
void enrolClan(Call& call, Json clan) {
    globalState(clan)
        .set("enabled", true)
        .set("since", call.now)
        .set("crownedTourney", tourneyId(call.now) - 1);
    const int warLevel = mechanicLevel(call, MECHANIC);
    std::vector<std::string> guardsmen;
    int index = 0;
    for (const std::string& id : clan["members"].asStrings())
        if (Json companion = call.user(id);
            id != call.userId() && isCompanion(companion) && companion["level"].asInt() >= warLevel) {
            giveUnits(call, companion, 10 + index++, companion["level"].asInt());
            armForWar(call, companion);
            if (guardsmen.size() < 4)
                guardsmen.push_back(id);
        }
    clan.set("guardsmen", Json(guardsmen));
    // The companions hold the first hero slots and titan slots of the plan.
    Json plan = globalState(clan).objectAt("plan");
    size_t hero = 0;
    size_t titan = 0;
    for (const Json& slot : fortificationSlots(call).items()) {
        const bool isHero = slot["type"] == "hero";
        size_t& next = isHero ? hero : titan;
        if (next < guardsmen.size() && !teamIdsOf(call.user(guardsmen[next]), kindOfSlot(slot)).empty())
            plan.set(slot["id"].asString(), guardsmen[next++]);
    }
    // One enemy of the sample's serves every clan that takes part, and outlives a clan that disbands.
    if (!enemyClan(call, clan).hasValue())
        foundEnemy(call, call.player);
}

/// Every clan that takes part is brought up to the clock at each turn of the calendar.
void holdEveryClansWars(Call& call) {
    holdAtEachTurn(call, RULE, "globalClanWarCalendar", [&] {
        // Every clan that took part was enrolled so, its tourney's crown looked at; the sample's enemy was
        // not.
        for (const std::string& id : call.idsWith("clan", "globalWar.crownedTourney"))
            if (const Json clan = call.document("clan", id); takesPart(clan))
                currentWar(call, clan);
    });
}

void arrangeGlobalWar(Call& call, Profile profile) {
    if (profile == Profile::Veteran && call.batch().server.options().globalClanWar)
        globalClanWarJoin(call);
}

} // namespace

void globalClanWarJoin(Call& call) {
    Json clan = ownClan(call);
    if (!clan.hasValue() || takesPart(clan))
        return;
    armForWar(call, call.player);
    enrolClan(call, clan);
    // He leads his clan into the war himself: the first of its champions, named before the plan locked, so he
    // has his tries in the war under way.
    std::vector<std::string> guardsmen = clan["guardsmen"].asStrings();
    guardsmen.insert(guardsmen.begin(), call.userId());
    clan.set("guardsmen", Json(guardsmen));
}

void globalClanWarMemberLeaves(Call& call, Json clan, const std::string& userId) {
    Json member = call.user(userId);
    // His attack ends with the battles he has fought, so that its slot stands open to the others again.
    if (const Json attack = member["globalClanWar"]["attack"]; attack.hasValue())
        settleAttack(call, member, attack);
    if (!isGuardsman(clan, userId))
        return;
    std::vector<std::string> guardsmen = clan["guardsmen"].asStrings();
    std::erase(guardsmen, userId);
    clan.set("guardsmen", Json(guardsmen));
    leavePlan(globalState(clan)["plan"], userId);
}

void globalClanWarClanDisbands(Call& call, const Json& clan) {
    for (const char* key : {"war", "lastWar"})
        if (const Json id = globalState(clan)[key]; id.hasValue())
            call.drop("globalClanWar", id.asString());
}

Json globalClanWarOf(Call& call) {
    const Json clan = warClan(call);
    return clan.hasValue() ? currentWar(call, clan) : Json();
}

Json lastGlobalWarWinner(Call& call) {
    const Json winner = tourneyWinner(call, tourneyId(call.now) - 1);
    // The winner's flag wears the border of the clan war's victory.
    const Json border = findRecord(call.lib()["clan"]["border"], "id", Json(VICTORS_BORDER));
    return Json::object(
        {{"icon", winner["icon"].clone()},
         {"serverId", winner["serverId"]},
         {"title", winner["title"]},
         {"border", Json::object({{"id", VICTORS_BORDER}, {"icon", border["icon"].clone()}})}});
}

void globalClanWarRivalAttacks(Call& call) {
    Json war = globalClanWarOf(call);
    if (!war.hasValue())
        return;
    const Json enemy = enemyInWar(call, war);
    const std::vector<std::string> fighters = enemy["guardsmen"].asStrings();
    const int done = war["rivalAttacks"].asInt();
    war.set("rivalAttacks", done + 1);
    if (!fighters.empty())
        fightUnasked("an enemy champion's attack", [&] {
            characterAttacks(call, war, enemy, fighters[static_cast<size_t>(done) % fighters.size()]);
        });
}

/// A database saved while an attack kept its battles with their holders' count in them: the player's attack
/// under way and his last, and the rows of a war's log, would hand the count to the client.
void dropHolderCountsFromAttacks(Call& call) {
    const auto drop = [](const Json& battles) {
        for (const Json& battle : battles.items())
            dropHolderCount(battle);
    };
    for (const char* kept : {"attack", "lastAttack"})
        for (const std::string& id : call.idsWith("user", concat("globalClanWar.", kept, ".battles")))
            drop(call.document("user", id)["globalClanWar"][kept]["battles"]);
    for (const Json& war : call.documents("globalClanWar"))
        for (const Json& row : war["log"].items())
            drop(row["battles"]);
}

void registerGlobalClanWar(Registry& registry) {
    registry.profile(arrangeGlobalWar);
    registry.onOpen(dropHolderCountsFromAttacks);
    registry.afterCall(holdEveryClansWars, Pace::Clock);
    registry.afterCall(announceWinner);
    registry.afterCall(playDueAttacksAfterCall, Pace::Clock);
    registry.on("globalClanWarGetBriefInfo", briefInfo);
    registry.on("globalClanWarGetDefence", getDefence);
    registry.on("globalClanWarGetInfo", getInfo);
    registry.on("globalClanWarGetTourneyDayInfo", tourneyDayInfo);
    registry.on("globalClanWarGetTourneyInfo", tourneyInfo);
    registry.on("globalClanWarGetHistory", history);
    registry.on("globalClanWarGetDayHistory", dayHistory);
    registry.on("globalClanWarFinishBattles", finishBattles);
    registry.on("globalClanWarEnableWarrior", enableWarrior);
    registry.on("globalClanWarSetDefenceTeam", setDefenceTeam);
    registry.on("globalClanWarFillFortification", fillFortification);
    registry.on("globalClanWarTakeEmptySlots", takeEmptySlots);
    registry.on("globalClanWarAttack", attack);
    registry.on("globalClanWarAdvanceToNextBattle", advanceToNextBattle);
    registry.on("globalClanWarEndBattle", endBattle);
}

} // namespace velmora::sandbox
