#include "sandbox/adventure.h"
#include "base/collections.h"
#include "base/strings.h"
#include "sandbox/battles.h"
#include "sandbox/clans.h"
#include "sandbox/content.h"
#include "sandbox/economy.h"
#include "sandbox/mail.h"
#include "sandbox/ratings.h"
#include "sandbox/registry.h"
#include "sandbox/requirements.h"
#include "sandbox/units.h"

#include <algorithm>
#include <chrono>

// A player's "adventure" holds their run of an adventure event: its "id", "cycleStart" (the start of the
// game day on which the run began), "points", the bosses' levels by id, the rating places whose prizes they
// took, and their best place. One adventure runs at a time: the New Year's in its season, from December to
// the tenth of January by the player's own calendar, the harvest's otherwise. The phases follow the sandbox's
// clock, so that a sample event always runs: the first began a day before the run's first day, and each
// adventure's calendar dates the rest (see `spanOf`), in the player's game days, so that a run begins and
// its phases turn with the player's day. At the first turn of the day after a run's end, the next begins, so
// that one always runs; a New Year run's snowflakes come by a game letter.

namespace velmora::sandbox {

namespace {

constexpr int MAX_BOSS_LEVEL = 5;
constexpr const char* NEW_YEAR = "new_year";
/// What a New Year run starts with: the tree's first steps.
constexpr int NEW_YEAR_SNOWFLAKES = 100;
constexpr int SNOWFLAKE = 42;
constexpr const char* NEW_YEAR_LETTER =
    "The New Year festival has begun! Here are snowflakes to grow the tree, and the fair is open.";
constexpr const char* UNTAKEN_PRIZES_LETTER =
    "The event is over. Here are the rating prizes that your best place earned and you had not collected.";

/// A phase's start and end, in days from the run's first day.
struct PhaseSpan {
    int start;
    int end;
};

Json adventureLib(const Call& call) {
    return call.lib()["adventure"];
}

bool inNewYearSeason(const Call& call, int64_t now) {
    const auto date = std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(
        std::chrono::sys_seconds(std::chrono::seconds(call.localTime(now)))));
    return date.month() == std::chrono::December ||
           (date.month() == std::chrono::January && date.day() <= std::chrono::day(10));
}

/// The adventure whose run starts now.
Json adventureDueAt(const Call& call, int64_t now) {
    const std::vector<Json> list = adventureLib(call)["list"].items();
    const Json newYear = findRecord(list, "label", Json(NEW_YEAR));
    if (newYear.hasValue() && inNewYearSeason(call, now))
        return newYear;
    return filtered(list, [](const Json& row) { return row["label"] != NEW_YEAR; }).front();
}

/// The adventure of the player's run.
Json runningAdventure(const Call& call) {
    const Json id = call.player["adventure"]["id"];
    const Json row = findRecord(adventureLib(call)["list"], "id", id);
    return row.hasValue() ? row : adventureDueAt(call, call.now);
}

int adventureId(const Call& call) {
    return runningAdventure(call)["id"].asInt();
}

/// An adventure's phases, in the order of their start.
std::vector<Json> phaseRows(const Call& call, int id) {
    std::vector<Json> rows = filtered(adventureLib(call)["phase"].items(),
                                      [id](const Json& row) { return row["adventureId"].asInt() == id; });
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Json& a, const Json& b) { return a["id"].asInt() < b["id"].asInt(); });
    return rows;
}

/// The harvest: a day for each phase but the last, which lasts three. The New Year: the tree grows and the
/// gifts sell for six days, then its shop stays open for two.
PhaseSpan spanOf(const Json& adventure, const std::vector<Json>& rows, size_t index) {
    const size_t count = rows.size();
    if (adventure["label"] == NEW_YEAR)
        return rows[index]["type"] == "shop" ? PhaseSpan{5, 7} : PhaseSpan{-1, 5};
    if (index == 0)
        return {-1, 1};
    if (index + 1 == count)
        return {static_cast<int>(index), 4};
    return {static_cast<int>(index), static_cast<int>(index) + 1};
}

