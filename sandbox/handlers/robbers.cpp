#include "sandbox/battles.h"
#include "sandbox/economy.h"
#include "sandbox/registry.h"
#include "sandbox/units.h"

#include <algorithm>

// A player's "robbers" holds one record per robber id beaten: "winsCount" and the best "stars". Each robber
// after the first opens with one win over the one before it. A counted victory spends a fight and starts the
// cooldown; a raid, only on a robber won with three stars, spends a fight alone. The best stars of all
// robbers together earn the rewards of the section's "reward" list, each once: "robberStarTotalsPaid" lists
// the totals paid.

namespace velmora::sandbox {

namespace {

constexpr const char* BATTLE = "robber";

Json robbers(const Call& call) {
    return call.lib()["robber"]["battle"];
}

/// Refuses an id that the data lacks.
Json robberOf(const Call& call, int id) {
    const Json robber = findRecord(robbers(call), "id", id);
    require(robber.hasValue(), "NotFound", "there is no such robber");
    return robber;
}

Json progressOf(Call& call, int id) {
    return call.player.objectAt("robbers").objectAt(std::to_string(id));
}

int winsOf(Call& call, int id) {
    return progressOf(call, id)["winsCount"].asInt();
}

/// The first robber is open; each later one after a win over the robber before it, in the order of the data,
/// which keys them by id.
void requireOpen(Call& call, int id) {
    const std::vector<Json> list = robbers(call).items();
    for (size_t n = 1; n < list.size(); ++n)
        if (list[n]["id"].asInt() == id)
            require(winsOf(call, list[n - 1]["id"].asInt()) > 0, "NotAvailable",
                    "the robber before is not beaten");
}

/// The waves as the engine takes them; the skills of the data only mark the boss.
Json wavesOf(const Call& call, const Json& robber) {
    Json waves = Json::array();
    for (const Json& wave : robber["waves"].items()) {
        Json enemies = wave["enemies"].clone();
        for (Json enemy : enemies.items())
            enemy.remove("skills");
        waves.push(enemyTeam(call, enemies));
    }
    return waves;
}

void countWin(Call& call, int id, int stars) {
    Json progress = progressOf(call, id);
    progress.set("winsCount", progress["winsCount"].asInt() + 1)
        .set("stars", std::max(progress["stars"].asInt(), stars));
}

int totalStars(const Call& call) {
    int total = 0;
    for (const Json& progress : call.player["robbers"].items())
        total += progress["stars"].asInt();
    return total;
}

/// Counts as paid every total of stars reached and not paid yet, and returns what those totals bring.
Json takeStarTotalsDue(Call& call) {
    Json paid = call.player.arrayAt("robberStarTotalsPaid");
    Json reward = Json::object();
    for (const Json& row : call.lib()["robber"]["reward"].items()) {
        const Json stars = row["stars"];
        if (stars.asInt() > totalStars(call) || std::ranges::count(paid.items(), stars) > 0)
            continue;
        paid.push(stars);
        reward = sum(reward, row["reward"]);
    }
    return reward;
}

// Handlers

Json robberGetAll(Call& call) {
    Json list = Json::array();
    for (const JsonMember& member : call.player.objectAt("robbers").members())
        list.push(Json::object({{"id", Json(member.key).asInt()},
                                {"winsCount", member.value["winsCount"].asInt()},
                                {"stars", member.value["stars"].asInt()}}));
    return Json::object({{"robbers", list}});
}

Json robberStart(Call& call) {
    requireMechanic(call, BATTLE);
    const int id = call.intArg("id");
    const Json robber = robberOf(call, id);
    requireOpen(call, id);
    require(Refillable(call, "robber_battle").value() > 0, "NotEnough", "no fights are left today");
    require(Refillable(call, "robber_cooldown").value() > 0, "NotAvailable",
            "the robbers are still on guard");
    const std::vector<int> heroes = call.arg("heroes").asInts();
    const Json team = battleTeam(call, call.player, heroes);
    requireHeroes(call, heroes, "the robbers");
    saveTeam(call, BATTLE, heroes);
    return issueBattle(call, {BATTLE, "pve", team, wavesOf(call, robber), std::to_string(id)});
}

/// Only a victory counts and spends; its reward is that of its stars.
Json robberEnd(Call& call) {
    const Verdict verdict = judgeBattle(call, BATTLE);
    if (!verdict.valid)
        return invalidBattle();
    const int id = verdict.record["typeId"].asInt();
    require(id == call.intArg("id"), "NotFound", "another robber is being fought");
    if (!verdict.win)
        return Json::object();
    Refillable(call, "robber_battle").spend(1);
    Refillable(call, "robber_cooldown").spend(1);
    countWin(call, id, verdict.stars);
    const Json reward =
        sum(robberOf(call, id)["reward"][std::to_string(verdict.stars)], takeStarTotalsDue(call));
    grant(call, reward);
    return reward;
}

Json robberRaid(Call& call) {
    const int id = call.intArg("id");
    const Json robber = robberOf(call, id);
    require(call.intArg("times") == 1, "InvalidArgument", "a robber is raided once at a time");
    require(progressOf(call, id)["stars"].asInt() == 3, "NotAvailable",
            "only a robber beaten with three stars");
    Refillable(call, "robber_battle").spend(1);
    countWin(call, id, 3);
    const Json reward = robber["reward"]["3"].clone();
    grant(call, reward);
    return Json::array({reward});
}

/// The veteran's robbers team is his five strongest heroes, as the client would make one, and he has beaten
/// the first three robbers. A new account keeps none: the client picks the strongest five when he logs in,
/// and not the three that he started with.
void startingRobbers(Call& call, Profile profile) {
    if (profile != Profile::Veteran)
        return;
    std::vector<std::pair<int, int>> heroes;
    for (const JsonMember& hero : call.player["heroes"].members())
        heroes.emplace_back(powerOf(call, hero.value), hero.value["id"].asInt());
    std::ranges::stable_sort(heroes, std::greater{});
    std::vector<int> team;
    for (size_t n = 0; n < heroes.size() && n < 5; ++n)
        team.push_back(heroes[n].second);
    saveTeam(call, BATTLE, team);
    Json progress = call.player.objectAt("robbers");
    const int stars[] = {3, 3, 2};
    for (int id = 1; id <= 3; ++id)
        progress.set(std::to_string(id), Json::object({{"winsCount", 4 - id}, {"stars", stars[id - 1]}}));
    // What his stars have earned so far he has had.
    takeStarTotalsDue(call);
}

/// The fights of the day come back whole, as the window's line promises.
void restoreFights(Call& call) {
    Refillable fights(call, "robber_battle");
    fights.add(std::max(0, fights.maxValue() - fights.value()));
}

} // namespace

void registerRobbers(Registry& registry) {
    registry.profile(startingRobbers);
    registry.onNewDay(restoreFights);
    registry.on("robberGetAll", robberGetAll);
    registry.on("robberStart", robberStart);
    registry.on("robberEnd", robberEnd);
    registry.on("robberRaid", robberRaid);
}

} // namespace velmora::sandbox