int64_t cycleStart(const Call& call) {
    const Json stored = call.player["adventure"]["cycleStart"];
    return stored.hasValue() ? stored.asInt64() : call.gameDayStart(call.now);
}

struct Phase {
    Json row;
    int64_t start;
    int64_t end;

    bool runs(int64_t now) const { return start <= now && now < end; }
};

/// The phases of a run of the adventure whose first day begins at `start`.
std::vector<Phase> phasesOf(const Call& call, const Json& adventure, int64_t start) {
    const std::vector<Json> rows = phaseRows(call, adventure["id"].asInt());
    std::vector<Phase> dated;
    for (size_t i = 0; i < rows.size(); ++i) {
        const PhaseSpan span = spanOf(adventure, rows, i);
        dated.push_back({rows[i], start + span.start * DAY, start + span.end * DAY});
    }
    return dated;
}

/// Some phase has begun and some has not ended.
bool underWay(const std::vector<Phase>& dated, int64_t now) {
    return std::ranges::any_of(dated, [&](const Phase& phase) { return phase.start <= now; }) &&
           std::ranges::any_of(dated, [&](const Phase& phase) { return now < phase.end; });
}

std::vector<Phase> phases(const Call& call) {
    return phasesOf(call, runningAdventure(call), cycleStart(call));
}

/// When the run's last phase ends; 0 without phases.
int64_t adventureEnd(const Call& call) {
    int64_t end = 0;
    for (const Phase& phase : phases(call))
        end = std::max(end, phase.end);
    return end;
}

/// The start of the game day on which the next run begins: the run's end, or the next day's start for a run
/// dated before the player's time zone moved, which ends with the game day that holds its end.
int64_t nextRunStart(const Call& call) {
    return call.gameDayStart(adventureEnd(call) + DAY - 1);
}

Json state(Call& call) {
    return call.player.objectAt("adventure");
}

Json newYearSnowflakes() {
    return Json::object({{"coin", Json::object({{std::to_string(SNOWFLAKE), NEW_YEAR_SNOWFLAKES}})}});
}

/// Sets the player on the adventure's run from today, its quests not yet begun; returns the adventure's
/// label.
std::string openRun(Call& call, const std::string& label) {
    const Json adventure = findRecord(adventureLib(call)["list"], "label", Json(label));
    require(adventure.hasValue(), "NotFound", "no such adventure");
    for (const Json& quest : adventureLib(call)["quest"].items()) {
        call.player.objectAt("questsDone").remove(quest["id"].asInt());
        call.player.objectAt("quests").remove(quest["id"].asInt());
    }
    call.player.set("adventure",
                    Json::object({{"id", adventure["id"]}, {"cycleStart", call.gameDayStart(call.now)}}));
    // The place last seen was in the rating of the run that gave way: the new one's first look has no change.
    call.player.objectAt("ratings").remove("adventure");
    return label;
}

/// A new player's run: its snowflakes are part of the starting profile.
void startFirstCycle(Call& call, Profile) {
    if (openRun(call, adventureDueAt(call, call.now)["label"].asString()) == NEW_YEAR)
        grant(call, newYearSnowflakes());
}

/// The phase whose actions of that type hold the id, if it runs now.
std::optional<Phase> runningPhaseOf(const Call& call, std::string_view type, std::string_view idKey,
                                    const Json& id) {
    for (const Phase& phase : phases(call)) {
        const Json actions = phase.row["phaseData"][type];
        const bool holds =
            type == "gift" ? actions[id.asString()].hasValue() : findRecord(actions, idKey, id).hasValue();
        if (holds && phase.runs(call.now))
            return phase;
    }
    return std::nullopt;
}

Json bossAction(const Call& call, int bossId) {
    for (const Phase& phase : phases(call))
        if (const Json boss = findRecord(phase.row["phaseData"]["boss"], "id", bossId); boss.hasValue())
            return boss;
    return {};
}

int bossLevel(const Call& call, int bossId) {
    return std::max(1, call.player["adventure"]["bosses"][std::to_string(bossId)].asInt());
}

Json skipCost(const Call& call, int bossId) {
    return Json::object({{"starmoney", 50 * bossLevel(call, bossId)}});
}

/// The player's place among the companions and the other players of his server: a companion or an older
/// player with as many points stands above him, as the rating lists them.
int placeOf(Call& call, int points) {
    int place = 1;
    for (int companion = 1; companion <= ADVENTURE_COMPANIONS; ++companion)
        place += adventureCompanionPoints(companion) >= points;
    for (const RankedPlayer& other : serverPlayersIn(call, "adventure"))
        place += other.older ? other.points >= points : other.points > points;
    return place;
}

/// Adds the points and tells the player of a better place.
void addPoints(Call& call, const Json& reward) {
    const int points = reward["adventurePoint"][std::to_string(adventureId(call))].asInt();
    if (points <= 0)
        return;
    Json adventure = state(call);
    const int total = adventure["points"].asInt() + points;
    adventure.set("points", total);
    const int place = placeOf(call, total);
    const int best = adventure["bestPlace"].asInt();
    if (best == 0 || place < best) {
        adventure.set("bestPlace", place);
        call.push("adventureRank", Json::object({{"bestPlace", place}}));
    }
}

void grantWithPoints(Call& call, const Json& reward) {
    grant(call, reward);
    addPoints(call, reward);
}

/// Done, else as held while it is due, else not open.
int questState(const Call& call, const std::vector<Json>& due, int questId) {
    if (call.player["questsDone"][questId].asBool())
        return 3;
    if (!findRecord(due, "id", questId).hasValue())
        return 0;
    return std::max(1, call.player["quests"][questId]["state"].asInt());
}

/// The event is open to the player.
bool isOpen(const Call& call) {
    return meets(call, runningAdventure(call)["requirement"]);
}

/// The call is about the adventure of the player's run: a window of another, left open as one run gave way
/// to the next, gets nothing of this one.
void requireOwnRun(const Call& call) {
    require(call.intArg("adventureId") == adventureId(call), "NotAvailable",
            "the call names another adventure than the player's run");
}

void requireRunning(const Call& call, const std::optional<Phase>& phase) {
    requireOwnRun(call);
    require(isOpen(call), "NotAvailable", "the event is not open to the player");
    require(phase.has_value(), "NotAvailable", "the action's phase does not run");
}

// Handlers

Json adventureGetInfo(Call& call) {
    Json actions = Json::array();
    const auto entry = [&](std::string_view type, Json payload) {
        actions.push(Json::object({{"type", type}, {"payload", std::move(payload)}}));
    };
    const std::vector<Json> due = adventureQuestsDue(call);
    for (const Phase& phase : phases(call)) {
        const Json data = phase.row["phaseData"];
        for (const Json& quest : data["quest"].items())
            entry("quest",
                  Json::object({{"id", quest["id"]}, {"state", questState(call, due, quest["id"].asInt())}}));
        for (const Json& boss : data["boss"].items()) {
            const int id = boss["id"].asInt();
            entry("boss", Json::object({{"id", id},
                                        {"level", bossLevel(call, id)},
                                        {"skipCost", skipCost(call, id)},
                                        {"state", phase.runs(call.now) ? 1 : 0}}));
        }
        for (const std::string& key : data["gift"].keys())
            entry("gift", Json::object({{"name", key}}));
    }
    const Json adventure = call.player["adventure"];
    return Json::object(
        {{"id", adventureId(call)},
         {"actions", actions},
         {"farmedRewards",
          adventure["farmedRewards"].hasValue() ? adventure["farmedRewards"].clone() : Json::array()},
         {"bestPlace", adventure["bestPlace"].asInt()}});
}

Json adventureBossStart(Call& call) {
    const int bossId = call.intArg("bossId");
    requireRunning(call, runningPhaseOf(call, "boss", "id", bossId));
    const Json boss = findRecord(adventureLib(call)["boss"]["list"], "id", bossId);
    require(boss.hasValue(), "NotFound", "no such boss");
    const std::vector<int> heroes = call.arg("heroes").asInts();
    const Json team = battleTeam(call, call.player, heroes);
    requireHeroes(call, heroes, "the adventure's bosses");
    charge(call, bossAction(call, bossId)["cost"]);
    saveTeam(call, concat("adventure_boss_", bossId), heroes);
    const Json level = boss["level"][std::to_string(bossLevel(call, bossId))];
    const Json battle =
        issueBattle(call, {"adventure_boss", "boss", team, Json::array({bossTeam(call, boss, level)}),
                           std::to_string(bossId)});
    // A battle may end after its run has given way to the next, which may not have the boss.
    openBattle(call, "adventure_boss")
        .set("cycleStart", cycleStart(call))
        .set("reward", bossAction(call, bossId)["reward"].clone());
    return battle;
}

void beatBoss(Call& call, int bossId, Json& answer) {
    const Json reward = bossAction(call, bossId)["reward"];
    grantWithPoints(call, reward);
    state(call).objectAt("bosses").set(std::to_string(bossId),
                                       std::min(MAX_BOSS_LEVEL, bossLevel(call, bossId) + 1));
    answer.set("reward", reward.clone());
}

Json adventureBossEnd(Call& call) {
    const Verdict verdict = judgeBattle(call, "adventure_boss");
    if (!verdict.valid)
        return invalidBattle();
    Json answer = Json::object();
    if (!verdict.win)
        return answer;
    // A battle issued before its run was noted is of the run under way.
    if (!verdict.record["cycleStart"].hasValue() ||
        verdict.record["cycleStart"].asInt64() == cycleStart(call)) {
        beatBoss(call, verdict.record["typeId"].asInt(), answer);
        return answer;
    }
    // Won in a run that has ended: its reward is the player's, but its points and the boss's rise went with
    // the run.
    Json reward = verdict.record["reward"].clone();
    reward.remove("adventurePoint");
    grant(call, reward);
    return answer.set("reward", reward);
}

Json adventureBossSkip(Call& call) {
    const int bossId = call.intArg("bossId");
    requireRunning(call, runningPhaseOf(call, "boss", "id", bossId));
    charge(call, skipCost(call, bossId));
    Json answer = Json::object();
    beatBoss(call, bossId, answer);
    return answer;
}

Json adventureRatingRewardFarm(Call& call) {
    requireOwnRun(call);
    const int place = call.intArg("place");
    const Json reward = runningAdventure(call)["ratingRewards"][std::to_string(place)];
    require(reward.hasValue(), "NotFound", "no prize for that place");
    Json adventure = state(call);
    const int best = adventure["bestPlace"].asInt();
    require(best > 0 && place >= best, "NotAvailable", "the place is not earned");
    require(!contains(adventure["farmedRewards"].asInts(), place), "NotAvailable", "the prize is taken");
    adventure.arrayAt("farmedRewards").push(place);
    grant(call, reward);
    return Json::object({{"reward", reward.clone()}});
}

/// One of the adventure's shown rewards, drawn at random; none when it shows none.
Json shownReward(Call& call) {
    std::vector<Json> shown;
    for (const auto& [type, list] : runningAdventure(call)["clientData"]["displayRewardList"].members())
        for (const Json& reward : list.items())
            shown.push_back(reward);
    if (shown.empty())
        return Json::object();
    return shown[call.randomIndex(shown.size())].clone();
}

/// What one gift holds: one of the adventure's shown rewards, with the gift's own.
Json giftContent(Call& call, const Json& gift) {
    return sum(gift["reward"], shownReward(call));
}

/// A price in one currency, whichever it is, as "Snowflake ×25": a refusal has no picture to name it.
std::string priceText(Call& call, const Json& cost) {
    const auto named = [&](const std::string& textKey, const std::string& kind, const Json& amount) {
        return concat(call.content().englishText(textKey).value_or(kind), " ×", amount.asInt64());
    };
    for (const JsonMember& part : cost.members()) {
        const std::string kind = toUpper(part.key);
        // A currency of its own, such as gems, or one of a kind, such as a coin, by its id.
        if (!part.value.isObject())
            return named(concat("LIB_PSEUDO_", kind), part.key, part.value);
        for (const JsonMember& item : part.value.members())
            return named(concat("LIB_", kind, "_NAME_", item.key), part.key, item.value);
    }
    return "nothing";
}

/// Each other member whom someone plays finds the present in a letter from the sender; the gift's own
/// reward, its points, stays the sender's. The companions have no mailbox.
void sendClanPresents(Call& call, const Json& clan) {
    for (const std::string& id : clan["members"].asStrings()) {
        Json member = call.user(id);
        if (id == call.userId() || !member.hasValue() || isCompanion(member))
            continue;
        const Json present = withSkinsSettled(call, shownReward(call), member);
        sendLetter(call, member, "adventureGift", Json::object(), present);
    }
}

Json adventureGiftSend(Call& call) {
    const std::string key = call.textArg("key");
    const std::optional<Phase> phase = runningPhaseOf(call, "gift", "name", Json(key));
    requireRunning(call, phase);
    const Json gift = phase->row["phaseData"]["gift"][key];
    int receivers = 1;
    if (gift["forClan"].asBool()) {
        // The window counted the members it showed: since then the player may have been dismissed, or the
        // last of the others may have left.
        const Json clan = requireClan(call);
        receivers = static_cast<int>(clan["members"].size()) - 1;
        if (receivers <= 0)
            return softError("NotAvailable",
                             "No one else is in the clan now, so no present was sent. Nothing was spent.");
        // Priced by the members now, who may be more or fewer than the window showed: the answer names it.
        const Json cost = times(gift["cost"], receivers);
        // A clanmate who joined as the present was sent may have made it dearer than the player can pay.
        if (!affords(call, cost))
            return softError(
                "NotEnough",
                concat(receivers == 1
                           ? "The present for the clan's other member now costs "
                           : concat("The presents for the clan's ", receivers, " other members now cost "),
                       priceText(call, cost), " in all, more than you have. Nothing was spent."));
        charge(call, cost);
        grantWithPoints(call, gift["reward"]);
        sendClanPresents(call, clan);
        return Json::object({{"rewards", Json::array({gift["reward"].clone()})}, {"cost", cost.clone()}});
    }
    charge(call, gift["cost"]);
    // A batch holds so many gifts, each opened on its own.
    Json rewards = Json::array();
    for (int n = 0; n < std::max(1, gift["count"].asInt()); ++n) {
        const Json content = withSkinsSettled(call, giftContent(call, gift));
        grantWithPoints(call, content);
        rewards.push(content);
    }
    return Json::object({{"rewards", rewards}});
}

/// A quest of the adventure pays its points as it is collected.
void countQuestPoints(Call& call) {
    if (call.name == "questFarm" && call.response.isObject())
        addPoints(call, call.response);
}

/// The rating prizes of the run's places that the player earned and did not take come by letter as the run
/// gives way to the next, whose rating window shows its own.
void mailUntakenPrizes(Call& call) {
    const Json adventure = call.player["adventure"];
    const int best = adventure["bestPlace"].asInt();
    if (best == 0)
        return;
    const Json run = runningAdventure(call);
    Json prizes = Json::object();
    for (const JsonMember& prize : run["ratingRewards"].members())
        if (const int place = Json(prize.key).asInt();
            place >= best && !contains(adventure["farmedRewards"].asInts(), place))
            prizes = sum(prizes, prize.value);
    if (!prizes.empty())
        // Titled as the adventure's rating window, so that the letter says where its prizes come from.
        sendGameLetter(call, call.player, "mass",
                       Json::object({{"titleIdent", concat("ADVENTURE_", toUpper(run["label"].asString()),
                                                           "_UI_RATING_TITLE")}}),
                       prizes, UNTAKEN_PRIZES_LETTER);
}

/// At the turn of the day on which the run has ended, the next begins, before the call is answered, so that
/// the client's own handling of the new day finds it.
void renewCycle(Call& call) {
    if (!call.player["adventure"]["cycleStart"].hasValue() || call.now >= nextRunStart(call)) {
        mailUntakenPrizes(call);
        startAdventureRun(call, adventureDueAt(call, call.now)["label"].asString());
    }
}

} // namespace

bool adventureRuns(const Call& call, int id) {
    return adventureId(call) == id && underWay(phases(call), call.now);
}

void startAdventureRun(Call& call, const std::string& label) {
    if (openRun(call, label) == NEW_YEAR)
        sendGameLetter(call, call.player, "mass", Json::object(), newYearSnowflakes(), NEW_YEAR_LETTER);
}

int adventureCompanionPoints(int companion) {
    return 40 * companion * companion / 3 + 15 * (companion % 4);
}

std::vector<Json> adventureQuestsDue(const Call& call) {
    std::vector<Json> due;
    if (!isOpen(call))
        return due;
    const Json quests = adventureLib(call)["quest"];
    for (const Phase& phase : phases(call)) {
        if (!phase.runs(call.now))
            continue;
        std::map<int, Json> heads;
        for (const Json& action : phase.row["phaseData"]["quest"].items()) {
            const Json quest = findRecord(quests, "id", action["id"]);
            if (call.player["questsDone"][quest["id"].asInt()].asBool())
                continue;
            Json& head = heads[quest["chain"].asInt()];
            if (!head || quest["chainOrder"].asInt() < head["chainOrder"].asInt())
                head = quest;
        }
        for (const auto& [chain, head] : heads)
            due.push_back(head);
    }
    return due;
}

// The run that follows, when it is another adventure's, is dated too: a client that stays running sees it
// wait and then begin, as the static data that it read at login says. It begins on the first day that
// `renewCycle` opens it, since a call on that day does, and not a day earlier as a run seen at once would.
// A next run of the same adventure cannot be told ahead, for the client holds one set of dates for each: it
// asks again at the midnight that ends a run, and once a next run has begun takes its dates, which replace
// those foreseen.
Json adventureSplit(Call& call) {
    Json dates = Json::object();
    const auto date = [&dates](const Phase& phase, int64_t from) {
        dates.set(phase.row["id"].asString(),
                  Json::object({{"startDate", std::max(phase.start, from)}, {"endDate", phase.end}}));
    };
    for (const Phase& phase : phases(call))
        date(phase, phase.start);
    if (call.player["adventure"]["cycleStart"].hasValue()) {
        const int64_t nextStart = nextRunStart(call);
        const Json next = adventureDueAt(call, nextStart);
        if (next["id"] != runningAdventure(call)["id"])
            for (const Phase& phase : phasesOf(call, next, nextStart))
                date(phase, nextStart);
    }
    return Json::object({{"adventure", Json::object({{"phase", dates}})}});
}

int adventurePoints(const Call& call) {
    return call.player["adventure"]["points"].asInt();
}

int adventurePointsBeside(const Call& call, const Json& user) {
    const Json run = user["adventure"];
    if (!run["cycleStart"].hasValue() || run["id"].asInt() != adventureId(call))
        return 0;
    return underWay(phasesOf(call, runningAdventure(call), run["cycleStart"].asInt64()), call.now)
               ? run["points"].asInt()
               : 0;
}

void registerAdventure(Registry& registry) {
    registry.profile(startFirstCycle);
    registry.onNewDay(renewCycle);
    registry.afterCall(countQuestPoints);
    registry.on("adventureGetInfo", adventureGetInfo);
    registry.on("adventureBossStart", adventureBossStart);
    registry.on("adventureBossEnd", adventureBossEnd);
    registry.on("adventureBossSkip", adventureBossSkip);
    registry.on("adventureRatingRewardFarm", adventureRatingRewardFarm);
    registry.on("adventureGiftSend", adventureGiftSend);
}

} // namespace velmora::sandbox
